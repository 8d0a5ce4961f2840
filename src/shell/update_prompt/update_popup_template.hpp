#pragma once
// The update prompt's template: the dimmer over the whole screen, a card 920
// wide in its middle with the header and the text, and the two pill buttons
// stacked at the card's bottom, the store button (accent) first and the close
// button, a cross, below it. Texts come from the localization place
// "update_popup"; colours follow the dark mode.
//
//   UpdatePopup        CanvasGroup, UpdatePopup, DarkModeListener
//   └── Dimmer         Image
//       └── Card       Image (card, sliced)
//           ├── Header       Label, LocalizedText
//           ├── Description  Label, LocalizedText
//           ├── StoreButton  Image (pill, accent), Button
//           │   └── Label
//           └── CloseButton  Image (pill, card shadow), Button
//               └── Label

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"

namespace shell::update_prompt {

inline constexpr const char* kUpdatePopupGuid = "03fb6d2f886765145a3684f389eab900";

platform::assets::Template UpdatePopupTemplate(
    std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites);

void RegisterUpdatePopupTemplate(
    platform::assets::AssetCatalog& catalog,
    const std::shared_ptr<const game_screen::widgets::WidgetSprites>& sprites);

}  // namespace shell::update_prompt
