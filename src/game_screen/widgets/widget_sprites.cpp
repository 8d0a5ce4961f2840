#include "game_screen/widgets/widget_sprites.hpp"

#include <vector>

#include "platform/core/log.hpp"

namespace game_screen::widgets {

using platform::assets::Picture;
using platform::ui::Sprite;

std::shared_ptr<Sprite> SpriteFromPicture(const Picture& picture, const std::string& name) {
  auto texture =
      platform::ui::Texture::FromRgba(picture.width, picture.height, picture.pixels, name);
  if (!texture) return nullptr;
  return Sprite::Create(std::move(texture), name);
}

void RegisterPictureSprites(platform::assets::AssetCatalog& catalog) {
  catalog.RegisterConversion<Sprite, Picture>([](const std::shared_ptr<Picture>& picture) {
    return picture ? SpriteFromPicture(*picture, "picture") : nullptr;
  });
}

platform::task::Task<std::shared_ptr<const WidgetSprites>> WidgetSprites::LoadAsync() {
  std::vector<std::string> names;
  for (auto pair : kPairs) {
    names.push_back(std::string(pair) + "_light");
    names.push_back(std::string(pair) + "_dark");
  }
  for (auto mask : kMasks) names.emplace_back(mask);

  auto& catalog = platform::assets::AssetCatalog::Current();
  std::vector<platform::assets::AsyncOperationHandle<Picture>> loads;
  for (const auto& name : names)
    loads.push_back(catalog.LoadResourceAsync<Picture>(std::string(kFolder) + "/" + name));

  auto sprites = std::make_shared<WidgetSprites>();
  for (size_t i = 0; i < names.size(); ++i) {
    auto load = loads[i].Task();
    std::shared_ptr<Picture> picture;
    try {
      picture = co_await load;
    } catch (const std::exception& error) {
      platform::core::Log::Warning("Sprite " + names[i] + " could not be read: " + error.what());
    }
    loads[i].Release();
    if (!picture) {
      platform::core::Log::Warning("Sprite " + names[i] + " is missing from the resources");
      continue;
    }
    if (auto sprite = SpriteFromPicture(*picture, names[i])) sprites->Add(names[i], sprite);
  }
  co_return sprites;
}

void WidgetSprites::Add(std::string name, std::shared_ptr<Sprite> sprite) {
  sprites_[std::move(name)] = std::move(sprite);
}

std::shared_ptr<Sprite> WidgetSprites::Get(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> WidgetSprites::Light(std::string_view pair) const {
  return Get(std::string(pair) + "_light");
}

std::shared_ptr<Sprite> WidgetSprites::Dark(std::string_view pair) const {
  return Get(std::string(pair) + "_dark");
}

}  // namespace game_screen::widgets
