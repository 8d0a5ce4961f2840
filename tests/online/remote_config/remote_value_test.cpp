#include "online/remote_config/remote_value.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "online/remote_config/fake_json_resolver.hpp"
#include "online/remote_config/remote_fields_service.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace online::remote_config;
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;
using testing_support::FakeJsonResolver;

constexpr const char* kBeforeInit =
    "You try to get remote value while remote service is not initialized!!! Return default value.";
constexpr const char* kNotInited = "Remote field service is not initialized return default value";

// A service that has run Init over the given resolvers.
std::shared_ptr<RemoteConfigService> InitedService(
    std::vector<std::shared_ptr<IRemoteConfigResolver>> resolvers) {
  auto service = std::make_shared<RemoteConfigService>(std::move(resolvers));
  auto init = service->Init();
  EXPECT_TRUE(init.IsCompletedSuccessfully());
  return service;
}

std::shared_ptr<RemoteConfigService> ServiceOver(nlohmann::json configs,
                                                 FakeJsonResolver::Outcome outcome = {}) {
  return InitedService({std::make_shared<FakeJsonResolver>(0, std::move(configs), outcome)});
}

TEST(RemoteValue, EveryKindAnswersItsDefaultWithTheWarningBeforeInit) {
  ScopedLogCapture log;
  ASSERT_EQ(RemoteConfigService::Instance(), nullptr);

  EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
  EXPECT_EQ(RemoteLong("a", 1LL << 40).Value(), 1LL << 40);
  EXPECT_FLOAT_EQ(RemoteFloat("a", 2.5f).Value(), 2.5f);
  EXPECT_TRUE(RemoteBool("a", true).Value());
  EXPECT_EQ(RemoteString("a", "{\"x\":1}").Value(), "{\"x\":1}");

  auto warnings = log->Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 5u);
  for (auto& warning : warnings) EXPECT_EQ(warning, kBeforeInit);
}

TEST(RemoteValue, WarnsAgainOnEveryRead) {
  ScopedLogCapture log;
  RemoteInt value("a", 7);
  value.Value();
  value.Value();
  EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
}

