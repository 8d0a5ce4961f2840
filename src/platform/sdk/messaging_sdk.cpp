#include "platform/sdk/messaging_sdk.hpp"

#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/sdk/later_frame.hpp"

namespace platform::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

MessagingSdk& MessagingSdk::Instance() {
  static MessagingSdk sdk;
  return sdk;
}

void MessagingSdk::MaybeThrow(std::string_view call) const {
  if (!throw_on_.empty() && throw_on_ == call) throw std::runtime_error(throw_message_);
}

void MessagingSdk::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  calls_.Add("CheckAndFixDependencies");
  if (!check_answers_) {
    unanswered_.push_back(std::move(continuation));
    return;
  }
  std::weak_ptr<int> generation = generation_;
  detail::PostAfterFrames(after_frames_,
                          [generation, status = status_, continuation = std::move(continuation)] {
                            if (!generation.expired() && continuation) continuation(status);
                          });
}

void MessagingSdk::SetLogLevel(SdkLogLevel level) {
  calls_.Add("SetLogLevel");
  MaybeThrow("SetLogLevel");
  log_level_ = level;
}

void MessagingSdk::SetCrashCollectionEnabled(bool enabled) {
  calls_.Add("SetCrashCollectionEnabled");
  MaybeThrow("SetCrashCollectionEnabled");
  crash_collection_ = enabled;
}

core::DisposablePtr MessagingSdk::SubscribeTokenReceived(
    std::function<void(const TokenReceivedEventArgs&)> handler) {
  calls_.Add("SubscribeTokenReceived");
  MaybeThrow("SubscribeTokenReceived");
  auto subscription = token_received_.Subscribe(std::move(handler));
  if (sends_desktop_token_ && !desktop_token_scheduled_) {
    desktop_token_scheduled_ = true;
    std::weak_ptr<int> generation = generation_;
    detail::PostAfterFrames(kDesktopTokenDelayFrames, [this, generation] {
      if (!generation.expired()) ReportToken(core::NewRandomGuid());
    });
  }
  return subscription;
}

void MessagingSdk::ReportToken(const std::string& token) {
  core::Log::Info("Messaging SDK: push token received");
  token_received_.Invoke(TokenReceivedEventArgs{token});
}

void MessagingSdk::Reset() {
  calls_.Clear();
  token_received_.Clear();
  status_ = DependencyStatus::Available;
  after_frames_ = 1;
  check_answers_ = true;
  throw_on_.clear();
  throw_message_.clear();
  log_level_.reset();
  crash_collection_ = false;
  sends_desktop_token_ = true;
  desktop_token_scheduled_ = false;
  unanswered_.clear();
  generation_ = std::make_shared<int>(0);
}

}  // namespace platform::sdk
