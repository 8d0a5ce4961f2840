/*
 * Builds the screen table afresh on each call and hands it back by value, so the caller owns its
 * copy and no state is kept here.
 */
#include "shell/screens/ui_screens.hpp"

#include "game_screen/widgets/popups.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/screens/win_screen.hpp"

foundation::ui_core::ScreenTable UIScreens::_ui_screens_info() {
  using namespace shell::popups;
  using namespace shell::screens;
  foundation::ui_core::ScreenTable table{"UIScreens", {}};
  // The type argument ties a screen class to its template, so a new screen needs its header
  // included above and one more link in this chain. The GUIDs are plain strings: the compiler
  // can't notice one paired with the wrong class.
  table.Add<LobbyScreen>("194f6de2dca24f045b6e33817988f8b7")
      .Add<game_screen::widgets::LosePopup>("e65b467b47f33224095cdabf92a1c3ed")
      .Add<DeleteDataPopup>("c91207f963cd738459b5f4fe16f5cbf8")
      .Add<DeleteDataConfirmPopup>("1c47aa414a91b434b8b0cb6e3a21e7ae")
      .Add<DeletedDataPopup>("217a9fd7a3058d347b62c75cda99c9ac")
      .Add<ConnectionLostPopup>("ddd6555cbbdd0d941a9667ee7109aee1")
      .Add<WinScreen>("26895675b5023d248ad51030fe38f45a")
      .Add<SettingsScreen>("1b9ef48590483b84c981414650392247")
      .Add<RateUsPopup>("70a124990720be0468deb5d67444c585")
      .Add<RareLevelPopup>("59a7f26471cbc470b9180c44fb18bf38")
      .Add<RareLevelCancelPopup>("8c811993c2d7e49ec93e2ee9ef73bde2")
      .Add<RareLevelSkipPopup>("ca960847094054ce692826200f8238d7")
      .Add<game_screen::widgets::HintPopup>("168cc90a340da4d40b9bccd2fced06e2");
  return table;
}
