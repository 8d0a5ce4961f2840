// The start-up chain's prompts and failures from the composition root: the
// hard update prompt keeps the game from loading, the soft one waits for the
// player, bad data means no prompt, an SDK's negative answer is only logged,
// and a step that throws stops the chain on the loader, saying which step.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/launch_fixture.hpp"
#include "monetization/attribution/appsflyer_service.hpp"
#include "online/remote_config/remote_config_resolver.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/messaging_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "shell/startup/preloader.hpp"
#include "shell/startup/states/startup_states.hpp"
#include "shell/update_prompt/common_popup_mediator.hpp"
#include "shell/update_prompt/update_popup.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::LaunchTest;
using nlohmann::ordered_json;
using platform::core::LogLevel;
using shell::update_prompt::UpdatePopup;

// Plants a fault or a prompt in the start-up chain, steps the game frame by frame and checks where
// it ends up: in the game scene or held on the loader. The setup goes in before Launch, as a
// scripted configuration, a stored preference, a replaced binding or a scripted SDK answer.
// StepUntil then waits for something to happen, while Wait shows that nothing moves. Tests that
// launch in a loop clear the shared log first and call Quit last, so that no case passes on the
// messages of the one before.
class StartupFaults : public LaunchTest {
 protected:
  // The text travels as a string value inside the configuration object, not as nested JSON, so a
  // test can send text that does not parse while the configuration around it stays valid.
  void ConfigureUpdatePopup(const std::string& text) {
    Online();
    backend->ConfigSucceeds(ordered_json{{"update_popup", text}});
  }
  // Ten seconds of frames; the chain should still stand where it is.
  void Wait() { Step(600); }
  // The overlay's pointer can outlast the overlay, so a non-null pointer is not enough and IsAlive
  // is asked too.
  bool OnTheLoader() const {
    return !InGameScene() && game->Loader().overlay && game->Loader().overlay->IsAlive();
  }
};

TEST_F(StartupFaults, AHardPromptNeverLetsTheGameLoad) {
  ConfigureUpdatePopup(R"({"hard": "9.0", "soft": "9.0"})");
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return Shown<UpdatePopup>(); }));
  Wait();
  EXPECT_TRUE(OnTheLoader());
  EXPECT_EQ(CurrentStep(), "UpdatePopupState");
  EXPECT_TRUE(Shown<UpdatePopup>());
}

TEST_F(StartupFaults, ASoftPromptHoldsStartUpUntilThePlayerClosesIt) {
  // A hard bound of 0.1 is already met, so only the soft bound of 9.0 calls for the prompt.
  ConfigureUpdatePopup(R"({"hard": "0.1", "soft": "9.0"})");
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return Shown<UpdatePopup>(); }));
  Wait();
  ASSERT_EQ(CurrentStep(), "UpdatePopupState");

  auto ui = game->Root().Resolve<foundation::ui_core::IUiService>();
  // Find's result is dereferenced unchecked; this relies on the popup seen above still being on
  // show after the wait.
  auto popup = *ui->ShownScreens().Find(typeid(UpdatePopup));
  testing_support::TapOn(game->Engine(), popup->Owner()->Find("Dimmer/Card/CloseButton"));
  // The limit is a tenth of the wait above, which ties the load to the tap and not to time
  // passing.
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }, 60));
}

// A configuration resolver that fails to start, ahead of the backend's.
class FailingResolver final : public online::remote_config::AbstractJsonResolver {
 public:
  using Interfaces = platform::di::Interfaces<online::remote_config::IRemoteConfigResolver,
                                              online::remote_config::IPriority>;
  int32_t Priority() const override { return -1; }
  bool IsInited() const override { return false; }
  // The setters drop what they are given, so the three flags read False whatever the caller
  // writes; the log line expected in the test below depends on that.
  void SetIsInited(bool) override {}
  bool HasConnection() const override { return false; }
  void SetHasConnection(bool) override {}
  bool IsLocalCacheUse() const override { return false; }
  void SetIsLocalCacheUse(bool) override {}
  // The failure comes back inside the task and is not thrown by the call itself, so the caller
  // meets it on awaiting.
  platform::task::Task<void> InitAsync() override {
    return platform::task::Task<void>::FromException(
        std::make_exception_ptr(std::runtime_error("configuration store unreachable")));
  }
  platform::task::Task<void> FetchData() override { return InitAsync(); }
  void FlushLocalData() override {}
};

