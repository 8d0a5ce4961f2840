// The solved-words list: rows filled in pool order, the newest bold and opaque and older rows
// fading by age, the fades and highlights on the frame clock, a full pool, rectangles without
// height, and a pool large enough for every shipped level.

#include "game_screen/widgets/words_container.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game_screen::widgets::Word;
using game_screen::widgets::WordsContainer;
using platform::ui::FontStyle;

class WordsList : public WidgetWorld {
 protected:
  WordsList() {
    Start();
    list = MakeWith<WordsContainer>(game_screen::widgets::kWordsListTemplateGuid);
    Step();
  }
  std::vector<float> Opacities(size_t count) const {
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) out.push_back(list->words[i]->opacityGroup->Alpha());
    return out;
  }
  std::shared_ptr<WordsContainer> list;
};

TEST_F(WordsList, RowsFillInOrderWithTheNewestBoldAndTheOlderOnesFadingByAge) {
  struct Case {
    float height;
    std::vector<float> opacities;
  };
  // The template's band holds three rows; a container four rows high is the other case.
  for (const Case& c :
       {Case{220, {0, 0, 1.0f / 3, 2.0f / 3, 1}}, Case{256, {0, 0.25f, 0.5f, 0.75f, 1}}}) {
    SCOPED_TRACE(c.height);
    list->ClearAllWords();
    list->rect->SetSizeDelta({0, c.height});
    for (const char* word : {"CAT", "COT", "DOT", "DOG", "FOG"}) {
      auto row = list->AddWord(word, 3, word != std::string("CAT"));
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->textWord->Style(), FontStyle::Bold);
    }
    auto opacities = Opacities(5);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(opacities[i], c.opacities[i], 1e-4) << i;
    EXPECT_EQ(list->words[0]->Text(), "CAT");
    EXPECT_EQ(list->words[4]->Text(), "FOG");
    EXPECT_EQ(list->words[4]->textCounter->Text(), "3");
    EXPECT_FALSE(list->words[0]->checkmark->ActiveSelf());
    EXPECT_TRUE(list->words[1]->checkmark->ActiveSelf());
    // Only the newest row is bold.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list->words[i]->textWord->Style(), FontStyle::Normal);
    EXPECT_FALSE(list->words[5]->IsBusy());
  }
}

TEST_F(WordsList, TheNewestRowSitsAtTheBottomOfTheListWithOlderRowsAboveIt) {
  float listBottom = CentreOf(list->Owner()).y + 110;
  // Fewer rows than fit, then more: the newest stays at the bottom either way.
  for (int rows : {2, 5}) {
    SCOPED_TRACE(rows);
    list->ClearAllWords();
    for (int i = 0; i < rows; ++i) list->AddWord("W" + std::to_string(i), 2, true);
    Step();
    auto newest = CentreOf(list->words[rows - 1]->Owner());
    auto older = CentreOf(list->words[rows - 2]->Owner());
    EXPECT_NEAR(newest.y, listBottom - 32, 1);
    EXPECT_NEAR(older.y, newest.y - 64, 1);
  }
}

TEST_F(WordsList, ARowOfBlanksIsFreeAndTheNextWordTakesIt) {
  auto blank = list->AddWord("   ", 3, false);
  ASSERT_EQ(blank, list->words[0]);
  EXPECT_FALSE(blank->IsBusy());
  auto next = list->AddWord("CAT", 3, false);
  EXPECT_EQ(next, list->words[0]);
  EXPECT_EQ(next->Text(), "CAT");
}

TEST_F(WordsList, TutorialColoursAndBoldGoWhenTheNextWordComes) {
  list->AddWord("c<color=#1c73ffff>a</color>t", 3, false);
  list->AddWord("COT", 3, true);
  EXPECT_EQ(list->words[0]->Text(), "CAT");
  EXPECT_EQ(list->words[0]->textWord->Style(), FontStyle::Normal);
}

TEST_F(WordsList, RowsFadeInToTheirAgeOpacityOverOneSecond) {
  for (const char* word : {"CAT", "COT", "DOT", "DOG"}) list->AddWord(word, 3, true);
  list->ShowWordsFromAlpha();
  Step();
  for (float alpha : Opacities(4)) EXPECT_LT(alpha, 0.1f);
  engine->StepSeconds(1.05);
  auto opacities = Opacities(4);
  EXPECT_NEAR(opacities[0], 0, 1e-4);
  EXPECT_NEAR(opacities[1], 1.0f / 3, 1e-3);
  EXPECT_NEAR(opacities[2], 2.0f / 3, 1e-3);
  EXPECT_NEAR(opacities[3], 1, 1e-3);
}

TEST_F(WordsList, AHighlightFadesInAndARepeatRestartsItInsteadOfRunningTwice) {
  auto row = list->AddWord("CAT", 3, true);
  row->SetHighlight(true);
  engine->StepSeconds(0.1);
  float partWay = row->highlighter->Alpha();
  EXPECT_GT(partWay, 0.2f);
  EXPECT_LT(partWay, 1.0f);
  int running = platform::tween::ActiveTweenCount();
  row->SetHighlight(true);
  EXPECT_EQ(platform::tween::ActiveTweenCount(), running);
  engine->StepSeconds(0.1);
  EXPECT_LT(row->highlighter->Alpha(), 1.0f);
  engine->StepSeconds(0.1);
  EXPECT_FLOAT_EQ(row->highlighter->Alpha(), 1);
  list->ResetHighlightForAllWords();
  EXPECT_FLOAT_EQ(row->highlighter->Alpha(), 0);
}

TEST_F(WordsList, AFullListKeepsItsRowsAndWarnsAboutTheWordItDrops) {
  for (size_t i = 0; i < list->words.size(); ++i)
    ASSERT_NE(list->AddWord("W" + std::to_string(i), 2, true), nullptr);
  log->Clear();
  EXPECT_EQ(list->AddWord("LAST", 4, true), nullptr);
  EXPECT_EQ(list->words.back()->Text(), "W" + std::to_string(list->words.size() - 1));
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning, "LAST"));
}

TEST_F(WordsList, RectanglesWithoutHeightStillShowOnlyTheNewestRow) {
  for (const auto& word : list->words) word->rect->SetSizeDelta({1000, 0});
  list->rect->SetSizeDelta({0, 0});
  list->AddWord("CAT", 3, false);
  list->AddWord("COT", 3, true);
  EXPECT_FLOAT_EQ(list->words[1]->opacityGroup->Alpha(), 1);
  EXPECT_FLOAT_EQ(list->words[0]->opacityGroup->Alpha(), 0);
}

// Every row a shipped level can ask for: the start word and one row per play step after it.
TEST(WordsListPool, HoldsTheLongestShippedLevel) {
  std::ifstream in(platform::assets::FindContentFolder() / "levels" / "level_data.json");
  ASSERT_TRUE(in);
  auto document = nlohmann::json::parse(in);
  size_t longest = 0;
  for (const auto& language : document["data"]["levels"])
    for (const auto& entry : language["levels"]) {
      const auto& stages = entry["level"]["stages"];
      size_t steps = 0;
      for (size_t s = 1; s < stages.size(); ++s) steps += stages[s]["stage"].size();
      longest = std::max(longest, steps);
    }
  ASSERT_GT(longest, 0u);
  EXPECT_GE(static_cast<size_t>(game_screen::widgets::kWordsPoolSize), longest + 1);
}

}  // namespace
}  // namespace game_screen_testing
