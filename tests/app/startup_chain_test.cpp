// The start-up chain as the whole game runs it from the composition root,
// headless on the manual clock: the steps in order, each a fresh object, the
// remote configuration online, from its cache and failed, the wait for the
// splash, the one load of the game scene and the first screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/launch_fixture.hpp"
#include "app/stand_ins.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/task/awaiters.hpp"
#include "shell/startup/app_loading_service.hpp"
#include "shell/startup/preloader.hpp"

namespace {

using app_testing::LaunchTest;
using platform::core::LogLevel;

// Consent that settles a frame after it is asked, so the first step shows.
class ConsentAFrameLater final : public monetization::consent::IGdprService {
 public:
  using Interfaces = platform::di::Interfaces<monetization::consent::IGdprService>;
  // Passes on the coroutine's task, which is unfinished until the next frame, so GdprState is
  // still current when Launch returns and the first look records it.
  platform::task::Task<void> InitAsync() override { return Wait(); }

 private:
  static platform::task::Task<void> Wait() {
    auto next = platform::task::NextFrame();
    co_await next;
  }
};

class StartupChain : public LaunchTest {
 protected:
  // Gives the logging implementation behind IStartScreens, whose counters tell which first screen
  // was asked for; null if something else is bound.
  std::shared_ptr<app::LoggedStartScreens> StartScreens() {
    return std::dynamic_pointer_cast<app::LoggedStartScreens>(
        game->Root().Resolve<game::entry::IStartScreens>());
  }
};

// Compares the recorded class names with the full chain. The ten names and the progress of 9 / 5 =
// 1.8 belong together: one step doesn't report, and the quotient isn't capped at 1.
TEST_F(StartupChain, RunsTheStepsInOrderEachAFreshObjectDroppedWhenTheNextBegins) {
  auto options = Options();
  options.scene_bindings = [](int scene, platform::di::Container& container) {
    if (scene == 0) container.BindInterfacesTo<ConsentAFrameLater>().AsSingle();
  };
  Launch(options);
  // Fetched while the first scene is still there, and held, because the progress is read after the
  // scene has changed.
  auto preloader = game->SceneContainer()->Resolve<shell::startup::IPreloader>();

  struct Seen {
    std::string step;
    // Weak, since a strong pointer here would itself keep the step alive and expired() could not
    // turn true.
    std::weak_ptr<foundation::state_machine::ITransitionState> object;
  };
  std::vector<Seen> seen;
  bool earlier_ones_dropped = true;
  auto look = [&] {
    auto machine = Machine();
    auto state = machine ? machine->CurrentTransitionState() : nullptr;
    // Steps are told apart by object, not by name, so a second object of the same class would be
    // listed too. A frame with no current state is skipped. On a new step the ones before it must
    // already have been destroyed.
    if (!state || (!seen.empty() && seen.back().object.lock() == state)) return;
    for (const auto& earlier : seen) earlier_ones_dropped &= earlier.object.expired();
    seen.push_back({platform::core::SimpleTypeName(typeid(*state)), state});
  };
  // The chain began inside the launch; then at the end of every frame.
  look();
  auto watch = game->Engine().AddHook(platform::core::FramePhase::EndOfFrame, look);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  // look refers to locals of this test while the game lives until the fixture is destroyed, so the
  // hook has to go first.
  watch->Dispose();

  std::vector<std::string> steps;
  for (const auto& s : seen) steps.push_back(s.step);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "GdprState", "IdfaState", "FacebookInitState", "FirebaseInitState",
                       "AppsflyerInitState", "RemoteConfigsInitState", "GameDataInitState",
                       "UpdatePopupState", "AdsInitState", "AppSplashLoadingState"}));
  EXPECT_TRUE(earlier_ones_dropped);
  // look checks a step when a later one begins, which leaves out the last; here it is covered too.
  for (const auto& s : seen) EXPECT_TRUE(s.object.expired()) << s.step;
  // Nine steps report against five.
  EXPECT_FLOAT_EQ(preloader->Progress().Value(), 9.0f / 5.0f);
}

TEST_F(StartupChain, TheRemoteConfigurationOnlineFromItsCacheOrFailedAndTheGameGoesOn) {
  // Online: the fake backend logs the device in and answers the configuration.
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, "Rc is inited True has connection True is local cache False"));
  EXPECT_EQ(backend->Hits(backend->ConfigPath()), 1);
  EXPECT_TRUE(backend->Problems().empty());
  Quit();

  // The backend refuses the login: the configuration saved last time stands in.
  backend->LoginFails({"maintenance"});
  // The capture spans the launches, so without this a line from the run before could satisfy the
  // check below.
  log->Clear();
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, "Rc is inited True has connection False is local cache True"));
  Quit();

  // No cache and no backend: the remote values keep their defaults.
  std::filesystem::remove_all(DataFolder());
  log->Clear();
  // The same backend object serves this run, still with its refused login; what differs from the
  // run before is the emptied data folder.
  Launch(Online());
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  EXPECT_TRUE(
      log->Contains(LogLevel::Info, "Rc is inited True has connection False is local cache False"));
}

