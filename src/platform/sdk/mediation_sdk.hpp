#pragma once
// Stand-in of the ad-mediation SDK: the key, user id and age flag, start with
// an initialised callback, per-format load, readiness and show for
// interstitial and rewarded ads, banners (create at a position, extra
// parameter, show, hide), local extra parameters of a unit (a header bidder's
// bid or error), the mediation debugger, and the ad callbacks.
//
// Every callback arrives on a later frame, never inside the call that caused
// it. The revenue-paid callbacks come from the SDK's own worker thread unless
// a test asks for the main thread; their subscriber list and the journal are
// lock-guarded for that. Tests script how loads and shows turn out and read
// every call in order. On the desktop an ad loads about a second after it is
// asked for, and a show is displayed at once and closed a few seconds later,
// or, where the player closes test ads, once the player closes it after those
// seconds; OnTestAdPlayback tells a screen when to put a test-ad overlay up
// and down.
// Keys and unit ids go to the journal only, never to the log.

#include <any>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/disposable.hpp"
#include "platform/core/event.hpp"
#include "platform/sdk/journal.hpp"

namespace platform::sdk {

enum class MediationErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  AdDisplayFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
};

// The code's own name, such as "NoFill".
const char* MediationErrorCodeName(MediationErrorCode code);

enum class MediationAdFormat { Banner, Interstitial, Rewarded, MRec };

// The format text an ad info carries: "BANNER", "INTER", "REWARDED" or "MREC".
const char* MediationAdFormatText(MediationAdFormat format);

struct MediationAdInfo {
  bool operator==(const MediationAdInfo&) const = default;

  std::string ad_unit_identifier;
  std::string ad_format;
  std::string network_name;
  std::string placement;
  double revenue = 0;
  // Names one loaded ad ("ad-1", "ad-2", ...): every callback about that ad,
  // from its load to its close and reward, carries the same text. Empty when
  // no ad is concerned, such as a show refused for want of one.
  std::string ad_instance_id = {};
};

struct MediationErrorInfo {
  MediationErrorCode code = MediationErrorCode::Unspecified;
  std::string message;
};

struct MediationReward {
  std::string label;
  int amount = 0;
};

struct MediationSdkConfiguration {
  bool is_successfully_initialized = true;
};

enum class MediationBannerPosition { TopCenter, BottomCenter };

// A revenue-paid subscriber list that may be invoked from any thread. Once a
// subscription's Dispose returns, its handler is not running and never runs
// again, so a handler may point at an object that disposes it before it dies.
class RevenuePaidEvent {
 public:
  // The ad info is null when the SDK has none for the impression.
  using Handler = std::function<void(const std::string& ad_unit, const MediationAdInfo* info)>;

  RevenuePaidEvent() = default;
  RevenuePaidEvent(const RevenuePaidEvent&) = delete;
  RevenuePaidEvent& operator=(const RevenuePaidEvent&) = delete;

  core::DisposablePtr Subscribe(Handler handler);
  void Invoke(const std::string& ad_unit, const MediationAdInfo* info) const;
  size_t Count() const;
  void Clear();

 private:
  struct Slot {
    Handler handler;
    // Held while the handler runs; recursive so a handler may dispose itself.
    std::recursive_mutex running;
    bool alive = true;
  };
  // Shared with the subscriptions, which may outlive the event.
  struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class... Args>
using MediationEvent = core::Event<const std::string&, Args...>;

struct BannerCallbacks {
  MediationEvent<const MediationAdInfo&> OnAdLoadedEvent;
  MediationEvent<const MediationErrorInfo&> OnAdLoadFailedEvent;
  MediationEvent<const MediationAdInfo&> OnAdClickedEvent;
  MediationEvent<const MediationAdInfo&> OnAdExpandedEvent;
  MediationEvent<const MediationAdInfo&> OnAdCollapsedEvent;
  RevenuePaidEvent OnAdRevenuePaidEvent;
};

struct InterstitialCallbacks {
  MediationEvent<const MediationAdInfo&> OnAdLoadedEvent;
  MediationEvent<const MediationErrorInfo&> OnAdLoadFailedEvent;
  MediationEvent<const MediationAdInfo&> OnAdDisplayedEvent;
  MediationEvent<const MediationErrorInfo&, const MediationAdInfo&> OnAdDisplayFailedEvent;
  MediationEvent<const MediationAdInfo&> OnAdHiddenEvent;
  MediationEvent<const MediationAdInfo&> OnAdClickedEvent;
  RevenuePaidEvent OnAdRevenuePaidEvent;
};

struct RewardedCallbacks {
  MediationEvent<const MediationAdInfo&> OnAdLoadedEvent;
  MediationEvent<const MediationErrorInfo&> OnAdLoadFailedEvent;
  MediationEvent<const MediationAdInfo&> OnAdDisplayedEvent;
  MediationEvent<const MediationErrorInfo&, const MediationAdInfo&> OnAdDisplayFailedEvent;
  MediationEvent<const MediationAdInfo&> OnAdHiddenEvent;
  MediationEvent<const MediationAdInfo&> OnAdClickedEvent;
  MediationEvent<const MediationReward&, const MediationAdInfo&> OnAdReceivedRewardEvent;
  RevenuePaidEvent OnAdRevenuePaidEvent;
};

struct MRecCallbacks {
  RevenuePaidEvent OnAdRevenuePaidEvent;
};

struct MediationCall {
  bool operator==(const MediationCall&) const = default;

