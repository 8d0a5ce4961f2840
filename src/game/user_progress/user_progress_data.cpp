#include "game/user_progress/user_progress_data.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/json_numbers/json_numbers.hpp"

namespace game::user_progress {
namespace {

using nlohmann::json;

// Short enough for a log line, whatever the file holds.
std::string Describe(const json& value) {
  return value.is_number() ? value.dump() : std::string(value.type_name());
}

// Leaves the field as it is when the member is absent.
void ReadInt(const json& object, const char* name, int& field) {
  auto it = object.find(name);
  if (it == object.end()) return;
  auto value = platform::json_numbers::IntegerAs<int>(*it);
  if (!value)
    throw std::runtime_error(std::string("member ") + name + " is not an int: " + Describe(*it));
  field = *value;
}

}  // namespace

std::string RareLevelSavedData::ToString() const {
  return "ActiveRareLevelID: " + std::to_string(ActiveRareLevelID) +
         "\nNumberOfCompletedRareLevels: " + std::to_string(NumberOfCompletedRareLevels) + "\n";
}

void UserProgressData::ResetLevelProgress() {
  LevelID = -1;
  BoostersSpentPerLevel = 0;
  LevelStageIndex = 1;
  LevelStepIndex = 0;
}

std::string UserProgressData::ToString() const {
  return "LevelID: " + std::to_string(LevelID) + "\nLevelIndex: " + std::to_string(LevelIndex) +
         "\nLevelStageIndex: " + std::to_string(LevelStageIndex) +
         "\nLevelStepIndex: " + std::to_string(LevelStepIndex) +
         "\nBoostersCount: " + std::to_string(BoostersCount) +
         "\nBoostersSpentPerLevel: " + std::to_string(BoostersSpentPerLevel) +
         "\nPlayerHealth: " + std::to_string(PlayerHealth) + "\n" +
         "RareLevelSave: " + RareLevelSave.ToString();
}

nlohmann::ordered_json UserProgressData::ToJson() const {
  nlohmann::ordered_json rare = nlohmann::ordered_json::object();
  rare["ActiveRareLevelID"] = RareLevelSave.ActiveRareLevelID;
  rare["NumberOfCompletedRareLevels"] = RareLevelSave.NumberOfCompletedRareLevels;

  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["LevelID"] = LevelID;
  root["LevelIndex"] = LevelIndex;
  root["LevelStageIndex"] = LevelStageIndex;
  root["LevelStepIndex"] = LevelStepIndex;
  root["BoostersCount"] = BoostersCount;
  root["BoostersSpentPerLevel"] = BoostersSpentPerLevel;
  root["PlayerHealth"] = PlayerHealth;
  root["RareLevelSave"] = std::move(rare);
  return root;
}

std::string UserProgressData::GetSerializedData() const {
  return ToJson().dump();
}

UserProgressData UserProgressData::Parse(std::string_view text) {
  json root = json::parse(text);
  if (!root.is_object())
    throw std::runtime_error("the top level is not an object: " + Describe(root));
  UserProgressData data;
  ReadInt(root, "LevelID", data.LevelID);
  ReadInt(root, "LevelIndex", data.LevelIndex);
  ReadInt(root, "LevelStageIndex", data.LevelStageIndex);
  ReadInt(root, "LevelStepIndex", data.LevelStepIndex);
  ReadInt(root, "BoostersCount", data.BoostersCount);
  ReadInt(root, "BoostersSpentPerLevel", data.BoostersSpentPerLevel);
  ReadInt(root, "PlayerHealth", data.PlayerHealth);
  if (auto it = root.find("RareLevelSave"); it != root.end()) {
    if (!it->is_object())
      throw std::runtime_error("member RareLevelSave is not an object: " + Describe(*it));
    ReadInt(*it, "ActiveRareLevelID", data.RareLevelSave.ActiveRareLevelID);
    ReadInt(*it, "NumberOfCompletedRareLevels", data.RareLevelSave.NumberOfCompletedRareLevels);
  }
  return data;
}

}  // namespace game::user_progress
