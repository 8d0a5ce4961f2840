#include "game/entry/game_entry_point.hpp"

#include <stdexcept>

#include "platform/core/engine.hpp"

namespace game::entry {

std::shared_ptr<GameEntryPoint> GameEntryPoint::Create(platform::di::Resolver& resolver) {
  return std::make_shared<GameEntryPoint>(
      resolver.Resolve<progress::ILevelProgressService>(),
      resolver.Resolve<keyboard_mode::IKeyboardLevelModifyService>(),
      resolver.Resolve<IStartScreens>(), resolver.Resolve<progress::IGameProgressService>(),
      resolver.Resolve<user_progress::IUserProgressService>(),
      resolver.Resolve<online::login::IVortanelLoginService>(),
      resolver.Resolve<services::IGameAnalyticsService>());
}

GameEntryPoint::GameEntryPoint(
    std::shared_ptr<progress::ILevelProgressService> levelProgressService,
    std::shared_ptr<keyboard_mode::IKeyboardLevelModifyService> keyboardLevelModifyService,
    std::shared_ptr<IStartScreens> startScreens,
    std::shared_ptr<progress::IGameProgressService> gameProgressService,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<online::login::IVortanelLoginService> loginService,
    std::shared_ptr<services::IGameAnalyticsService> gameAnalyticsService)
    : _levelProgressService(std::move(levelProgressService)),
      _keyboardLevelModifyService(std::move(keyboardLevelModifyService)),
      _startScreens(std::move(startScreens)),
      _gameProgressService(std::move(gameProgressService)),
      _userProgressService(std::move(userProgressService)),
      _loginService(std::move(loginService)),
      _gameAnalyticsService(std::move(gameAnalyticsService)) {
  if (!_levelProgressService || !_keyboardLevelModifyService || !_startScreens ||
      !_gameProgressService || !_userProgressService || !_loginService || !_gameAnalyticsService)
    throw std::invalid_argument("GameEntryPoint needs every one of its services");
}

void GameEntryPoint::Initialize() {
  auto& app = platform::core::Application::Info();
  app.target_frame_rate = kTargetFrameRate;
  app.multi_touch_enabled = false;

  _gameAnalyticsService->app_login(_loginService->DefaultAccount().splitId,
                                   app.device_unique_identifier, kLocaleName);

  _userProgressService->Init();
  _gameProgressService->Init();
  _keyboardLevelModifyService->Init();
  _levelProgressService->Init();
  _userProgressService->SaveUserLevel();

  if (_gameProgressService->IsTutorial()) {
    _startScreens->ShowGameScreen();
    _gameAnalyticsService->g_start_level("main");
  } else {
    _startScreens->ShowLobbyScreen();
  }
}

}  // namespace game::entry
