#include "game/levels/remote_level.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/json_numbers/json_numbers.hpp"

namespace game::levels {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const json& value, const std::string& what) {
  throw json::type_error::create(302, what, &value);
}

// Every record reads from an object; null stands for "all defaults".
bool BeginRecord(const json& json_value, const char* record) {
  if (json_value.is_null()) return false;
  if (!json_value.is_object()) Fail(json_value, std::string(record) + " must be an object");
  return true;
}

const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Numbers may arrive as integers or as whole floats ("3.0"); a fraction or anything that does
// not fit an int is refused rather than rounded or wrapped, so a typo cannot turn into some
// other balance id.
int ToInt(const json& value, const char* key) {
  if (auto number = platform::json_numbers::WholeNumberAs<int>(value)) return *number;
  Fail(value, std::string("\"") + key + "\" must be a number in the int range");
}

void ReadInt(const json& object, const char* key, int& out) {
  if (const json* value = Member(object, key)) out = ToInt(*value, key);
}

void ReadString(const json& object, const char* key, std::string& out) {
  const json* value = Member(object, key);
  if (value == nullptr) return;
  if (!value->is_string()) Fail(*value, std::string("\"") + key + "\" must be a string");
  out = value->get_ref<const std::string&>();
}

// Authored data may give the rule by number or by its exact name.
void ReadRule(const json& object, const char* key, RuleInteractType& out) {
  const json* value = Member(object, key);
  if (value == nullptr) return;
  if (value->is_string()) {
    auto rule = ParseRuleInteractType(value->get_ref<const std::string&>());
    if (!rule) Fail(*value, std::string("\"") + key + "\" names no rule");
    out = *rule;
    return;
  }
  out = static_cast<RuleInteractType>(ToInt(*value, key));
}

template <typename Record>
void ReadArray(const json& object, const char* key, std::vector<Record>& out) {
  const json* value = Member(object, key);
  if (value == nullptr) return;
  if (!value->is_array()) Fail(*value, std::string("\"") + key + "\" must be an array");
  out.clear();
  out.reserve(value->size());
  for (const json& entry : *value) {
    Record record;
    from_json(entry, record);
    out.push_back(std::move(record));
  }
}

void ReadStrings(const json& object, const char* key, std::vector<std::string>& out) {
  const json* value = Member(object, key);
  if (value == nullptr) return;
  if (!value->is_array()) Fail(*value, std::string("\"") + key + "\" must be an array");
  out.clear();
  out.reserve(value->size());
  for (const json& entry : *value) {
    if (entry.is_null()) {
      out.emplace_back();
    } else if (entry.is_string()) {
      out.push_back(entry.get<std::string>());
    } else {
      Fail(entry, std::string("\"") + key + "\" must hold strings");
    }
  }
}

}  // namespace

void from_json(const json& json_value, RemoteLevelStep& step) {
  if (!BeginRecord(json_value, "RemoteLevelStep")) return;
  ReadInt(json_value, "stage", step.stageNumber);
  ReadInt(json_value, "clueNumber", step.stepNumber);
  ReadRule(json_value, "clueType", step.clueType);
  ReadString(json_value, "clueValue", step.clueValue);
  ReadString(json_value, "answer", step.answer);
  ReadString(json_value, "text", step.text);
}

void from_json(const json& json_value, RemoteLevelStage& stage) {
  if (!BeginRecord(json_value, "RemoteLevelStage")) return;
  ReadArray(json_value, "stage", stage.steps);
}

void from_json(const json& json_value, RemoteLevel& level) {
  if (!BeginRecord(json_value, "RemoteLevel")) return;
  ReadInt(json_value, "orderNum", level.orderNum);
  ReadInt(json_value, "balance", level.balance);
  ReadStrings(json_value, "parameters", level.parameters);
  ReadArray(json_value, "stages", level.stages);
}

void from_json(const json& json_value, RemoteLevelObject& object) {
  if (!BeginRecord(json_value, "RemoteLevelObject")) return;
  const json* level = Member(json_value, "level");
  if (level == nullptr) return;
  auto record = std::make_shared<RemoteLevel>();
  from_json(*level, *record);
  object.level = std::move(record);
}

void from_json(const json& json_value, RemoteLevelsLanguageDataObject& language) {
  if (!BeginRecord(json_value, "RemoteLevelsLanguageDataObject")) return;
  ReadString(json_value, "locale", language.locale);
  ReadArray(json_value, "levels", language.levels);
}

void from_json(const json& json_value, RemoteLevelsDataObject& body) {
  if (!BeginRecord(json_value, "RemoteLevelsDataObject")) return;
  ReadArray(json_value, "levels", body.levels);
}

void from_json(const json& json_value, RemoteLevelDataObject& document) {
  if (!BeginRecord(json_value, "RemoteLevelDataObject")) return;
  if (const json* body = Member(json_value, "data")) from_json(*body, document.data);
}

std::optional<RemoteLevelDataObject> ParseLevelDocument(std::string_view text, std::string* error) {
  try {
    json parsed = json::parse(text.begin(), text.end());
    if (!parsed.is_object()) Fail(parsed, "a level document must be an object");
    RemoteLevelDataObject document;
    from_json(parsed, document);
    return document;
  } catch (const json::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return std::nullopt;
  }
}

}  // namespace game::levels
