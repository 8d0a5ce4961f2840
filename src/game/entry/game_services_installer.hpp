#pragma once
// The game scene's installer: the entry point, made when the scene's
// container starts so that its set-up opens the game.

#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace game::entry {

class GameServicesInstaller final : public platform::di::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace game::entry
