#include "platform/sdk/social_sdk.hpp"

#include "platform/core/log.hpp"
#include "platform/sdk/later_frame.hpp"

namespace platform::sdk {

SocialSdk& SocialSdk::Instance() {
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Init(std::function<void()> on_init_complete) {
  calls_.Add("Init");
  if (outcome_ == InitOutcome::NeverAnswers) return;
  bool succeeds = outcome_ == InitOutcome::Succeeds;
  std::weak_ptr<int> generation = generation_;
  detail::PostAfterFrames(after_frames_,
                          [this, generation, succeeds, callback = std::move(on_init_complete)] {
                            if (generation.expired()) return;
                            if (succeeds) initialized_ = true;
                            if (callback) callback();
                          });
}

void SocialSdk::ActivateApp() {
  calls_.Add("ActivateApp");
  core::Log::Info("Social SDK: app activated");
}

void SocialSdk::Reset() {
  calls_.Clear();
  outcome_ = InitOutcome::Succeeds;
  after_frames_ = 1;
  initialized_ = false;
  generation_ = std::make_shared<int>(0);
}

}  // namespace platform::sdk