TEST_F(StartupFaults, AFailedRemoteConfigurationIsLoggedAndTheGameLoadsOnItsDefaults) {
  auto options = Options();
  options.root_bindings = [](platform::di::Container& root) {
    root.BindInterfacesTo<FailingResolver>().AsSingle();
  };
  Launch(options);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  // Comparing the whole list also proves that the failure is logged once and that no other error
  // follows from it.
  EXPECT_EQ(log->Messages(LogLevel::Error),
            std::vector<std::string>{"configuration store unreachable"});
  EXPECT_TRUE(log->Contains(LogLevel::Info,
                            "Rc is inited False has connection False is local cache False"));
}

TEST_F(StartupFaults, BadUpdateDataMeansNoPromptAndTheGameLoads) {
  struct Case {
    const char* what;
    const char* record;
    const char* logged;
  };
  // The first record fails as JSON. The second parses, but its part 2147483648 is one more than
  // 2147483647, the largest signed 32-bit number, so it fails later, as a version.
  for (Case c : {Case{"a record that is no JSON", "not json",
                      "Remote settings \"update_popup\" cannot be read"},
                 Case{"a version part beyond 32 bits", R"({"hard": "1.2147483648", "soft": "9.0"})",
                      "Incorrect version configuration 1.2147483648, 9.0"}}) {
    SCOPED_TRACE(c.what);
    log->Clear();
    // Each case starts as a fresh player, with nothing stored by the launch before it. Quit has
    // ended that game by then.
    std::filesystem::remove_all(DataFolder());
    ConfigureUpdatePopup(c.record);
    Launch(Online());
    // Expectations, not assertions, so a failing case still reaches Quit and the next one runs.
    EXPECT_TRUE(StepUntil([&] { return InGameScene(); }));
    EXPECT_FALSE(Shown<UpdatePopup>());
    EXPECT_TRUE(log->Contains(c.logged));
    Quit();
  }
}

// Only a showing rewrites the stored date, so one that does not read counts
// as none: the soft prompt shows, and start-up goes on once it is closed.
TEST_F(StartupFaults, AnUnreadableLastShowingCountsAsNone) {
  {
    // The inner block closes this store before Launch, so the game reads the broken record from
    // the data folder and the two are not open together.
    platform::prefs::ScopedPlayerPrefs prefs(DataFolder());
    prefs.Store().SetString(shell::update_prompt::CommonPopupMediator::KeySaveModel, "{oops");
    prefs.Store().Save();
  }
  ConfigureUpdatePopup(R"({"hard": "0.1", "soft": "9.0"})");
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return Shown<UpdatePopup>(); }));
  EXPECT_TRUE(log->Contains("The update prompt's last showing cannot be read"));
  Wait();
  auto ui = game->Root().Resolve<foundation::ui_core::IUiService>();
  auto popup = *ui->ShownScreens().Find(typeid(UpdatePopup));
  testing_support::TapOn(game->Engine(), popup->Owner()->Find("Dimmer/Card/CloseButton"));
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }, 60));
}

class ThrowingAttribution final : public monetization::attribution::IAppsflyerService {
 public:
  using Interfaces = platform::di::Interfaces<monetization::attribution::IAppsflyerService>;
  // Throws straight out of the call, unlike the resolver above, whose failure arrives in a task.
  void Init() override { throw std::runtime_error("attribution key rejected"); }
};

class ThrowingLevels final : public game::level_choice::ILevelDataProvider {
 public:
  using Interfaces = platform::di::Interfaces<game::level_choice::ILevelDataProvider>;
  void Init() override { throw std::runtime_error("level list unreadable"); }
  // Leaves the three reference arguments untouched; like the other answers here, it stands for
  // having no levels.
  game::level_choice::GameLevelPtr GetActualLevelData(int&, int&, int&) override { return nullptr; }
  game::level_choice::GameLevelPtr GetLevelDataByID(int) const override { return nullptr; }
  bool IsRareLevel() const override { return false; }
  bool IsFakeLevel() const override { return false; }
  bool HasLevels() const override { return false; }
};

