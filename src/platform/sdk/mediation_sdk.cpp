// The ad-mediation SDK stand-in: its revenue event, the start, the scripted
// loads and shows of interstitial and rewarded ads, banners, local extra
// parameters and the debugger, each call recorded and answered a frame later.

#include "platform/sdk/mediation_sdk.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/sdk/later_frame.hpp"

namespace platform::sdk {

const char* MediationErrorCodeName(MediationErrorCode code) {
  switch (code) {
    case MediationErrorCode::Unspecified:
      return "Unspecified";
    case MediationErrorCode::NoFill:
      return "NoFill";
    case MediationErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case MediationErrorCode::NetworkError:
      return "NetworkError";
    case MediationErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case MediationErrorCode::NoNetwork:
      return "NoNetwork";
    case MediationErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case MediationErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
  }
  return "Unknown";
}

const char* MediationAdFormatText(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner:
      return "BANNER";
    case MediationAdFormat::Interstitial:
      return "INTER";
    case MediationAdFormat::Rewarded:
      return "REWARDED";
    case MediationAdFormat::MRec:
      return "MREC";
  }
  return "UNKNOWN";
}

core::DisposablePtr RevenuePaidEvent::Subscribe(Handler handler) {
  auto slot = std::make_shared<Slot>();
  slot->handler = std::move(handler);
  {
    std::lock_guard lock(state_->mutex);
    state_->slots.push_back(slot);
  }
  std::weak_ptr<State> weak_state = state_;
  return core::MakeDisposable([slot, weak_state] {
    {
      // Waits for a delivery that is running on another thread.
      std::lock_guard running(slot->running);
      slot->alive = false;
    }
    if (auto state = weak_state.lock()) {
      std::lock_guard lock(state->mutex);
      std::erase(state->slots, slot);
    }
  });
}

void RevenuePaidEvent::Invoke(const std::string& ad_unit, const MediationAdInfo* info) const {
  std::vector<std::shared_ptr<Slot>> snapshot;
  {
    std::lock_guard lock(state_->mutex);
    snapshot = state_->slots;
  }
  for (auto& slot : snapshot) {
    std::lock_guard running(slot->running);
    if (slot->alive) slot->handler(ad_unit, info);
  }
}

size_t RevenuePaidEvent::Count() const {
  std::lock_guard lock(state_->mutex);
  return state_->slots.size();
}

void RevenuePaidEvent::Clear() {
  std::vector<std::shared_ptr<Slot>> slots;
  {
    std::lock_guard lock(state_->mutex);
    slots.swap(state_->slots);
  }
  for (auto& slot : slots) {
    std::lock_guard running(slot->running);
    slot->alive = false;
  }
}

MediationSdk& MediationSdk::Instance() {
  static MediationSdk sdk;
  return sdk;
}

MediationSdk::MediationSdk() = default;

MediationSdk::~MediationSdk() {
  StopWorker();
}

void MediationSdk::Record(std::string method, std::vector<std::string> args) {
  std::lock_guard lock(journal_mutex_);
  calls_.Add({std::move(method), std::move(args)});
}

std::vector<MediationCall> MediationSdk::Calls() const {
  std::lock_guard lock(journal_mutex_);
  return calls_.Entries();
}

void MediationSdk::ClearCalls() {
  std::lock_guard lock(journal_mutex_);
  calls_.Clear();
}

void MediationSdk::Post(int frames, std::function<void()> callback) {
  std::weak_ptr<int> generation = generation_;
  detail::PostAfterFrames(frames, [generation, callback = std::move(callback)] {
    if (!generation.expired()) callback();
  });
}

void MediationSdk::SetSdkKey(const std::string& sdk_key) {
  Record("SetSdkKey", {sdk_key});
}

void MediationSdk::SetUserId(const std::string& user_id) {
  Record("SetUserId", {user_id});
}

void MediationSdk::SetIsAgeRestrictedUser(bool age_restricted) {
  Record("SetIsAgeRestrictedUser", {age_restricted ? "true" : "false"});
}

void MediationSdk::InitializeSdk() {
  Record("InitializeSdk", {});
  Post(initialize_frames_, [this] {
    initialized_ = true;
    if (writes_to_log_) core::Log::Info("Mediation SDK initialised");
    OnSdkInitializedEvent.Invoke(MediationSdkConfiguration{});
  });
}

void MediationSdk::ScriptLoads(MediationAdFormat format, std::vector<ScriptedLoad> loads) {
  auto& queue = load_script_[format];
  queue.assign(loads.begin(), loads.end());
}

