#include "game/rare_levels/rare_level_service.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/random.hpp"

namespace game::rare_levels {
namespace {

// Position of the id in the list, or -1.
int IndexOf(const std::vector<int>& ids, int id) {
  auto found = std::find(ids.begin(), ids.end(), id);
  return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

}  // namespace

std::shared_ptr<RareLevelService> RareLevelService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<RareLevelService>(
      resolver.Resolve<user_progress::IUserProgressService>());
}

RareLevelService::RareLevelService(
    std::shared_ptr<user_progress::IUserProgressService> userProgressService)
    : _userProgressService(std::move(userProgressService)) {
  if (!_userProgressService)
    throw std::invalid_argument("RareLevelService needs the user progress");
}

const data::RareLevelSettings& RareLevelService::RareLevelSettings() const {
  return _rareLevelSettings ? *_rareLevelSettings : data::RareLevelSettings::DEFAULT;
}

void RareLevelService::SetRareLevelSettings(
    std::shared_ptr<const data::RareLevelSettings> settings) {
  _rareLevelSettings = std::move(settings);
}

bool RareLevelService::IsFakeLevel() const {
  return RareLevelSave().NumberOfCompletedRareLevels >= static_cast<int>(LevelMap().size());
}

bool RareLevelService::HasActiveRareLevel(int& rareLevelID, int& levelIndexInRareMap) const {
  int active = RareLevelSave().ActiveRareLevelID;
  if (active < 0) {
    rareLevelID = -1;
    levelIndexInRareMap = -1;
    return false;
  }
  rareLevelID = active;
  levelIndexInRareMap = IndexOf(LevelMap(), active);
  return true;
}

bool RareLevelService::IsRareLevelReady(int& rareLevelID, int& levelIndexInRareMap) const {
  if (HasActiveRareLevel(rareLevelID, levelIndexInRareMap)) return true;
  rareLevelID = -1;
  levelIndexInRareMap = -1;

  const data::RareLevelSettings& settings = RareLevelSettings();
  int completed = NumberOfCompletedBaseLevels();
  if (!settings.Enabled || completed < settings.LevelMin || completed > settings.LevelMax)
    return false;
  // Never two rare levels at the same base progress within one run.
  if (completed == _baseLevelProgressDuringLastRareLevel) return false;
  if (!IsSlot(completed)) return false;

  const std::vector<int>& ids = settings.LevelIds;
  if (ids.empty()) return false;
  int count = static_cast<int>(ids.size());
  int k = RareLevelSave().NumberOfCompletedRareLevels;
  // Past the end of the list (or on a count that cannot be a position) any rare level repeats.
  if (k < 0 || k >= count) k = platform::core::Random::Range(0, count);
  levelIndexInRareMap = k;
  rareLevelID = ids[k];
  return true;
}

bool RareLevelService::IsSlot(int completedBaseLevels) const {
  const std::vector<int>& intervals = IntervalsInBaseLevels();
  int length = static_cast<int>(intervals.size());
  int rest = completedBaseLevels - std::max(LevelMin() - 1, 0);
  int i = 0;
  while (true) {
    int interval = length > 0 ? intervals[std::min(i, length - 1)] : 0;
    if (length == 0 || interval <= 1) {
      // Once the repeating last interval is 1 or less, every count in range is a slot.
      if (i >= length - 1) return true;
      interval = 1;
    }
    ++i;
    rest -= interval;
    if (rest == 0) return true;
    if (rest < 0) return false;
  }
}

void RareLevelService::ActivateRareLevel(int rareLevelID) {
  _userProgressService->RareLevelSave().ActiveRareLevelID = rareLevelID;
  _userProgressService->SaveProgress();
  NotifyActivity();
}

void RareLevelService::DeactivateRareLevel() {
  _userProgressService->RareLevelSave().ActiveRareLevelID = -1;
  _userProgressService->SaveProgress();
  NotifyActivity();
}

void RareLevelService::IncrementLevelProgress() {
  ++_userProgressService->RareLevelSave().NumberOfCompletedRareLevels;
  _baseLevelProgressDuringLastRareLevel = NumberOfCompletedBaseLevels();
  _userProgressService->ResetLevelProgress();
  _userProgressService->SaveProgress();
}

void RareLevelService::DecrementLevelProgress() {
  if (RareLevelSave().NumberOfCompletedRareLevels <= 0) return;
  --_userProgressService->RareLevelSave().NumberOfCompletedRareLevels;
  _baseLevelProgressDuringLastRareLevel = -1;
  _userProgressService->ResetLevelProgress();
  _userProgressService->SaveProgress();
}

void RareLevelService::NotifyActivity() {
  int rareLevelID = -1;
  int levelIndexInRareMap = -1;
  onRareLevelActivityChanged.Invoke(HasActiveRareLevel(rareLevelID, levelIndexInRareMap));
}

}  // namespace game::rare_levels
