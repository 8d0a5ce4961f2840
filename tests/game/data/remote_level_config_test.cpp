// The level data asset: the level document read through the asset catalogue
// from the content folder and handed to the data cache.

#include "game/data/remote_level_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/data_provider.hpp"
#include "platform/assets/assets.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using game::data::DataProvider;
using game::data::RemoteLevelConfig;
using game::levels::RemoteLevelDataObject;
using platform::assets::AssetCatalog;
using platform::core::LogLevel;

const char* kDocument = R"({"data": {"levels": [{"locale": "EN", "levels": [
  {"level": {"balance": 7, "stages": [{"stage": [{"clueType": "quote", "answer": "A",
    "text": "<s0>a</s0>"}]}]}}]}]}})";

class GameRemoteLevelConfig : public testing_support::EngineTest {
 protected:
  GameRemoteLevelConfig() : catalog(content.Path()) {}

  void WriteDocument(const std::string& text) {
    fs::create_directories(content.Path() / "levels");
    std::ofstream(content.Path() / "levels" / "level_data.json") << text;
  }

  testing_support::TempDir content;
  AssetCatalog catalog;
};

TEST_F(GameRemoteLevelConfig, BringsTheDocumentIntoTheDataCache) {
  WriteDocument(kDocument);
  auto config = RemoteLevelConfig::Load();
  ASSERT_NE(config->ParsedLevels, nullptr);
  const auto& languages = config->ParsedLevels->data.levels;
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].locale, "EN");
  ASSERT_EQ(languages[0].levels.size(), 1u);
  EXPECT_EQ(languages[0].levels[0].level->balance, 7);
  EXPECT_EQ(languages[0].levels[0].level->stages.at(0).steps.at(0).answer, "A");

  // Loaded at once, without waiting for a frame.
  EXPECT_EQ(engine->FrameCount(), 0);

  DataProvider cache({config});
  EXPECT_EQ(cache.GetData<RemoteLevelDataObject>(), config->ParsedLevels);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(GameRemoteLevelConfig, MissingOrMalformedDocumentHoldsNone) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"not JSON", "{\"data\": "},
      {"not an object", "[1, 2]"},
      {"a field of the wrong type", R"({"data": {"levels": [{"locale": 5}]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCatalog run(content.Path());
    if (c.text) WriteDocument(c.text);
    log->Clear();
    auto config = RemoteLevelConfig::Load();
    EXPECT_EQ(config->ParsedLevels, nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Level data asset levels/level_data.json"));
    // The cache then holds none, and the level list is built empty.
    DataProvider cache({config});
    EXPECT_EQ(cache.GetData<RemoteLevelDataObject>(), nullptr);
  }
}

TEST_F(GameRemoteLevelConfig, ShippedDocumentHoldsTheEnglishLevels) {
  AssetCatalog shipped(platform::assets::FindContentFolder());
  auto config = RemoteLevelConfig::Load();
  ASSERT_NE(config->ParsedLevels, nullptr);
  const game::levels::RemoteLevelsLanguageDataObject* english = nullptr;
  for (const auto& language : config->ParsedLevels->data.levels)
    if (language.locale == "EN") english = &language;
  ASSERT_NE(english, nullptr);
  ASSERT_FALSE(english->levels.empty());
  for (const auto& entry : english->levels) EXPECT_NE(entry.level, nullptr);
  EXPECT_EQ(english->levels.front().level->balance, 1);
}

}  // namespace
