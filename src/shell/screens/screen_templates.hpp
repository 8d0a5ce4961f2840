#pragma once
// The templates of the shell's screens (lobby, settings, win screen), built in
// code in place of editor templates, and the registration of every shell
// template, popups included, under the GUIDs of the screen table.

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"

namespace shell::screens {

inline constexpr const char* kLobbyScreenGuid = "194f6de2dca24f045b6e33817988f8b7";
inline constexpr const char* kSettingsScreenGuid = "1b9ef48590483b84c981414650392247";
inline constexpr const char* kWinScreenGuid = "26895675b5023d248ad51030fe38f45a";

// Registers the screens' and the popups' templates.
void RegisterShellTemplates(
    platform::assets::AssetCatalog& catalog,
    const std::shared_ptr<const game_screen::widgets::WidgetSprites>& sprites);

}  // namespace shell::screens
