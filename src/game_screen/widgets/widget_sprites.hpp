#pragma once
// The game screen's sprites and icons, loaded once from the built-in resources under
// "game_screen" (drawn by content/resources/game_screen/make_sprites.py), for the templates to
// use when they build their trees. Coloured sprites come in a light and a dark picture; the
// nine-slice sprites carry the borders their corners need.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset_catalog.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/texture.hpp"

namespace game_screen::widgets {

class WidgetSprites {
 public:
  static constexpr const char* kFolder = "game_screen";

  // Sprites in a light and a dark picture each ("card" is "card_light" and "card_dark").
  static constexpr std::string_view kPairs[] = {"card", "key", "heart", "video", "bulb", "hand"};
  // White masks that the screens tint.
  static constexpr std::string_view kMasks[] = {
      "pill",   "glow",      "ring",       "dot",         "gear",    "back", "skip", "send",
      "revert", "checkmark", "arrow_left", "arrow_right", "chevron", "moon", "rays"};

  // Every sprite of the list, through the current asset catalogue; a missing picture is logged
  // and left out, and its images are drawn as plain colour.
  static platform::task::Task<std::shared_ptr<const WidgetSprites>> LoadAsync();

  // The nine-slice border (left, top, right, bottom, in sprite pixels) of a sprite or pair,
  // as the sprite script draws it; none for the others.
  static std::optional<platform::ui::SpriteBorder> BorderOf(std::string_view name);

  void Add(std::string name, std::shared_ptr<platform::ui::Sprite> sprite);
  // Null when there is none.
  std::shared_ptr<platform::ui::Sprite> Get(std::string_view name) const;
  std::shared_ptr<platform::ui::Sprite> Light(std::string_view pair) const;
  std::shared_ptr<platform::ui::Sprite> Dark(std::string_view pair) const;
  size_t Count() const { return sprites_.size(); }

 private:
  std::map<std::string, std::shared_ptr<platform::ui::Sprite>, std::less<>> sprites_;
};

// Lets level pictures (PNG files of the content folder) load as UI sprites, as the clue cards
// and the hint popup load them.
void RegisterPictureSprites(platform::assets::AssetCatalog& catalog);

// A sprite of the picture's pixels.
std::shared_ptr<platform::ui::Sprite> SpriteFromPicture(const platform::assets::Picture& picture,
                                                        const std::string& name);

}  // namespace game_screen::widgets