void MediationSdk::ScriptShows(MediationAdFormat format, std::vector<ScriptedShow> shows) {
  auto& queue = show_script_[format];
  queue.assign(shows.begin(), shows.end());
}

ScriptedLoad MediationSdk::NextLoad(MediationAdFormat format) {
  auto& queue = load_script_[format];
  if (queue.empty()) return default_load_;
  ScriptedLoad next = queue.front();
  queue.pop_front();
  return next;
}

ScriptedShow MediationSdk::NextShow(MediationAdFormat format) {
  auto& queue = show_script_[format];
  if (queue.empty()) return default_show_;
  ScriptedShow next = queue.front();
  queue.pop_front();
  return next;
}

bool MediationSdk::IsReady(MediationAdFormat format, const std::string& ad_unit) const {
  auto it = units_.find({format, ad_unit});
  return it != units_.end() && it->second.loaded;
}

void MediationSdk::StartLoad(MediationAdFormat format, const std::string& ad_unit) {
  units_[{format, ad_unit}].loaded = false;
  ScriptedLoad load = NextLoad(format);
  if (!load.answers) return;
  Post(load.after_frames, [this, format, ad_unit, load] { FinishLoad(format, ad_unit, load); });
}

void MediationSdk::FinishLoad(MediationAdFormat format, const std::string& ad_unit,
                              const ScriptedLoad& load) {
  auto& state = units_[{format, ad_unit}];
  if (!load.succeeds) {
    state.loaded = false;
    MediationErrorInfo error{load.error, MediationErrorCodeName(load.error)};
    switch (format) {
      case MediationAdFormat::Banner:
        Banner.OnAdLoadFailedEvent.Invoke(ad_unit, error);
        break;
      case MediationAdFormat::Interstitial:
        Interstitial.OnAdLoadFailedEvent.Invoke(ad_unit, error);
        break;
      case MediationAdFormat::Rewarded:
        Rewarded.OnAdLoadFailedEvent.Invoke(ad_unit, error);
        break;
      case MediationAdFormat::MRec:
        break;
    }
    return;
  }
  state.loaded = true;
  state.paid = false;
  state.ad = MediationAdInfo{ad_unit,      MediationAdFormatText(format),        load.network, "",
                             load.revenue, "ad-" + std::to_string(++ads_loaded_)};
  // Copied: a handler may load again and change the unit's state.
  MediationAdInfo ad = state.ad;
  switch (format) {
    case MediationAdFormat::Banner:
      Banner.OnAdLoadedEvent.Invoke(ad_unit, ad);
      if (auto& banner = units_[{format, ad_unit}]; banner.loaded && banner.shown && !banner.paid) {
        banner.paid = true;
        DeliverRevenue(format, ad_unit, banner.ad);
      }
      break;
    case MediationAdFormat::Interstitial:
      Interstitial.OnAdLoadedEvent.Invoke(ad_unit, ad);
      break;
    case MediationAdFormat::Rewarded:
      Rewarded.OnAdLoadedEvent.Invoke(ad_unit, ad);
      break;
    case MediationAdFormat::MRec:
      break;
  }
}

void MediationSdk::LoadInterstitial(const std::string& ad_unit) {
  Record("LoadInterstitial", {ad_unit});
  StartLoad(MediationAdFormat::Interstitial, ad_unit);
}

bool MediationSdk::IsInterstitialReady(const std::string& ad_unit) const {
  return IsReady(MediationAdFormat::Interstitial, ad_unit);
}

void MediationSdk::ShowInterstitial(const std::string& ad_unit) {
  Record("ShowInterstitial", {ad_unit});
  StartShow(MediationAdFormat::Interstitial, ad_unit);
}

void MediationSdk::LoadRewardedAd(const std::string& ad_unit) {
  Record("LoadRewardedAd", {ad_unit});
  StartLoad(MediationAdFormat::Rewarded, ad_unit);
}

bool MediationSdk::IsRewardedAdReady(const std::string& ad_unit) const {
  return IsReady(MediationAdFormat::Rewarded, ad_unit);
}

void MediationSdk::ShowRewardedAd(const std::string& ad_unit) {
  Record("ShowRewardedAd", {ad_unit});
  StartShow(MediationAdFormat::Rewarded, ad_unit);
}

