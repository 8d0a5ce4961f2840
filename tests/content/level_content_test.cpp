// Checks the shipped level document: every level on the map and every rare level parses with the
// real parser, passes the level choice's validity rules, and is fair to play (letters-only
// answers, a text for every stage, step rules that hold, decodable codes whose clues name the
// coded word they ask about, pictures that exist, a tutorial that fits the overlay's letter
// masks).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/game_level.hpp"
#include "game/levels/remote_level.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/log.hpp"

namespace content {
namespace {

namespace fs = std::filesystem;
using game::levels::GameLevel;
using game::levels::LevelType;
using game::levels::RemoteLevelStep;

constexpr int kMapLevels = 30;
const std::vector<int> kRareLevels = {1001, 1002, 1003};

fs::path ContentDir() {
  return platform::core::ContentFolder();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Shipped {
  std::vector<std::shared_ptr<const GameLevel>> levels;
  std::vector<std::string> errors;
  std::string parse_error;
};

// Parsed once: the document does not change while the tests run.
const Shipped& Document() {
  static const Shipped shipped = [] {
    Shipped result;
    auto document = game::levels::ParseLevelDocument(
        ReadFile(ContentDir() / "levels" / "level_data.json"), &result.parse_error);
    if (!document) return result;
    platform::core::ScopedLogCapture capture;
    for (const auto& language : document->data.levels) {
      if (language.locale != "EN") continue;
      for (const auto& entry : language.levels) {
        if (entry.level) result.levels.push_back(std::make_shared<GameLevel>(entry.level));
      }
      break;
    }
    result.errors = capture->Messages(platform::core::LogLevel::Error);
    return result;
  }();
  return shipped;
}

// The level choice takes the first level with the id.
const GameLevel* FindLevel(int id) {
  for (const auto& level : Document().levels) {
    if (level->LevelBalanceId == id) return level.get();
  }
  return nullptr;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool LettersOnly(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

std::string Without(const std::string& word, size_t at) {
  return word.substr(0, at) + word.substr(at + 1);
}

// The authored editing rules. The value names the letters involved: "A>O" for a replaced
// letter, "X<>Y" for swapped letters, the one letter added, taken away, doubled or moved, and
// nothing for a reversal.
bool RuleHolds(const std::string& rule, const std::string& value, std::string from,
               std::string to) {
  from = Upper(from);
  to = Upper(to);
  std::vector<size_t> differ;
  if (from.size() == to.size()) {
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i] != to[i]) differ.push_back(i);
    }
  }
  if (rule == "replace") {
    return value.size() == 3 && value[1] == '>' && differ.size() == 1 &&
           from[differ[0]] == value[0] && to[differ[0]] == value[2];
  }
  if (rule == "swap") {
    return value.size() == 4 && value.substr(1, 2) == "<>" && differ.size() == 2 &&
           from[differ[0]] == to[differ[1]] && from[differ[1]] == to[differ[0]] &&
           from[differ[0]] == value[0] && from[differ[1]] == value[3];
  }
  if (rule == "reverse") {
    return value.empty() && from != to && std::string(from.rbegin(), from.rend()) == to;
  }
  if (value.size() != 1) return false;
  const char letter = value[0];
  if (rule == "insert" || rule == "delete") {
    const std::string& longer = rule == "insert" ? to : from;
    const std::string& shorter = rule == "insert" ? from : to;
    for (size_t i = 0; i < longer.size(); ++i) {
      if (longer[i] == letter && Without(longer, i) == shorter) return true;
    }
    return false;
  }
  if (rule == "double") {
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i] == letter && from.substr(0, i + 1) + letter + from.substr(i + 1) == to) {
        return true;
      }
    }
    return false;
  }
  if (rule == "move") {
    if (from.size() != to.size() || from == to) return false;
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i] != letter) continue;
      std::string rest = Without(from, i);
      for (size_t j = 0; j <= rest.size(); ++j) {
        if (rest.substr(0, j) + letter + rest.substr(j) == to) return true;
      }
    }
    return false;
  }
  return false;
}

// The step card shows only the step's text, so the text must name its rule.
const std::map<std::string, std::string> kRulePrefix = {
    {"replace", "Change one letter: "},   {"insert", "Add one letter: "},
    {"delete", "Take away one letter: "}, {"swap", "Swap two letters: "},
    {"reverse", "Read it backwards: "},   {"double", "Double one letter: "},
    {"move", "Move one letter: "},
};

bool IsPng512(const fs::path& path) {
  std::string bytes = ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return bytes.compare(12, 4, "IHDR") == 0 && be32(16) == 512 && be32(20) == 512;
}