  // The method's name, such as "LoadInterstitial"; readiness queries are not
  // journaled.
  std::string method;
  std::vector<std::string> args;
};

// How the next load of a format turns out.
struct ScriptedLoad {
  bool succeeds = true;
  // About a second at 60 frames a second.
  int after_frames = 60;
  MediationErrorCode error = MediationErrorCode::NoFill;
  std::string network = "TestNetwork";
  // What the loaded ad pays when it is displayed.
  double revenue = 0.0005;
  // False: the SDK never answers this load, neither loaded nor failed.
  bool answers = true;
};

// How the next show of a format turns out. An interstitial treats the three
// closing kinds alike and never rewards.
struct ScriptedShow {
  enum class Outcome {
    RewardThenHidden,
    HiddenThenReward,
    HiddenWithoutReward,
    DisplayFailed,
  };
  Outcome outcome = Outcome::RewardThenHidden;
  int displayed_after_frames = 1;
  // From the display to the first closing callback; about three seconds.
  int closed_after_frames = 180;
  // Between the reward and the hidden callbacks, in either order.
  int reward_gap_frames = 1;
  MediationErrorCode error = MediationErrorCode::AdDisplayFailed;
  bool pays_revenue = true;
};

// Tells a screen that a fullscreen test ad started or stopped playing, and,
// where the player closes test ads, that one may now be closed.
struct TestAdPlayback {
  MediationAdFormat format = MediationAdFormat::Interstitial;
  bool playing = false;
  // The ad's length in frames, from its display to its closing; set when it
  // starts playing.
  int length_frames = 0;
  bool closable = false;
};

class MediationSdk {
 public:
  // The process-wide SDK that the game talks to.
  static MediationSdk& Instance();

  MediationSdk();
  ~MediationSdk();
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;

  // Start-up.
  void SetSdkKey(const std::string& sdk_key);
  void SetUserId(const std::string& user_id);
  void SetIsAgeRestrictedUser(bool age_restricted);
  // Reports on OnSdkInitializedEvent a few frames later.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  core::Event<const MediationSdkConfiguration&> OnSdkInitializedEvent;

  // Interstitials.
  void LoadInterstitial(const std::string& ad_unit);
  bool IsInterstitialReady(const std::string& ad_unit) const;
  void ShowInterstitial(const std::string& ad_unit);
  InterstitialCallbacks Interstitial;

  // Rewarded ads.
  void LoadRewardedAd(const std::string& ad_unit);
  bool IsRewardedAdReady(const std::string& ad_unit) const;
  void ShowRewardedAd(const std::string& ad_unit);
  RewardedCallbacks Rewarded;

  // Banners. Creating a banner loads it; a shown banner pays once per load.
  void CreateBanner(const std::string& ad_unit, MediationBannerPosition position);
  void SetBannerExtraParameter(const std::string& ad_unit, const std::string& key,
                               const std::string& value);
  void ShowBanner(const std::string& ad_unit);
  void HideBanner(const std::string& ad_unit);
  bool IsBannerShown(const std::string& ad_unit) const;
  BannerCallbacks Banner;

  // Medium rectangles: only their revenue callback.
  MRecCallbacks MRec;

  // A value handed to the unit's ad network with its loads, such as a header
  // bidder's bid; kept per format, unit and key, and journaled without it.
  void SetBannerLocalExtraParameter(const std::string& ad_unit, const std::string& key,
                                    std::any value);
  void SetInterstitialLocalExtraParameter(const std::string& ad_unit, const std::string& key,
                                          std::any value);
  void SetRewardedAdLocalExtraParameter(const std::string& ad_unit, const std::string& key,
                                        std::any value);
  // The value last set; null when there is none.
  const std::any* LocalExtraParameter(MediationAdFormat format, const std::string& ad_unit,
                                      const std::string& key) const;

  void ShowMediationDebugger();

