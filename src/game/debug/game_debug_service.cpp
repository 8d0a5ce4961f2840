#include "game/debug/game_debug_service.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace game::debug {

std::shared_ptr<GameDebugService> GameDebugService::Create(platform::di::Resolver& resolver) {
  auto console = resolver.TryResolve<platform::console::DebugConsole>();
  if (!console) console = platform::console::DebugConsole::Shared();
  return std::make_shared<GameDebugService>(resolver.Resolve<progress::IGameProgressService>(),
                                            resolver.Resolve<progress::ILevelProgressService>(),
                                            resolver.Resolve<user_progress::IUserProgressService>(),
                                            resolver.Resolve<services::IGameAdsService>(),
                                            resolver.TryResolve<ILanguageSwitcher>(),
                                            std::move(console));
}

GameDebugService::GameDebugService(
    std::shared_ptr<progress::IGameProgressService> gameProgressService,
    std::shared_ptr<progress::ILevelProgressService> levelProgressService,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<services::IGameAdsService> gameAdsService,
    std::shared_ptr<ILanguageSwitcher> languageSwitcher,
    std::shared_ptr<platform::console::DebugConsole> console)
    : _gameProgressService(std::move(gameProgressService)),
      _levelProgressService(std::move(levelProgressService)),
      _userProgressService(std::move(userProgressService)),
      _gameAdsService(std::move(gameAdsService)),
      _languageSwitcher(std::move(languageSwitcher)),
      _console(std::move(console)) {
  if (!_gameProgressService || !_levelProgressService || !_userProgressService ||
      !_gameAdsService || !_console)
    throw std::invalid_argument(
        "GameDebugService needs the level sequence, the level progress, the user progress, the "
        "game ad policy and a console");
}

void GameDebugService::Initialize() {
  if (_registered) return;
  _registered = true;
  std::weak_ptr<GameDebugService> weak = weak_from_this();
  auto add = [this, weak](std::string label, void (*effect)(GameDebugService&)) {
    _console->RegisterAction(std::move(label), [weak, effect] {
      if (auto self = weak.lock()) effect(*self);
    });
  };
  add("Next level", [](GameDebugService& s) { s._gameProgressService->StartNextLevel(); });
  add("Previous level", [](GameDebugService& s) { s._gameProgressService->StartPreviousLevel(); });
  add("Clear data", [](GameDebugService& s) { s._userProgressService->ClearUserData(); });
  add("Add heath", [](GameDebugService& s) { s._levelProgressService->AddHealthForReward(); });
  add("Add booster",
      [](GameDebugService& s) { s._userProgressService->AddBooster(kBoostersPerPress); });
  add("MAX Debug",
      [](GameDebugService&) { platform::sdk::MediationSdk::Instance().ShowMediationDebugger(); });
  add("MAX inter",
      [](GameDebugService& s) { s._gameAdsService->ShowInterstitialAsync("test").Forget(); });
  add("MAX reward",
      [](GameDebugService& s) { s._gameAdsService->ShowRewardedAsync("test").Forget(); });
  add("MAX banner", [](GameDebugService& s) { s._gameAdsService->ShowBanner(); });
  add("Disable ADS", [](GameDebugService& s) { s._gameAdsService->CHEAT_SetAdsEnabled(false); });
  add("Change locale", [](GameDebugService& s) {
    if (s._languageSwitcher)
      s._languageSwitcher->ChangeLanguage();
    else
      platform::core::Log::Warning("No localization is bound: the language stays");
  });
  add("TimeScale x1", [](GameDebugService&) { platform::core::Time::setTimeScale(1); });
  add("TimeScale x2", [](GameDebugService&) { platform::core::Time::setTimeScale(2); });
  add("TimeScale x5", [](GameDebugService&) { platform::core::Time::setTimeScale(5); });

  auto& levelIndex = _variables.LevelIndex;
  levelIndex->SetValueWithoutNotify(_userProgressService->LevelIndex());
  _subscriptions.Add(levelIndex->OnChanged().Subscribe([weak](int value) {
    if (auto self = weak.lock()) self->SetLevelIndex(value);
  }));
  _console->RegisterVariable(levelIndex);
}

void GameDebugService::SetLevelIndex(int value) {
  // The saved level id and position belong to the old number: kept, they
  // would replay the old level under the new number.
  if (value > 0 && value != _userProgressService->LevelIndex())
    _userProgressService->ResetLevelProgress();
  _userProgressService->SetLevelIndex(value);
  _gameProgressService->StartActualLevel();
}

}  // namespace game::debug
