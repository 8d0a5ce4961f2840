#pragma once
// The level sequence: the level being played, moving the progress forward and back past levels
// that cannot be played, and the level start, win, loss and extra-life events.

#include <memory>

#include "game/data/initable.hpp"
#include "game/level_choice/i_level_data_provider.hpp"
#include "game/levels/game_level.hpp"
#include "game/rare_levels/i_rare_level_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/reactive_property.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"

namespace game::progress {

// Whether the in-level progression can play the level from its first play stage to its last:
// it has parsed texts with at least one stage entry, an intro and at least one play stage, and
// a stage entry for every stage the screens read: on quote and decode levels one for every
// stage (each stage's start text comes from the entry of its number), on riddle levels one for
// every play stage (the clue panel shows entry s - 1 during play stage s).
bool IsPlayableLevel(const levels::GameLevel& level);

class IGameProgressService : public data::IInitable {
 public:
  virtual void WinLevel() = 0;
  virtual void LoseLevel() = 0;
  virtual void GetLife() = 0;
  virtual void StartPreviousLevel() = 0;
  virtual void StartNextLevel() = 0;
  virtual void StartActualLevel() = 0;
  virtual void UnmarkFirstLevelInSession() = 0;

  virtual int CurrentLevelIndex() const = 0;
  virtual int LevelNumberInMap() const = 0;
  virtual int CurrentLevelID() const = 0;
  // Level number 1 is the tutorial.
  virtual bool IsTutorial() const = 0;
  virtual bool IsFirstLevelInSession() const = 0;
  // Null while no level can be played.
  virtual const platform::rx::IReadOnlyReactiveProperty<level_choice::GameLevelPtr>&
  CurrentLevelData() const = 0;
  virtual platform::rx::Observable<platform::rx::Unit> OnLevelStart() const = 0;
  virtual platform::rx::Observable<platform::rx::Unit> OnLevelWin() const = 0;
  virtual platform::rx::Observable<platform::rx::Unit> OnLevelLose() const = 0;
  virtual platform::rx::Observable<platform::rx::Unit> OnGetLife() const = 0;
};

class GameProgressService final : public IGameProgressService {
 public:
  using Interfaces = platform::di::Interfaces<IGameProgressService>;

  // Levels skipped in a row, at most, while looking for a playable one.
  static constexpr int kMaxLevelSearch = 100;

  static std::shared_ptr<GameProgressService> Create(platform::di::Resolver& resolver);

  GameProgressService(std::shared_ptr<level_choice::ILevelDataProvider> levelDataProvider,
                      std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                      std::shared_ptr<rare_levels::IRareLevelService> rareLevelService);

  void Init() override;
  void WinLevel() override;
  void LoseLevel() override;
  void GetLife() override;
  void StartPreviousLevel() override;
  void StartNextLevel() override;
  void StartActualLevel() override;
  void UnmarkFirstLevelInSession() override { _isFirstLevelInSession = false; }

  int CurrentLevelIndex() const override { return _currentLevelIndex; }
  int LevelNumberInMap() const override { return _levelNumberInMap; }
  int CurrentLevelID() const override { return _currentLevelID; }
  bool IsTutorial() const override { return _currentLevelIndex == 1; }
  bool IsFirstLevelInSession() const override { return _isFirstLevelInSession; }
  const platform::rx::IReadOnlyReactiveProperty<level_choice::GameLevelPtr>& CurrentLevelData()
      const override {
    return _currentLevelData;
  }
  platform::rx::Observable<platform::rx::Unit> OnLevelStart() const override {
    return _onLevelStart.AsObservable();
  }
  platform::rx::Observable<platform::rx::Unit> OnLevelWin() const override {
    return _onLevelWin.AsObservable();
  }
  platform::rx::Observable<platform::rx::Unit> OnLevelLose() const override {
    return _onLevelLose.AsObservable();
  }
  platform::rx::Observable<platform::rx::Unit> OnGetLife() const override {
    return _onGetLife.AsObservable();
  }

 private:
  // The first playable level from the saved progress on, advancing past those that cannot be
  // played; null when none can be.
  level_choice::GameLevelPtr FindPlayableLevel(int& levelNumber, int& levelID,
                                               int& levelNumberInMap);
  void IncrementLevel();
  void DecrementLevel();
  // Chooses the level and stores its numbers; true when there is one.
  bool ChooseLevel(bool forceNotify);

  std::shared_ptr<level_choice::ILevelDataProvider> _levelDataProvider;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<rare_levels::IRareLevelService> _rareLevelService;

  int _currentLevelIndex = 0;
  int _levelNumberInMap = -1;
  int _currentLevelID = -1;
  bool _isFirstLevelInSession = true;
  int _lastRareLevelID = -1;
  platform::rx::ReactiveProperty<level_choice::GameLevelPtr> _currentLevelData;
  platform::rx::Subject<platform::rx::Unit> _onLevelStart;
  platform::rx::Subject<platform::rx::Unit> _onLevelWin;
  platform::rx::Subject<platform::rx::Unit> _onLevelLose;
  platform::rx::Subject<platform::rx::Unit> _onGetLife;
};

}  // namespace game::progress
