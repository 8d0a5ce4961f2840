#pragma once
// The player's saved progress record and its JSON text. The text keeps the
// members in declaration order, because the phone build writes them so and
// the two builds share the file.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::user_progress {

struct RareLevelSavedData {
  // Balance id of the rare level being played; -1 when none is.
  int ActiveRareLevelID = -1;
  int NumberOfCompletedRareLevels = 0;

  std::string ToString() const;
  bool operator==(const RareLevelSavedData&) const = default;
};

struct UserProgressData {
  // Balance id of the level in progress; -1 until the level choice picks one.
  int LevelID = -1;
  // The current level number, from 1.
  int LevelIndex = 1;
  // Play stages start at 1.
  int LevelStageIndex = 1;
  int LevelStepIndex = 0;
  int BoostersCount = 3;
  int BoostersSpentPerLevel = 0;
  int PlayerHealth = 3;
  RareLevelSavedData RareLevelSave;

  // Starts the current level over; the service's operation of the same name
  // does this work on its own record.
  void ResetLevelProgress();

  std::string ToString() const;
  nlohmann::ordered_json ToJson() const;
  // Compact JSON text, members in the record's order.
  std::string GetSerializedData() const;

  // Reads a stored text. A missing member keeps its default and unknown members
  // are ignored; anything else that is not the record (text that is no JSON, a
  // top level that is no object, a member of another type or beyond an int)
  // throws std::runtime_error or nlohmann::json::exception.
  static UserProgressData Parse(std::string_view text);

  bool operator==(const UserProgressData&) const = default;
};

}  // namespace game::user_progress
