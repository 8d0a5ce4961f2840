#pragma once
// The templates of the shell's popups, built in code in place of editor
// templates and registered in the asset catalogue under the GUIDs of the
// screen table.

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"

namespace shell::popups {

inline constexpr const char* kDeleteDataPopupGuid = "c91207f963cd738459b5f4fe16f5cbf8";
inline constexpr const char* kDeleteDataConfirmPopupGuid = "1c47aa414a91b434b8b0cb6e3a21e7ae";
inline constexpr const char* kDeletedDataPopupGuid = "217a9fd7a3058d347b62c75cda99c9ac";
inline constexpr const char* kConnectionLostPopupGuid = "ddd6555cbbdd0d941a9667ee7109aee1";
inline constexpr const char* kRateUsPopupGuid = "70a124990720be0468deb5d67444c585";
inline constexpr const char* kLosePopupGuid = "e65b467b47f33224095cdabf92a1c3ed";
inline constexpr const char* kRareLevelPopupGuid = "59a7f26471cbc470b9180c44fb18bf38";
inline constexpr const char* kRareLevelCancelPopupGuid = "8c811993c2d7e49ec93e2ee9ef73bde2";
inline constexpr const char* kRareLevelSkipPopupGuid = "ca960847094054ce692826200f8238d7";
inline constexpr const char* kHintPopupGuid = "168cc90a340da4d40b9bccd2fced06e2";

// Registers every popup template under its GUID.
void RegisterPopupTemplates(
    platform::assets::AssetCatalog& catalog,
    const std::shared_ptr<const game_screen::widgets::WidgetSprites>& sprites);

}  // namespace shell::popups
