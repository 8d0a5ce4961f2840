#pragma once
// Whether the screens show their dark colours: when the player switched dark mode on, or while
// any owner holds a lock on it (the level choice does for the length of a rare level).

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/di/container.hpp"

namespace game::dark_mode {

class DarkModeService final : public platform::di::IInitializable {
 public:
  using Interfaces = platform::di::Interfaces<>;
  using Locker = std::shared_ptr<const void>;

  // Preferences key of the player's choice: an int, above 0 for on.
  static constexpr const char* kUserToggleKey = "DarkModeServiceDarkModeUserToggle";

  // Told the new status, and only when it differs from the one told last.
  platform::core::Event<bool> onDarkModeStatusChanged;

  // The first status check: it always notifies.
  void Initialize() override { CheckStatus(); }

  bool DarkModeStatus() const { return DarkModeUserToggle() || DarkModeHardLock(); }
  bool DarkModeUserToggle() const;
  // Saves the choice at once; an equal value does nothing.
  void SetDarkModeUserToggle(bool value);
  bool DarkModeHardLock() const;

  // Owners are held weakly: one that is gone no longer locks. A null owner is ignored, and so
  // is adding one that is registered already; the status is checked in every case.
  void AddDarkModeLocker(const Locker& locker);
  void RemoveDarkModeLocker(const Locker& locker);

 private:
  void CheckStatus();
  // Drops the owners that are gone.
  void PruneLockers() const;

  mutable std::vector<std::weak_ptr<const void>> lockers;
  std::optional<bool> previousStatus;
};

}  // namespace game::dark_mode
