// The game's installers on real containers: every root service under each of
// its interfaces and its class, made when the container starts and set up in
// binding order; the editor assets; and the game scene's entry point, which
// opens the first screen.

#include "game/entry/project_game_services_installer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/data/remote_values_config.hpp"
#include "game/data/settings_records.hpp"
#include "game/debug/game_debug_service.hpp"
#include "game/entry/config_assets_installer.hpp"
#include "game/entry/game_entry_point.hpp"
#include "game/entry/game_services_installer.hpp"
#include "game/entry/start_screens.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/game_ads_service.hpp"
#include "game/services/game_analytics_service.hpp"
#include "game/services/rate_us_service.hpp"
#include "game/services/time_service.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_world.hpp"

namespace {
using namespace game;
using platform::prefs::PlayerPrefs;
using testing_support::GameWorld;
using testing_support::GameWorldOptions;
using testing_support::RecordHolder;

using Signals = signals::GameplaySignals;

class GameInstallers : public testing_support::EngineTest {};

// Resolves T under the contract I and under its own class: one object.
template <class T, class... I>
void ExpectBoundUnder(platform::di::Container& container) {
  // The class is resolved first and serves as the reference for the contracts. A null result ends
  // the helper before anything is compared with it.
  auto self = container.Resolve<T>();
  ASSERT_NE(self, nullptr);
  // The fold below calls this once for each contract. With no contracts, as for the dark mode and
  // the time service, it is never called, hence the attribute.
  [[maybe_unused]] auto same = [&]<class Contract>() {
    // The object is cast to the contract before comparing, because a base class may sit at another
    // address inside the same object. The type name tells which contract failed.
    EXPECT_EQ(container.Resolve<Contract>().get(), static_cast<Contract*>(self.get()))
        << typeid(Contract).name();
  };
  (same.template operator()<I>(), ...);
}

TEST_F(GameInstallers, EveryRootServiceIsMadeAtStartAndSetUpInBindingOrder) {
  // What the set-up hooks had done when the debug service registered and when
  // the dark mode first told its status.
  struct Moment {
    // The first flag stands for a hook that must have run by the moment of the snapshot, the
    // second for one that must still be waiting.
    bool analyticsSubscribed = false;
    bool timeStarted = false;
  };
  // An empty optional means that the moment never came. It also lets the handlers keep the first
  // snapshot when more notifications follow.
  std::optional<Moment> atDebug;
  std::optional<Moment> atDarkMode;
  // The subscriptions are made inside callbacks but kept here, so they last beyond those callbacks
  // until the test disposes them.
  platform::core::DisposablePtr darkModeWatch;
  platform::core::DisposablePtr consoleWatch;

  GameWorldOptions options;
  // The data step is held back and run by hand further down, which separates what the container's
  // start does from what the data brings.
  options.runStartupData = false;
  // This runs while the world is being built, before the debug service registers. Subscribing
  // after the constructor had returned would miss both moments.
  options.customize = [&](GameWorld& w) {
    // Takes a snapshot whenever it is called: one subscriber on the timer event shows that the
    // analytics is set up, and the saved start key shows that the time service is.
    auto now = [&w] {
      return Moment{w.Get<services::GameAnalyticsService>()->onTimer.Count() == 1,
                    PlayerPrefs::HasKey(services::TimeService::GAME_START_SECONDS)};
    };
    // The first change of the console marks the debug service registering; the later ones are
    // ignored. The snapshot function is copied into the handler because it is local to this
    // callback, which will have returned by then.
    consoleWatch = w.console->OnChanged().Subscribe([&, now] {
      if (atDebug) return;
      atDebug = now();
      // Subscribing this late relies on the debug service being set up before the dark mode. In
      // the reverse order the first status would be missed and the second snapshot would stay
      // empty.
      darkModeWatch =
          w.Get<dark_mode::DarkModeService>()->onDarkModeStatusChanged.Subscribe([&, now](bool) {
            if (!atDarkMode) atDarkMode = now();
          });
    });
  };
  GameWorld world(options);

  // Nothing was resolved: the services made themselves at start.
  EXPECT_TRUE(PlayerPrefs::HasKey("last_level_pos"));
  // Both snapshots are read below, so a missing one must stop the test here.
  ASSERT_TRUE(atDebug && atDarkMode);
  // Together with the next checks this fixes the sequence: analytics, debug, dark mode, time
  // service. The start key is still absent when the dark mode speaks and is there once the
  // constructor has returned.
  EXPECT_TRUE(atDebug->analyticsSubscribed);
  EXPECT_FALSE(atDebug->timeStarted);
  EXPECT_FALSE(atDarkMode->timeStarted);
  EXPECT_TRUE(PlayerPrefs::HasKey(services::TimeService::GAME_START_SECONDS));
  EXPECT_EQ(world.console->Actions().size(), 14u);

  auto& c = *world.container;
  ExpectBoundUnder<data::DataProvider, data::IDataProvider>(c);
  ExpectBoundUnder<data::RemoteConfigsDataService, data::IRemoteConfigsDataService>(c);
  ExpectBoundUnder<level_choice::LevelDataProvider, level_choice::ILevelDataProvider>(c);
  ExpectBoundUnder<progress::GameProgressService, progress::IGameProgressService>(c);
  ExpectBoundUnder<progress::LevelProgressService, progress::ILevelProgressService>(c);
  ExpectBoundUnder<keyboard_mode::KeyboardLevelModifyService,
                   keyboard_mode::IKeyboardLevelModifyService>(c);
  ExpectBoundUnder<user_progress::UserProgressService, user_progress::IUserProgressService>(c);
  ExpectBoundUnder<services::GameAnalyticsService, services::IGameAnalyticsService>(c);
  ExpectBoundUnder<services::GameAdsService, services::IGameAdsService>(c);
  ExpectBoundUnder<services::RateUsService, services::IRateUsService>(c);
  ExpectBoundUnder<debug::GameDebugService, debug::IGameDebugService>(c);
  ExpectBoundUnder<dark_mode::DarkModeService>(c);
  ExpectBoundUnder<rare_levels::RareLevelService, rare_levels::IRareLevelService>(c);
  ExpectBoundUnder<services::TimeService>(c);
  // Both the time service and the analytics get the per-frame call.
  auto tickables = c.ResolveAll<platform::di::ITickable>();
  ASSERT_EQ(tickables.size(), 2u);
  // The per-frame list keeps the analytics ahead of the time service. Both sides are compared as
  // the same interface, so the addresses can match.
  EXPECT_EQ(tickables[0].get(), static_cast<platform::di::ITickable*>(
                                    c.Resolve<services::GameAnalyticsService>().get()));
  EXPECT_EQ(tickables[1].get(),
            static_cast<platform::di::ITickable*>(c.Resolve<services::TimeService>().get()));

  // The bus carries the six keyboard signals.
  auto bus = c.Resolve<platform::di::SignalBus>();
  EXPECT_TRUE(bus->IsDeclared<Signals::CharacterInserted>());
  EXPECT_TRUE(bus->IsDeclared<Signals::KeyboardCharButtonPressed>());
  EXPECT_TRUE(bus->IsDeclared<Signals::RevertCommand>());
  EXPECT_TRUE(bus->IsDeclared<Signals::AttemptValidationRequested>());
  EXPECT_TRUE(bus->IsDeclared<Signals::KeyboardBackspaceButtonPressed>());
  EXPECT_TRUE(bus->IsDeclared<Signals::KeyboardRefreshRequested>());

  // The start-up chain's data step hands the remote records on: the rate-us
  // and rare-level services get theirs, the progress store its boosters.
  world.RunStartupData();
  EXPECT_TRUE(c.Resolve<rare_levels::RareLevelService>()->RareLevelSettings().Enabled);
  EXPECT_EQ(c.Resolve<rare_levels::RareLevelService>()->LevelMap(),
            (std::vector<int>{1001, 1002, 1003}));
  auto user = c.Resolve<user_progress::IUserProgressService>();
  // Init has to follow the data step, because the 3 boosters of a new player come from the data
  // and nothing was saved before.
  user->Init();
  EXPECT_EQ(user->BoostersCount(), 3);
  darkModeWatch->Dispose();
  consoleWatch->Dispose();
}

// A plain type with no interface, to show that the installer binds whatever localization it is
// given under that object's own type.
struct TestLocalization {
  std::string name = "Localization";
};

TEST_F(GameInstallers, ConfigAssetsBindTheLocalizationAndFeedEveryDataAssetToTheCache) {
  auto localization = std::make_shared<TestLocalization>();
  // The cache is later compared with this very pointer, so the numbers inside play no part in the
  // result.
  auto player = std::make_shared<data::InitialPlayerStateData>(data::InitialPlayerStateData{5, 2});
  auto holders = entry::ConfigAssetsInstaller::ContentDataHolders();
  // The content supplies one holder of its own. With the null and the test's holder the list has
  // three entries, of which two must be bound: the null one is skipped.
  ASSERT_EQ(holders.size(), 1u);
  holders.push_back(nullptr);
  holders.push_back(std::make_shared<RecordHolder<data::InitialPlayerStateData>>(player));

  auto container = platform::di::Container::CreateRoot();
  entry::ConfigAssetsInstaller(localization, holders).InstallBindings(*container);
  // The cache is bound next to the holders and gets no Init call from the test, yet it must answer
  // for their records after the start.
  container->BindInterfacesAndSelfTo<data::DataProvider>().AsSingle();
  container->Start();

  EXPECT_EQ(container->Resolve<TestLocalization>(), localization);
  EXPECT_EQ(container->ResolveAll<data::IDataHolder>().size(), 2u);
  auto cache = container->Resolve<data::IDataProvider>();
  // Equal pointers show that the cache hands out the asset's own record and not a copy.
  EXPECT_EQ(cache->GetData<data::InitialPlayerStateData>(), player);
  // The remote settings texts, with the content's defaults.
  auto texts = cache->GetData<data::RemoteValuesData>();
  ASSERT_NE(texts, nullptr);
  EXPECT_NE(texts->game_mode.default_value.find("keyboard"), std::string::npos);
  container->Dispose();
}

// The login as the entry point reads it: the account of the last reply.
class FixedLogin final : public online::login::IVortanelLoginService {
  using UserInfo = online::login::UserInfo;

