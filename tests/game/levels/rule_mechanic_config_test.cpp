// The rule description asset's reader.

#include "game/levels/rule_mechanic_config.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game::levels::RuleInteractType;
using game::levels::RuleMechanicConfig;

TEST(LevelsRuleMechanicConfig, ReadsRulesByNameOrNumber) {
  auto config = nlohmann::json::parse(R"({"RuleMechanics": [
    {"RuleInteractType": "reverse", "MechanicDesccription": "Read it backwards"},
    {"RuleInteractType": 3},
    {"MechanicDesccription": "no rule given"}]})")
                    .get<RuleMechanicConfig>();
  ASSERT_EQ(config.RuleMechanics.size(), 3u);
  EXPECT_EQ(config.RuleMechanics[0].RuleInteractType, RuleInteractType::reverse);
  EXPECT_EQ(config.RuleMechanics[0].MechanicDesccription, "Read it backwards");
  EXPECT_EQ(config.RuleMechanics[1].RuleInteractType, RuleInteractType::delete_);
  EXPECT_EQ(config.RuleMechanics[1].MechanicDesccription, "");
  EXPECT_EQ(config.RuleMechanics[2].RuleInteractType, RuleInteractType::swap);
  EXPECT_TRUE(nlohmann::json::object().get<RuleMechanicConfig>().RuleMechanics.empty());
}

TEST(LevelsRuleMechanicConfig, RefusesWhatIsNotARuleDescription) {
  for (const char* text : {R"([])", R"({"RuleMechanics": {}})", R"({"RuleMechanics": [5]})",
                           R"({"RuleMechanics": [{"RuleInteractType": "Reverse"}]})",
                           R"({"RuleMechanics": [{"RuleInteractType": 1.5}]})",
                           R"({"RuleMechanics": [{"RuleInteractType": 9999999999}]})",
                           R"({"RuleMechanics": [{"MechanicDesccription": 1}]})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(nlohmann::json::parse(text).get<RuleMechanicConfig>(), nlohmann::json::type_error);
  }
}

}  // namespace
