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
    auto sprite = SpriteFromPicture(*picture, names[i]);
    if (!sprite) continue;
    std::string_view base = names[i];
    for (std::string_view suffix : {"_light", "_dark"})
      if (base.ends_with(suffix)) base.remove_suffix(suffix.size());
    if (auto border = BorderOf(base)) sprite->SetBorder(*border);
    sprites->Add(names[i], sprite);
  }
  co_return sprites;
}

std::optional<platform::ui::SpriteBorder> WidgetSprites::BorderOf(std::string_view name) {
  // The same table as SLICES in make_sprites.py.
  if (name == "card") return platform::ui::SpriteBorder{40, 40, 40, 46};
  if (name == "key") return platform::ui::SpriteBorder{24, 24, 24, 30};
  if (name == "pill") return platform::ui::SpriteBorder{50, 48, 50, 48};
  if (name == "glow") return platform::ui::SpriteBorder{44, 44, 44, 44};
  return std::nullopt;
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
