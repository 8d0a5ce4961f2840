#pragma once
// Rare levels, offered between ordinary (base) levels: whether one is due after the current
// number of completed base levels and which one, the rare level being played, and the count of
// finished rare levels.

#include <memory>
#include <vector>

#include "game/data/settings_records.hpp"
#include "game/rare_levels/i_rare_level_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "platform/core/event.hpp"
#include "platform/di/container.hpp"

namespace game::rare_levels {

class RareLevelService final : public IRareLevelService {
 public:
  using Interfaces = platform::di::Interfaces<IRareLevelService>;

  static std::shared_ptr<RareLevelService> Create(platform::di::Resolver& resolver);

  explicit RareLevelService(
      std::shared_ptr<user_progress::IUserProgressService> userProgressService);

  // Told after every activation and deactivation whether a rare level is active.
  platform::core::Event<bool> onRareLevelActivityChanged;

  // Whether a rare level is due now, and which: the active one, or the next one of the list
  // once the completed base levels reach a slot (a random one of the list when all have been
  // played).
  bool IsRareLevelReady(int& rareLevelID, int& levelIndexInRareMap) const;
  bool HasActiveRareLevel(int& rareLevelID, int& levelIndexInRareMap) const override;
  void ActivateRareLevel(int rareLevelID) override;
  void DeactivateRareLevel() override;
  void IncrementLevelProgress() override;
  void DecrementLevelProgress() override;

  // The stored record, or the disabled DEFAULT while none is stored.
  const data::RareLevelSettings& RareLevelSettings() const;
  void SetRareLevelSettings(std::shared_ptr<const data::RareLevelSettings> settings);

  const std::vector<int>& LevelMap() const { return RareLevelSettings().LevelIds; }
  const std::vector<int>& IntervalsInBaseLevels() const {
    return RareLevelSettings().IntervalsInBaseLevels;
  }
  int LevelMin() const { return RareLevelSettings().LevelMin; }
  int LevelMax() const { return RareLevelSettings().LevelMax; }
  int NumberOfCompletedBaseLevels() const { return _userProgressService->LevelIndex() - 1; }
  const user_progress::RareLevelSavedData& RareLevelSave() const {
    return _userProgressService->RareLevelSave();
  }
  // Every rare level has been played, so further ones are random repeats.
  bool IsFakeLevel() const;
  // Held in memory only: a new run starts at 0.
  int BaseLevelProgressDuringLastRareLevel() const { return _baseLevelProgressDuringLastRareLevel; }

 private:
  // Whether c completed base levels fall on a slot of the intervals.
  bool IsSlot(int completedBaseLevels) const;
  void NotifyActivity();

  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<const data::RareLevelSettings> _rareLevelSettings;
  int _baseLevelProgressDuringLastRareLevel = 0;
};

}  // namespace game::rare_levels