TEST_F(StartupChain, TheGameSceneLoadsOnceAndOnlyAfterTheSplashHasFinished) {
  auto options = Options();
  options.splash_times = {};
  Launch(options);
  auto flag = game->Root().Resolve<shell::startup::IAppLoadingService>();
  int game_loads = 0;
  bool flag_set_at_load = false;
  auto loads = game->Engine().OnSceneLoaded().Subscribe([&](const std::string& scene) {
    if (scene != app::Game::kGameSceneName) return;
    ++game_loads;
    // Read at the moment of the load: afterwards the flag would be set whichever came first.
    flag_set_at_load = flag->IsSplashScreenComplete();
  });

  // The chain waits at its splash step while the authored splash plays.
  ASSERT_TRUE(StepUntil([&] { return CurrentStep() == "AppSplashLoadingState"; }));
  double waiting_since = game->Engine().TimeSeconds();
  ASSERT_TRUE(StepUntil([&] { return flag->IsSplashScreenComplete(); }));
  EXPECT_FALSE(InGameScene());
  // About 5.5 s after the splash's first frame.
  EXPECT_NEAR(game->Engine().TimeSeconds(), 5.5, 0.3);
  EXPECT_GT(game->Engine().TimeSeconds(), waiting_since);
  // Ten frames allow for the hand-over from the flag to the load; the 600 after it (10 s) would
  // show a second load.
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }, 10));
  Step(600);
  loads->Dispose();
  EXPECT_EQ(game_loads, 1);
  EXPECT_TRUE(flag_set_at_load);
}

TEST_F(StartupChain, TheLoaderHoldsThenFadesOutSteadilyAndGoes) {
  auto options = Options();
  // Both are given a length that can be measured, 0.5 s to hold and 0.5 s to fade, while the other
  // times stay instant.
  options.splash_times.minLoadTime = 0.5f;
  options.splash_times.timeForFideLoader = 0.5f;
  Launch(options);
  auto overlay = game->Loader().overlay;
  auto group = overlay->uiGroup;
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  ASSERT_TRUE(overlay->IsAlive()) << "the loader survives the change of scene";
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

  std::vector<float> alphas;
  double hold_start = game->Engine().TimeSeconds();
  double fade_start = 0;
  // About 1 s, or 60 frames, is expected; the bound of 200 ends the loop if the loader stays, and
  // the check after it then fails.
  while (overlay->IsAlive() && alphas.size() < 200) {
    Step();
    if (group->Alpha() < 1 && fade_start == 0) fade_start = game->Engine().TimeSeconds();
    alphas.push_back(group->Alpha());
  }
  EXPECT_FALSE(overlay->IsAlive());
  EXPECT_FALSE(overlay->Owner()) << "the loader's object is gone";
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]) << i;
  EXPECT_NEAR(fade_start - hold_start, 0.5, 2.0 / 60);
  EXPECT_NEAR(game->Engine().TimeSeconds() - fade_start, 0.5, 3.0 / 60);
  EXPECT_EQ(alphas.back(), 0.0f);
}

TEST_F(StartupChain, ANewPlayerLandsOnTheGameScreenAfterTheLoginEvent) {
  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  Step();
  auto names = EventNames();
  auto login = std::find(names.begin(), names.end(), "app_login");
  auto start = std::find(names.begin(), names.end(), "g_start_level");
  ASSERT_NE(login, names.end());
  ASSERT_NE(start, names.end());
  EXPECT_LT(login, start);
  auto events = platform::sdk::AnalyticsSdk::Instance().Events();
  // The index from names fits events because no frame runs between the two reads of the SDK.
  const auto& start_event = events[start - names.begin()];
  bool main_placement = false;
  for (const auto& p : start_event.parameters)
    main_placement |= p.name == "placement" &&
                      p.value == platform::sdk::AnalyticsParameter::Value(std::string("main"));
  EXPECT_TRUE(main_placement);
  EXPECT_EQ(StartScreens()->gameScreenShows, 1);
  EXPECT_EQ(StartScreens()->lobbyShows, 0);
}

TEST_F(StartupChain, AReturningPlayerLandsInTheLobby) {
  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  ASSERT_TRUE(game->Console()->Run("Next level"));
  Step(5);
  Quit();

  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  Step();
  EXPECT_EQ(StartScreens()->lobbyShows, 1);
  EXPECT_EQ(StartScreens()->gameScreenShows, 0);
  auto names = EventNames();
  // A new player's run does send this event, as the test above checks, so the zero also needs the
  // relaunch to start with no events from the first run.
  EXPECT_EQ(std::count(names.begin(), names.end(), "g_start_level"), 0);
}

}  // namespace
