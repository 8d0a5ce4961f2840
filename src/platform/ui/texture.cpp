#include "platform/ui/texture.hpp"

#include <algorithm>
#include <atomic>

#include "platform/ui/ui_component.hpp"

namespace platform::ui {
namespace {
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::vector<uint8_t> rgba,
                                           std::string name) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return nullptr;
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = width;
  texture->height_ = height;
  texture->pixels_ = std::move(rgba);
  texture->name_ = std::move(name);
  texture->id_ = NextTextureId();
  return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = ToByte(color.a);
  }
  return FromRgba(width, height, std::move(pixels), std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
  if (!texture) return nullptr;
  Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return Create(std::move(texture), whole, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& pixels,
                                       std::string name) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = pixels;
  sprite->name_ = std::move(name);
  return sprite;
}

void Sprite::SetBorder(const SpriteBorder& border) {
  auto fit = [](float& low, float& high, float span) {
    // Written so that NaN counts as 0 too.
    low = low > 0 ? low : 0;
    high = high > 0 ? high : 0;
    if (low + high > span && low + high > 0) {
      float k = span / (low + high);
      low *= k;
      high *= k;
    }
  };
  SpriteBorder fitted = border;
  fit(fitted.left, fitted.right, rect_.width);
  fit(fitted.bottom, fitted.top, rect_.height);
  if (fitted == border_) return;
  border_ = fitted;
  // The images that draw this sprite look different now.
  detail::MarkVisual();
}

Rect Sprite::Uv() const {
  float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace platform::ui