TEST_F(StartupFaults, AStepThatThrowsStopsTheChainOnTheLoaderAndSaysWhich) {
  struct Case {
    const char* step;
    std::function<void(platform::di::Container&)> bind;
    const char* message;
  };
  for (const Case& c :
       {Case{"AppsflyerInitState",
             [](platform::di::Container& s) {
               s.BindInterfacesTo<ThrowingAttribution>().AsSingle();
             },
             "attribution key rejected"},
        Case{"GameDataInitState",
             [](platform::di::Container& s) { s.BindInterfacesTo<ThrowingLevels>().AsSingle(); },
             "level list unreadable"}}) {
    SCOPED_TRACE(c.step);
    log->Clear();
    auto options = Options();
    // Only scene 0, where the start-up steps run, gets the throwing service. Capturing c by
    // reference holds because the list of cases lives for the whole loop and Quit ends the game
    // before the next case.
    options.scene_bindings = [&c](int scene, platform::di::Container& container) {
      if (scene == 0) c.bind(container);
    };
    Launch(options);
    // A fixed wait, since the outcome is that nothing more happens.
    Wait();
    EXPECT_TRUE(OnTheLoader());
    // For the second case this reads "Start-up step GameDataInitState failed, start-up stops here:
    // level list unreadable".
    EXPECT_TRUE(log->Contains(LogLevel::Error, std::string("Start-up step ") + c.step +
                                                   " failed, start-up stops here: " + c.message));
    Quit();
  }
}

TEST_F(StartupFaults, NegativeSdkAnswersAreLoggedAndStartUpGoesOn) {
  using platform::sdk::DependencyStatus;
  using platform::sdk::MessagingSdk;
  using platform::sdk::SocialSdk;
  struct Case {
    const char* what;
    // A function, so that building the table scripts nothing; each answer is set only when its own
    // case runs.
    std::function<void()> script;
    // Null where no message is checked.
    const char* logged;
    // The progress expected at the end, in fifths: 8.0f / 5 is 1.6 and 9.0f / 5 is 1.8. The float
    // literal matters, as 8 / 5 in integers would give 1.
    float progress;
  };
  for (const Case& c :
       {Case{"the social SDK up already", [] { SocialSdk::Instance().SetInitialized(true); },
             nullptr, 8.0f / 5},
        Case{"the social SDK failing",
             [] { SocialSdk::Instance().ScriptInit(SocialSdk::InitOutcome::Fails); },
             "Failed to initialize the Facebook SDK", 9.0f / 5},
        Case{"missing dependencies",
             [] {
               MessagingSdk::Instance().ScriptDependencyStatus(DependencyStatus::UnavailableOther);
             },
             "Could not resolve all Firebase dependencies: UnavailableOther", 9.0f / 5},
        Case{"the crash reporter throwing",
             [] {
               MessagingSdk::Instance().ScriptThrowOn("SetCrashCollectionEnabled", "no reporter");
             },
             "Error occured while try get FirebaseApp. See console for details no reporter",
             9.0f / 5}}) {
    SCOPED_TRACE(c.what);
    log->Clear();
    c.script();
    Launch();
    // Resolved before any step, because the first scene's container goes once the game scene is
    // up; the held pointer keeps the progress readable afterwards.
    auto preloader = game->SceneContainer()->Resolve<shell::startup::IPreloader>();
    EXPECT_TRUE(StepUntil([&] { return InGameScene(); }));
    if (c.logged) {
      EXPECT_TRUE(log->Contains(c.logged));
    }
    EXPECT_FLOAT_EQ(preloader->Progress().Value(), c.progress);
    Quit();
  }
  EXPECT_EQ(SocialSdk::Instance().Calls(), std::vector<std::string>{}) << "reset with the game";
}

TEST_F(StartupFaults, APushTokenAfterTheChainHasGoneIsStillStored) {
  // Keeps the SDK from sending a token of its own, so the stored ones can only be those reported
  // below.
  platform::sdk::MessagingSdk::Instance().SetSendsDesktopToken(false);
  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  Step(10);
  ASSERT_EQ(Machine(), nullptr) << "the first scene and its steps are gone";
  // The second token shows that a later one replaces the first, not just that one gets through.
  for (const char* token : {"token-one", "token-two"}) {
    platform::sdk::MessagingSdk::Instance().ReportToken(token);
    EXPECT_EQ(platform::prefs::PlayerPrefs::GetString(
                  shell::startup::states::FirebaseInitState::DEVICE_TOKEN_KEY),
              token);
  }
  // The token is stored but its value stays out of the log.
  EXPECT_FALSE(log->Contains("token-one"));
}

TEST_F(StartupFaults, TheLoaderLetsGoOfTheSceneNotificationWithItself) {
  Launch();
  // This copy keeps the object reachable after the loader has let go of it, so IsAlive can still
  // be asked.
  auto overlay = game->Loader().overlay;
  Step();
  size_t with_loader = game->Engine().OnSceneLoaded().Count();
  ASSERT_TRUE(StepUntil([&] { return !overlay->IsAlive(); }));
  // Exactly one subscription goes with the overlay: a count of 3 must become 2. An unchanged count
  // would mean the notification still held a handler of a dead loader.
  EXPECT_EQ(game->Engine().OnSceneLoaded().Count(), with_loader - 1);
}

}  // namespace
