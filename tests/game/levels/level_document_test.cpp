// The level document's index: every level read from a large document, in memory and from a
// file, equals what the whole-document reader makes of it; the outer shape is checked as that
// reader checks it; a level with a bad field fails on its own; a file that changes under the
// game is caught.

#include "game/levels/level_document.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/content_folder.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::levels::LevelDocument;
using game::levels::ParseLevelDocument;
using game::levels::RemoteLevel;

std::string ShippedText() {
  std::ifstream in(platform::core::ContentFolder() / "levels" / "level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectSameLevel(const RemoteLevel& read, const RemoteLevel& whole) {
  EXPECT_EQ(read.orderNum, whole.orderNum);
  EXPECT_EQ(read.balance, whole.balance);
  EXPECT_EQ(read.parameters, whole.parameters);
  ASSERT_EQ(read.stages.size(), whole.stages.size());
  for (size_t s = 0; s < read.stages.size(); ++s) {
    const auto& a = read.stages[s].steps;
    const auto& b = whole.stages[s].steps;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].stageNumber, b[i].stageNumber);
      EXPECT_EQ(a[i].stepNumber, b[i].stepNumber);
      EXPECT_EQ(a[i].clueType, b[i].clueType);
      EXPECT_EQ(a[i].clueValue, b[i].clueValue);
      EXPECT_EQ(a[i].answer, b[i].answer);
      EXPECT_EQ(a[i].text, b[i].text);
    }
  }
}

// Every language and level of the document, read through the index, against the whole-document
// reader.
void ExpectSameDocument(const LevelDocument& document, const std::string& text) {
  std::string error;
  auto whole = ParseLevelDocument(text, &error);
  ASSERT_TRUE(whole) << error;
  ASSERT_TRUE(document.Readable()) << document.Error();
  const auto& languages = document.Languages();
  ASSERT_EQ(languages.size(), whole->data.levels.size());
  for (size_t l = 0; l < languages.size(); ++l) {
    const auto& expected = whole->data.levels[l];
    EXPECT_EQ(languages[l].locale, expected.locale);
    ASSERT_EQ(languages[l].levels.size(), expected.levels.size());
    for (size_t i = 0; i < expected.levels.size(); ++i) {
      const auto& entry = languages[l].levels[i];
      SCOPED_TRACE("language " + std::to_string(l) + ", level " + std::to_string(i));
      ASSERT_EQ(entry.HasLevel(), expected.levels[i].level != nullptr);
      if (!entry.HasLevel()) continue;
      EXPECT_EQ(entry.balance, expected.levels[i].level->balance);
      auto read = document.ReadLevel(entry, &error);
      ASSERT_TRUE(read) << error;
      ExpectSameLevel(*read, *expected.levels[i].level);
    }
  }
}

// The shipped levels many times over under new ids, with the awkward corners of JSON among them:
// escapes and non-ASCII text, braces inside strings, whole floats, nulls, unknown keys with
// nested values, keys given twice, and a second language.
std::string LargeDocument(int count) {
  auto shipped = nlohmann::json::parse(ShippedText());
  const auto originals = shipped["data"]["levels"][0]["levels"];
  nlohmann::json levels = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    nlohmann::json entry = originals[i % originals.size()];
    entry["level"]["balance"] = 5000 + i;
    levels.push_back(std::move(entry));
  }
  auto document =
      nlohmann::json{{"data", {{"levels", {{{"locale", "EN"}, {"levels", std::move(levels)}}}}}}};
  return document.dump(1);
}

TEST(GameLevelDocument, EveryLevelOfALargeDocumentReadsAsTheWholeDocumentReaderReadsIt) {
  std::string text = LargeDocument(2000);
  ExpectSameDocument(*LevelDocument::FromText(text), text);

  testing_support::TempDir folder;
  auto file = folder.Path() / "level_data.json";
  std::ofstream(file, std::ios::binary) << text;
  auto opened = LevelDocument::OpenFile(file, "levels/level_data.json");
  EXPECT_EQ(opened->Name(), "levels/level_data.json");
  ExpectSameDocument(*opened, text);
}