TEST(ContentLevels, DocumentHoldsTheMapAndRareLevelsWithoutErrors) {
  const Shipped& shipped = Document();
  ASSERT_TRUE(shipped.parse_error.empty()) << shipped.parse_error;
  EXPECT_EQ(shipped.errors, std::vector<std::string>{});
  std::multiset<int> ids;
  for (const auto& level : shipped.levels) ids.insert(level->LevelBalanceId);
  std::multiset<int> expected(kRareLevels.begin(), kRareLevels.end());
  for (int id = 1; id <= kMapLevels; ++id) expected.insert(id);
  EXPECT_EQ(ids, expected);
  // Map levels come first, in map order, so the authored order is the play order.
  for (int id = 1; id <= kMapLevels && id <= static_cast<int>(shipped.levels.size()); ++id) {
    EXPECT_EQ(shipped.levels[id - 1]->LevelBalanceId, id);
  }
}

TEST(ContentLevels, CoversEveryLevelKind) {
  std::set<LevelType> kinds;
  for (const auto& level : Document().levels) kinds.insert(level->LevelType);
  EXPECT_EQ(kinds, (std::set<LevelType>{LevelType::quote, LevelType::decode,
                                        LevelType::brain_riddle, LevelType::brain_missing,
                                        LevelType::brain_find, LevelType::brain_MaRRs}));
}

TEST(ContentLevels, TutorialStartWordsFitTheOverlayMasks) {
  // The tutorial overlay's letter masks, one per tutorial step.
  const std::vector<std::string> masks = {"0100000",  "0000000", "0100001",  "0000000",
                                          "00000000", "0000010", "00000000", "0001001"};
  const GameLevel* level = FindLevel(1);
  ASSERT_TRUE(level && level->LevelInfo);
  const auto& stages = level->RemoteLevel->stages;
  std::vector<std::string> starts;
  for (size_t s = 1; s < stages.size(); ++s) {
    for (size_t t = 0; t < stages[s].steps.size(); ++t) {
      ASSERT_EQ(stages[s].steps[t].stepNumber, static_cast<int>(starts.size()) + 1);
      starts.push_back(t == 0 ? level->LevelInfo->stageInfos.at(s).initialFieldText
                              : stages[s].steps[t - 1].answer);
    }
  }
  ASSERT_EQ(starts.size(), masks.size());
  for (size_t k = 0; k < masks.size(); ++k) {
    EXPECT_EQ(starts[k].size(), masks[k].size()) << "tutorial step " << k + 1 << ": " << starts[k];
  }
}

// Every riddle stage shows a riddle with its visible and hidden picture and offers hints.
void ExpectPicturesAndHints(const GameLevel& level) {
  const fs::path pictures = ContentDir() / "LevelPictures";
  for (const auto& stage : level.LevelInfo->stageInfos) {
    ASSERT_EQ(stage.pictureNames.size(), 2u) << stage.Description();
    ASSERT_TRUE(stage.hintInfos);
    ASSERT_FALSE(stage.hintInfos->empty());
    std::vector<std::string> names = stage.pictureNames;
    for (const auto& hint : *stage.hintInfos) {
      EXPECT_FALSE(hint.Description().empty());
      names.insert(names.end(), hint.pictureNames.begin(), hint.pictureNames.end());
    }
    for (const auto& name : names) {
      EXPECT_TRUE(IsPng512(pictures / (name + ".png"))) << name;
    }
  }
}

// The code is a letter-for-letter cipher of the "s1" spans: one code letter per plain letter
// and back, none left as it is.
void ExpectDecodable(const GameLevel& level) {
  std::string rest;
  std::string plain;
  GameLevel::GetEntriesByTag(level.RemoteLevel->stages[0].steps[0].text, "q", rest);
  std::string code;
  for (const auto& piece : GameLevel::GetEntriesByTag(rest, "s0", plain)) code += piece;
  std::string hidden;
  std::string unused;
  for (const auto& span : GameLevel::GetEntriesByTag(plain, "s1", unused)) {
    EXPECT_TRUE(LettersOnly(span)) << span;
    hidden += span;
  }
  ASSERT_TRUE(LettersOnly(code)) << code;
  ASSERT_EQ(code.size(), hidden.size());
  std::map<char, char> forth;
  std::map<char, char> back;
  code = Upper(code);
  hidden = Upper(hidden);
  for (size_t i = 0; i < code.size(); ++i) {
    EXPECT_NE(hidden[i], code[i]);
    EXPECT_EQ(forth.emplace(hidden[i], code[i]).first->second, code[i]) << hidden[i];
    EXPECT_EQ(back.emplace(code[i], hidden[i]).first->second, hidden[i]) << code[i];
  }
}

