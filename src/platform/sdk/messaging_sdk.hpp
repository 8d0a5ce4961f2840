#pragma once
// Stand-in of one vendor's app SDK with its crash-reporting and push-messaging
// parts: the check-and-fix of the SDK's dependencies, whose continuation runs
// on the main thread on a later frame with the check's status; the SDK's log
// level; the crash-collection switch; and the push-token event.
//
// On the desktop the dependencies are available a frame after the check and a
// push token arrives a while after the first handler subscribes. Tests script
// the status, a check that never answers, a call that throws, and the tokens
// themselves. A token's text never goes to the log. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/disposable.hpp"
#include "platform/core/event.hpp"
#include "platform/sdk/journal.hpp"

namespace platform::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name as the SDK spells it ("UnavailableOther").
std::string_view DependencyStatusName(DependencyStatus status);

enum class SdkLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

struct TokenReceivedEventArgs {
  std::string Token;
};

class MessagingSdk {
 public:
  // Frames between the first token subscription and the desktop's token.
  static constexpr int kDesktopTokenDelayFrames = 120;

  static MessagingSdk& Instance();

  // The continuation runs on a later frame, never inside this call.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  void SetLogLevel(SdkLogLevel level);
  void SetCrashCollectionEnabled(bool enabled);
  // The handler hears every token reported from now on, until the result is
  // disposed or the SDK is reset.
  core::DisposablePtr SubscribeTokenReceived(
      std::function<void(const TokenReceivedEventArgs&)> handler);

  // What tests script and read.
  // "CheckAndFixDependencies", "SetLogLevel", "SetCrashCollectionEnabled",
  // "SubscribeTokenReceived", in order.
  std::vector<std::string> Calls() const { return calls_.Entries(); }
  std::optional<SdkLogLevel> LogLevel() const { return log_level_; }
  bool CrashCollectionEnabled() const { return crash_collection_; }
  size_t TokenHandlerCount() const { return token_received_.Count(); }

  void ScriptDependencyStatus(DependencyStatus status, int after_frames = 1) {
    status_ = status;
    after_frames_ = after_frames;
    check_answers_ = true;
  }
  void ScriptCheckNeverAnswers() { check_answers_ = false; }
  // The named call ("SetLogLevel", "SetCrashCollectionEnabled" or
  // "SubscribeTokenReceived") throws std::runtime_error with the message.
  void ScriptThrowOn(std::string call, std::string message) {
    throw_on_ = std::move(call);
    throw_message_ = std::move(message);
  }
  // Off: the desktop's own token never comes, only those a test reports.
  void SetSendsDesktopToken(bool sends) { sends_desktop_token_ = sends; }
  // Raises the token event now.
  void ReportToken(const std::string& token);
  void Reset();

 private:
  void MaybeThrow(std::string_view call) const;

  detail::Journal<std::string> calls_;
  core::Event<const TokenReceivedEventArgs&> token_received_;
  DependencyStatus status_ = DependencyStatus::Available;
  int after_frames_ = 1;
  bool check_answers_ = true;
  std::string throw_on_;
  std::string throw_message_;
  std::optional<SdkLogLevel> log_level_;
  bool crash_collection_ = false;
  bool sends_desktop_token_ = true;
  bool desktop_token_scheduled_ = false;
  // Continuations of checks that never answer, held as the SDK would.
  std::vector<std::function<void(DependencyStatus)>> unanswered_;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace platform::sdk
