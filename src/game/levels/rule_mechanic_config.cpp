#include "game/levels/rule_mechanic_config.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/json_numbers/json_numbers.hpp"

namespace game::levels {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const json& value, const std::string& what) {
  throw json::type_error::create(302, what, &value);
}

void RequireObject(const json& value, const char* record) {
  if (!value.is_object()) Fail(value, std::string(record) + " must be an object");
}

}  // namespace

void from_json(const json& json_value, RuleMechanicData& data) {
  RequireObject(json_value, "RuleMechanicData");
  if (auto rule = json_value.find("RuleInteractType"); rule != json_value.end()) {
    if (rule->is_string()) {
      auto parsed = ParseRuleInteractType(rule->get_ref<const std::string&>());
      if (!parsed) Fail(*rule, "\"RuleInteractType\" names no rule");
      data.RuleInteractType = *parsed;
    } else if (auto number = platform::json_numbers::IntegerAs<int>(*rule)) {
      data.RuleInteractType = static_cast<RuleInteractType>(*number);
    } else {
      Fail(*rule, "\"RuleInteractType\" must be a rule name or number");
    }
  }
  if (auto text = json_value.find("MechanicDesccription"); text != json_value.end()) {
    if (!text->is_string()) Fail(*text, "\"MechanicDesccription\" must be a string");
    data.MechanicDesccription = text->get<std::string>();
  }
}

void from_json(const json& json_value, RuleMechanicConfig& config) {
  RequireObject(json_value, "RuleMechanicConfig");
  auto list = json_value.find("RuleMechanics");
  if (list == json_value.end()) return;
  if (!list->is_array()) Fail(*list, "\"RuleMechanics\" must be an array");
  config.RuleMechanics.clear();
  for (const json& entry : *list) {
    RuleMechanicData data;
    from_json(entry, data);
    config.RuleMechanics.push_back(std::move(data));
  }
}

}  // namespace game::levels