TEST(RemoteValue, AValueWithoutAKeyIsAnErrorNamingItsClass) {
  struct Case {
    std::function<void()> read;
    std::string message;
  };
  const Case cases[] = {
      {[] { RemoteInt("", 1).Value(); }, "RemoteInt: Remote key is null"},
      {[] { RemoteLong("", 1).Value(); }, "RemoteLong: Remote key is null"},
      {[] { RemoteFloat("", 1).Value(); }, "RemoteFloat: Remote key is null"},
      {[] { RemoteBool("", true).Value(); }, "RemoteBool: Remote key is null"},
      {[] { RemoteString("", "x").Value(); }, "RemoteString: Remote key is null"},
  };
  auto check_all = [&] {
    for (auto& c : cases) {
      try {
        c.read();
        ADD_FAILURE() << "no error for " << c.message;
      } catch (const NullReferenceError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
    }
  };
  ScopedLogCapture log;
  // Before Init, and again once a configuration is online.
  check_all();
  auto service = ServiceOver({{"", 3}});
  check_all();
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST(RemoteValue, WithoutAnActiveResolverAnswersTheDefault) {
  ScopedLogCapture log;
  auto service = InitedService({});
  ASSERT_EQ(RemoteConfigService::Instance(), service.get());
  EXPECT_FALSE(service->IsInited());

  EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
  EXPECT_EQ(RemoteString("a", "text").Value(), "text");
  EXPECT_EQ(log->Messages(LogLevel::Warning), (std::vector<std::string>{kNotInited, kNotInited}));
}

TEST(RemoteValue, WithNeitherConnectionNorCacheAnswersTheDefault) {
  ScopedLogCapture log;
  auto service = ServiceOver({{"a", 3}}, {.inited = true, .connection = false, .cache = false});

  EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
  EXPECT_EQ(log->Messages(LogLevel::Warning),
            std::vector<std::string>{
                "Remote value cannot be taken HasConnection False is local cache use False"});
}

TEST(RemoteValue, OnlineOrCachedValuesComeFromTheConfiguration) {
  const FakeJsonResolver::Outcome outcomes[] = {
      {.inited = true, .connection = true, .cache = false},
      {.inited = true, .connection = false, .cache = true},
  };
  for (auto outcome : outcomes) {
    ScopedLogCapture log;
    auto service = ServiceOver({{"a", 3},
                                {"big", 1LL << 40},
                                {"f", 1.5},
                                {"on", true},
                                {"s", "text"},
                                {"obj", {{"x", 1}}}},
                               outcome);
    EXPECT_EQ(RemoteInt("a", 7).Value(), 3);
    EXPECT_EQ(RemoteLong("big", 0).Value(), 1LL << 40);
    EXPECT_FLOAT_EQ(RemoteFloat("f", 9.0f).Value(), 1.5f);
    EXPECT_TRUE(RemoteBool("on", false).Value());
    EXPECT_EQ(RemoteString("s", "other").Value(), "text");
    EXPECT_EQ(RemoteString("obj", "").Value(), "{\n  \"x\": 1\n}");
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  }
}

TEST(RemoteValue, AKeyTheConfigurationLacksYieldsZeroFalseOrEmptyNotTheDefault) {
  ScopedLogCapture log;
  auto service = ServiceOver({{"a", 3}});

  EXPECT_EQ(RemoteInt("b", 7).Value(), 0);
  EXPECT_EQ(RemoteLong("b", 7).Value(), 0);
  EXPECT_EQ(RemoteFloat("b", 7.0f).Value(), 0.0f);
  EXPECT_FALSE(RemoteBool("b", true).Value());
  EXPECT_EQ(RemoteString("b", "default").Value(), "");
  EXPECT_EQ(log->AllText(), "");
}

// A 0 the configuration never meant (an ad interval of 0, say) is worse than
// the field's own default.
TEST(RemoteValue, AValueOfTheWrongKindYieldsTheDefaultWithAnError) {
  ScopedLogCapture log;
  auto service = ServiceOver(
      {{"word", "eleven"}, {"obj", {{"x", 1}}}, {"list", {1, 2}}, {"huge", 1e300}, {"number", 5}});
  struct Case {
    const char* what;
    double value;
    double expected;
    const char* kind;
  };
  const Case cases[] = {
      {"text as int", double(RemoteInt("word", 7).Value()), 7, "int"},
      {"object as int", double(RemoteInt("obj", -3).Value()), -3, "int"},
      {"beyond an int", double(RemoteInt("huge", 7).Value()), 7, "int"},
      {"text as long", double(RemoteLong("word", 1LL << 40).Value()), double(1LL << 40), "long"},
      {"list as float", double(RemoteFloat("list", 2.5f).Value()), 2.5, "float"},
      {"beyond a float", double(RemoteFloat("huge", 2.5f).Value()), 2.5, "float"},
      {"number as bool", double(RemoteBool("number", true).Value()), 1, "bool"},
      {"text as bool", double(RemoteBool("word", true).Value()), 1, "bool"},
  };
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(cases[i].value, cases[i].expected);
    std::string start = std::string("Error while trying to get ") + cases[i].kind + " value: [";
    EXPECT_EQ(errors[i].rfind(start, 0), 0u) << errors[i];
  }
}

// Online without a configuration object, every look-up fails the same way
// and yields 0, not the fields' defaults.
TEST(RemoteValue, WithoutAConfigurationObjectValuesYieldZeroWithAnError) {
  ScopedLogCapture log;
  auto service = ServiceOver(nlohmann::json());
  EXPECT_EQ(RemoteInt("a", 7).Value(), 0);
  EXPECT_FALSE(RemoteBool("a", true).Value());
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

TEST(RemoteValue, AGoneServiceLeavesValuesOnTheirDefaults) {
  ScopedLogCapture log;
  {
    auto service = ServiceOver({{"a", 3}});
    EXPECT_EQ(RemoteInt("a", 7).Value(), 3);
  }
  EXPECT_EQ(RemoteConfigService::Instance(), nullptr);
  EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, kBeforeInit));
}

}  // namespace
