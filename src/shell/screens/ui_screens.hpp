#pragma once
// UIScreens: the game's screen table, from each screen type to the GUID of
// its template in the asset catalogue. It is registered with the screen
// resolver explicitly (BindScreenTable) by the shell's installer.

#include "foundation/ui_core/screen_resources_resolver.hpp"

class UIScreens {
 public:
  // The table, in the order the screens are listed.
  static foundation::ui_core::ScreenTable _ui_screens_info();
};
