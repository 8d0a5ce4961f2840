#pragma once
// The first scene's installer: the start-up chain on the scene's state
// machine (every step made new when its turn comes), then the start-up
// service, made when the scene's container starts, whose set-up raises the
// chain's trigger.

#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace shell::startup {

class PreloaderInstaller final : public platform::di::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace shell::startup
