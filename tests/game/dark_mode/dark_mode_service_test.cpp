// Dark mode: the player's saved choice, the owners' locks, and the notifications, which go out
// only when the status changes (and always on the first check).

#include "game/dark_mode/dark_mode_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {

using game::dark_mode::DarkModeService;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;

class DarkMode : public testing_support::EngineTest {
 protected:
  DarkMode() {
    subscription =
        service.onDarkModeStatusChanged.Subscribe([this](bool on) { told.push_back(on); });
  }

  ScopedPlayerPrefs prefs{platform::core::Application::persistentDataPath()};
  DarkModeService service;
  std::vector<bool> told;
  platform::core::DisposablePtr subscription;
};

TEST_F(DarkMode, FirstCheckAlwaysNotifies) {
  service.Initialize();
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_FALSE(service.DarkModeStatus());
}

TEST_F(DarkMode, TheSavedChoiceIsReadAsOnAboveZero) {
  prefs.Store().SetInt(DarkModeService::kUserToggleKey, 5);
  service.Initialize();
  EXPECT_TRUE(service.DarkModeUserToggle());
  EXPECT_EQ(told, std::vector<bool>{true});
  prefs.Store().SetInt(DarkModeService::kUserToggleKey, -1);
  EXPECT_FALSE(service.DarkModeUserToggle());
}

TEST_F(DarkMode, ChangingTheChoiceSavesItAtOnce) {
  service.Initialize();
  service.SetDarkModeUserToggle(true);
  // Set again: nothing.
  service.SetDarkModeUserToggle(true);
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  // Written out: a store opened from the folder reads it.
  auto reopened = PreferencesStore::Open(platform::core::Application::persistentDataPath());
  EXPECT_EQ(reopened->GetInt(DarkModeService::kUserToggleKey), 1);

  service.SetDarkModeUserToggle(false);
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
  reopened = PreferencesStore::Open(platform::core::Application::persistentDataPath());
  EXPECT_EQ(reopened->GetInt(DarkModeService::kUserToggleKey, 7), 0);
}

TEST_F(DarkMode, LockersHoldDarkModeOn) {
  service.Initialize();
  auto rareLevel = std::make_shared<int>(1);
  auto other = std::make_shared<int>(2);
  service.AddDarkModeLocker(rareLevel);
  // The same owner twice is registered once.
  service.AddDarkModeLocker(rareLevel);
  service.AddDarkModeLocker(other);
  service.AddDarkModeLocker(nullptr);
  EXPECT_TRUE(service.DarkModeHardLock());
  service.RemoveDarkModeLocker(rareLevel);
  EXPECT_TRUE(service.DarkModeHardLock());
  service.RemoveDarkModeLocker(other);
  EXPECT_FALSE(service.DarkModeHardLock());
  service.RemoveDarkModeLocker(nullptr);
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

TEST_F(DarkMode, AnOwnerThatIsGoneNoLongerLocks) {
  service.Initialize();
  auto owner = std::make_shared<int>(1);
  service.AddDarkModeLocker(owner);
  owner.reset();
  EXPECT_FALSE(service.DarkModeHardLock());
  EXPECT_FALSE(service.DarkModeStatus());
  // The listeners hear it at the next check.
  service.RemoveDarkModeLocker(std::make_shared<int>(3));
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

TEST_F(DarkMode, ChoiceAndLockTogetherChangeTheStatusOnce) {
  service.Initialize();
  auto owner = std::make_shared<int>(1);
  service.AddDarkModeLocker(owner);
  service.SetDarkModeUserToggle(true);
  service.RemoveDarkModeLocker(owner);
  EXPECT_TRUE(service.DarkModeStatus());
  service.SetDarkModeUserToggle(false);
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
}

}  // namespace
