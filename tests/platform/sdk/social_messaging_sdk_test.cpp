// The social SDK and the crash and messaging SDK stand-ins: callbacks on later
// frames, scripted outcomes, tokens that reach every subscribed handler.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/messaging_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "support/engine_fixture.hpp"

namespace {
using platform::sdk::DependencyStatus;
using platform::sdk::MessagingSdk;
using platform::sdk::SocialSdk;

class SdkSocial : public testing_support::EngineTest {
 protected:
  SocialSdk sdk;
};

TEST_F(SdkSocial, StartsAFrameLaterOrFailsOrNeverAnswersAsScripted) {
  struct Case {
    SocialSdk::InitOutcome outcome;
    bool answers;
    bool initialized;
  };
  for (Case c : {Case{SocialSdk::InitOutcome::Succeeds, true, true},
                 Case{SocialSdk::InitOutcome::Fails, true, false},
                 Case{SocialSdk::InitOutcome::NeverAnswers, false, false}}) {
    sdk.Reset();
    sdk.ScriptInit(c.outcome, 2);
    int answers = 0;
    sdk.Init([&] { ++answers; });
    EXPECT_EQ(answers, 0) << "the callback ran inside the start call";
    Step();
    EXPECT_EQ(answers, 0);
    Step(5);
    EXPECT_EQ(answers, c.answers ? 1 : 0);
    EXPECT_EQ(sdk.IsInitialized(), c.initialized);
  }
  sdk.ActivateApp();
  EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"Init", "ActivateApp"}));
}

TEST_F(SdkSocial, AResetDropsAPendingAnswer) {
  int answers = 0;
  sdk.Init([&] { ++answers; });
  sdk.Reset();
  Step(3);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(sdk.IsInitialized());
}

class SdkMessaging : public testing_support::EngineTest {
 protected:
  MessagingSdk sdk;
};

TEST_F(SdkMessaging, TheCheckAnswersOnALaterFrameWithTheScriptedStatus) {
  std::vector<DependencyStatus> heard;
  sdk.ScriptDependencyStatus(DependencyStatus::UnavailableOther, 3);
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { heard.push_back(s); });
  Step(2);
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, (std::vector<DependencyStatus>{DependencyStatus::UnavailableOther}));
  EXPECT_EQ(platform::sdk::DependencyStatusName(heard[0]), "UnavailableOther");

  sdk.ScriptCheckNeverAnswers();
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { heard.push_back(s); });
  Step(100);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SdkMessaging, TheDesktopTokenArrivesLaterAndReportedTokensReachEveryHandler) {
  std::vector<std::string> first, second;
  auto one = sdk.SubscribeTokenReceived([&](const auto& args) { first.push_back(args.Token); });
  Step(MessagingSdk::kDesktopTokenDelayFrames - 1);
  EXPECT_TRUE(first.empty());
  Step();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(first[0].empty());

  sdk.SubscribeTokenReceived([&](const auto& args) { second.push_back(args.Token); });
  one->Dispose();
  sdk.ReportToken("t2");
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second, (std::vector<std::string>{"t2"}));
  // The desktop sends its token once, and the log never holds one.
  Step(MessagingSdk::kDesktopTokenDelayFrames + 1);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_FALSE(log->Contains("t2"));
  EXPECT_FALSE(log->Contains(first[0]));
}

TEST_F(SdkMessaging, AScriptedCallThrowsAndAResetForgetsHandlers) {
  sdk.ScriptThrowOn("SetCrashCollectionEnabled", "no crash reporting");
  sdk.SetLogLevel(platform::sdk::SdkLogLevel::Error);
  EXPECT_THROW(sdk.SetCrashCollectionEnabled(true), std::runtime_error);
  EXPECT_FALSE(sdk.CrashCollectionEnabled());

  int heard = 0;
  sdk.SubscribeTokenReceived([&](const auto&) { ++heard; });
  sdk.Reset();
  sdk.ReportToken("late");
  Step(MessagingSdk::kDesktopTokenDelayFrames + 1);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(sdk.TokenHandlerCount(), 0u);
}

}  // namespace
