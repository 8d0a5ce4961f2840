#pragma once
// The shell's screens in the root container: the screen table for the
// resolver, the screen openers that the game services and the game entry
// reach through their interfaces, and the localization under the interfaces
// of the earlier layers. Installed before the container starts, after the UI
// core.

#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace shell::screens {

class ShellScreensInstaller final : public platform::di::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace shell::screens
