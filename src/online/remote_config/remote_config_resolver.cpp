#include "online/remote_config/remote_config_resolver.hpp"

#include <optional>
#include <stdexcept>

#include "online/remote_config/json_conversion.hpp"

namespace online::remote_config {
namespace {

using nlohmann::json;
using platform::core::Log;

// The member named key, or null when the object lacks it; throws when there
// is no configuration object at all.
const json* FindMember(const json& data, const std::string& key) {
  if (data.is_null()) throw std::runtime_error("the configuration data is null");
  if (!data.is_object()) throw std::runtime_error("the configuration data is not a JSON object");
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

template <class T, class Convert>
T ReadValue(const json& data, const std::string& key, const char* kind, Convert convert,
            T fallback) {
  auto report = [kind](const std::exception& error) {
    Log::Error(std::string("Error while trying to get ") + kind + " value: [" + error.what() + "]");
  };
  const json* member = nullptr;
  try {
    member = FindMember(data, key);
  } catch (const std::exception& error) {
    report(error);
    return T{};
  }
  if (!member) return T{};
  try {
    // A number or truth value may come written as text.
    std::optional<json> spelled = ValueSpelledBy(*member);
    return convert(spelled ? *spelled : *member);
  } catch (const std::exception& error) {
    // A value of the wrong kind is a fault of the configuration; the
    // caller's default serves better than a 0 it never chose.
    report(error);
    return fallback;
  }
}

}  // namespace

bool AbstractJsonResolver::IsKeyExists(const std::string& key) const {
  return data.is_object() && data.contains(key);
}

int32_t AbstractJsonResolver::GetIntValue(const std::string& key, int32_t fallback) const {
  return ReadValue<int32_t>(data, key, "int", JsonToInt32, fallback);
}

int64_t AbstractJsonResolver::GetLongValue(const std::string& key, int64_t fallback) const {
  return ReadValue<int64_t>(data, key, "long", JsonToInt64, fallback);
}

float AbstractJsonResolver::GetFloatValue(const std::string& key, float fallback) const {
  return ReadValue<float>(data, key, "float", JsonToFloat, fallback);
}

double AbstractJsonResolver::GetDoubleValue(const std::string& key, double fallback) const {
  return ReadValue<double>(data, key, "double", JsonToDouble, fallback);
}

bool AbstractJsonResolver::GetBoolValue(const std::string& key, bool fallback) const {
  return ReadValue<bool>(data, key, "bool", JsonToBool, fallback);
}

std::string AbstractJsonResolver::GetStringValue(const std::string& key) const {
  try {
    const json* member = FindMember(data, key);
    return member ? JsonToText(*member) : std::string();
  } catch (const std::exception& error) {
    Log::Error("Error while trying to get [" + key + "] string value: [" + error.what() + "]");
    return std::string();
  }
}

json AbstractJsonResolver::GetJsonDocument(const std::string& key) const {
  try {
    const json* member = FindMember(data, key);
    if (!member) return json();
    // The member holds JSON text inside a string.
    auto text = member->get<std::string>();
    if (text.empty()) return json();
    return json::parse(text);
  } catch (const std::exception& error) {
    Log::Error("Error while trying to get [" + key + "] json value: [" + error.what() + "]");
    return json();
  }
}

}  // namespace online::remote_config