// The coded message is shown on the entry card only, so a clue that asks for one of its words
// names that coded word in its own text, in quotes, and the word's plain form is the answer.
void ExpectDecodeCluesNameTheirCodedWord(const GameLevel& level) {
  std::string rest;
  std::string plain;
  GameLevel::GetEntriesByTag(level.RemoteLevel->stages[0].steps[0].text, "q", rest);
  std::string code;
  for (const auto& piece : GameLevel::GetEntriesByTag(rest, "s0", plain)) code += piece;
  std::string unused;
  // The code is poured into the plain words span by span, letter for letter.
  std::map<std::string, std::string> coded;
  size_t at = 0;
  for (const auto& span : GameLevel::GetEntriesByTag(plain, "s1", unused)) {
    coded[Upper(span)] = Upper(code.substr(std::min(at, code.size()), span.size()));
    at += span.size();
  }
  int asking = 0;
  for (size_t s = 1; s < level.RemoteLevel->stages.size(); ++s) {
    for (const auto& step : level.RemoteLevel->stages[s].steps) {
      if (Upper(step.text).find("CODED") == std::string::npos) continue;
      ++asking;
      auto word = coded.find(Upper(step.answer));
      ASSERT_NE(word, coded.end()) << step.answer << " is not a word of the coded message";
      EXPECT_NE(Upper(step.text).find('"' + word->second + '"'), std::string::npos)
          << step.text << " does not name " << word->second;
    }
  }
  EXPECT_GT(asking, 0) << "no clue asks for a word of the coded message";
}

class ContentLevel : public ::testing::TestWithParam<int> {};

TEST_P(ContentLevel, IsValidAndPlayable) {
  const GameLevel* level = FindLevel(GetParam());
  ASSERT_NE(level, nullptr);
  // The level choice's test: a parsed level with at least one stage text.
  ASSERT_TRUE(level->LevelInfo);
  const auto& infos = level->LevelInfo->stageInfos;
  ASSERT_FALSE(infos.empty());

  const auto& stages = level->RemoteLevel->stages;
  const bool riddle = game::levels::IsBrainLevel(level->LevelType);
  ASSERT_GE(stages.size(), 2u);
  // Quote and decode stages read their start text from entry s; riddle stage s shows entry s-1.
  ASSERT_EQ(infos.size(), riddle ? stages.size() - 1 : stages.size());

  const std::string kind = game::levels::LevelTypeName(level->LevelType);
  const RemoteLevelStep& intro = stages[0].steps.at(0);
  EXPECT_EQ(game::levels::RuleInteractTypeName(intro.clueType), kind);
  EXPECT_TRUE(LettersOnly(intro.answer)) << intro.answer;

  std::set<std::string> words = {Upper(intro.answer)};
  int number = 0;
  for (size_t s = 1; s < stages.size(); ++s) {
    ASSERT_FALSE(stages[s].steps.empty());
    for (size_t t = 0; t < stages[s].steps.size(); ++t) {
      const RemoteLevelStep& step = stages[s].steps[t];
      SCOPED_TRACE("stage " + std::to_string(s) + " step " + std::to_string(t) + " " + step.answer);
      EXPECT_EQ(step.stageNumber, static_cast<int>(s));
      EXPECT_EQ(step.stepNumber, ++number);
      EXPECT_TRUE(LettersOnly(step.answer));
      const std::string rule = game::levels::RuleInteractTypeName(step.clueType);
      if (riddle) {
        EXPECT_EQ(rule, kind);
        continue;
      }
      const std::string& start = t == 0 ? infos[s].initialFieldText : stages[s].steps[t - 1].answer;
      ASSERT_TRUE(kRulePrefix.count(rule)) << rule;
      EXPECT_TRUE(RuleHolds(rule, step.clueValue, start, step.answer))
          << start << " -" << rule << " " << step.clueValue << "-> " << step.answer;
      EXPECT_EQ(step.text.rfind(kRulePrefix.at(rule), 0), 0u) << step.text;
      EXPECT_GT(step.text.size(), kRulePrefix.at(rule).size() + 3);
      // A ladder never comes back to a word it has shown.
      EXPECT_TRUE(words.insert(Upper(step.answer)).second);
    }
  }

  for (const auto& info : infos) EXPECT_FALSE(info.Description().empty());
  if (riddle) ExpectPicturesAndHints(*level);
  if (level->LevelType == LevelType::decode) {
    ExpectDecodable(*level);
    ExpectDecodeCluesNameTheirCodedWord(*level);
  }
  if (!riddle) {
    EXPECT_FALSE(level->LevelInfo->author.empty());
    // The win screen shows the last entry: the whole text, nothing transparent.
    EXPECT_EQ(infos.back().Description().find("<alpha=#00>"), std::string::npos);
    EXPECT_NE(infos.front().Description().find("<alpha=#00>"), std::string::npos);
  }
}

std::vector<int> ShippedIds() {
  std::vector<int> ids;
  for (int id = 1; id <= kMapLevels; ++id) ids.push_back(id);
  ids.insert(ids.end(), kRareLevels.begin(), kRareLevels.end());
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentLevel, ::testing::ValuesIn(ShippedIds()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace content
