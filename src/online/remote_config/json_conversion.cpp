#include "online/remote_config/json_conversion.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/prefs/invariant_number.hpp"

namespace online::remote_config {
namespace {

using nlohmann::json;

[[noreturn]] void ThrowKind(const char* wanted, const json& value) {
  throw std::invalid_argument(std::string("type must be ") + wanted + ", but is " +
                              value.type_name());
}

template <class Int>
Int ToInteger(const json& value, const char* name) {
  using Limits = std::numeric_limits<Int>;
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) {
    auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(Limits::max()))
      throw std::out_of_range(value.dump() + " is out of the range of " + name);
    return static_cast<Int>(number);
  }
  if (value.is_number_integer()) {
    auto number = value.get<int64_t>();
    if (number < static_cast<int64_t>(Limits::min()) ||
        number > static_cast<int64_t>(Limits::max()))
      throw std::out_of_range(value.dump() + " is out of the range of " + name);
    return static_cast<Int>(number);
  }
  if (value.is_number_float()) {
    // The bounds are exact powers of two, so the comparison is exact too; the
    // fraction is dropped as the JSON library does.
    double number = value.get<double>();
    double low = static_cast<double>(Limits::min());
    double high = -low;
    if (!(number >= low && number < high))
      throw std::out_of_range(value.dump() + " is out of the range of " + name);
    return static_cast<Int>(number);
  }
  ThrowKind("number", value);
}

}  // namespace

int32_t JsonToInt32(const json& value) {
  return ToInteger<int32_t>(value, "int");
}

int64_t JsonToInt64(const json& value) {
  return ToInteger<int64_t>(value, "long");
}

double JsonToDouble(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (!value.is_number()) ThrowKind("number", value);
  return value.get<double>();
}

float JsonToFloat(const json& value) {
  double number = JsonToDouble(value);
  if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
    throw std::out_of_range(value.dump() + " is out of the range of float");
  return static_cast<float>(number);
}

bool JsonToBool(const json& value) {
  if (!value.is_boolean()) ThrowKind("boolean", value);
  return value.get<bool>();
}

std::string JsonToText(const json& value) {
  if (value.is_null()) return std::string();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_structured()) return value.dump(2);
  return value.dump();
}

std::optional<json> ValueSpelledBy(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  std::string word = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return json(true);
  if (word == "false") return json(false);
  // Whole numbers are read as integers so that large ones stay exact.
  if (auto whole = foundation::prefs::ParseInvariantInt64(word)) return json(*whole);
  auto number = foundation::prefs::ParseInvariantDouble(word);
  // Not-a-number and the infinities are names, not decimal numbers.
  if (number && std::isfinite(*number)) return json(*number);
  return std::nullopt;
}

}  // namespace online::remote_config
