#pragma once
// The game screen's template, built in code in place of an editor template: the widgets in the
// bands of the 1080x1920 canvas (header, clue panel, solved words, answer panel, keyboard), the
// tutorial overlay, the entry blocker and the tutorial's introduction text above it, the whole
// wired to GameScreenKeyboardInput.

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"

namespace game_screen::screen {

inline constexpr const char* kGameScreenTemplateGuid = "fe0b0c948d32b48efadcc6eb7864d153";

platform::assets::Template GameScreenTemplate(
    std::shared_ptr<const widgets::WidgetSprites> sprites);

void RegisterGameScreenTemplate(platform::assets::AssetCatalog& catalog,
                                const std::shared_ptr<const widgets::WidgetSprites>& sprites);

}  // namespace game_screen::screen
