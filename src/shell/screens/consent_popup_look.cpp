/*
 * Translates the game's palette, sprites and texts into the look that the consent popup's template
 * takes. The template is given a function instead of a finished look, so the saved dark-mode
 * choice is read when that function runs.
 */
#include "shell/screens/consent_popup_look.hpp"

#include "game/dark_mode/dark_mode_service.hpp"
#include "game_screen/widgets/look.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "shell/localization/vort_localization.hpp"

namespace shell::screens {

namespace look = game_screen::widgets::look;

monetization::consent::GdprPopUpLook GameGdprPopUpLook(
    const game_screen::widgets::WidgetSprites& sprites) {
  // No rare level is under way before the game's screens, so the player's
  // choice is the whole of the dark mode here.
  auto store = platform::prefs::PlayerPrefs::CurrentStore();
  // A missing store or key gives light; a stored 1 gives dark.
  bool dark = store && store->GetInt(game::dark_mode::DarkModeService::kUserToggleKey, 0) > 0;
  const look::Palette& palette = dark ? look::kDark : look::kLight;
  monetization::consent::GdprPopUpLook result;
  result.dimmer = palette.dimmer;
  result.card = {1, 1, 1, 1};
  result.ink = palette.ink;
  result.muted = palette.muted;
  result.accent = palette.accent;
  result.onAccent = {1, 1, 1, 1};
  result.secondary = palette.background;
  result.cardSprite = dark ? sprites.Dark("card") : sprites.Light("card");
  // The card colour stays white while the theme's sprite exists; without the sprite it takes the
  // palette's card colour, so a dark popup does not end up with a white card.
  if (!result.cardSprite) result.card = palette.card;
  result.pillSprite = sprites.Get("pill");
  result.text = [](std::string_view id) {
    return shell::localization::VortLocalization::GetInstance()->GetTextByPlace("gdpr_popup", id);
  };
  return result;
}

std::shared_ptr<const platform::assets::Template> GameGdprPopUpTemplate(
    std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites) {
  // The lambda holds its own shared pointer, which keeps the sprites in existence as long as the
  // template may ask for a look.
  return std::make_shared<platform::assets::Template>(
      monetization::consent::GdprPopUpTemplate([sprites] { return GameGdprPopUpLook(*sprites); }));
}

}  // namespace shell::screens
