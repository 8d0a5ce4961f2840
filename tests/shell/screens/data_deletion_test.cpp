// Deleting the player's data from the settings: the two questions and the
// notice on their real templates, and what is left on disk afterwards while
// the game keeps running until it quits: nothing of the data folder comes
// back before a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "monetization/ads/base_marketing_events_system.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/screens/settings_screen.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using shell::popups::DeleteDataConfirmPopup;
using shell::popups::DeleteDataPopup;
using shell::popups::DeletedDataPopup;
using shell::screens::SettingsScreen;
using shell::screens::SettingsScreenData;
namespace fs = std::filesystem;

class ShellDataDeletion : public ShellWorld {
 protected:
  ShellDataDeletion() {
    StartGame();
    InitLevel();
  }

  static fs::path DataFolder() { return platform::core::Application::persistentDataPath(); }
  // The files directly in the data folder, after every waiting save is on
  // disk.
  std::vector<std::string> DataFiles() {
    engine->Disk().Flush();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DataFolder()))
      if (!entry.is_directory()) names.push_back(entry.path().filename().string());
    return names;
  }
  std::string PreferencesOnDisk() {
    engine->Disk().Flush();
    std::ifstream in(platform::prefs::PlayerPrefs::Store().FilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Settings, then about, privacy settings and the delete button.
  void OpenDeletion() {
    auto settings = Show<SettingsScreen>(SettingsScreenData{});
    Tap(settings, "AboutButton");
    Tap(settings, "PrivacySettingsButton");
    Tap(settings, "DeleteDataButton");
    Settle();
  }
};

TEST_F(ShellDataDeletion, OnlyTheConfirmationDeletesAndTheNoticeQuits) {
  auto user = world->Get<game::user_progress::IUserProgressService>();
  user->AddBooster(2);
  world->Get<game::dark_mode::DarkModeService>()->SetDarkModeUserToggle(true);
  platform::prefs::PlayerPrefs::Save();
  ASSERT_FALSE(DataFiles().empty());
  // A folder of the player's own beside the files stays, and so does a file
  // outside the data folder.
  fs::create_directories(DataFolder() / "keep");
  std::ofstream(DataFolder() / "keep" / "inside.txt") << "kept";
  std::ofstream(DataFolder().parent_path() / "outside.txt") << "kept";

  OpenDeletion();
  auto first = Current<DeleteDataPopup>();
  ASSERT_NE(first, nullptr);
  Tap(first, "NoButton");
  Settle();
  EXPECT_FALSE(Shown<DeleteDataPopup>());
  EXPECT_FALSE(DataFiles().empty());

  Tap(Current<SettingsScreen>(), "DeleteDataButton");
  Settle();
  Tap(Current<DeleteDataPopup>(), "DeleteButton");
  Step();
  EXPECT_FALSE(Shown<DeleteDataPopup>());
  auto confirm = Current<DeleteDataConfirmPopup>();
  ASSERT_NE(confirm, nullptr);
  Tap(confirm, "NoButton");
  Settle();
  EXPECT_FALSE(DataFiles().empty());

  Tap(Current<SettingsScreen>(), "DeleteDataButton");
  Settle();
  Tap(Current<DeleteDataPopup>(), "DeleteButton");
  Step();
  Tap(Current<DeleteDataConfirmPopup>(), "YesButton");
  Step();
  EXPECT_TRUE(Shown<DeletedDataPopup>());
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(PreferencesOnDisk(), "{}");
  EXPECT_TRUE(fs::exists(DataFolder() / "keep" / "inside.txt"));
  EXPECT_TRUE(fs::exists(DataFolder().parent_path() / "outside.txt"));
  EXPECT_FALSE(engine->App().quit_requested);

  Tap(Current<DeletedDataPopup>(), "OkButton");
  EXPECT_TRUE(engine->App().quit_requested);
  Settle();
  EXPECT_FALSE(Shown<DeletedDataPopup>());
}

TEST_F(ShellDataDeletion, NothingComesBackWhileTheGameRunsOnUntilItQuits) {
  auto revenue = std::make_shared<monetization::ads::BaseMarketingEventsSystem>(nullptr);
  revenue->Init();
  auto user = world->Get<game::user_progress::IUserProgressService>();
  auto game = world->Get<game::progress::IGameProgressService>();

  OpenDeletion();
  Tap(Current<DeleteDataPopup>(), "DeleteButton");
  Step();
  Tap(Current<DeleteDataConfirmPopup>(), "YesButton");
  Step();
  ASSERT_TRUE(DataFiles().empty());

  // What keeps running before the player closes the notice: the day's play
  // time (written every 10 s), the progress mutators, a level change, ad
  // revenue and a lost focus.
  engine->StepSeconds(25);
  user->AddBooster(1);
  user->UpdateLevelStep(1);
  game->StartNextLevel();
  world->Get<game::dark_mode::DarkModeService>()->SetDarkModeUserToggle(true);
  monetization::ads::BaseMarketingEventsSystem::RevenueInfo paid;
  paid.Revenue = 0.25;
  revenue->AddNewPaidInfo(paid);
  engine->StepSeconds(2);
  engine->SetFocus(false);
  engine->SetFocus(true);
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(PreferencesOnDisk(), "{}");

  Tap(Current<DeletedDataPopup>(), "OkButton");
  engine->Quit();
  Step();
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(PreferencesOnDisk(), "{}");
  revenue->Dispose();
}

}  // namespace
