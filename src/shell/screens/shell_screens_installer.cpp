/*
 * Registers the screen table first, then one shared instance each of the openers and the
 * localization seams; only the openers also resolve by their own type.
 */
#include "shell/screens/shell_screens_installer.hpp"

#include "shell/screens/localization_seams.hpp"
#include "shell/screens/shell_screen_openers.hpp"
#include "shell/screens/ui_screens.hpp"

namespace shell::screens {

void ShellScreensInstaller::InstallBindings(platform::di::Container& container) {
  foundation::ui_core::BindScreenTable(container, UIScreens::_ui_screens_info());
  container.BindInterfacesAndSelfTo<ShellScreenOpeners>().AsSingle();
  container.BindInterfacesTo<LocalizationSeams>().AsSingle();
}

}  // namespace shell::screens
