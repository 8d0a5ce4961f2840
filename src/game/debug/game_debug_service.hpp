#pragma once
// The debug console's game actions and its "Level index" variable, registered
// when the root container starts: moving between levels, clearing the saved
// data, adding health and boosters, the test ads and the mediation debugger,
// the language, and the time scale.

#include <memory>

#include "game/debug/language_switcher.hpp"
#include "game/debug/variables.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/composite_disposable.hpp"

namespace game::debug {

class IGameDebugService : public platform::di::IInitializable {};

class GameDebugService final : public IGameDebugService,
                               public std::enable_shared_from_this<GameDebugService> {
 public:
  using Interfaces = platform::di::Interfaces<IGameDebugService>;

  static constexpr int kBoostersPerPress = 3;

  // Registers with the container's DebugConsole when one is bound, else with
  // the game's shared console; takes the shell's ILanguageSwitcher when bound.
  static std::shared_ptr<GameDebugService> Create(platform::di::Resolver& resolver);

  GameDebugService(std::shared_ptr<progress::IGameProgressService> gameProgressService,
                   std::shared_ptr<progress::ILevelProgressService> levelProgressService,
                   std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                   std::shared_ptr<services::IGameAdsService> gameAdsService,
                   std::shared_ptr<ILanguageSwitcher> languageSwitcher,
                   std::shared_ptr<platform::console::DebugConsole> console);

  // The fourteen actions in their order, then the variable. The console
  // holds the service weakly: once it is gone its actions do nothing.
  void Initialize() override;

  const Variables& ConsoleVariables() const { return _variables; }

 private:
  // A level number set in the console: another number starts that level from
  // its beginning, with a fresh level choice; 0 or below restarts the current
  // one.
  void SetLevelIndex(int value);

  std::shared_ptr<progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<progress::ILevelProgressService> _levelProgressService;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<services::IGameAdsService> _gameAdsService;
  std::shared_ptr<ILanguageSwitcher> _languageSwitcher;
  std::shared_ptr<platform::console::DebugConsole> _console;
  Variables _variables;
  platform::rx::CompositeDisposable _subscriptions;
  bool _registered = false;
};

}  // namespace game::debug
