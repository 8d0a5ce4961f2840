#pragma once
// Whole numbers read from JSON that came from outside the program (replies,
// saved files, settings). The JSON library's own get<int>() casts whatever
// number it holds, so 1e100 or 2^31 read as an int is undefined behaviour and
// 1.5 is silently cut to 1; these read a number only when it is of the right
// kind and fits the target type, and answer none otherwise.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform::json_numbers {

// A JSON integer (a number written without fraction or exponent) within the
// range of Int; none for any other value: a float, even 3.0, a text, a truth
// value, null.
template <class Int, class Json>
std::optional<Int> IntegerAs(const Json& value) {
  static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
  using Limits = std::numeric_limits<Int>;
  if (value.is_number_unsigned()) {
    auto number = value.template get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<Int>(number);
  }
  if (value.is_number_integer()) {
    auto number = value.template get<std::int64_t>();
    if constexpr (std::is_signed_v<Int>) {
      if (number < static_cast<std::int64_t>(Limits::min()) ||
          number > static_cast<std::int64_t>(Limits::max()))
        return std::nullopt;
    } else {
      if (number < 0 || static_cast<std::uint64_t>(number) > Limits::max()) return std::nullopt;
    }
    return static_cast<Int>(number);
  }
  return std::nullopt;
}

// As IntegerAs, and also a float without fraction within the range ("3.0",
// "1e2"), for data whose writers may put whole numbers that way.
template <class Int, class Json>
std::optional<Int> WholeNumberAs(const Json& value) {
  if (!value.is_number_float()) return IntegerAs<Int>(value);
  double number = value.template get<double>();
  // The bounds of every integer type are powers of two, exact as doubles;
  // the upper one is compared exclusive of its double, which may round up.
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
  if (!std::isfinite(number) || number != std::trunc(number) || number < kLow || number >= kHigh)
    return std::nullopt;
  return static_cast<Int>(number);
}

}  // namespace platform::json_numbers
