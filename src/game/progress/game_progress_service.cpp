#include "game/progress/game_progress_service.hpp"

#include <stdexcept>
#include <string>

#include "platform/core/log.hpp"

namespace game::progress {
namespace {
using platform::core::Log;
}  // namespace

bool IsPlayableLevel(const levels::GameLevel& level) {
  if (!level.LevelInfo || level.LevelInfo->stageInfos.empty()) return false;
  size_t stages = level.RemoteLevel->stages.size();
  if (stages < 2) return false;
  // Quote and decode stages take their start text from entry s; riddle fields start empty,
  // but the clue panel shows entry s - 1 during play stage s, so a riddle needs a text for
  // each play stage.
  size_t needed = levels::IsBrainLevel(level.LevelType) ? stages - 1 : stages;
  return level.LevelInfo->stageInfos.size() >= needed;
}

std::shared_ptr<GameProgressService> GameProgressService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<GameProgressService>(
      resolver.Resolve<level_choice::ILevelDataProvider>(),
      resolver.Resolve<user_progress::IUserProgressService>(),
      resolver.Resolve<rare_levels::IRareLevelService>());
}

GameProgressService::GameProgressService(
    std::shared_ptr<level_choice::ILevelDataProvider> levelDataProvider,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<rare_levels::IRareLevelService> rareLevelService)
    : _levelDataProvider(std::move(levelDataProvider)),
      _userProgressService(std::move(userProgressService)),
      _rareLevelService(std::move(rareLevelService)) {
  if (!_levelDataProvider || !_userProgressService || !_rareLevelService)
    throw std::invalid_argument(
        "GameProgressService needs the level choice, the user progress "
        "and the rare-level service");
}

void GameProgressService::Init() {
  ChooseLevel(false);
}

void GameProgressService::StartActualLevel() {
  // With no level to play there is nothing to start; listeners of the level see null.
  if (ChooseLevel(true)) _onLevelStart.OnNext();
}

void GameProgressService::StartNextLevel() {
  IncrementLevel();
  StartActualLevel();
}

void GameProgressService::StartPreviousLevel() {
  DecrementLevel();
  StartActualLevel();
}

void GameProgressService::WinLevel() {
  // Listeners still read the won level's numbers: they change only at the next start.
  IncrementLevel();
  _onLevelWin.OnNext();
}

void GameProgressService::LoseLevel() {
  _onLevelLose.OnNext();
}

void GameProgressService::GetLife() {
  _onGetLife.OnNext();
}

bool GameProgressService::ChooseLevel(bool forceNotify) {
  int levelNumber = -1;
  int levelID = -1;
  int levelNumberInMap = -1;
  level_choice::GameLevelPtr level = FindPlayableLevel(levelNumber, levelID, levelNumberInMap);
  _currentLevelIndex = levelNumber;
  _currentLevelID = levelID;
  _levelNumberInMap = levelNumberInMap;
  if (forceNotify) {
    _currentLevelData.SetValueAndForceNotify(level);
  } else {
    _currentLevelData.SetValue(level);
  }
  return level != nullptr;
}

level_choice::GameLevelPtr GameProgressService::FindPlayableLevel(int& levelNumber, int& levelID,
                                                                  int& levelNumberInMap) {
  levelNumber = -1;
  levelID = -1;
  levelNumberInMap = -1;
  for (int attempt = 0; attempt < kMaxLevelSearch; ++attempt) {
    level_choice::GameLevelPtr level =
        _levelDataProvider->GetActualLevelData(levelNumber, levelID, levelNumberInMap);
    if (level && IsPlayableLevel(*level)) return level;
    // Advancing cannot help when no level exists or no id can be chosen: it would only burn
    // level numbers on every launch.
    if (!level && !_levelDataProvider->HasLevels()) {
      Log::Error("No level can be played: the level list is empty!");
      return nullptr;
    }
    if (!level && levelID < 0) {
      Log::Error("No level can be played: the level map holds no level id!");
      return nullptr;
    }
    Log::Error("Level with id " + std::to_string(levelID) +
               (level ? " is invalid!" : " not found!"));
    IncrementLevel();
  }
  Log::Error("No level can be played: " + std::to_string(kMaxLevelSearch) +
             " levels in a row cannot be played!");
  return nullptr;
}

void GameProgressService::IncrementLevel() {
  _lastRareLevelID = -1;
  int rareLevelID = -1;
  int levelIndexInRareMap = -1;
  if (_rareLevelService->HasActiveRareLevel(rareLevelID, levelIndexInRareMap)) {
    // A rare level does not count as a base level: the level number stays.
    _rareLevelService->DeactivateRareLevel();
    _rareLevelService->IncrementLevelProgress();
    _lastRareLevelID = rareLevelID;
    return;
  }
  _userProgressService->IncrementLevelIndex();
}

void GameProgressService::DecrementLevel() {
  if (_lastRareLevelID == -1) {
    _userProgressService->DecrementLevelIndex();
    return;
  }
  _rareLevelService->ActivateRareLevel(_lastRareLevelID);
  _rareLevelService->DecrementLevelProgress();
  _lastRareLevelID = -1;
}

}  // namespace game::progress