 public:
  // Empty in these tests, as are the accounts: the entry point has to manage with the default
  // account alone.
  const std::optional<std::string>& LoginToken() const override { return token_; }
  const std::optional<std::vector<UserInfo>>& Accounts() const override { return accounts_; }
  // The split id set here is the one expected in the "app_login" event, which shows that the event
  // takes it from the login service.
  online::login::UserInfo DefaultAccount() const override {
    online::login::UserInfo account;
    account.splitId = 4;
    return account;
  }
  void Flush() override {}
  // Both logins return a finished task, so nothing that waits for one is held up.
  platform::task::Task<void> Login(std::string, platform::task::CancellationToken) override {
    return platform::task::CompletedTask();
  }
  platform::task::Task<void> LoginFb(std::string, std::string,
                                     platform::task::CancellationToken) override {
    return platform::task::CompletedTask();
  }

 private:
  // The interface returns references, so these two must exist as members although nothing ever
  // fills them.
  std::optional<std::string> token_;
  std::optional<std::vector<UserInfo>> accounts_;
};

// Keeps each opening in order, so comparing the whole list also shows that the other screen stayed
// closed and that nothing opened twice.
class RecordingStartScreens final : public entry::IStartScreens {
 public:
  void ShowGameScreen() override { shown.push_back("game"); }
  void ShowLobbyScreen() override { shown.push_back("lobby"); }
  std::vector<std::string> shown;
};

class GameEntry : public testing_support::EngineTest {
 protected:
  // The frame rate starts at a value other than the expected 60, so the check proves that the
  // entry point set it. The device id comes back as the user id of the login event.
  GameEntry() {
    engine->App().device_unique_identifier = "device-7";
    engine->App().target_frame_rate = -1;
  }

