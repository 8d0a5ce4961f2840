// The tutorial overlay over the real keyboard: its key lists spell the shipped tutorial level,
// its tips and letter masks fit each step's change, a step it has no key for lights nothing and
// leaves the hand where it was, and a step's seconds stay within an int whatever the dates.

#include "game_screen/tutorial/tutorial_keyboard.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The positions of the start word that a step's change is about: the letter replaced, taken
// away or doubled, the two swapped, the neighbours of an inserted letter, the moved letter with
// the neighbours of its new place, every letter of a reversal. Where the change can be read at
// more than one place (a letter added beside its twin), each reading counts.
std::set<size_t> ChangedPositions(const std::string& rule, const std::string& from,
                                  const std::string& to) {
  std::set<size_t> positions;
  auto neighbours = [&](size_t gap, size_t length, const std::vector<size_t>& index) {
    if (gap > 0) positions.insert(index[gap - 1]);
    if (gap < length) positions.insert(index[gap]);
  };
  std::vector<size_t> identity(from.size());
  for (size_t i = 0; i < from.size(); ++i) identity[i] = i;
  if ((rule == "replace" || rule == "swap") && from.size() == to.size()) {
    std::vector<size_t> differ;
    for (size_t i = 0; i < from.size(); ++i)
      if (from[i] != to[i]) differ.push_back(i);
    const bool replaced = rule == "replace" && differ.size() == 1;
    const bool swapped = rule == "swap" && differ.size() == 2 && from[differ[0]] == to[differ[1]] &&
                         from[differ[1]] == to[differ[0]];
    if (replaced || swapped) positions.insert(differ.begin(), differ.end());
  } else if (rule == "insert" && to.size() == from.size() + 1) {
    for (size_t gap = 0; gap <= from.size(); ++gap)
      if (from.substr(0, gap) + to[gap] + from.substr(gap) == to)
        neighbours(gap, from.size(), identity);
  } else if (rule == "delete" && from.size() == to.size() + 1) {
    for (size_t i = 0; i < from.size(); ++i)
      if (from.substr(0, i) + from.substr(i + 1) == to) positions.insert(i);
  } else if (rule == "double" && to.size() == from.size() + 1) {
    for (size_t i = 0; i < from.size(); ++i)
      if (from.substr(0, i + 1) + from.substr(i) == to) positions.insert(i);
  } else if (rule == "move" && from.size() == to.size()) {
    for (size_t i = 0; i < from.size(); ++i) {
      std::string rest = from.substr(0, i) + from.substr(i + 1);
      std::vector<size_t> index;
      for (size_t k = 0; k < from.size(); ++k)
        if (k != i) index.push_back(k);
      for (size_t gap = 0; gap <= rest.size(); ++gap) {
        if (rest.substr(0, gap) + from[i] + rest.substr(gap) != to || to == from) continue;
        positions.insert(i);
        neighbours(gap, rest.size(), index);
      }
    }
  } else if (rule == "reverse") {
    positions.insert(identity.begin(), identity.end());
  }
  return positions;
}

TEST(TutorialChangedPositions, NameTheLettersEachRuleIsAbout) {
  using Positions = std::set<size_t>;
  EXPECT_EQ(ChangedPositions("replace", "CAT", "COT"), (Positions{1}));
  EXPECT_EQ(ChangedPositions("swap", "SPOT", "STOP"), (Positions{1, 3}));
  // Three letters changed are neither a swap nor a replacement.
  EXPECT_EQ(ChangedPositions("swap", "SILO", "SOIL"), Positions{});
  EXPECT_EQ(ChangedPositions("replace", "SILO", "SOIL"), Positions{});
  EXPECT_EQ(ChangedPositions("insert", "CAT", "CART"), (Positions{1, 2}));
  EXPECT_EQ(ChangedPositions("insert", "CAT", "CATS"), (Positions{2}));
  // An E added beside an E can be read on either side of it.
  EXPECT_EQ(ChangedPositions("insert", "BET", "BEET"), (Positions{0, 1, 2}));
  EXPECT_EQ(ChangedPositions("delete", "CART", "CAT"), (Positions{2}));
  EXPECT_EQ(ChangedPositions("delete", "BEET", "BET"), (Positions{1, 2}));
  EXPECT_EQ(ChangedPositions("double", "TEN", "TEEN"), (Positions{1}));
  // The moved letter and the neighbours of its new place.
  EXPECT_EQ(ChangedPositions("move", "OAKS", "SOAK"), (Positions{0, 3}));
  EXPECT_EQ(ChangedPositions("move", "SILO", "SOIL"), (Positions{0, 1, 3}));
  EXPECT_EQ(ChangedPositions("reverse", "DEER", "REED"), (Positions{0, 1, 2, 3}));
  // A rule that does not hold names nothing.
  EXPECT_EQ(ChangedPositions("insert", "CAT", "DOG"), Positions{});
}

TEST_F(TutorialOverlay, TheKeyListsTipsAndMasksFitTheShippedTutorialLevel) {
  std::ifstream in(platform::core::ContentFolder() / "levels/level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  auto document = game::levels::ParseLevelDocument(text.str());
  ASSERT_TRUE(document);
  const auto& first = document->data.levels.front().levels.front().level;
  ASSERT_EQ(first->balance, 1);
  std::vector<const game::levels::RemoteLevelStep*> steps;
  for (size_t stage = 1; stage < first->stages.size(); ++stage)
    for (const auto& step : first->stages[stage].steps) steps.push_back(&step);
  ASSERT_EQ(steps.size(), 8u);

  // No chain of common words fits the two masks that mark two letters wholly (a swap of the
  // second and last letters of a seven-letter word, or of its fourth and last, leads nowhere
  // that the other steps can follow), so each of them marks one letter the change is not about.
  const std::map<int, std::set<size_t>> kStrayMarks = {{2, {6}}, {7, {3}}};

  std::string start = first->stages.front().steps.front().answer;
  for (int step = 0; step < 8; ++step) {
    const auto& played = *steps[static_cast<size_t>(step)];
    const std::string rule = game::levels::RuleInteractTypeName(played.clueType);
    SCOPED_TRACE("step " + std::to_string(step) + ": " + start + " -" + rule + "-> " +
                 played.answer);
    std::string spelled;
    for (const auto& key : *tutorial->KeysOf(step)) spelled += key->Character();
    EXPECT_EQ(spelled, played.answer);
    // One tip per step, hidden until its step, naming the step's rule.
    EXPECT_FALSE(tutorial->tips[static_cast<size_t>(step)]->ActiveSelf());
    EXPECT_EQ(game_screen::tutorial::kTutorialRules[static_cast<size_t>(step)], rule);

    // The mask covers the start word, and the letters it marks are the ones the change is
    // about.
    const std::string mask = TutorialKeyboard::GetHighlightIndex(step);
    ASSERT_EQ(mask.size(), start.size());
    const std::set<size_t> changed = ChangedPositions(rule, start, played.answer);
    EXPECT_FALSE(changed.empty());
    std::set<size_t> stray;
    for (size_t i = 0; i < mask.size(); ++i)
      if (mask[i] == '1' && !changed.count(i)) stray.insert(i);
    auto expected = kStrayMarks.find(step);
    EXPECT_EQ(stray, expected == kStrayMarks.end() ? std::set<size_t>{} : expected->second);
    start = played.answer;
  }
}

TEST_F(TutorialOverlay, AStepOrPositionWithoutAKeyLightsNothingAndLeavesTheHand) {
  tutorial->GlowLetter(2, 1);
  auto lit = tutorial->LitKey();
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(tutorial->Letter(), 'P');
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
