// The tutorial overlay over the real keyboard: its key lists spell the shipped tutorial level,
// a step it has no key for lights nothing and leaves the hand where it was, and a step's
// seconds stay within an int whatever the dates.

#include "game_screen/tutorial/tutorial_keyboard.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/levels/remote_level.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/tutorial/tutorial_template.hpp"
#include "platform/core/content_folder.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using foundation::prefs::DateTime;
using game_screen::tutorial::TutorialKeyboard;

class TutorialOverlay : public WidgetWorld {
 protected:
  TutorialOverlay() {
    game_screen::keyboard::RegisterKeyboardTemplate(catalog, sprites);
    Start();
    auto keys =
        MakeWith<game_screen::keyboard::Keyboard>(game_screen::keyboard::kKeyboardTemplateGuid);
    auto send = platform::ui::CreateUiObject("Send", root);
    platform::ui::RectOf(send)->Place({0.5f, 0.5f}, {140, 140}, {400, -300});
    game_screen::widgets::DarkModeListener listener;
    tutorial = game_screen::tutorial::BuildTutorialOverlay(
        root, keys->Owner()->GetComponentsInChildren<game_screen::keyboard::KeyboardCharButton>(),
        platform::ui::RectOf(send), *sprites, listener);
    Step();
  }
  std::shared_ptr<TutorialKeyboard> tutorial;
};

TEST_F(TutorialOverlay, TheKeyListsSpellTheShippedTutorialLevel) {
  std::ifstream in(platform::core::ContentFolder() / "levels/level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  auto document = game::levels::ParseLevelDocument(text.str());
  ASSERT_TRUE(document);
  const auto& first = document->data.levels.front().levels.front().level;
  ASSERT_EQ(first->balance, 1);
  std::vector<std::string> answers;
  for (size_t stage = 1; stage < first->stages.size(); ++stage)
    for (const auto& step : first->stages[stage].steps) answers.push_back(step.answer);
  ASSERT_EQ(answers.size(), 8u);
  for (int step = 0; step < 8; ++step) {
    std::string spelled;
    for (const auto& key : *tutorial->KeysOf(step)) spelled += key->Character();
    EXPECT_EQ(spelled, answers[static_cast<size_t>(step)]) << "step " << step;
    // One tip per step, hidden until its step.
    EXPECT_FALSE(tutorial->tips[static_cast<size_t>(step)]->ActiveSelf());
  }
}

TEST_F(TutorialOverlay, AStepOrPositionWithoutAKeyLightsNothingAndLeavesTheHand) {
  tutorial->GlowLetter(2, 1);
  auto lit = tutorial->LitKey();
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(tutorial->Letter(), 'E');
  EXPECT_TRUE(lit->blueLight->ActiveSelf());
  auto hand = tutorial->hand->Position();

  for (auto [step, position] : {std::pair{8, 0}, {-1, 0}, {0, 7}, {0, -1}}) {
    tutorial->GlowLetter(step, position);
    EXPECT_EQ(tutorial->Letter(), std::nullopt) << step << ", " << position;
    EXPECT_EQ(tutorial->LitKey(), nullptr);
    EXPECT_EQ(tutorial->hand->Position(), hand);
  }
  EXPECT_FALSE(lit->blueLight->ActiveSelf());
}

TEST(TutorialStepSeconds, StayWithinAnIntWhateverTheDates) {
  const DateTime now{DateTime::kUnixEpochTicks + 1'700'000'000LL * DateTime::kTicksPerSecond,
                     foundation::prefs::DateTimeKind::Local};
  auto later = [&](double seconds) {
    return DateTime{now.ticks + static_cast<int64_t>(seconds * DateTime::kTicksPerSecond),
                    now.kind};
  };
  // A step that never started counts from the year 1; a clock put back gives a start after now.
  EXPECT_EQ(TutorialKeyboard::WholeSecondsBetween(DateTime{}, now), 2'147'483'647);
  EXPECT_EQ(TutorialKeyboard::WholeSecondsBetween(later(3600), now), 0);
  EXPECT_EQ(TutorialKeyboard::WholeSecondsBetween(now, later(12.9)), 12);
  EXPECT_EQ(TutorialKeyboard::WholeSecondsBetween(now, now), 0);
}

}  // namespace
}  // namespace game_screen_testing
