#include "monetization/ads/base_ad_element.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/connectivity/network_connection_checker.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"

namespace monetization::ads {

using platform::core::Application;
using platform::core::Log;
using platform::core::NetworkReachability;
using platform::core::Time;
using platform::core::TimeKind;
using platform::task::Task;

BaseAdElement::BaseAdElement()
    : connection_probe_([] {
        return foundation::connectivity::NetworkConnectionChecker::CheckConnectionAsync();
      }) {}

Task<bool> BaseAdElement::ShowAsync(std::string show_placement) {
  auto self = Self();
  placement = std::move(show_placement);
  co_return co_await InternalShowAsync();
}

void BaseAdElement::Show(std::string show_placement) {
  placement = std::move(show_placement);
  InternalShow();
}

void BaseAdElement::Show(std::string show_placement, std::function<void(bool)> callback) {
  placement = std::move(show_placement);
  on_show_callback = std::move(callback);
  InternalShow();
}

void BaseAdElement::Dispose() {
  disposed_ = true;
  StopLoadTimeout();
  on_ad_displayed_subject.OnCompleted();
  _on_ad_prepared.OnCompleted();
}

Task<void> BaseAdElement::Load() {
  if (disposed_ || load_phase_ != LoadPhase::Idle) return platform::task::CompletedTask();
  load_phase_ = LoadPhase::Preparing;
  return RunLoad(Self());
}

Task<void> BaseAdElement::RunLoad(std::shared_ptr<BaseAdElement> self) {
  try {
    co_await self->CheckAndWaitConnections();
    if (self->_external_loading_flow && !self->disposed_) {
      // A copy: the flow may be removed while it runs.
      auto flow = self->_external_loading_flow;
      co_await flow(self->UnitId());
    }
    if (self->disposed_) {
      self->load_phase_ = LoadPhase::Idle;
      co_return;
    }
    self->_check_connection_tries = 0;
    self->_start_load_time = Time::realtimeSinceStartup();
    self->load_phase_ = LoadPhase::AwaitingSdk;
    self->StartLoadTimeout();
    self->InternalLoad();
  } catch (...) {
    // The attempt ends here; the next trigger loads again.
    self->StopLoadTimeout();
    self->load_phase_ = LoadPhase::Idle;
    throw;
  }
}

void BaseAdElement::StartLoadTimeout() {
  StopLoadTimeout();
  std::weak_ptr<BaseAdElement> weak = Self();
  load_timeout_call_ = platform::core::Engine::Current().Scheduler().PostDelay(
      load_timeout_, TimeKind::Unscaled, [weak] {
        auto self = weak.lock();
        if (!self || self->disposed_ || self->load_phase_ != LoadPhase::AwaitingSdk) return;
        self->load_timeout_call_ = 0;
        Log::Warning("Ad load got no answer from the SDK in " +
                     std::to_string(static_cast<int>(self->load_timeout_)) +
                     " s; it counts as failed");
        self->OnLoadFailed();
      });
}

void BaseAdElement::StopLoadTimeout() {
  if (auto call = std::exchange(load_timeout_call_, 0))
    if (auto* engine = platform::core::Engine::TryCurrent()) engine->Scheduler().Cancel(call);
}

void BaseAdElement::OnLoadComplete() {
  _reconnection_tries = 0;
  OnLoadSettled();
  _on_ad_prepared.OnNext(Time::realtimeSinceStartup() - _start_load_time);
}

void BaseAdElement::OnLoadSettled() {
  if (load_phase_ != LoadPhase::AwaitingSdk) return;
  StopLoadTimeout();
  load_phase_ = LoadPhase::Idle;
}

void BaseAdElement::OnLoadFailed() {
  // A sequence on its way to the SDK will ask again anyway.
  if (disposed_ || load_phase_ == LoadPhase::Preparing) return;
  StopLoadTimeout();
  load_phase_ = LoadPhase::Preparing;
  RetryAfterFailure(Self()).Forget();
}

Task<void> BaseAdElement::RetryAfterFailure(std::shared_ptr<BaseAdElement> self) {
  try {
    co_await self->CheckAndWaitConnections();
    int failures = self->_reconnection_tries;
    self->_reconnection_tries = failures + 1;
    double back_off = static_cast<double>(1 << std::min(6, failures + 1));
    co_await platform::task::Delay(back_off, TimeKind::Scaled);
  } catch (...) {
    self->load_phase_ = LoadPhase::Idle;
    throw;
  }
  self->load_phase_ = LoadPhase::Idle;
  self->Load().Forget();
}

Task<bool> BaseAdElement::CheckConnection() {
  if (Application::Info().internet_reachability != NetworkReachability::NotReachable)
    co_return true;
  auto probe = connection_probe_;
  co_return co_await probe();
}

Task<bool> BaseAdElement::CheckAndWaitConnections() {
  bool connected = co_await CheckConnection();
  while (!connected && _check_connection_tries < RECONNECTION_TRY_COUNTS) {
    co_await platform::task::Delay(DELAY_SECONDS, TimeKind::Scaled);
    connected = co_await CheckConnection();
    ++_check_connection_tries;
  }
  // The wait only delays a load, never stops it.
  co_return true;
}

}  // namespace monetization::ads