  // The game scene of a run: its container under the root, with the entry
  // point's installer.
  void LoadGameScene(GameWorld& world) {
    // A child container reaches the root's services through its parent. The login and the screens
    // are bound before Start, because the entry point runs during it and opens a screen at once.
    scene = world.container->CreateChild();
    scene->BindInstance<online::login::IVortanelLoginService>(std::make_shared<FixedLogin>());
    scene->BindInstance<entry::IStartScreens>(screens);
    entry::GameServicesInstaller().InstallBindings(*scene);
    scene->Start();
  }

  std::shared_ptr<RecordingStartScreens> screens = std::make_shared<RecordingStartScreens>();
  // A fixture member outlives the world that a test keeps as a local, so each test disposes the
  // scene itself while the root is still there.
  std::shared_ptr<platform::di::Container> scene;
};

TEST_F(GameEntry, ANewPlayerLandsInTheGameScreenOnTheTutorial) {
  GameWorld world;
  LoadGameScene(world);

  EXPECT_EQ(engine->App().target_frame_rate, 60);
  EXPECT_FALSE(engine->App().multi_touch_enabled);
  EXPECT_EQ(screens->shown, (std::vector<std::string>{"game"}));
  auto names = world.firebase->Names();
  // Only the first and the last event are fixed, and those between are left open. The size check
  // also keeps front and back off an empty list.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "app_login");
  EXPECT_EQ(names.back(), "g_start_level");
  const auto& login = world.firebase->events.front().params;
  EXPECT_EQ(*login.Find("split_id"), 4);
  EXPECT_EQ(*login.Find("user_id"), "device-7");
  EXPECT_EQ(*login.Find("locale_name"), "en");
  EXPECT_EQ(*world.firebase->events.back().params.Find("placement"), "main");

  // The play services are set up: the tutorial is being played.
  auto level = world.Get<progress::ILevelProgressService>();
  ASSERT_NE(level->CurrentLevelData(), nullptr);
  EXPECT_EQ(level->CurrentStageIndex(), 1);
  EXPECT_TRUE(world.Get<keyboard_mode::KeyboardLevelModifyService>()->IsActive());
  EXPECT_EQ(PlayerPrefs::GetInt("last_level_pos"), 1);
  // Asking twice gives one object, so resolving the entry point does not make a second one.
  EXPECT_EQ(scene->Resolve<entry::GameEntryPoint>(), scene->Resolve<entry::GameEntryPoint>());
  scene->Dispose();
}

TEST_F(GameEntry, APlayerPastTheTutorialLandsInTheLobbyWithTheSavedLevelNumber) {
  {
    // The first run saves number 2 and ends with this block, so the second world starts from what
    // was stored.
    GameWorld world;
    world.Get<user_progress::IUserProgressService>()->Init();
    world.Get<user_progress::IUserProgressService>()->SetLevelIndex(2);
  }
  // Level 2 of the map cannot be played: the level choice moves on to 3.
  GameWorldOptions options;
  options.runStartupData = false;
  GameWorld world(options);
  // The data step is done piece by piece, so that the test's own map can go in after the remote
  // records and before the level provider is set up.
  world.container->Resolve<data::DataProvider>()->Init();
  world.container->Resolve<data::RemoteConfigsDataService>()->Init();
  // Number 2 points at id 999, for which there is no level. The choice goes on to position 3 with
  // id 3, and that number is what the progress and the preferences must hold afterwards.
  world.Get<data::IDataProvider>()->BindData(
      std::make_shared<data::InitialLevelMapData>(data::InitialLevelMapData{{1, 999, 3, 4}}));
  world.Get<level_choice::LevelDataProvider>()->Init();
  LoadGameScene(world);

  EXPECT_EQ(screens->shown, (std::vector<std::string>{"lobby"}));
  // Landing in the lobby reports the login but starts no level.
  EXPECT_EQ(world.firebase->Count("g_start_level"), 0u);
  EXPECT_EQ(world.firebase->Count("app_login"), 1u);
  EXPECT_EQ(world.Get<user_progress::IUserProgressService>()->LevelIndex(), 3);
  EXPECT_EQ(world.Get<progress::IGameProgressService>()->CurrentLevelID(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("last_level_pos"), 3);
  scene->Dispose();
}

}  // namespace
