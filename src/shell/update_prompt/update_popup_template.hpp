#pragma once
// The update prompt's template: the dimmer over the whole screen, a card 920
// wide in its middle with the header and the text, and the two pill buttons
// stacked at the card's bottom, the store button (accent) first and the close
// button below it. Texts come from the localization place "update_popup".
//
//   UpdatePopup        CanvasGroup, UpdatePopup
//   └── Dimmer         Image (black, 55%)
//       └── Card       Image (card)
//           ├── Header       Label, LocalizedText
//           ├── Description  Label, LocalizedText
//           ├── StoreButton  Image (accent), Button
//           │   └── Label
//           └── CloseButton  Image (card shadow), Button
//               └── Label

#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"

namespace shell::update_prompt {

inline constexpr const char* kUpdatePopupGuid = "03fb6d2f886765145a3684f389eab900";

platform::assets::Template UpdatePopupTemplate();

void RegisterUpdatePopupTemplate(platform::assets::AssetCatalog& catalog);

}  // namespace shell::update_prompt
