#include "platform/ui/label.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::ui {

namespace {
uint64_t NextRunId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Label::Label() : run_id_(NextRunId()) {
  SetColor({0, 0, 0, 1});
}

void Label::Changed(bool size) {
  auto owner = size ? Owner() : nullptr;
  if (owner)
    detail::MarkLayout(*owner);
  else
    SetVerticesDirty();
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed(true);
}

void Label::SetFontSize(float size) {
  size = std::max(size, 0.0f);
  if (size == settings_.font_size) return;
  settings_.font_size = size;
  Changed(true);
}

void Label::SetFontStyle(FontStyle style) {
  if (style == settings_.style) return;
  settings_.style = style;
  Changed(true);
}

void Label::SetWordWrap(bool on) {
  if (on == settings_.word_wrap) return;
  settings_.word_wrap = on;
  Changed(true);
}

void Label::SetRichText(bool on) {
  if (on == settings_.rich_text) return;
  settings_.rich_text = on;
  Changed(true);
}

void Label::SetCharacterSpacing(float spacing) {
  spacing = std::isfinite(spacing) ? spacing : 0;
  if (spacing == settings_.character_spacing) return;
  settings_.character_spacing = spacing;
  Changed(true);
}

void Label::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  if (horizontal == settings_.horizontal && vertical == settings_.vertical) return;
  settings_.horizontal = horizontal;
  settings_.vertical = vertical;
  Changed(false);
}

const TextLayout& Label::LayoutIn(const Rect& rect) const {
  if (!layout_valid_ || layout_text_ != text_ || !(layout_settings_ == settings_) ||
      !(layout_rect_ == rect)) {
    TextSettings settings = settings_;
    settings.color = GetColor();
    layout_ = LayoutText(text_, settings, rect);
    layout_text_ = text_;
    layout_settings_ = settings_;
    layout_rect_ = rect;
    layout_color_ = GetColor();
    layout_valid_ = true;
    ++layout_revision_;
  } else if (!(layout_color_ == GetColor())) {
    // A colour change (a tween, a theme) only recolours.
    Recolor(layout_, GetColor());
    layout_color_ = GetColor();
    ++layout_revision_;
  }
  return layout_;
}

const TextLayout& Label::Layout() const {
  auto rect = GetRectTransform();
  return LayoutIn(rect ? rect->GetRect() : Rect{});
}

Vector2 Label::CaretLocalPosition(int character_index) const {
  return CaretPosition(Layout(), character_index);
}

int Label::CharacterIndexAt(Vector2 local_point) const {
  return ui::CharacterIndexAt(Layout(), local_point);
}

void Label::Populate(MeshSink& sink, const Rect& rect) const {
  const auto& layout = LayoutIn(rect);
  sink.AddText(TextRun{layout, Tint(), run_id_, layout_revision_});
}

float Label::PreferredWidth() const {
  TextSettings settings = settings_;
  settings.word_wrap = false;
  if (!measured_valid_ || measured_text_ != text_ || !(measured_settings_ == settings)) {
    measured_width_ = LayoutText(text_, settings, Rect{}).width;
    measured_text_ = text_;
    measured_settings_ = settings;
    measured_valid_ = true;
  }
  return measured_width_;
}

float Label::PreferredHeight() const {
  return Layout().height;
}

}  // namespace platform::ui
