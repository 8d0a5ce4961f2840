// The localization asset over asset files written by the test: lookups and
// "not found!!", loading and its failures, the kept instance, language
// changes reaching their subscribers in order, and the start in the system's
// language.

#include "shell/localization/vort_localization.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;
using shell::localization::VortLocalization;

const char* kTwoLanguages = R"({
  "name": "TestLocalization",
  "CurrentLanguage": 0,
  "data": {"texts": [
    {"locale": "en", "texts": [
      {"textId": "lobby_screen_button_play", "text": "Play"},
      {"textId": "lobby_screen_", "text": "bare place"},
      {"textId": "win_screen_header", "text": "Well done!"}]},
    {"locale": "ru", "texts": [
      {"textId": "lobby_screen_button_play", "text": "Играть"},
      {"textId": "win_screen_header", "text": "Отлично!"}]}
  ]}
})";

class ShellLocalization : public ::testing::Test {
 protected:
  ShellLocalization() {
    platform::core::Log::SetConsoleEnabled(false);
    VortLocalization::ForgetInstance();
  }
  ~ShellLocalization() override { VortLocalization::ForgetInstance(); }

  std::filesystem::path Write(const std::string& text, const std::string& name = "loc.json") {
    auto path = dir.Path() / name;
    std::ofstream(path) << text;
    return path;
  }
  std::shared_ptr<VortLocalization> LoadText(const std::string& text) {
    return VortLocalization::Load(Write(text));
  }

  ScopedLogCapture log;
  testing_support::TempDir dir;
};

TEST_F(ShellLocalization, LooksUpPlaceUnderscoreId) {
  auto asset = LoadText(kTwoLanguages);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->Name(), "TestLocalization");
  struct Case {
    const char* place;
    const char* id;
    const char* text;
  } cases[] = {
      {"lobby_screen", "button_play", "Play"},
      {"win_screen", "header", "Well done!"},
      {"lobby_screen", "", "bare place"},
      {"lobby_screen", "button_continue", "not found!!"},
      // Only the joined key counts, however it was split.
      {"lobby", "screen_button_play", "Play"},
      {"lobby_screen", "button_play ", "not found!!"},
      {"", "", "not found!!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(asset->GetTextByPlace(c.place, c.id), c.text) << c.place << " / " << c.id;
  // A missing text is shown as it is and never logged.
  EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u);
}

TEST_F(ShellLocalization, FilesThatAreNoAssetLoadNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* logged;
  } cases[] = {
      {"not json", "{ nope", "not a JSON object"},
      {"an array", "[]", "not a JSON object"},
      {"no export", R"({"CurrentLanguage": 0})", "data"},
      {"a text of the wrong kind", R"({"data": {"texts": [{"locale": "en", "texts": [
          {"textId": "a_b", "text": 5}]}]}})",
       "type must be string"},
      {"a repeated id", R"({"data": {"texts": [{"locale": "en", "texts": [
          {"textId": "a_b", "text": "one"}, {"textId": "a_b", "text": "two"}]}]}})",
       "text id \"a_b\" repeated in locale \"en\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    EXPECT_EQ(LoadText(c.text), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.logged)) << log->AllText();
  }
  EXPECT_EQ(VortLocalization::Load(dir.Path() / "missing.json"), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "cannot read the file"));
}

TEST_F(ShellLocalization, StoredLanguageWithoutATableFindsNothing) {
  auto asset = LoadText(R"({"CurrentLanguage": 3, "data": {"texts": [
      {"locale": "en", "texts": [{"textId": "a_b", "text": "x"}]}]}})");
  ASSERT_TRUE(asset);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "no table for the stored language 3"));
  EXPECT_EQ(asset->ActiveTable(), nullptr);
  EXPECT_EQ(asset->GetTextByPlace("a", "b"), "not found!!");
}

TEST_F(ShellLocalization, GetInstanceAdoptsTheLoadedAssetOrMakesAnEmptyOne) {
  {
    auto loaded = LoadText(kTwoLanguages);
    EXPECT_EQ(VortLocalization::GetInstance(), loaded);
    // Kept for the run, even once its loader lets go.
  }
  EXPECT_EQ(VortLocalization::GetInstance()->GetTextByPlace("win_screen", "header"), "Well done!");

  // An asset nobody holds any more is not loaded; the empty one is made once.
  VortLocalization::ForgetInstance();
  auto empty = VortLocalization::GetInstance();
  EXPECT_EQ(empty->Name(), "Localization");
  EXPECT_EQ(empty->GetTextByPlace("lobby_screen", "button_play"), "not found!!");
  EXPECT_EQ(VortLocalization::GetInstance(), empty);

  // Initialize makes an asset the instance, at its first table.
  auto other = LoadText(kTwoLanguages);
  other->ChangeLanguage();
  other->Initialize();
  EXPECT_EQ(VortLocalization::GetInstance(), other);
  EXPECT_EQ(other->CurrentLanguage(), 0);
  EXPECT_EQ(other->GetTextByPlace("lobby_screen", "button_play"), "Play");
}

