#pragma once
// A data asset that describes the text-editing rules, one record per rule.
// Nothing in the game loads one yet; the JSON reader lets a file under the
// content folder become one.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/level_types.hpp"

namespace game::levels {

struct RuleMechanicData {
  levels::RuleInteractType RuleInteractType = levels::RuleInteractType::swap;
  std::string MechanicDesccription;
};

struct RuleMechanicConfig {
  std::vector<RuleMechanicData> RuleMechanics;
};

// Keys are the field names; the rule may be given by name or by number. A
// missing key keeps the default; a value of the wrong type throws
// nlohmann::json::type_error.
void from_json(const nlohmann::json& json, RuleMechanicData& data);
void from_json(const nlohmann::json& json, RuleMechanicConfig& config);

}  // namespace game::levels
