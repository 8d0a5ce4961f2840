#pragma once
// Stand-in of the social-network SDK: an is-initialized flag, a start call
// with a completion callback, and the app-activation event. The callback runs
// on a later frame, never inside the start call; tests script whether the
// start succeeds, fails or never answers, and whether the SDK is already up.
// On the desktop the start succeeds a frame later. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/journal.hpp"

namespace platform::sdk {

class SocialSdk {
 public:
  enum class InitOutcome { Succeeds, Fails, NeverAnswers };

  static SocialSdk& Instance();

  bool IsInitialized() const { return initialized_; }
  // Starts the SDK; on_init_complete runs once the start has ended, with
  // IsInitialized telling how.
  void Init(std::function<void()> on_init_complete);
  void ActivateApp();

  // What tests script and read: "Init" and "ActivateApp", in order.
  std::vector<std::string> Calls() const { return calls_.Entries(); }
  void ScriptInit(InitOutcome outcome, int after_frames = 1) {
    outcome_ = outcome;
    after_frames_ = after_frames;
  }
  // As if an earlier part of the program had started the SDK.
  void SetInitialized(bool initialized) { initialized_ = initialized; }
  // Back to a fresh SDK; callbacks still pending are dropped.
  void Reset();

 private:
  detail::Journal<std::string> calls_;
  InitOutcome outcome_ = InitOutcome::Succeeds;
  int after_frames_ = 1;
  bool initialized_ = false;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace platform::sdk
