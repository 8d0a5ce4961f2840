#pragma once
// The progress store: one UserProgressData for the whole run, read from the
// data file "user_progress" when the service is made and written back after
// every change, with the level number mirrored into "last_level_pos" for the
// ads module.
//
// A stored file that cannot be read as the record is set aside as
// "user_progress.dat.corrupt" (older copies numbered, see
// platform::core::SetAsideCorruptFile) and play starts from the defaults; stored
// positions below the first level, stage or step are raised to it. A failed
// write is logged and play goes on with the record in memory.

#include <memory>
#include <optional>

#include "foundation/prefs/date_time.hpp"
#include "foundation/prefs/prefs_data.hpp"
#include "game/user_progress/booster_settings_source.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "platform/di/container.hpp"

namespace game::user_progress {

class UserProgressService final : public IUserProgressService {
 public:
  using Interfaces = platform::di::Interfaces<IUserProgressService>;

  static constexpr const char* kFileName = "user_progress";

  static std::shared_ptr<UserProgressService> Create(platform::di::Resolver& resolver);

  // Needs the current engine (for the persistent data folder) and an installed
  // preferences store.
  explicit UserProgressService(std::shared_ptr<IBoosterSettingsSource> booster_settings);

  // Whether the saved record was there, and readable, when the service was made.
  bool HasUserProgress() const { return has_user_progress_; }

  void Init() override;
  void IncrementLevelIndex() override;
  void DecrementLevelIndex() override;
  void ResetLevelProgress() override;
  void UpdateLevelStage(int stage) override;
  void UpdateLevelStep(int step) override;
  void UpdatePlayerHealth(int health) override;
  void AddBoosterForReward() override;
  void AddBooster(int additive) override;
  void UseBooster() override;
  void ClearUserData() override;
  void SaveUserLevel() override;
  void SaveProgress() override;
  void ResetTempLevelData() override;
  void SetLevelID(int levelID) override;
  void SetLevelIndex(int index) override;

  bool HasProgressOnLevel() const override { return data_.LevelStepIndex != 0; }
  int BoostersCount() const override { return data_.BoostersCount; }
  int BoostersSpentPerLevel() const override { return data_.BoostersSpentPerLevel; }
  int LevelID() const override { return data_.LevelID; }
  int LevelIndex() const override { return data_.LevelIndex; }
  int LevelStageIndex() const override { return data_.LevelStageIndex; }
  int LevelStepIndex() const override { return data_.LevelStepIndex; }
  int CurrentPlayerHealth() const override { return data_.PlayerHealth; }
  int CountBoosterUsed() const override { return count_booster_used_; }
  int LevelDuration() const override;
  RareLevelSavedData& RareLevelSave() override { return data_.RareLevelSave; }
  void HoldSaves() override { ++save_holds_; }
  void ReleaseSaves() override;

 private:
  // False when the file could not be read as the record.
  bool LoadSaved();
  void SetAsideUnreadableFile(const std::string& reason);
  void RaiseStoredPositions();
  // Moves to the level with that number, from its start.
  void MoveToLevel(int index);
  const BoosterSettings& Boosters();

  std::shared_ptr<IBoosterSettingsSource> booster_settings_source_;
  std::optional<BoosterSettings> booster_settings_;
  UserProgressData data_;
  bool has_user_progress_ = false;
  int count_booster_used_ = 0;
  int save_holds_ = 0;
  // A mutator saved while saves were held.
  bool save_held_back_ = false;
  foundation::prefs::DateTime level_start_time_;
  foundation::prefs::PrefsInt current_level_pos_;
};

}  // namespace game::user_progress
