#pragma once
// The keyboard's template: three rows QWERTYUIOP / ASDFGHJKL / ZXCVBNM of 96x140 keys with 10
// between them, the revert, backspace and send keys beside the last row, each letter key with
// its zoom bubble, tutorial glow and tutorial area; the whole in the keyboard band of the game
// screen, played by the physical keyboard too.

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"

namespace game_screen::keyboard {

inline constexpr const char* kKeyboardTemplateGuid = "609a1c4c14284dc48a90a07005dada73";

platform::assets::Template KeyboardTemplate(std::shared_ptr<const widgets::WidgetSprites> sprites);

void RegisterKeyboardTemplate(platform::assets::AssetCatalog& catalog,
                              const std::shared_ptr<const widgets::WidgetSprites>& sprites);

}  // namespace game_screen::keyboard
