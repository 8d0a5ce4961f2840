// The rate-us policy over the real progress store and preferences: each
// decision with its exact message, the showing schedule, the popup opened
// through its seam with both callbacks, and the store's review flow through
// the scripted store stand-in.

#include "game/services/rate_us_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/user_progress/user_progress_service.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/store_review.hpp"
#include "support/engine_fixture.hpp"

namespace {
using game::data::RateUsPopupSettings;
using game::services::IRateUsPopupOpener;
using game::services::IRateUsService;
using game::services::RateUsHandler;
using game::services::RateUsPopupData;
using game::services::RateUsService;
using game::user_progress::BoosterSettings;
using game::user_progress::IBoosterSettingsSource;
using game::user_progress::IUserProgressService;
using game::user_progress::UserProgressService;
using platform::core::LogLevel;
using platform::prefs::PlayerPrefs;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;
using platform::sdk::ReviewErrorCode;
using platform::sdk::StoreReviewCall;
using platform::sdk::StoreReviewSdk;

class NoBoosters : public IBoosterSettingsSource {
 public:
  BoosterSettings GetBoosterSettings() override { return {}; }
};

class RecordingOpener : public IRateUsPopupOpener {
 public:
  void ShowRateUsPopup(RateUsPopupData data) override { shown.push_back(std::move(data)); }
  std::vector<RateUsPopupData> shown;
};

struct Reported {
  bool shown;
  std::string message;
  bool operator==(const Reported&) const = default;
};

std::shared_ptr<RateUsPopupSettings> Settings(bool enabled, int start, int interval, int max) {
  auto settings = std::make_shared<RateUsPopupSettings>();
  settings->Enabled = enabled;
  settings->LevelPositionStartShow = start;
  settings->LevelIntervalShow = interval;
  settings->LevelMaxShow = max;
  return settings;
}

class GameRateUs : public testing_support::EngineTest {
 protected:
  GameRateUs() {
    StoreReviewSdk::Instance().Reset();
    StoreReviewSdk::Instance().SetWritesToLog(false);
    progress->Init();
  }
  ~GameRateUs() override { StoreReviewSdk::Instance().Reset(); }

  // Plays up to the given number of completed levels.
  void CompleteLevels(int completed) { progress->SetLevelIndex(completed + 1); }

  // One decision; nullopt when nothing was reported at once.
  std::optional<Reported> Decide() {
    std::optional<Reported> reported;
    service->TryShowCustomPopup(
        [&](bool shown, const std::string& message) {
          reported = Reported{shown, message};
        },
        [](bool) {});
    return reported;
  }

  int StoredOnDisk(const std::string& key) {
    return PreferencesStore::Open(engine->App().persistent_data_path)->GetInt(key, -1);
  }

