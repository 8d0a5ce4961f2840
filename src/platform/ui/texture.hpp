#pragma once
// Pictures the UI draws: a Texture holds RGBA pixels in memory (filled from a
// PNG by the asset loader, or made in code); a Sprite is a rectangle of one,
// with an optional border that a sliced image keeps unstretched. The renderer
// uploads a texture the first time it draws it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.hpp"

namespace platform::ui {

class Texture {
 public:
  // Four bytes (red, green, blue, alpha) per pixel, rows from the top. A
  // buffer of the wrong size gives a null texture.
  static std::shared_ptr<Texture> FromRgba(int width, int height, std::vector<uint8_t> rgba,
                                           std::string name = {});
  // One colour everywhere.
  static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const std::string& Name() const { return name_; }
  // Unique for the process, so caches can key on it.
  uint64_t Id() const { return id_; }

 private:
  Texture() = default;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string name_;
  uint64_t id_ = 0;
};

// The widths of a sprite's edges in sprite pixels: the corners they make are
// drawn unstretched by a sliced image, the centre is stretched.
struct SpriteBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

class Sprite {
 public:
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});
  // A rectangle of it, in pixels from the texture's top-left corner.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& pixels,
                                        std::string name = {});

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& PixelRect() const { return rect_; }
  const std::string& Name() const { return name_; }
  Vector2 Size() const { return rect_.Size(); }
  // The rectangle in texture coordinates (0..1, from the top-left).
  Rect Uv() const;

  const SpriteBorder& Border() const { return border_; }
  // Negative widths count as 0, and each pair is cut back to fit the sprite.
  void SetBorder(const SpriteBorder& border);
  void SetBorder(float left, float top, float right, float bottom) {
    SetBorder(SpriteBorder{left, top, right, bottom});
  }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  std::string name_;
  SpriteBorder border_;
};

}  // namespace platform::ui
