#pragma once
// The player's saved progress as the game services see it. Every mutator
// except ResetLevelProgress and ClearUserData writes the record at once; none
// of them fails.

#include "game/user_progress/user_progress_data.hpp"

namespace game::user_progress {

class IUserProgressService {
 public:
  virtual ~IUserProgressService() = default;

  // The second initialization phase, called by the game entry point once the
  // settings records are in the data cache: a new player gets the initial
  // boosters, and the record is written.
  virtual void Init() = 0;

  // To the next level, from its first stage and step, with no level chosen.
  virtual void IncrementLevelIndex() = 0;
  // The same towards level 1; nothing on level 1.
  virtual void DecrementLevelIndex() = 0;
  // Starts the current level over without writing it; the caller saves.
  virtual void ResetLevelProgress() = 0;
  // A stage below 2 is stored as 1.
  virtual void UpdateLevelStage(int stage) = 0;
  virtual void UpdateLevelStep(int step) = 0;
  virtual void UpdatePlayerHealth(int health) = 0;
  virtual void AddBoosterForReward() = 0;
  virtual void AddBooster(int additive) = 0;
  // Nothing when no booster is left.
  virtual void UseBooster() = 0;
  // Deletes every preference and every file of the persistent data folder and
  // keeps anything from being saved again until the game restarts. The record
  // in memory stays as it is.
  virtual void ClearUserData() = 0;
  // Mirrors the level number into the "last_level_pos" preference.
  virtual void SaveUserLevel() = 0;
  virtual void SaveProgress() = 0;
  // Starts the per-level counters: no boosters used, the level starting now.
  virtual void ResetTempLevelData() = 0;
  virtual void SetLevelID(int levelID) = 0;
  // Nothing for an index below 1.
  virtual void SetLevelIndex(int index) = 0;

  // True once a step of the current stage is solved.
  virtual bool HasProgressOnLevel() const = 0;
  virtual int BoostersCount() const = 0;
  virtual int BoostersSpentPerLevel() const = 0;
  virtual int LevelID() const = 0;
  virtual int LevelIndex() const = 0;
  virtual int LevelStageIndex() const = 0;
  virtual int LevelStepIndex() const = 0;
  virtual int CurrentPlayerHealth() const = 0;
  // Boosters used since ResetTempLevelData; not saved.
  virtual int CountBoosterUsed() const = 0;
  // Whole seconds on the local clock since ResetTempLevelData.
  virtual int LevelDuration() const = 0;
  // The live record: the rare-level service changes it in place, then calls
  // SaveProgress.
  virtual RareLevelSavedData& RareLevelSave() = 0;

  // While saves are held, the mutators change the record without writing
  // it; the release that ends the last hold writes it once if any of them
  // would have. Use ProgressSaveHold rather than calling these.
  virtual void HoldSaves() = 0;
  virtual void ReleaseSaves() = 0;
};

// Holds the progress saves for its lifetime, so that a run of mutators that
// belong together writes the record once.
class ProgressSaveHold {
 public:
  explicit ProgressSaveHold(IUserProgressService& service) : service_(service) {
    service_.HoldSaves();
  }
  ~ProgressSaveHold() { service_.ReleaseSaves(); }
  ProgressSaveHold(const ProgressSaveHold&) = delete;
  ProgressSaveHold& operator=(const ProgressSaveHold&) = delete;

 private:
  IUserProgressService& service_;
};

}  // namespace game::user_progress
