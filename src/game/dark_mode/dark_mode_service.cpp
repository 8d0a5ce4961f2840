#include "game/dark_mode/dark_mode_service.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace game::dark_mode {
namespace {

using platform::prefs::PlayerPrefs;

bool SameOwner(const std::weak_ptr<const void>& entry, const DarkModeService::Locker& locker) {
  return !entry.owner_before(locker) && !locker.owner_before(entry);
}

}  // namespace

bool DarkModeService::DarkModeUserToggle() const {
  return PlayerPrefs::GetInt(kUserToggleKey, 0) > 0;
}

void DarkModeService::SetDarkModeUserToggle(bool value) {
  if (value == DarkModeUserToggle()) return;
  PlayerPrefs::SetInt(kUserToggleKey, value ? 1 : 0);
  try {
    PlayerPrefs::Save();
  } catch (const std::filesystem::filesystem_error& e) {
    // The choice holds for this run; the store tries again at its next save.
    platform::core::Log::Warning(std::string("Dark mode choice not written: ") + e.what());
  }
  CheckStatus();
}

bool DarkModeService::DarkModeHardLock() const {
  PruneLockers();
  return !lockers.empty();
}

void DarkModeService::AddDarkModeLocker(const Locker& locker) {
  PruneLockers();
  bool known = std::any_of(lockers.begin(), lockers.end(),
                           [&](const auto& entry) { return SameOwner(entry, locker); });
  if (locker && !known) lockers.push_back(locker);
  CheckStatus();
}

void DarkModeService::RemoveDarkModeLocker(const Locker& locker) {
  PruneLockers();
  if (locker) {
    std::erase_if(lockers, [&](const auto& entry) { return SameOwner(entry, locker); });
  }
  CheckStatus();
}

void DarkModeService::PruneLockers() const {
  std::erase_if(lockers, [](const auto& entry) { return entry.expired(); });
}

void DarkModeService::CheckStatus() {
  bool status = DarkModeStatus();
  if (previousStatus == status) return;
  previousStatus = status;
  onDarkModeStatusChanged.Invoke(status);
}

}  // namespace game::dark_mode
