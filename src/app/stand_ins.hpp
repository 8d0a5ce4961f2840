#pragma once
// What the composition root binds while the modules that own them are not
// part of the game yet: a consent check that is settled at once, and first
// screens that are only logged.

#include "game/entry/start_screens.hpp"
#include "platform/di/container.hpp"
#include "shell/startup/consent_placeholder.hpp"

namespace app {

class SettledConsent final : public monetization::consent::IGdprService {
 public:
  using Interfaces = platform::di::Interfaces<monetization::consent::IGdprService>;
  platform::task::Task<void> InitAsync() override { return platform::task::CompletedTask(); }
};

class LoggedStartScreens final : public game::entry::IStartScreens {
 public:
  using Interfaces = platform::di::Interfaces<game::entry::IStartScreens>;
  void ShowGameScreen() override;
  void ShowLobbyScreen() override;
  int gameScreenShows = 0;
  int lobbyShows = 0;
};

}  // namespace app
