// The saved progress record: its exact JSON text, which the phone build
// shares, its debugging text, and what a stored text may and may not hold.

#include "game/user_progress/user_progress_data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using game::user_progress::RareLevelSavedData;
using game::user_progress::UserProgressData;

// Every value distinct, so that two members swapped in the text show.
UserProgressData Distinct() {
  UserProgressData data;
  data.LevelID = 1042;
  data.LevelIndex = 17;
  data.LevelStageIndex = 3;
  data.LevelStepIndex = 5;
  data.BoostersCount = 9;
  data.BoostersSpentPerLevel = 2;
  data.PlayerHealth = 1;
  data.RareLevelSave = RareLevelSavedData{7003, 4};
  return data;
}

TEST(UserProgressRecord, JsonTextHasTheMembersInTheirOrderWithoutSpaces) {
  EXPECT_EQ(UserProgressData{}.GetSerializedData(),
            R"({"LevelID":-1,"LevelIndex":1,"LevelStageIndex":1,"LevelStepIndex":0,)"
            R"("BoostersCount":3,"BoostersSpentPerLevel":0,"PlayerHealth":3,)"
            R"("RareLevelSave":{"ActiveRareLevelID":-1,"NumberOfCompletedRareLevels":0}})");
  EXPECT_EQ(Distinct().GetSerializedData(),
            R"({"LevelID":1042,"LevelIndex":17,"LevelStageIndex":3,"LevelStepIndex":5,)"
            R"("BoostersCount":9,"BoostersSpentPerLevel":2,"PlayerHealth":1,)"
            R"("RareLevelSave":{"ActiveRareLevelID":7003,"NumberOfCompletedRareLevels":4}})");
}

TEST(UserProgressRecord, TextFormListsEveryFieldAndTheNestedRecord) {
  EXPECT_EQ(Distinct().ToString(),
            "LevelID: 1042\nLevelIndex: 17\nLevelStageIndex: 3\nLevelStepIndex: 5\n"
            "BoostersCount: 9\nBoostersSpentPerLevel: 2\nPlayerHealth: 1\n"
            "RareLevelSave: ActiveRareLevelID: 7003\nNumberOfCompletedRareLevels: 4\n");
}

TEST(UserProgressRecord, ParseReadsBackWhatWasWritten) {
  EXPECT_EQ(UserProgressData::Parse(Distinct().GetSerializedData()), Distinct());
  // Member order and spacing of the stored text do not matter.
  EXPECT_EQ(UserProgressData::Parse(R"({ "PlayerHealth" : 1, "LevelIndex": 17,
      "RareLevelSave": {"NumberOfCompletedRareLevels": 4, "ActiveRareLevelID": 7003},
      "LevelStepIndex": 5, "LevelStageIndex": 3, "BoostersSpentPerLevel": 2,
      "BoostersCount": 9, "LevelID": 1042 })"),
            Distinct());
}

TEST(UserProgressRecord, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  EXPECT_EQ(UserProgressData::Parse("{}"), UserProgressData{});

  UserProgressData expected;
  expected.LevelIndex = 12;
  expected.RareLevelSave.NumberOfCompletedRareLevels = 2;
  EXPECT_EQ(
      UserProgressData::Parse(
          R"({"LevelIndex":12,"Extra":[1,{"a":null}],"RareLevelSave":{"NumberOfCompletedRareLevels":2,"x":"y"}})"),
      expected);

  // A text from before rare levels existed.
  UserProgressData old;
  old.LevelIndex = 4;
  old.BoostersCount = 0;
  EXPECT_EQ(UserProgressData::Parse(R"({"LevelIndex":4,"BoostersCount":0})"), old);
}

TEST(UserProgressRecord, TextThatIsNotTheRecordThrows) {
  const std::vector<std::string> bad = {
      "",
      "not json",
      R"({"LevelIndex":3)",
      "null",
      "[1,2]",
      "42",
      R"({"LevelIndex":"3"})",
      R"({"LevelIndex":3.5})",
      R"({"LevelIndex":null})",
      R"({"BoostersCount":true})",
      R"({"LevelIndex":2147483648})",
      R"({"LevelID":-2147483649})",
      R"({"RareLevelSave":[]})",
      R"({"RareLevelSave":null})",
      R"({"RareLevelSave":{"ActiveRareLevelID":"x"}})",
  };
  for (const auto& text : bad) EXPECT_ANY_THROW(UserProgressData::Parse(text)) << text;
}

TEST(UserProgressRecord, IntLimitsAreKept) {
  auto data = UserProgressData::Parse(R"({"LevelID":-2147483648,"BoostersCount":2147483647})");
  EXPECT_EQ(data.LevelID, -2147483647 - 1);
  EXPECT_EQ(data.BoostersCount, 2147483647);
}

TEST(UserProgressRecord, ResetLevelProgressStartsTheLevelOverAndKeepsTheRest) {
  UserProgressData data = Distinct();
  data.ResetLevelProgress();
  UserProgressData expected = Distinct();
  expected.LevelID = -1;
  expected.BoostersSpentPerLevel = 0;
  expected.LevelStageIndex = 1;
  expected.LevelStepIndex = 0;
  EXPECT_EQ(data, expected);
}

}  // namespace
