#pragma once
// Label: rich text drawn in its rectangle. The text is laid out on demand from
// the font's metrics and kept until the text, its settings or the rectangle's
// size change. Character indices count the characters left after the tags.

#include <memory>
#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/text_layout.hpp"

namespace platform::ui {

class Label : public Graphic, public ILayoutElement {
 public:
  Label();
  ILayoutElement* AsLayoutElement() override { return this; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  float FontSize() const { return settings_.font_size; }
  void SetFontSize(float size);
  FontStyle Style() const { return settings_.style; }
  void SetFontStyle(FontStyle style);
  HorizontalAlignment HAlign() const { return settings_.horizontal; }
  VerticalAlignment VAlign() const { return settings_.vertical; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  bool WordWrap() const { return settings_.word_wrap; }
  void SetWordWrap(bool on);
  bool RichText() const { return settings_.rich_text; }
  void SetRichText(bool on);
  // Extra room between neighbouring characters, in reference units; it moves
  // the characters, the caret positions and the line breaks.
  float CharacterSpacing() const { return settings_.character_spacing; }
  void SetCharacterSpacing(float spacing);

  // The text laid out in the current rectangle.
  const TextLayout& Layout() const;
  int CharacterCount() const { return static_cast<int>(Layout().characters.size()); }
  // Local position of a caret before character i (clamped; the end of the
  // text after the last character).
  Vector2 CaretLocalPosition(int character_index) const;
  // The caret index nearest to a local point.
  int CharacterIndexAt(Vector2 local_point) const;

  // Hands the laid-out text to the sink as one run, which a renderer may keep
  // drawn while the run's revision stays the same.
  void Populate(MeshSink& sink, const Rect& rect) const override;

  // Unwrapped width of the longest line; height of the text wrapped in the
  // current width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  int LayoutPriority() const override { return 0; }

 private:
  const TextLayout& LayoutIn(const Rect& rect) const;
  // After a change of the text or a setting: the layout when it can change
  // the label's size, the frame otherwise.
  void Changed(bool size);

  std::string text_;
  TextSettings settings_;

  mutable TextLayout layout_;
  mutable bool layout_valid_ = false;
  mutable std::string layout_text_;
  mutable TextSettings layout_settings_;
  mutable Rect layout_rect_;
  mutable Color layout_color_;
  // Counted up whenever the layout is made again or recoloured.
  mutable uint64_t layout_revision_ = 0;
  const uint64_t run_id_;

  mutable float measured_width_ = 0;
  mutable bool measured_valid_ = false;
  mutable std::string measured_text_;
  mutable TextSettings measured_settings_;
};

}  // namespace platform::ui
