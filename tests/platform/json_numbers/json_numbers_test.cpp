// Whole numbers from outside JSON: only the right kind within the target's
// range reads; everything else, the values that would overflow a cast above
// all, reads as none.

#include "platform/json_numbers/json_numbers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using nlohmann::json;
using platform::json_numbers::IntegerAs;
using platform::json_numbers::WholeNumberAs;

// Runs a table of JSON texts through both readers for int32_t, then probes the edges of other
// widths one call at a time. Each row holds a text and the result expected from IntegerAs and from
// WholeNumberAs, where nullopt means the value must not read. The two results differ just where a
// number is written as a float but is whole and in range: for 3.0 the first gives none and the
// second 3.
struct Case {
  const char* text;
  std::optional<int32_t> integer;
  std::optional<int32_t> whole;
};

TEST(PlatformJsonNumbers, Int32FromEveryKindOfValue) {
  const Case cases[] = {
      {"0", 0, 0},
      {"-7", -7, -7},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", INT32_MIN, INT32_MIN},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483649", std::nullopt, std::nullopt},
      {"18446744073709551615", std::nullopt, std::nullopt},
      {"-9223372036854775808", std::nullopt, std::nullopt},
      {"3.0", std::nullopt, 3},
      {"1e2", std::nullopt, 100},
      {"-0.0", std::nullopt, 0},
      {"1.5", std::nullopt, std::nullopt},
      {"-1.5", std::nullopt, std::nullopt},
      {"2147483648.0", std::nullopt, std::nullopt},
      {"-2147483648.0", std::nullopt, INT32_MIN},
      {"1e100", std::nullopt, std::nullopt},
      {"-1e300", std::nullopt, std::nullopt},
      {"\"5\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
      {"[1]", std::nullopt, std::nullopt},
      {"{\"a\":1}", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    json value = json::parse(c.text);
    // Both sides are optionals, so a value read as 0 and a value not read count as different
    // results.
    EXPECT_EQ(IntegerAs<int32_t>(value), c.integer);
    EXPECT_EQ(WholeNumberAs<int32_t>(value), c.whole);
    // ordered_json is another type than json, so this also proves the reader works on both.
    EXPECT_EQ(IntegerAs<int32_t>(nlohmann::ordered_json::parse(c.text)), c.integer);
  }
}

TEST(PlatformJsonNumbers, RangesOfOtherTypes) {
  EXPECT_EQ(IntegerAs<int64_t>(json::parse("9223372036854775807")), INT64_MAX);
  EXPECT_EQ(IntegerAs<int64_t>(json::parse("9223372036854775808")), std::nullopt);
  // INT64_MAX has no exact double and rounds up to 2^63, so a plain "not above the maximum" test
  // in doubles would let this value through to the cast. The minimum, -2^63, is exact and must
  // read.
  EXPECT_EQ(WholeNumberAs<int64_t>(json::parse("9223372036854775808.0")), std::nullopt);
  EXPECT_EQ(WholeNumberAs<int64_t>(json::parse("-9223372036854775808.0")), INT64_MIN);
  EXPECT_EQ(IntegerAs<uint8_t>(json::parse("255")), 255);
  EXPECT_EQ(IntegerAs<uint8_t>(json::parse("256")), std::nullopt);
  EXPECT_EQ(IntegerAs<uint8_t>(json::parse("-1")), std::nullopt);
  EXPECT_EQ(WholeNumberAs<uint32_t>(json::parse("-1.0")), std::nullopt);
  EXPECT_EQ(WholeNumberAs<uint32_t>(json::parse("4294967295.0")), 4294967295u);
  EXPECT_EQ(WholeNumberAs<uint32_t>(json::parse("4294967296.0")), std::nullopt);
}

}  // namespace