void MediationSdk::StartShow(MediationAdFormat format, const std::string& ad_unit) {
  const bool rewarded = format == MediationAdFormat::Rewarded;
  auto display_failed = [this, rewarded](const std::string& unit, const MediationErrorInfo& error,
                                         const MediationAdInfo& ad) {
    if (rewarded)
      Rewarded.OnAdDisplayFailedEvent.Invoke(unit, error, ad);
    else
      Interstitial.OnAdDisplayFailedEvent.Invoke(unit, error, ad);
  };

  // Refused shows fail on the next frame and leave a loaded ad in place.
  MediationAdInfo empty{ad_unit, MediationAdFormatText(format), "", "", 0};
  std::optional<MediationErrorCode> refused;
  if (fullscreen_busy_)
    refused = MediationErrorCode::FullscreenAdAlreadyShowing;
  else if (!IsReady(format, ad_unit))
    refused = MediationErrorCode::FullscreenAdNotReady;
  if (refused) {
    MediationErrorInfo error{*refused, MediationErrorCodeName(*refused)};
    Post(1, [display_failed, ad_unit, error, empty] { display_failed(ad_unit, error, empty); });
    return;
  }

  auto& state = units_[{format, ad_unit}];
  state.loaded = false;
  MediationAdInfo ad = state.ad;
  ScriptedShow show = NextShow(format);
  fullscreen_busy_ = true;

  const int displayed = std::max(show.displayed_after_frames, 1);
  if (show.outcome == ScriptedShow::Outcome::DisplayFailed) {
    MediationErrorInfo error{show.error, MediationErrorCodeName(show.error)};
    Post(displayed, [this, display_failed, ad_unit, error, ad] {
      fullscreen_busy_ = false;
      display_failed(ad_unit, error, ad);
    });
    return;
  }

  Post(displayed, [this, format, rewarded, ad_unit, ad, pays = show.pays_revenue,
                   length = std::max(show.closed_after_frames, 1)] {
    auto* engine = core::Engine::TryCurrent();
    closable_at_frame_ = (engine ? engine->FrameCount() : 0) + length;
    playing_length_ = length;
    SetPlaying(format, true);
    if (rewarded)
      Rewarded.OnAdDisplayedEvent.Invoke(ad_unit, ad);
    else
      Interstitial.OnAdDisplayedEvent.Invoke(ad_unit, ad);
    if (pays) DeliverRevenue(format, ad_unit, ad);
  });

  auto hidden = [this, format, rewarded, ad_unit, ad] {
    fullscreen_busy_ = false;
    SetPlaying(format, false);
    if (rewarded)
      Rewarded.OnAdHiddenEvent.Invoke(ad_unit, ad);
    else
      Interstitial.OnAdHiddenEvent.Invoke(ad_unit, ad);
  };
  auto reward = [this, ad_unit, ad] {
    Rewarded.OnAdReceivedRewardEvent.Invoke(ad_unit, MediationReward{"coins", 1}, ad);
  };
  const int length = std::max(show.closed_after_frames, 1);
  const int gap = std::max(show.reward_gap_frames, 0);
  // The closing callbacks, the first of them the given number of frames from
  // now.
  auto close = [this, rewarded, outcome = show.outcome, hidden, reward, gap](int first) {
    if (!rewarded || outcome == ScriptedShow::Outcome::HiddenWithoutReward) {
      Post(first, hidden);
    } else if (outcome == ScriptedShow::Outcome::RewardThenHidden) {
      Post(first, reward);
      Post(first + gap, hidden);
    } else {
      Post(first, hidden);
      Post(first + gap, reward);
    }
  };
  if (!closed_by_player_) {
    close(displayed + length);
    return;
  }
  // The player closes the ad once its length has run; the closing then goes
  // as it would have gone by itself, from the next frame.
  Post(displayed + length, [this, format, close] {
    closable_ = true;
    pending_close_ = [close] { close(1); };
    on_test_ad_playback_.Invoke(TestAdPlayback{format, true, 0, true});
  });
}

int MediationSdk::TestAdFramesLeft() const {
  if (!playing_ || closable_) return 0;
  auto* engine = core::Engine::TryCurrent();
  int64_t now = engine ? engine->FrameCount() : 0;
  return static_cast<int>(std::max<int64_t>(closable_at_frame_ - now, 1));
}

bool MediationSdk::CloseTestAd() {
  if (!closable_ || !pending_close_) return false;
  closable_ = false;
  auto close = std::move(pending_close_);
  pending_close_ = nullptr;
  close();
  return true;
}

void MediationSdk::SetPlaying(MediationAdFormat format, bool playing) {
  playing_ = playing;
  if (!playing) closable_ = false;
  if (writes_to_log_)
    core::Log::Info(playing ? "Mediation SDK: test ad playing" : "Mediation SDK: test ad closed");
  on_test_ad_playback_.Invoke(
      TestAdPlayback{format, playing, playing ? playing_length_ : 0, false});
}