  // Fullscreen test ads starting and ending, for the desktop overlay.
  core::Event<const TestAdPlayback&>& OnTestAdPlayback() { return on_test_ad_playback_; }
  bool IsTestAdPlaying() const { return playing_; }
  // Off (the default): a shown ad closes by itself once its length has run.
  // On: it stays until CloseTestAd, which may be called once the length has
  // run; the closing callbacks then follow as they would have by themselves.
  void SetClosedByPlayer(bool by_player) { closed_by_player_ = by_player; }
  bool ClosedByPlayer() const { return closed_by_player_; }
  // Frames until the playing ad's length has run; 0 once it has, or when no
  // ad plays.
  int TestAdFramesLeft() const;
  bool CanCloseTestAd() const { return closable_; }
  // Closes the playing ad as the player; false, doing nothing, before its
  // length has run or when none plays.
  bool CloseTestAd();

  // What tests script and read. Scripted outcomes are used in order, one per
  // load or show of their format; without one the default applies.
  void ScriptLoads(MediationAdFormat format, std::vector<ScriptedLoad> loads);
  void ScriptShows(MediationAdFormat format, std::vector<ScriptedShow> shows);
  void SetDefaultLoad(ScriptedLoad load) { default_load_ = std::move(load); }
  void SetDefaultShow(ScriptedShow show) { default_show_ = show; }
  void SetInitializeFrames(int frames) { initialize_frames_ = frames; }
  std::vector<MediationCall> Calls() const;
  void ClearCalls();
  // Callbacks the SDK makes on its own, delivered on the next frame.
  void EmitBannerClicked(const std::string& ad_unit);
  void EmitBannerExpanded(const std::string& ad_unit);
  void EmitBannerCollapsed(const std::string& ad_unit);
  void EmitRewardedClicked(const std::string& ad_unit);
  // A revenue callback with the given info, or with none; on the worker
  // thread unless revenue is delivered on the main thread.
  void EmitRevenuePaid(MediationAdFormat format, const std::string& ad_unit,
                       std::optional<MediationAdInfo> info);
  // On by default.
  void SetRevenueOnWorkerThread(bool on_worker) { revenue_on_worker_ = on_worker; }
  // Blocks until the worker thread has delivered everything handed to it.
  void WaitForRevenueDeliveries();
  void SetWritesToLog(bool writes) { writes_to_log_ = writes; }
  // Back to a fresh SDK: pending callbacks are dropped, subscribers removed.
  void Reset();

 private:
  struct UnitState {
    bool loaded = false;
    // Banners: shown on screen, and whether the current load has paid.
    bool shown = false;
    bool paid = false;
    MediationAdInfo ad;
  };
  using UnitKey = std::pair<MediationAdFormat, std::string>;
  using ExtraKey = std::tuple<MediationAdFormat, std::string, std::string>;

  void Record(std::string method, std::vector<std::string> args);
  void Post(int frames, std::function<void()> callback);
  ScriptedLoad NextLoad(MediationAdFormat format);
  ScriptedShow NextShow(MediationAdFormat format);
  void StartLoad(MediationAdFormat format, const std::string& ad_unit);
  void FinishLoad(MediationAdFormat format, const std::string& ad_unit, const ScriptedLoad& load);
  void StartShow(MediationAdFormat format, const std::string& ad_unit);
  void SetPlaying(MediationAdFormat format, bool playing);
  bool IsReady(MediationAdFormat format, const std::string& ad_unit) const;
  void DeliverRevenue(MediationAdFormat format, std::string ad_unit,
                      std::optional<MediationAdInfo> info);
  RevenuePaidEvent& RevenueEventOf(MediationAdFormat format);
  void RunWorker();
  void StopWorker();

  mutable std::mutex journal_mutex_;
  detail::Journal<MediationCall> calls_;
  std::map<UnitKey, UnitState> units_;
  std::map<ExtraKey, std::any> local_extras_;
  std::map<MediationAdFormat, std::deque<ScriptedLoad>> load_script_;
  std::map<MediationAdFormat, std::deque<ScriptedShow>> show_script_;
  ScriptedLoad default_load_;
  ScriptedShow default_show_;
  int initialize_frames_ = 2;
  bool initialized_ = false;
  uint64_t ads_loaded_ = 0;
  // A fullscreen ad is between its show call and its closing.
  bool fullscreen_busy_ = false;
  bool playing_ = false;
  bool closed_by_player_ = false;
  // The playing ad's length has run and it waits for the player.
  bool closable_ = false;
  int playing_length_ = 0;
  int64_t closable_at_frame_ = 0;
  std::function<void()> pending_close_;
  bool revenue_on_worker_ = true;
  bool writes_to_log_ = true;
  core::Event<const TestAdPlayback&> on_test_ad_playback_;
  // Callbacks still pending when the SDK is reset or destroyed see it expired.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);

  // The worker thread that delivers revenue, started on first use.
  std::mutex worker_mutex_;
  std::condition_variable worker_wake_;
  std::condition_variable worker_idle_;
  std::deque<std::function<void()>> worker_jobs_;
  bool worker_busy_ = false;
  bool worker_stop_ = false;
  std::thread worker_;
};

}  // namespace platform::sdk
