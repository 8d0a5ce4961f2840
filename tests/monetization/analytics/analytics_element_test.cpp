// The two sinks: which requested types each takes, the exact sink log line,
// and the value each SDK receives for every kind.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "monetization/analytics/analytics_element.hpp"
#include "monetization/analytics/appsflyer_analytics_element.hpp"
#include "monetization/analytics/firebase_analytics_element.hpp"
#include "platform/core/log.hpp"
#include "platform/sdk/analytics_sdk.hpp"
#include "platform/sdk/attribution_sdk.hpp"

namespace {
using namespace monetization::analytics;
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;
using platform::sdk::AnalyticsParameter;

// Sends events through the two sinks and compares what each SDK records with what the log shows. A
// sink first decides from the requested type whether to take an event; if it does, it writes one
// log line and hands over the parameters converted for its SDK. The SDKs' own logging and the
// console are switched off, so that the captured lines come from the sinks alone.
class AnalyticsSink : public ::testing::Test {
 protected:
  AnalyticsSink() {
    platform::core::Log::SetConsoleEnabled(false);
    analytics_sdk.SetWritesToLog(false);
    attribution_sdk.SetWritesToLog(false);
  }

  ScopedLogCapture log;
  platform::sdk::AnalyticsSdk analytics_sdk;
  platform::sdk::AttributionSdk attribution_sdk;
  // The sinks are built on the SDK objects above, so those have to be declared first: members are
  // constructed in this order and destroyed in reverse.
  FirebaseAnalyticsElement firebase{analytics_sdk};
  AppsflyerAnalyticsElement appsflyer{attribution_sdk};
};

TEST_F(AnalyticsSink, TakesAnEventWhenRequestedAndOwnTypeGiveOwnType) {
  struct Case {
    AnalyticsType requested;
    bool firebase_takes;
    bool appsflyer_takes;
  };
  // The match is a mask test and not equality. A request for Facebook is also taken by the
  // Firebase sink, and one for Appsflyer by both, whereas a request for Firebase does not reach
  // the Appsflyer sink.
  const std::vector<Case> cases = {
      {AnalyticsType::Firebase, true, false},
      {AnalyticsType::Facebook, true, false},
      {AnalyticsType::Appsflyer, true, true},
      {AnalyticsType::All, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AnalyticsTypeName(c.requested));
    analytics_sdk.Reset();
    attribution_sdk.Reset();
    log->Clear();
    // Said again after each reset, which may bring the SDKs' own log lines back.
    analytics_sdk.SetWritesToLog(false);
    attribution_sdk.SetWritesToLog(false);

    firebase.SendEvent("probe", {{"n", 1}}, c.requested);
    appsflyer.SendEvent("probe", {{"n", 1}}, c.requested);

    EXPECT_EQ(analytics_sdk.Events().size(), c.firebase_takes ? 1u : 0u);
    EXPECT_EQ(attribution_sdk.Events().size(), c.appsflyer_takes ? 1u : 0u);
    // A sink that does not take the event does not log it either.
    EXPECT_EQ(log->Contains("[event_firebase] probe"), c.firebase_takes);
    EXPECT_EQ(log->Contains("[event_appsflyer] probe"), c.appsflyer_takes);
  }
}

TEST_F(AnalyticsSink, LogsTheExactLineOncePerTakingSink) {
  // Covers the text forms that are easy to change by accident: the decimal keeps its trailing
  // zeros, a boolean is written with a capital, and a null leaves the value blank.
  EventParams params{{"level", 12},
                     {"placement", "after_stage"},
                     {"revenue", Decimal::Parse("0.0125000000").value()},
                     {"ads_removed", false},
                     {"nothing", nullptr}};
  firebase.SendEvent("g_finish_level", params, AnalyticsType::All);
  appsflyer.SendEvent("g_finish_level", params, AnalyticsType::All);

  // The first parameter has two spaces before it and the others one, since the head already ends
  // with a space.
  const std::string body =
      " g_finish_level -- \nParams:\n  [level] : 12\n [placement] : after_stage\n"
      " [revenue] : 0.0125000000\n [ads_removed] : False\n [nothing] : \n";
  auto lines = log->Messages(LogLevel::Info);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-- [event_firebase]" + body);
  EXPECT_EQ(lines[1], "-- [event_appsflyer]" + body);
}

TEST_F(AnalyticsSink, EmptyMapLogsTheHeadAndSendsNoParameters) {
  firebase.SendEvent("app_login", {}, AnalyticsType::All);
  appsflyer.SendEvent("app_login", {}, AnalyticsType::All);
  // The head keeps its trailing space when no parameter follows.
  EXPECT_EQ(log->Messages(LogLevel::Info),
            (std::vector<std::string>{"-- [event_firebase] app_login -- \nParams:\n ",
                                      "-- [event_appsflyer] app_login -- \nParams:\n "}));
  ASSERT_EQ(analytics_sdk.Events().size(), 1u);
  EXPECT_TRUE(analytics_sdk.Events()[0].parameters.empty());
  ASSERT_EQ(attribution_sdk.Events().size(), 1u);
  EXPECT_TRUE(attribution_sdk.Events()[0].params.empty());
}

TEST(AnalyticsSinkUnheard, EventsReachTheSdksWhenNoOneReadsTheLog) {
  platform::core::Log::SetConsoleEnabled(false);
  // The precondition of this test: without a capture and with the console off nobody listens at
  // this level. A sink may then skip building its line, but it must still send the event.
  ASSERT_FALSE(platform::core::Log::Listens(LogLevel::Info));
  platform::sdk::AnalyticsSdk analytics_sdk;
  platform::sdk::AttributionSdk attribution_sdk;
  analytics_sdk.SetWritesToLog(false);
  attribution_sdk.SetWritesToLog(false);
  FirebaseAnalyticsElement firebase{analytics_sdk};
  AppsflyerAnalyticsElement appsflyer{attribution_sdk};
  firebase.SendEvent("g_start_level", {{"level", 3}}, AnalyticsType::All);
  appsflyer.SendEvent("g_start_level", {{"level", 3}}, AnalyticsType::All);
  ASSERT_EQ(analytics_sdk.Events().size(), 1u);
  EXPECT_EQ(analytics_sdk.Events()[0].parameters.at(0).name, "level");
  ASSERT_EQ(attribution_sdk.Events().size(), 1u);
  // A reader that comes later sees the next event's line.
  ScopedLogCapture log;
  firebase.SendEvent("g_start_level", {{"level", 4}}, AnalyticsType::All);
  EXPECT_TRUE(log->Contains("-- [event_firebase] g_start_level -- \nParams:\n  [level] : 4\n"));
}

// One value and what each SDK should receive for it: a typed value for analytics, a text for
// attribution, where an empty optional stands for null.
struct ConversionCase {
  const char* name;
  ParamValue value;
  AnalyticsParameter::Value analytics;
  std::optional<std::string> attribution;
};

// Integers of each width arrive as int64 on the typed side, while booleans and decimals become
// text. The float 0.1f is widened to the nearest double of the float, which is not the double 0.1,
// yet its text stays "0.1". Null becomes the text "NULL" for analytics but no value for
// attribution. As for size, 1 << 40 is 1099511627776, beyond 32 bits.
std::vector<ConversionCase> ConversionCases() {
  return {
      {"int64", int64_t{1} << 40, int64_t{1} << 40, "1099511627776"},
      {"double", 2.5, 2.5, "2.5"},
      {"float widened", 0.1f, static_cast<double>(0.1f), "0.1"},
      {"int32", 5, int64_t{5}, "5"},
      {"negative int32", std::numeric_limits<int32_t>::min(),
       int64_t{std::numeric_limits<int32_t>::min()}, "-2147483648"},
      {"int16", int16_t{-12}, int64_t{-12}, "-12"},
      {"byte", uint8_t{255}, int64_t{255}, "255"},
      {"none", nullptr, std::string("NULL"), std::nullopt},
      {"text", "main", std::string("main"), "main"},
      {"true", true, std::string("True"), "True"},
      {"false", false, std::string("False"), "False"},
      {"decimal", Decimal::Parse("0.0012500000").value(), std::string("0.0012500000"),
       "0.0012500000"},
  };
}

TEST_F(AnalyticsSink, EachSdkReceivesTheValueOfItsKind) {
  EventParams params;
  // The case names serve as parameter names, so they must differ from one another.
  for (const auto& c : ConversionCases()) params.Add(c.name, c.value);
  firebase.SendEvent("kinds", params, AnalyticsType::All);
  appsflyer.SendEvent("kinds", params, AnalyticsType::All);

  auto typed = analytics_sdk.Events().at(0).parameters;
  auto texts = attribution_sdk.Events().at(0).params;
  auto cases = ConversionCases();
  // Both sizes are asserted first, as the loop indexes all three lists together. Comparing by
  // index also checks that the sinks keep the order in which the parameters were added.
  ASSERT_EQ(typed.size(), cases.size());
  ASSERT_EQ(texts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(typed[i].name, cases[i].name);
    EXPECT_EQ(typed[i].value, cases[i].analytics);
    EXPECT_EQ(texts[i].first, cases[i].name);
    EXPECT_EQ(texts[i].second, cases[i].attribution);
  }
}

}  // namespace