void MediationSdk::CreateBanner(const std::string& ad_unit, MediationBannerPosition position) {
  Record("CreateBanner",
         {ad_unit, position == MediationBannerPosition::TopCenter ? "TopCenter" : "BottomCenter"});
  StartLoad(MediationAdFormat::Banner, ad_unit);
}

void MediationSdk::SetBannerExtraParameter(const std::string& ad_unit, const std::string& key,
                                           const std::string& value) {
  Record("SetBannerExtraParameter", {ad_unit, key, value});
}

void MediationSdk::ShowBanner(const std::string& ad_unit) {
  Record("ShowBanner", {ad_unit});
  auto& state = units_[{MediationAdFormat::Banner, ad_unit}];
  state.shown = true;
  if (state.loaded && !state.paid) {
    state.paid = true;
    MediationAdInfo ad = state.ad;
    Post(1, [this, ad_unit, ad] { DeliverRevenue(MediationAdFormat::Banner, ad_unit, ad); });
  }
}

void MediationSdk::HideBanner(const std::string& ad_unit) {
  Record("HideBanner", {ad_unit});
  units_[{MediationAdFormat::Banner, ad_unit}].shown = false;
}

bool MediationSdk::IsBannerShown(const std::string& ad_unit) const {
  auto it = units_.find({MediationAdFormat::Banner, ad_unit});
  return it != units_.end() && it->second.shown;
}

void MediationSdk::SetBannerLocalExtraParameter(const std::string& ad_unit, const std::string& key,
                                                std::any value) {
  Record("SetBannerLocalExtraParameter", {ad_unit, key});
  local_extras_[{MediationAdFormat::Banner, ad_unit, key}] = std::move(value);
}

void MediationSdk::SetInterstitialLocalExtraParameter(const std::string& ad_unit,
                                                      const std::string& key, std::any value) {
  Record("SetInterstitialLocalExtraParameter", {ad_unit, key});
  local_extras_[{MediationAdFormat::Interstitial, ad_unit, key}] = std::move(value);
}

void MediationSdk::SetRewardedAdLocalExtraParameter(const std::string& ad_unit,
                                                    const std::string& key, std::any value) {
  Record("SetRewardedAdLocalExtraParameter", {ad_unit, key});
  local_extras_[{MediationAdFormat::Rewarded, ad_unit, key}] = std::move(value);
}

const std::any* MediationSdk::LocalExtraParameter(MediationAdFormat format,
                                                  const std::string& ad_unit,
                                                  const std::string& key) const {
  auto it = local_extras_.find({format, ad_unit, key});
  return it == local_extras_.end() ? nullptr : &it->second;
}

void MediationSdk::ShowMediationDebugger() {
  Record("ShowMediationDebugger", {});
  if (writes_to_log_) core::Log::Info("Mediation SDK: the mediation debugger would open here");
}

void MediationSdk::EmitBannerClicked(const std::string& ad_unit) {
  MediationAdInfo ad = units_[{MediationAdFormat::Banner, ad_unit}].ad;
  Post(1, [this, ad_unit, ad] { Banner.OnAdClickedEvent.Invoke(ad_unit, ad); });
}

void MediationSdk::EmitBannerExpanded(const std::string& ad_unit) {
  MediationAdInfo ad = units_[{MediationAdFormat::Banner, ad_unit}].ad;
  Post(1, [this, ad_unit, ad] { Banner.OnAdExpandedEvent.Invoke(ad_unit, ad); });
}

void MediationSdk::EmitBannerCollapsed(const std::string& ad_unit) {
  MediationAdInfo ad = units_[{MediationAdFormat::Banner, ad_unit}].ad;
  Post(1, [this, ad_unit, ad] { Banner.OnAdCollapsedEvent.Invoke(ad_unit, ad); });
}

void MediationSdk::EmitRewardedClicked(const std::string& ad_unit) {
  MediationAdInfo ad = units_[{MediationAdFormat::Rewarded, ad_unit}].ad;
  Post(1, [this, ad_unit, ad] { Rewarded.OnAdClickedEvent.Invoke(ad_unit, ad); });
}

void MediationSdk::EmitRevenuePaid(MediationAdFormat format, const std::string& ad_unit,
                                   std::optional<MediationAdInfo> info) {
  if (revenue_on_worker_) {
    DeliverRevenue(format, ad_unit, std::move(info));
    return;
  }
  Post(1, [this, format, ad_unit, info] { DeliverRevenue(format, ad_unit, info); });
}