  ScopedPlayerPrefs prefs{engine->App().persistent_data_path};
  std::shared_ptr<UserProgressService> progress =
      std::make_shared<UserProgressService>(std::make_shared<NoBoosters>());
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
  std::shared_ptr<RateUsService> service = std::make_shared<RateUsService>(progress, opener);
};

TEST_F(GameRateUs, DecisionsWithTheirExactMessages) {
  struct Case {
    const char* name;
    std::shared_ptr<RateUsPopupSettings> settings;
    int rated;
    int last_showed;
    int completed;
    std::optional<Reported> reported;  // nullopt: the popup opens
  } cases[] = {
      {"disabled", Settings(false, 3, 5, 30), 0, 0, 10, Reported{false, "rate_us_fail_disabled"}},
      {"rated beats the levels", Settings(true, 3, 5, 30), 1, 0, 0,
       Reported{false, "rate_us_fail_rated"}},
      {"below the first level", Settings(true, 3, 5, 30), 0, 0, 2,
       Reported{false, "rate_us_fail_min_level { levels_completed = 2, min_level_show = 3 }"}},
      {"above the last level", Settings(true, 3, 5, 30), 0, 0, 31,
       Reported{false, "rate_us_fail_max_level { levels_completed = 31, max_level_show = 30 }"}},
      {"inside the interval", Settings(true, 3, 5, 30), 0, 3, 7,
       Reported{false,
                "rate_us_fail_interval_level { levels_completed = 7, last_level_showed = 3, "
                "interval = 5, next_level_show = 8 }"}},
      {"at the first level", Settings(true, 3, 5, 30), 0, 0, 3, std::nullopt},
      {"at the end of the interval", Settings(true, 3, 5, 30), 0, 3, 8, std::nullopt},
      {"at the last level", Settings(true, 3, 5, 30), 0, 28, 30,
       Reported{false,
                "rate_us_fail_interval_level { levels_completed = 30, last_level_showed = 28, "
                "interval = 5, next_level_show = 33 }"}},
      {"never shown skips the interval", Settings(true, 0, 5, 30), 0, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetInt(RateUsService::RATE_US_RATED, c.rated);
    PlayerPrefs::SetInt(RateUsService::RATE_US_LAST_LEVEL_SHOWED, c.last_showed);
    CompleteLevels(c.completed);
    service->Init(c.settings);
    size_t opened_before = opener->shown.size();

    EXPECT_EQ(Decide(), c.reported);
    if (c.reported) {
      EXPECT_EQ(opener->shown.size(), opened_before);
      EXPECT_EQ(PlayerPrefs::GetInt(RateUsService::RATE_US_LAST_LEVEL_SHOWED), c.last_showed);
    } else {
      EXPECT_EQ(opener->shown.size(), opened_before + 1);
      EXPECT_EQ(StoredOnDisk(RateUsService::RATE_US_LAST_LEVEL_SHOWED), c.completed);
    }
  }
}

TEST_F(GameRateUs, ShowsAtThreeThenEveryFiveLevelsAndNeverAboveThirty) {
  service->Init(Settings(true, 3, 5, 30));
  std::vector<int> shown_at;
  for (int completed = 0; completed <= 40; ++completed) {
    CompleteLevels(completed);
    size_t before = opener->shown.size();
    auto reported = Decide();
    if (opener->shown.size() > before) {
      EXPECT_FALSE(reported.has_value());
      shown_at.push_back(completed);
    } else {
      ASSERT_TRUE(reported.has_value());
      EXPECT_FALSE(reported->shown);
    }
  }
  EXPECT_EQ(shown_at, (std::vector<int>{3, 8, 13, 18, 23, 28}));
}

TEST_F(GameRateUs, PopupCarriesBothCallbacks) {
  service->Init(Settings(true, 1, 1, 10));
  CompleteLevels(4);
  std::vector<std::string> heard;
  service->TryShowCustomPopup(
      [&](bool shown, const std::string& message) {
        heard.push_back((shown ? "try:true:" : "try:false:") + message);
      },
      [&](bool rated) { heard.push_back(rated ? "close:true" : "close:false"); });
  ASSERT_EQ(opener->shown.size(), 1u);
  EXPECT_TRUE(heard.empty()) << "reported before the popup answered";

  // What the popup does once shown and answered.
  opener->shown[0].callbackTryShow(true, RateUsService::MSG_SUCCESS);
  opener->shown[0].callbackClose(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"try:true:rate_us_success", "close:true"}));
}

TEST_F(GameRateUs, EmptyCallbacksAreSkipped) {
  service->Init(Settings(false, 0, 0, 0));
  service->TryShowCustomPopup({}, {});
  service->Init(Settings(true, 0, 0, 10));
  service->TryShowCustomPopup({}, {});
  ASSERT_EQ(opener->shown.size(), 1u);
  EXPECT_FALSE(opener->shown[0].callbackTryShow);
}

TEST_F(GameRateUs, WithoutARecordItAnswersDisabled) {
  // Before Init, and after an Init that brought no record.
  EXPECT_EQ(Decide(), (Reported{false, "rate_us_fail_disabled"}));
  service->Init(nullptr);
  CompleteLevels(5);
  EXPECT_EQ(Decide(), (Reported{false, "rate_us_fail_disabled"}));
  EXPECT_TRUE(opener->shown.empty());
}

