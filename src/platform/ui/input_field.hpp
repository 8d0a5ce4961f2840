#pragma once
// InputField: a single line of text shown in its text label (rich text), with
// a caret at the string position. A press on the field selects and activates
// it and moves the caret to the character under the pointer; the caret shows
// and blinks while the field is focused. Positions count code points of the
// text, tags included; the label maps them to its characters.

#include <memory>
#include <string>

#include "platform/core/event.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/selectable.hpp"

namespace platform::ui {

class InputField : public Selectable {
 public:
  const std::string& Text() const { return text_; }
  // Shows the text, clamps the caret into it and announces a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int TextLength() const;

  std::shared_ptr<Label> TextComponent() const { return label_.lock(); }
  void SetTextComponent(const std::shared_ptr<Label>& label);

  // The caret's index into the text, 0..length.
  int StringPosition() const { return string_position_; }
  void SetStringPosition(int position);
  int CaretWidth() const { return caret_width_; }
  void SetCaretWidth(int width);
  Color CaretColor() const { return caret_color_; }
  void SetCaretColor(Color color) {
    if (color == caret_color_) return;
    caret_color_ = color;
    detail::MarkVisual();
  }
  // Blinks per second; 0 keeps the caret on.
  float CaretBlinkRate() const { return caret_blink_rate_; }
  void SetCaretBlinkRate(float rate) { caret_blink_rate_ = rate; }

  void ActivateInputField();
  void DeactivateInputField();
  bool IsFocused() const { return focused_; }
  // Whether the caret is drawn now (focused and in the on half of a blink).
  bool CaretVisibleNow() const;
  // The caret's rectangle in the text label's local space.
  Rect CaretLocalRect() const;

  core::Event<const std::string&>& OnValueChanged() { return on_value_changed_; }
  core::Event<>& OnSelected() { return on_selected_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnDestroy() override;

 private:
  void EnsureCaret();
  void RestartBlink();

  std::string text_;
  std::weak_ptr<Label> label_;
  std::weak_ptr<core::GameObject> caret_object_;
  int string_position_ = 0;
  int caret_width_ = 1;
  Color caret_color_{0.196f, 0.196f, 0.196f, 1};
  float caret_blink_rate_ = 0.85f;
  bool focused_ = false;
  double blink_start_ = 0;
  core::Event<const std::string&> on_value_changed_;
  core::Event<> on_selected_;
};

}  // namespace platform::ui