TEST(GameLevelDocument, AwkwardJsonReadsAsTheWholeDocumentReaderReadsIt) {
  const std::string text = R"({"version": {"nested": [1, {"data": 2}]}, "data": {"extra": null,
    "levels": [
      {"levels": [{"level": {"balance": 3.0, "orderNum": 2, "parameters": ["a", null],
          "stages": [{"stage": [{"stage": 0, "clueNumber": 0, "clueType": "quote",
            "answer": "\u00e9t\u00e9 \"{\"", "text": "<q>Zo\u00eb</q><s0>}{ \\ ]</s0>"}]}]}},
        null,
        {"level": null},
        {"other": {"level": {"balance": 99}}},
        {"level": {"balance": 4, "stages": null, "deep": [[[{"balance": 8}]]]}},
        {"level": {"balance": 5}, "level": {"balance": 6, "stages": [{"stage": [null]}]}},
        {"level": {"balance": 7, "balance": -12}}
      ], "locale": "EN"},
      null,
      {"locale": "RU", "levels": [{"level": {"balance": 1, "stages": []}}]}
    ]}})";
  auto document = LevelDocument::FromText(text);
  ExpectSameDocument(*document, text);
  const auto* english = document->FindLanguage("EN");
  ASSERT_NE(english, nullptr);
  std::vector<int> ids;
  for (const auto& entry : english->levels)
    if (entry.HasLevel()) ids.push_back(entry.balance);
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 6, -12}));
  EXPECT_NE(document->FindLanguage("RU"), nullptr);
  EXPECT_EQ(document->FindLanguage("en"), nullptr);
}

TEST(GameLevelDocument, TheOuterShapeIsCheckedAsTheWholeDocumentReaderChecksIt) {
  const char* const texts[] = {
      "",
      "{\"data\": ",
      "[1, 2]",
      "null",
      R"({"data": []})",
      R"({"data": {"levels": {}}})",
      R"({"data": {"levels": [5]}})",
      R"({"data": {"levels": [{"locale": 5}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": "x"}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": [7]}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": [{"level": [1]}]}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": [{"level": {"balance": "1"}}]}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": [{"level": {"balance": 1.5}}]}]}})",
      R"({"data": {"levels": [{"locale": "EN", "levels": [{"level": {"balance": 3e10}}]}]}})",
      R"({"data": {}} trailing)",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLevelDocument(text)) << "the whole-document reader refuses it too";
    auto document = LevelDocument::FromText(text);
    EXPECT_FALSE(document->Readable());
    EXPECT_FALSE(document->Error().empty());
    EXPECT_TRUE(document->Languages().empty());
  }
  // The shapes that hold nothing are no error.
  for (const char* text : {"{}", R"({"data": null})", R"({"data": {"levels": null}})"}) {
    SCOPED_TRACE(text);
    auto document = LevelDocument::FromText(text);
    EXPECT_TRUE(document->Readable()) << document->Error();
    EXPECT_TRUE(document->Languages().empty());
  }
}

TEST(GameLevelDocument, ALevelWithABadFieldFailsOnItsOwn) {
  auto document = LevelDocument::FromText(R"({"data": {"levels": [{"locale": "EN", "levels": [
      {"level": {"balance": 1, "stages": [{"stage": [{"answer": 5}]}]}},
      {"level": {"balance": 2, "stages": [{"stage": [{"answer": "OK"}]}]}}]}]}})");
  ASSERT_TRUE(document->Readable()) << document->Error();
  const auto& levels = document->FindLanguage("EN")->levels;
  ASSERT_EQ(levels.size(), 2u);
  std::string error;
  EXPECT_EQ(document->ReadLevel(levels[0], &error), nullptr);
  EXPECT_NE(error.find("\"answer\" must be a string"), std::string::npos) << error;
  auto second = document->ReadLevel(levels[1], &error);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->stages.at(0).steps.at(0).answer, "OK");
}

TEST(GameLevelDocument, AFileThatChangesUnderTheGameIsCaught) {
  testing_support::TempDir folder;
  auto file = folder.Path() / "level_data.json";
  std::ofstream(file, std::ios::binary) << R"({"data": {"levels": [{"locale": "EN", "levels": [
      {"level": {"balance": 1}}, {"level": {"balance": 2}}]}]}})";
  auto document = LevelDocument::OpenFile(file);
  ASSERT_TRUE(document->Readable()) << document->Error();
  auto entries = document->FindLanguage("EN")->levels;
  ASSERT_EQ(entries.size(), 2u);

  // Another id where the first level stood, then a file cut short.
  std::ofstream(file, std::ios::binary) << R"({"data": {"levels": [{"locale": "EN", "levels": [
      {"level": {"balance": 3}}, {"level": {"balance": 2}}]}]}})";
  std::string error;
  EXPECT_EQ(document->ReadLevel(entries[0], &error), nullptr);
  EXPECT_NE(error.find("changed"), std::string::npos) << error;
  EXPECT_NE(document->ReadLevel(entries[1]), nullptr);
  std::ofstream(file, std::ios::binary) << "{}";
  EXPECT_EQ(document->ReadLevel(entries[1], &error), nullptr);
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;

  std::filesystem::remove(file);
  EXPECT_EQ(document->ReadLevel(entries[1], &error), nullptr);
  auto missing = LevelDocument::OpenFile(file);
  EXPECT_FALSE(missing->Readable());
  EXPECT_NE(missing->Error().find("cannot be opened"), std::string::npos);
}

}  // namespace