TEST_F(GameRateUs, WithoutAnOpenerNothingIsStoredAndItWarns) {
  auto alone = std::make_shared<RateUsService>(progress, nullptr);
  alone->Init(Settings(true, 0, 1, 10));
  bool reported = false;
  alone->TryShowCustomPopup([&](bool, const std::string&) { reported = true; }, {});
  EXPECT_FALSE(reported);
  EXPECT_FALSE(PlayerPrefs::HasKey(RateUsService::RATE_US_LAST_LEVEL_SHOWED));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "no rate-us popup opener"));
}

TEST_F(GameRateUs, BuiltByTheContainer) {
  auto container = platform::di::Container::CreateRoot();
  container->BindInstance<IUserProgressService>(progress);
  container->BindInstance<IRateUsPopupOpener>(opener);
  container->BindInterfacesAndSelfTo<RateUsService>().AsSingle().NonLazy();
  container->Start();
  auto rate_us = container->Resolve<IRateUsService>();
  rate_us->Init(Settings(true, 0, 1, 10));
  rate_us->TryShowCustomPopup({}, {});
  EXPECT_EQ(opener->shown.size(), 1u);
  container->Dispose();
}

TEST_F(GameRateUs, NativePopupRunsTheStoreReviewFlow) {
  auto& store = StoreReviewSdk::Instance();
  service->ShowNativePopup();
  Step(5);
  EXPECT_TRUE(store.Calls().empty()) << "the review flow ran before Init";

  service->Init(Settings(true, 0, 1, 10));
  service->ShowNativePopup();
  EXPECT_EQ(store.ReviewsShown(), 0);
  Step(6);
  EXPECT_EQ(store.ReviewsShown(), 1);
  EXPECT_EQ(store.Calls(),
            (std::vector<StoreReviewCall>{
                {"CreateClient", 0}, {"RequestReviewFlow", 0}, {"LaunchReviewFlow", 1}}));
  EXPECT_FALSE(log->Contains(LogLevel::Info, "Error"));
}

TEST_F(GameRateUs, ReviewErrorsAreLoggedByName) {
  auto& store = StoreReviewSdk::Instance();
  service->Init(Settings(true, 0, 1, 10));
  log->Clear();

  store.ScriptRequest({ReviewErrorCode::ErrorRequestingFlow, 2});
  service->ShowNativePopup();
  Step(5);
  EXPECT_EQ(log->Messages(LogLevel::Info), (std::vector<std::string>{"ErrorRequestingFlow"}));

  log->Clear();
  store.ScriptRequest({});
  store.ScriptLaunch({ReviewErrorCode::ErrorLaunchingFlow, 2});
  service->ShowNativePopup();
  Step(5);
  EXPECT_EQ(log->Messages(LogLevel::Info), (std::vector<std::string>{"ErrorLaunchingFlow"}));
  EXPECT_EQ(store.ReviewsShown(), 0);
}

TEST_F(GameRateUs, StartingAFlowCancelsTheRunningOne) {
  auto& store = StoreReviewSdk::Instance();
  store.ScriptRequest({ReviewErrorCode::NoError, 5});
  auto handler = RateUsHandler::Create();
  handler->LaunchReview();
  Step(2);
  handler->LaunchReview();
  Step(20);
  EXPECT_FALSE(handler->IsFlowRunning());
  // Two requests, one launch: the first flow stopped before it launched.
  int requests = 0, launches = 0;
  for (const auto& call : store.Calls()) {
    requests += call.method == "RequestReviewFlow";
    launches += call.method == "LaunchReviewFlow";
  }
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(store.ReviewsShown(), 1);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(GameRateUs, HandlerGoneMidFlowStopsTheFlow) {
  auto& store = StoreReviewSdk::Instance();
  store.ScriptRequest({ReviewErrorCode::NoError, 3});
  auto handler = RateUsHandler::Create();
  handler->LaunchReview();
  Step();
  handler.reset();
  Step(10);
  int launches = 0;
  for (const auto& call : store.Calls()) launches += call.method == "LaunchReviewFlow";
  EXPECT_EQ(launches, 0);
}

}  // namespace
