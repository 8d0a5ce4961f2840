// The tutorial level's side roads on the game screen: a wrong (incomplete) answer, a step the
// overlay has no keys for, a wall clock put back, and the settings it opens without the
// main-menu button.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"

namespace screen_testing {
namespace {

class GameScreenTutorial : public testing_support::EngineTest {
 protected:
  // The tutorial's first step, once play has begun.
  std::unique_ptr<ScreenWorld> AtTheFirstStep(
      const std::function<void(ScreenWorld&)>& beforePlay = {}) {
    auto world = std::make_unique<ScreenWorld>(*engine);
    EXPECT_TRUE(world->WaitForScreen());
    if (beforePlay) beforePlay(*world);
    world->Seconds(3.6);
    EXPECT_FALSE(world->BlockerShown());
    return world;
  }
  static std::string ReactingKeys(const ScreenWorld& world) {
    std::string letters;
    for (const auto& key : world.screen->_keyboard->keyboardButtons)
      if (key->IsInteractable()) letters += key->Character();
    return letters;
  }
};

TEST_F(GameScreenTutorial, AnIncompleteWordIsAWrongAnswerThatCostsNoHealthAndIsReported) {
  auto world = AtTheFirstStep();
  int health = world->level->PlayerHealth().Value();
  engine->ManualWall()->Advance(std::chrono::seconds(6));
  world->TypeWord("CHA");
  world->TapSend();
  EXPECT_EQ(world->level->PlayerHealth().Value(), health);
  // Every letter so far is right, so nothing is marked, and the next key is still lit.
  EXPECT_EQ(world->FieldText(), "CHA");
  EXPECT_EQ(world->screen->_tutorial->Letter(), 'T');
  auto reports = world->firebase->Named("g_tutorial_step");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(*reports[0].params.Find("step_order"), 1);
  EXPECT_EQ(*reports[0].params.Find("success"), false);
  EXPECT_EQ(*reports[0].params.Find("sec_count"), 6);

  // The step's time starts again at the wrong answer.
  world->Seconds(0.9);
  engine->ManualWall()->Advance(std::chrono::seconds(2));
  world->TypeWord("TTER");
  world->TapSend();
  reports = world->firebase->Named("g_tutorial_step");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(*reports[1].params.Find("step_order"), 1);
  EXPECT_EQ(*reports[1].params.Find("success"), true);
  EXPECT_EQ(*reports[1].params.Find("sec_count"), 2);
}

TEST_F(GameScreenTutorial, AWallClockPutBackReportsNoSecondsRatherThanANegativeCount) {
  auto world = AtTheFirstStep();
  engine->ManualWall()->Advance(-std::chrono::hours(1));
  world->TypeWord("CHATTER");
  world->TapSend();
  auto reports = world->firebase->Named("g_tutorial_step");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(*reports[0].params.Find("sec_count"), 0);
}

TEST_F(GameScreenTutorial, AStepWithoutKeysToLightLeavesEveryKeyUsable) {
  auto world =
      AtTheFirstStep([](ScreenWorld& world) { world.screen->_tutorial->lettersClue1.clear(); });
  auto& tutorial = *world->screen->_tutorial;
  EXPECT_EQ(tutorial.Letter(), std::nullopt);
  EXPECT_FALSE(tutorial.hand->Owner()->ActiveSelf());
  EXPECT_EQ(ReactingKeys(*world), "QWERTYUIOPASDFGHJKLZXCVBNM");
  for (const auto& key : world->screen->_keyboard->keyboardButtons)
    EXPECT_FALSE(key->blueLight->ActiveSelf());
  // The player types the answer and goes on to the next step, whose keys light again.
  world->TypeWord("CHATTER");
  EXPECT_EQ(world->FieldText(), "CHATTER");
  world->TapSend();
  EXPECT_EQ(tutorial.Letter(), 'S');
  EXPECT_EQ(ReactingKeys(*world), "S");
}

TEST_F(GameScreenTutorial, SettingsOpenWithoutTheMainMenuButtonAndTheFieldTakesNoTap) {
  auto world = AtTheFirstStep();
  world->TypeWord("CH");
  world->TapObject(world->screen->_settingsButton->Owner());
  ASSERT_EQ(world->shell->settings.size(), 1u);
  EXPECT_FALSE(world->shell->settings[0].showButtonMainMenu);
  EXPECT_TRUE(world->shell->settings[0].showButtonRestart);
  // Neither a tap on the field nor a held backspace moves or deletes anything.
  EXPECT_FALSE(world->screen->_inputField->IsInteractable());
  world->screen->OnLongPress();
  EXPECT_EQ(world->FieldText(), "CH");
}

}  // namespace
}  // namespace screen_testing
