#pragma once
// Image: a sprite over its rectangle, tinted by its colour, or a plain
// coloured rectangle without a sprite. A simple image stretches the whole
// sprite; a sliced one keeps the sprite's border at its own size (its corners
// stay round at any size) and stretches only the edges between and the centre.

#include <memory>

#include "platform/ui/graphic.hpp"
#include "platform/ui/layout_element.hpp"

namespace platform::ui {

enum class ImageType { Simple, Sliced };

class Image : public Graphic, public ILayoutElement {
 public:
  ILayoutElement* AsLayoutElement() override { return this; }

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  // A new sprite can change the preferred size, so it marks the layout.
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType Type() const { return type_; }
  void SetType(ImageType type) {
    if (type == type_) return;
    type_ = type;
    SetVerticesDirty();
  }
  // Sprite pixels per unit of the rectangle for a sliced image's border: 1
  // draws a border of 20 pixels 20 units wide, 0.5 draws it 40 units wide.
  float PixelsPerUnitMultiplier() const { return pixels_per_unit_; }
  // Values of 0.01 and below count as 0.01.
  void SetPixelsPerUnitMultiplier(float multiplier);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void Populate(MeshSink& sink, const Rect& rect) const override;

  // The sprite's size is its preferred size.
  float PreferredWidth() const override { return sprite_ ? sprite_->Size().x : 0; }
  float PreferredHeight() const override { return sprite_ ? sprite_->Size().y : 0; }
  int LayoutPriority() const override { return 0; }

 private:
  void PopulateSliced(MeshSink& sink, const Rect& rect) const;

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  float pixels_per_unit_ = 1;
};

}  // namespace platform::ui
