#pragma once
// The life cycle of one ad element: load, wait for connectivity when the
// device seems offline (three re-checks 10 s apart on game time), reload with
// a growing delay after failures (2, 4, 8, 16, 32, then 64 s), measure how long
// a load took on the real-time clock, show, and report display attempts.
//
// At most one load sequence runs per element: from the trigger through the
// SDK's answer and, after a failure, the back-off and the next request. A
// trigger that finds a sequence running joins it instead of starting a second
// chain of endless retries. A request the SDK leaves unanswered for the load
// time-out (real time) counts as failed, so one lost answer cannot stall the
// format for the rest of the run.
//
// A format's adapter derives from it, maps the SDK's callbacks onto
// OnLoadComplete and OnLoadFailed, and supplies the SDK calls. Elements are
// shared-owned and live for the run; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "monetization/ads/i_ads_element.hpp"
#include "platform/core/disposable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/task/task.hpp"

namespace monetization::ads {

class BaseAdElement : public IAdsElement,
                      public platform::core::IDisposable,
                      public std::enable_shared_from_this<BaseAdElement> {
 public:
  // Seconds between connectivity re-checks, and re-checks at most per wait.
  static constexpr int DELAY_SECONDS = 10;
  static constexpr int RECONNECTION_TRY_COUNTS = 3;
  // Real-time seconds after which a load the SDK has not answered counts as
  // failed, unless the element is given another time.
  static constexpr float DEFAULT_LOAD_TIMEOUT_SECONDS = 60;

  // Answers whether the internet is reachable; used only when the platform
  // reports no network at all.
  using ConnectionProbe = std::function<platform::task::Task<bool>()>;

  BaseAdElement();
  ~BaseAdElement() override = default;
  BaseAdElement(const BaseAdElement&) = delete;
  BaseAdElement& operator=(const BaseAdElement&) = delete;

  platform::rx::Observable<AdsShowTryInfo> OnAdDisplayed() const override {
    return on_ad_displayed_subject.AsObservable();
  }
  platform::rx::Observable<float> OnAdPrepared() const override {
    return _on_ad_prepared.AsObservable();
  }

  // The ad unit id for the running platform.
  virtual std::string UnitId() const = 0;

  platform::task::Task<bool> ShowAsync(std::string placement) override;
  platform::task::Task<void> Load() override;
  void Show(std::string placement) override;
  // Nothing in the game passes a callback; it hears the rewarded outcome.
  void Show(std::string placement, std::function<void(bool)> on_show_callback);
  void Hide() override {}
  void AddExternalLoadingFlow(ExternalLoadingFlow flow) override {
    _external_loading_flow = std::move(flow);
  }
  void RemoveExternalLoadingFlow() override { _external_loading_flow = nullptr; }
  // Completes both observables.
  void Dispose() override;

  // The network connection checker by default.
  void UseConnectionProbe(ConnectionProbe probe) { connection_probe_ = std::move(probe); }
  // Applies from the next load request on; a time that is not positive is
  // ignored.
  void SetLoadTimeout(double seconds) {
    if (seconds > 0) load_timeout_ = seconds;
  }
  double LoadTimeout() const { return load_timeout_; }

  int CheckConnectionTries() const { return _check_connection_tries; }
  int ReconnectionTries() const { return _reconnection_tries; }
  // A load sequence is between its trigger and the SDK's success.
  bool IsLoading() const { return load_phase_ != LoadPhase::Idle; }

 protected:
  virtual void InternalLoad() = 0;
  virtual void InternalShow() = 0;
  virtual platform::task::Task<bool> InternalShowAsync() = 0;

  // The SDK reports an ad loaded: resets the failure count and publishes the
  // latency.
  void OnLoadComplete();
  // The SDK reports a failed load: connectivity wait, back-off, reload.
  void OnLoadFailed();
  // The SDK reports an ad loaded without the latency and the failure reset
  // (the banner): only ends the running load sequence.
  void OnLoadSettled();

  std::shared_ptr<BaseAdElement> Self() { return shared_from_this(); }
  bool IsDisposed() const { return disposed_; }

  platform::rx::Subject<AdsShowTryInfo> on_ad_displayed_subject;
  int _check_connection_tries = 0;
  int _reconnection_tries = 0;
  platform::rx::Subject<float> _on_ad_prepared;
  ExternalLoadingFlow _external_loading_flow;
  float _start_load_time = 0;
  std::function<void(bool)> on_show_callback;
  std::string placement;

 private:
  enum class LoadPhase {
    Idle,
    // Waiting for connectivity, the external flow or the back-off.
    Preparing,
    // The request is with the SDK.
    AwaitingSdk,
  };

  static platform::task::Task<void> RunLoad(std::shared_ptr<BaseAdElement> self);
  static platform::task::Task<void> RetryAfterFailure(std::shared_ptr<BaseAdElement> self);
  platform::task::Task<bool> CheckConnection();
  platform::task::Task<bool> CheckAndWaitConnections();
  void StartLoadTimeout();
  void StopLoadTimeout();

  ConnectionProbe connection_probe_;
  double load_timeout_ = DEFAULT_LOAD_TIMEOUT_SECONDS;
  // The pending time-out of the request with the SDK, 0 when none.
  uint64_t load_timeout_call_ = 0;
  LoadPhase load_phase_ = LoadPhase::Idle;
  bool disposed_ = false;
};

}  // namespace monetization::ads
