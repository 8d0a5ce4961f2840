#include "platform/ui/image.hpp"

#include <algorithm>

namespace platform::ui {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  if (auto owner = Owner())
    detail::MarkLayout(*owner);
  else
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
  float value = multiplier > 0.01f ? multiplier : 0.01f;
  if (value == pixels_per_unit_) return;
  pixels_per_unit_ = value;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  auto rect = GetRectTransform();
  if (!rect || !sprite_) return;
  rect->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite_->Size().x);
  rect->SetSizeWithCurrentAnchors(Axis::Vertical, sprite_->Size().y);
}

void Image::Populate(MeshSink& sink, const Rect& rect) const {
  if (!sprite_) {
    sink.AddQuad(RectCorners(rect), DrawColor());
    return;
  }
  if (type_ == ImageType::Sliced && !sprite_->Border().IsZero()) {
    PopulateSliced(sink, rect);
    return;
  }
  sink.AddQuad(RectCorners(rect), DrawColor(), sprite_->GetTexture(), sprite_->Uv());
}

void Image::PopulateSliced(MeshSink& sink, const Rect& rect) const {
  const SpriteBorder& border = sprite_->Border();
  // The border in the rectangle's units; where the rectangle is too small for
  // both edges of an axis, they shrink together and the centre vanishes.
  float left = border.left / pixels_per_unit_, right = border.right / pixels_per_unit_;
  float bottom = border.bottom / pixels_per_unit_, top = border.top / pixels_per_unit_;
  auto fit = [](float& low, float& high, float span) {
    float total = low + high;
    if (total > span && total > 0) {
      float k = std::max(span, 0.0f) / total;
      low *= k;
      high *= k;
    }
  };
  fit(left, right, rect.width);
  fit(bottom, top, rect.height);

  // Cell edges in the rectangle (x left to right, y bottom to top) and in the
  // texture (u left to right, v top to bottom).
  const float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
  const float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
  Rect uv = sprite_->Uv();
  Vector2 size = sprite_->Size();
  float du = size.x > 0 ? uv.width / size.x : 0, dv = size.y > 0 ? uv.height / size.y : 0;
  const float us[4] = {uv.x, uv.x + border.left * du, uv.x + uv.width - border.right * du,
                       uv.x + uv.width};
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height - border.bottom * dv,
                       uv.y + border.top * dv, uv.y};
  const auto& texture = sprite_->GetTexture();
  Color color = DrawColor();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Rect cell = Rect::MinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]});
      if (cell.width <= 0 || cell.height <= 0) continue;
      Rect cell_uv{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]};
      sink.AddQuad(RectCorners(cell), color, texture, cell_uv);
    }
  }
}

}  // namespace platform::ui
