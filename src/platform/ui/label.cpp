#include "platform/ui/label.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Label::Label() {
  SetColor({0, 0, 0, 1});
}

void Label::SetText(std::string text) {
  text_ = std::move(text);
}

void Label::SetFontSize(float size) {
  settings_.font_size = std::max(size, 0.0f);
}

void Label::SetCharacterSpacing(float spacing) {
  settings_.character_spacing = std::isfinite(spacing) ? spacing : 0;
}

void Label::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  settings_.horizontal = horizontal;
  settings_.vertical = vertical;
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
  } else if (!(layout_color_ == GetColor())) {
    // A colour change (a tween, a theme) only recolours.
    Recolor(layout_, GetColor());
    layout_color_ = GetColor();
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
  Color tint = Tint();
  for (const auto& c : layout.characters) {
    if (!c.visible || c.color.a <= 0) continue;
    sink.AddGlyph(layout.style, layout.font_size, c.code, {c.origin.x + c.glyph_offset, c.origin.y},
                  Multiply(c.color, tint));
  }
  for (const auto& u : layout.underlines) {
    Rect bar{u.x0, u.y - u.thickness, u.x1 - u.x0, u.thickness};
    sink.AddQuad(RectCorners(bar), Multiply(u.color, tint));
  }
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
