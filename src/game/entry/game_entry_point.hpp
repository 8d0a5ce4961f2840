#pragma once
// The game scene's start: 60 frames per second and one finger, the login
// event, the second set-up phase of the play services in their order, the
// saved level number, and the first screen: the game screen on the tutorial
// level (with g_start_level "main"), the lobby otherwise.

#include <memory>

#include "game/entry/start_screens.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/di/container.hpp"

namespace game::entry {

class GameEntryPoint final : public platform::di::IInitializable {
 public:
  using Interfaces = platform::di::Interfaces<platform::di::IInitializable>;

  static constexpr int kTargetFrameRate = 60;
  static constexpr const char* kLocaleName = "en";

  static std::shared_ptr<GameEntryPoint> Create(platform::di::Resolver& resolver);

  GameEntryPoint(
      std::shared_ptr<progress::ILevelProgressService> levelProgressService,
      std::shared_ptr<keyboard_mode::IKeyboardLevelModifyService> keyboardLevelModifyService,
      std::shared_ptr<IStartScreens> startScreens,
      std::shared_ptr<progress::IGameProgressService> gameProgressService,
      std::shared_ptr<user_progress::IUserProgressService> userProgressService,
      std::shared_ptr<online::login::IVortanelLoginService> loginService,
      std::shared_ptr<services::IGameAnalyticsService> gameAnalyticsService);

  void Initialize() override;

 private:
  std::shared_ptr<progress::ILevelProgressService> _levelProgressService;
  std::shared_ptr<keyboard_mode::IKeyboardLevelModifyService> _keyboardLevelModifyService;
  std::shared_ptr<IStartScreens> _startScreens;
  std::shared_ptr<progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<online::login::IVortanelLoginService> _loginService;
  std::shared_ptr<services::IGameAnalyticsService> _gameAnalyticsService;
};

}  // namespace game::entry