TEST_F(ShellLocalization, LanguageChangeReachesSubscribersInOrder) {
  auto asset = LoadText(kTwoLanguages);
  std::vector<std::string> heard;
  auto first = VortLocalization::OnChangeLanguage.Subscribe(
      [&] { heard.push_back("first:" + asset->GetTextByPlace("lobby_screen", "button_play")); });
  auto second = VortLocalization::OnChangeLanguage.Subscribe(
      [&] { heard.push_back("second:" + asset->GetTextByPlace("win_screen", "header")); });

  asset->ChangeLanguage();
  EXPECT_EQ(asset->CurrentLanguage(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:Играть", "second:Отлично!"}));
  EXPECT_EQ(asset->GetTextByPlace("lobby_screen", ""), "not found!!");

  first->Dispose();
  asset->ChangeLanguage();
  EXPECT_EQ(asset->CurrentLanguage(), 0);
  EXPECT_EQ(heard.back(), "second:Well done!");
  EXPECT_EQ(heard.size(), 3u);
  second->Dispose();
}

TEST_F(ShellLocalization, TwoChangesFromAStoredSecondLanguageEndOnTheSecondTable) {
  std::string text = kTwoLanguages;
  text.replace(text.find("\"CurrentLanguage\": 0"), 20, "\"CurrentLanguage\": 1");
  auto asset = LoadText(text);
  EXPECT_EQ(asset->GetTextByPlace("win_screen", "header"), "Отлично!");
  asset->ChangeLanguage();
  EXPECT_EQ(asset->GetTextByPlace("win_screen", "header"), "Well done!");
  asset->ChangeLanguage();
  EXPECT_EQ(asset->CurrentLanguage(), 1);
  EXPECT_EQ(asset->GetTextByPlace("win_screen", "header"), "Отлично!");
  asset->UpdateLocalization();
  EXPECT_EQ(asset->GetTextByPlace("win_screen", "header"), "Well done!");
}

TEST_F(ShellLocalization, ChangeWithoutASecondTableKeepsTheCurrentOneAndWarns) {
  auto asset = LoadText(R"({"data": {"texts": [
      {"locale": "en", "texts": [{"textId": "lobby_screen_button_play", "text": "Play"}]}]}})");
  int raised = 0;
  auto subscription = VortLocalization::OnChangeLanguage.Subscribe([&] { ++raised; });
  asset->ChangeLanguage();
  EXPECT_EQ(asset->CurrentLanguage(), 0);
  EXPECT_EQ(asset->GetTextByPlace("lobby_screen", "button_play"), "Play");
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "no table for language 1"));

  // The empty asset has no tables at all: the same, and still nothing found.
  auto empty = std::make_shared<VortLocalization>();
  empty->ChangeLanguage();
  EXPECT_EQ(empty->GetTextByPlace("lobby_screen", "button_play"), "not found!!");
  EXPECT_EQ(raised, 0);
  subscription->Dispose();
}

TEST_F(ShellLocalization, TheStartFollowsTheSystemsLanguageWhereATableHasIt) {
  struct Case {
    const char* language;
    int stored;
    int current;
    const char* header;
  };
  const Case cases[] = {
      {"Russian", 0, 1, "Отлично!"},
      {"English", 1, 0, "Well done!"},
      // No table of the language, or no language known: the stored table.
      {"Japanese", 0, 0, "Well done!"},
      {"Unknown", 1, 1, "Отлично!"},
  };
  for (const auto& c : cases) {
    std::string text = kTwoLanguages;
    text.replace(text.find("\"CurrentLanguage\": 0"), 20,
                 "\"CurrentLanguage\": " + std::to_string(c.stored));
    auto asset = LoadText(text);
    int raised = 0;
    auto subscription = VortLocalization::OnChangeLanguage.Subscribe([&] { ++raised; });
    asset->FollowLanguage(c.language);
    EXPECT_EQ(asset->CurrentLanguage(), c.current) << c.language;
    EXPECT_EQ(asset->GetTextByPlace("win_screen", "header"), c.header) << c.language;
    EXPECT_EQ(raised, 0) << "the start is no language change";
    // The switch goes on from the followed table.
    asset->ChangeLanguage();
    EXPECT_EQ(asset->CurrentLanguage(), 1 - c.current) << c.language;
    subscription->Dispose();
  }
}

}  // namespace
