#pragma once
// Checked conversions of JSON values to the typed remote values and record
// fields. They accept what the JSON library's own conversion accepts (numbers,
// and booleans as 0 or 1), but a number outside the target's range is an
// error instead of an undefined cast. Each throws std::invalid_argument for a
// value of the wrong kind and std::out_of_range for one that does not fit.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace online::remote_config {

int32_t JsonToInt32(const nlohmann::json& value);
int64_t JsonToInt64(const nlohmann::json& value);
float JsonToFloat(const nlohmann::json& value);
double JsonToDouble(const nlohmann::json& value);
// Only a JSON boolean.
bool JsonToBool(const nlohmann::json& value);
// A JSON string as it is, a number or boolean in its JSON text form, an object
// or array as indented JSON text, and null as the empty text.
std::string JsonToText(const nlohmann::json& value);

// The value that a JSON string spells, for configurations that carry numbers
// and truth values as text: a whole number, a decimal number ("." as the
// point, an exponent allowed) or true or false in any case, with white space
// around it allowed. None for any other value, a text that spells something
// else included.
std::optional<nlohmann::json> ValueSpelledBy(const nlohmann::json& value);

}  // namespace online::remote_config
