#pragma once
// The consent popup's template in the game's look: the palette of the
// player's saved dark-mode choice, the card and pill sprites, and the texts
// of the localization's "gdpr_popup" place. The popup comes before the game's
// screens, so its look is read when it is made.

#include <memory>

#include "game_screen/widgets/widget_sprites.hpp"
#include "monetization/consent/gdpr_pop_up_template.hpp"
#include "platform/assets/asset_types.hpp"

namespace shell::screens {

monetization::consent::GdprPopUpLook GameGdprPopUpLook(
    const game_screen::widgets::WidgetSprites& sprites);

std::shared_ptr<const platform::assets::Template> GameGdprPopUpTemplate(
    std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites);

}  // namespace shell::screens
