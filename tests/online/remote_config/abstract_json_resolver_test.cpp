#include "online/remote_config/remote_config_resolver.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "online/remote_config/fake_json_resolver.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace online::remote_config;
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;
using testing_support::FakeJsonResolver;

// A resolver that has taken the configuration as its data.
std::shared_ptr<FakeJsonResolver> Over(nlohmann::json configs) {
  auto resolver = std::make_shared<FakeJsonResolver>(0, std::move(configs));
  resolver->InitAsync();
  return resolver;
}

TEST(RemoteConfigJsonResolver, NumbersAndTruthValuesConvertOrFailWithTheirKind) {
  auto resolver = Over({{"int", 42},
                        {"neg", -7},
                        {"frac", 3.7},
                        {"yes", true},
                        {"word", "abc"},
                        {"obj", {{"x", 1}}},
                        {"null", nullptr},
                        {"huge", 1e12},
                        {"giant", 1e300}});
  struct Case {
    std::string what;
    std::function<double()> read;
    double expected;
    // Empty when no error line is expected.
    std::string error_start;
  };
  const std::string int_error = "Error while trying to get int value: [";
  const Case cases[] = {
      {"int", [&] { return resolver->GetIntValue("int"); }, 42, ""},
      {"negative int", [&] { return resolver->GetIntValue("neg"); }, -7, ""},
      {"fraction as int", [&] { return resolver->GetIntValue("frac"); }, 3, ""},
      {"true as int", [&] { return resolver->GetIntValue("yes"); }, 1, ""},
      {"text as int", [&] { return resolver->GetIntValue("word"); }, 0, int_error},
      {"object as int", [&] { return resolver->GetIntValue("obj"); }, 0, int_error},
      {"null as int", [&] { return resolver->GetIntValue("null"); }, 0, int_error},
      {"int out of range", [&] { return resolver->GetIntValue("huge"); }, 0, int_error},
      {"missing int", [&] { return resolver->GetIntValue("none"); }, 0, ""},
      {"long", [&] { return double(resolver->GetLongValue("huge")); }, 1e12, ""},
      {"long out of range", [&] { return double(resolver->GetLongValue("giant")); }, 0,
       "Error while trying to get long value: ["},
      {"text as long", [&] { return double(resolver->GetLongValue("word")); }, 0,
       "Error while trying to get long value: ["},
      {"float", [&] { return resolver->GetFloatValue("frac"); }, 3.7f, ""},
      {"float out of range", [&] { return resolver->GetFloatValue("giant"); }, 0,
       "Error while trying to get float value: ["},
      {"double", [&] { return resolver->GetDoubleValue("giant"); }, 1e300, ""},
      {"text as double", [&] { return resolver->GetDoubleValue("word"); }, 0,
       "Error while trying to get double value: ["},
      {"bool", [&] { return resolver->GetBoolValue("yes"); }, 1, ""},
      {"number as bool", [&] { return resolver->GetBoolValue("int"); }, 0,
       "Error while trying to get bool value: ["},
      {"missing bool", [&] { return resolver->GetBoolValue("none"); }, 0, ""},
  };
  for (auto& c : cases) {
    ScopedLogCapture log;
    EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.what;
    auto errors = log->Messages(LogLevel::Error);
    if (c.error_start.empty()) {
      EXPECT_TRUE(errors.empty()) << c.what;
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      EXPECT_EQ(errors[0].rfind(c.error_start, 0), 0u) << c.what << ": " << errors[0];
      EXPECT_EQ(errors[0].back(), ']') << c.what;
    }
  }
}