RevenuePaidEvent& MediationSdk::RevenueEventOf(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner:
      return Banner.OnAdRevenuePaidEvent;
    case MediationAdFormat::Interstitial:
      return Interstitial.OnAdRevenuePaidEvent;
    case MediationAdFormat::Rewarded:
      return Rewarded.OnAdRevenuePaidEvent;
    case MediationAdFormat::MRec:
      break;
  }
  return MRec.OnAdRevenuePaidEvent;
}

void MediationSdk::DeliverRevenue(MediationAdFormat format, std::string ad_unit,
                                  std::optional<MediationAdInfo> info) {
  RevenuePaidEvent* event = &RevenueEventOf(format);
  auto deliver = [event, ad_unit = std::move(ad_unit), info = std::move(info)] {
    event->Invoke(ad_unit, info ? &*info : nullptr);
  };
  if (!revenue_on_worker_) {
    deliver();
    return;
  }
  std::lock_guard lock(worker_mutex_);
  if (!worker_.joinable()) {
    worker_stop_ = false;
    worker_ = std::thread([this] { RunWorker(); });
  }
  worker_jobs_.push_back(std::move(deliver));
  worker_wake_.notify_one();
}

void MediationSdk::RunWorker() {
  std::unique_lock lock(worker_mutex_);
  while (true) {
    worker_wake_.wait(lock, [this] { return worker_stop_ || !worker_jobs_.empty(); });
    if (worker_stop_) break;
    auto job = std::move(worker_jobs_.front());
    worker_jobs_.pop_front();
    worker_busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    worker_busy_ = false;
    if (worker_jobs_.empty()) worker_idle_.notify_all();
  }
  worker_busy_ = false;
  worker_idle_.notify_all();
}

void MediationSdk::WaitForRevenueDeliveries() {
  std::unique_lock lock(worker_mutex_);
  if (!worker_.joinable()) return;
  worker_idle_.wait(lock, [this] { return worker_jobs_.empty() && !worker_busy_; });
}

void MediationSdk::StopWorker() {
  {
    std::lock_guard lock(worker_mutex_);
    if (!worker_.joinable()) return;
    worker_stop_ = true;
    worker_jobs_.clear();
  }
  worker_wake_.notify_all();
  worker_.join();
  worker_ = std::thread();
}

void MediationSdk::Reset() {
  WaitForRevenueDeliveries();
  generation_ = std::make_shared<int>(0);
  ClearCalls();
  units_.clear();
  local_extras_.clear();
  load_script_.clear();
  show_script_.clear();
  default_load_ = {};
  default_show_ = {};
  initialize_frames_ = 2;
  initialized_ = false;
  ads_loaded_ = 0;
  fullscreen_busy_ = false;
  playing_ = false;
  closed_by_player_ = false;
  closable_ = false;
  pending_close_ = nullptr;
  revenue_on_worker_ = true;
  writes_to_log_ = true;

  OnSdkInitializedEvent.Clear();
  on_test_ad_playback_.Clear();
  Banner.OnAdLoadedEvent.Clear();
  Banner.OnAdLoadFailedEvent.Clear();
  Banner.OnAdClickedEvent.Clear();
  Banner.OnAdExpandedEvent.Clear();
  Banner.OnAdCollapsedEvent.Clear();
  Banner.OnAdRevenuePaidEvent.Clear();
  Interstitial.OnAdLoadedEvent.Clear();
  Interstitial.OnAdLoadFailedEvent.Clear();
  Interstitial.OnAdDisplayedEvent.Clear();
  Interstitial.OnAdDisplayFailedEvent.Clear();
  Interstitial.OnAdHiddenEvent.Clear();
  Interstitial.OnAdClickedEvent.Clear();
  Interstitial.OnAdRevenuePaidEvent.Clear();
  Rewarded.OnAdLoadedEvent.Clear();
  Rewarded.OnAdLoadFailedEvent.Clear();
  Rewarded.OnAdDisplayedEvent.Clear();
  Rewarded.OnAdDisplayFailedEvent.Clear();
  Rewarded.OnAdHiddenEvent.Clear();
  Rewarded.OnAdClickedEvent.Clear();
  Rewarded.OnAdReceivedRewardEvent.Clear();
  Rewarded.OnAdRevenuePaidEvent.Clear();
  MRec.OnAdRevenuePaidEvent.Clear();
}

}  // namespace platform::sdk
