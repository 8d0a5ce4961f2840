// The level data asset: the level document of the asset catalogue's content
// folder, indexed and handed to the data cache.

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
using game::levels::LevelDocument;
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
  EXPECT_EQ(config->ParsedLevels->Name(), "levels/level_data.json");
  const auto& languages = config->ParsedLevels->Languages();
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].locale, "EN");
  ASSERT_EQ(languages[0].levels.size(), 1u);
  EXPECT_EQ(languages[0].levels[0].balance, 7);
  auto level = config->ParsedLevels->ReadLevel(languages[0].levels[0]);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->balance, 7);
  EXPECT_EQ(level->stages.at(0).steps.at(0).answer, "A");

  // Loaded at once, without waiting for a frame.
  EXPECT_EQ(engine->FrameCount(), 0);

  DataProvider cache({config});
  EXPECT_EQ(cache.GetData<LevelDocument>(), config->ParsedLevels);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(GameRemoteLevelConfig, AMissingDocumentHoldsNone) {
  auto config = RemoteLevelConfig::Load();
  EXPECT_EQ(config->ParsedLevels, nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "Level data asset levels/level_data.json could not be loaded"));
  // The cache then holds none, and the level list is built empty.
  DataProvider cache({config});
  EXPECT_EQ(cache.GetData<LevelDocument>(), nullptr);
}

TEST_F(GameRemoteLevelConfig, AMalformedDocumentReadsAsNoneAndSaysWhy) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not JSON", "{\"data\": ", "parse error"},
      {"not an object", "[1, 2]", "a level document must be an object"},
      {"a field of the wrong type", R"({"data": {"levels": [{"locale": 5}]}})",
       "\"locale\" must be a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetCatalog run(content.Path());
    WriteDocument(c.text);
    log->Clear();
    auto config = RemoteLevelConfig::Load();
    ASSERT_NE(config->ParsedLevels, nullptr);
    EXPECT_FALSE(config->ParsedLevels->Readable());
    EXPECT_NE(config->ParsedLevels->Error().find(c.reason), std::string::npos)
        << config->ParsedLevels->Error();
    EXPECT_TRUE(config->ParsedLevels->Languages().empty());
  }
}

TEST_F(GameRemoteLevelConfig, ShippedDocumentHoldsTheEnglishLevels) {
  AssetCatalog shipped(platform::assets::FindContentFolder());
  auto config = RemoteLevelConfig::Load();
  ASSERT_NE(config->ParsedLevels, nullptr);
  const auto* english = config->ParsedLevels->FindLanguage("EN");
  ASSERT_NE(english, nullptr);
  ASSERT_FALSE(english->levels.empty());
  for (const auto& entry : english->levels)
    EXPECT_NE(config->ParsedLevels->ReadLevel(entry), nullptr);
  EXPECT_EQ(english->levels.front().balance, 1);
}

}  // namespace