// A configuration may carry a number or truth value as text: such a text
// reads as the value it spells, with "." as the only decimal point.
TEST(RemoteConfigJsonResolver, NumbersAndTruthValuesWrittenAsTextConvert) {
  auto resolver = Over({{"whole", "30"},
                        {"spaced", " -7 "},
                        {"decimal", "2.5"},
                        {"exponent", "1e3"},
                        {"big", "5000000000"},
                        {"yes", "true"},
                        {"no", "False"},
                        {"comma", "2,5"},
                        {"empty", ""},
                        {"nan", "NaN"},
                        {"hex", "0x1E"}});
  struct Case {
    std::string what;
    std::function<double()> read;
    double expected;
    bool error;
  };
  const Case cases[] = {
      {"whole as int", [&] { return resolver->GetIntValue("whole"); }, 30, false},
      {"spaced as int", [&] { return resolver->GetIntValue("spaced"); }, -7, false},
      {"exponent as int", [&] { return resolver->GetIntValue("exponent"); }, 1000, false},
      {"decimal as int drops the fraction as a number does",
       [&] { return resolver->GetIntValue("decimal"); }, 2, false},
      {"big as long", [&] { return double(resolver->GetLongValue("big")); }, 5e9, false},
      {"big as int is out of range", [&] { return resolver->GetIntValue("big"); }, 0, true},
      {"decimal as float", [&] { return resolver->GetFloatValue("decimal"); }, 2.5, false},
      {"whole as double", [&] { return resolver->GetDoubleValue("whole"); }, 30, false},
      {"true as bool", [&] { return resolver->GetBoolValue("yes"); }, 1, false},
      {"False as bool", [&] { return resolver->GetBoolValue("no"); }, 0, false},
      {"true as int, as a truth value reads", [&] { return resolver->GetIntValue("yes"); }, 1,
       false},
      {"whole as bool, as a number reads", [&] { return resolver->GetBoolValue("whole"); }, 0,
       true},
      {"decimal comma", [&] { return resolver->GetDoubleValue("comma"); }, 0, true},
      {"empty text", [&] { return resolver->GetIntValue("empty"); }, 0, true},
      {"not a number", [&] { return resolver->GetDoubleValue("nan"); }, 0, true},
      {"hexadecimal", [&] { return resolver->GetIntValue("hex"); }, 0, true},
  };
  for (auto& c : cases) {
    ScopedLogCapture log;
    EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(log->Count(LogLevel::Error), c.error ? 1u : 0u) << c.what;
  }
  // The text itself is still the text.
  EXPECT_EQ(resolver->GetStringValue("whole"), "30");
  EXPECT_EQ(resolver->GetStringValue("yes"), "true");
}

TEST(RemoteConfigJsonResolver, TextsComeInTheirTextForm) {
  ScopedLogCapture log;
  auto resolver = Over({{"s", "plain"},
                        {"n", 3},
                        {"f", 2.5},
                        {"b", false},
                        {"obj", {{"a", 1}, {"b", {1, 2}}}},
                        {"null", nullptr}});
  EXPECT_EQ(resolver->GetStringValue("s"), "plain");
  EXPECT_EQ(resolver->GetStringValue("n"), "3");
  EXPECT_EQ(resolver->GetStringValue("f"), "2.5");
  EXPECT_EQ(resolver->GetStringValue("b"), "false");
  EXPECT_EQ(resolver->GetStringValue("obj"), "{\n  \"a\": 1,\n  \"b\": [\n    1,\n    2\n  ]\n}");
  EXPECT_EQ(resolver->GetStringValue("null"), "");
  EXPECT_EQ(resolver->GetStringValue("missing"), "");
  EXPECT_EQ(log->AllText(), "");
}

TEST(RemoteConfigJsonResolver, WithoutDataEveryLookUpFailsWithAnError) {
  ScopedLogCapture log;
  auto resolver = Over(nullptr);

  EXPECT_FALSE(resolver->IsKeyExists("a"));
  EXPECT_EQ(resolver->GetIntValue("a"), 0);
  EXPECT_FALSE(resolver->GetBoolValue("a"));
  EXPECT_EQ(resolver->GetStringValue("a"), "");
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("Error while trying to get int value: [", 0), 0u);
  EXPECT_EQ(errors[1].rfind("Error while trying to get bool value: [", 0), 0u);
  EXPECT_EQ(errors[2].rfind("Error while trying to get [a] string value: [", 0), 0u);
}

TEST(RemoteConfigJsonResolver, KeysAndJsonTexts) {
  ScopedLogCapture log;
  auto resolver = Over({{"list", "[1, 2, 3]"}, {"empty", ""}, {"broken", "[1,"}, {"n", 4}});

  EXPECT_TRUE(resolver->IsKeyExists("list"));
  EXPECT_FALSE(resolver->IsKeyExists("other"));
  EXPECT_EQ(resolver->GetJsonValue<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(resolver->GetJsonValue<std::vector<int>>("empty"), std::vector<int>{});
  EXPECT_EQ(resolver->GetJsonValue<std::vector<int>>("missing"), std::vector<int>{});
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);

  // Text that is no JSON, a member that is no text, and JSON of another shape.
  EXPECT_EQ(resolver->GetJsonValue<std::vector<int>>("broken"), std::vector<int>{});
  EXPECT_EQ(resolver->GetJsonValue<std::vector<int>>("n"), std::vector<int>{});
  EXPECT_EQ(resolver->GetJsonValue<std::string>("list"), "");
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("Error while trying to get [broken] json value: [", 0), 0u);
  EXPECT_EQ(errors[2].rfind("Error while trying to get [list] json value: [", 0), 0u);
}

}  // namespace
