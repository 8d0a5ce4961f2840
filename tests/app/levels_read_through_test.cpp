// Every shipped level as a player meets it, on a machine in English and on one in Russian: the
// whole game built by the composition root, headless on the manual clock, the level reached the
// way a returning player reaches it (saved progress, a relaunch, the lobby's play button) and
// played to its win screen by pointer presses on the on-screen keyboard. Each clue card and the
// win screen are drawn on demand through a hidden software window and written to
// screenshots/levels_<language>/ for a person to read; every card's clue text must fit at the
// look's smallest type or larger.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/launch_fixture.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/clue_view.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/ui/button.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::LaunchTest;
using game_screen::screen::GameScreenKeyboardInput;

// The smallest type a clue card's text may shrink to.
constexpr float kSmallestClueType = 36;

struct Reading {
  int level;
  bool russian;
};

class LevelsReadThrough : public LaunchTest, public ::testing::WithParamInterface<Reading> {
 protected:
  // The game launched on a machine in the reading's language, with a hidden window to draw it
  // into.
  void LaunchInLanguage() {
    auto options = Options();
    options.system_language = GetParam().russian ? "Russian" : "English";
    Launch(options);
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
  }
  // The window's renderer keeps what it drew of this run: it goes first.
  void QuitGame() {
    window.reset();
    Quit();
  }
  std::string Group() const { return GetParam().russian ? "levels_ru" : "levels_en"; }
  std::string Name(const std::string& what) const {
    return "level_" + std::to_string(GetParam().level) + "_" + what;
  }
  void Shot(const std::string& what) {
    testing_support::SaveScreenshot(window->Renderer()->Capture(), Group(), Name(what));
  }
  testing_support::GamePlayer Player() { return testing_support::GamePlayer(*game); }
  std::shared_ptr<GameScreenKeyboardInput> Screen() { return Player().GameScreen(); }
  std::shared_ptr<game::progress::ILevelProgressService> Level() {
    return game->Root().Resolve<game::progress::ILevelProgressService>();
  }
  bool Playing() {
    auto screen = Screen();
    return screen && !game->Loader().overlay->IsAlive() &&
           !screen->_gameUiBlocker->Owner()->ActiveSelf() && Player().InputOn();
  }
  // The card on show, once it has slid into place.
  std::shared_ptr<game_screen::widgets::ClueView> CardInPlace() {
    auto clues = Screen()->_cluesInfoSetter;
    auto card = clues->CurrentClueView();
    if (!card || !card->Owner()->ActiveSelf()) return nullptr;
    auto x = platform::ui::RectOf(card->Owner())->Position().x;
    return std::abs(x - clues->ClueVisiblePositionX()) < 0.5f ? card : nullptr;
  }
  // The card's text fits at the smallest type or larger; then it is drawn.
  void ReadCard(const std::string& what) {
    std::shared_ptr<game_screen::widgets::ClueView> card;
    ASSERT_TRUE(StepUntil([&] { return (card = CardInPlace()) != nullptr; }, 120)) << what;
    // A picture arrives from the asset cache a moment later and fades in.
    Step(20);
    SCOPED_TRACE(what + ": " + card->description->Text());
    EXPECT_GE(card->description->FontSize(), kSmallestClueType);
    EXPECT_EQ(card->headerLeft->Text().find("not found"), std::string::npos);
    EXPECT_EQ(card->headerRight->Text().find("not found"), std::string::npos);
    EXPECT_EQ(card->title->Text().find("not found"), std::string::npos);
    Shot(what);
  }

  void TearDown() override { window.reset(); }

  std::unique_ptr<platform::render::Window> window;
};

TEST_P(LevelsReadThrough, EveryClueCardReadsAndTheLevelIsWon) {
  const int id = GetParam().level;
  LaunchInLanguage();
  ASSERT_TRUE(StepUntil([&] { return InGameScene() && Screen() != nullptr; }, 1200));
  if (id != 1) {
    // A returning player who has reached the level: the saved progress, then a relaunch into
    // the lobby, whose play button opens it.
    // The debug console's level step, as far as the level (a rare level is reached from the
    // second level, once it is offered and taken).
    const int steps = id >= 1000 ? 1 : id - 1;
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(game->Console()->Run("Next level"));
      Step(2);
    }
    if (id >= 1000)
      game->Root().Resolve<game::rare_levels::IRareLevelService>()->ActivateRareLevel(id);
    Step(5);
    QuitGame();
    LaunchInLanguage();
    std::shared_ptr<shell::screens::LobbyScreen> lobby;
    ASSERT_TRUE(StepUntil(
        [&] {
          lobby = Player().ShownScreen<shell::screens::LobbyScreen>();
          return lobby && !game->Loader().overlay->IsAlive() && Player().InputOn();
        },
        1200));
    Step(30);
    auto play =
        lobby->buttonPlay->Owner()->ActiveInHierarchy() ? lobby->buttonPlay : lobby->buttonContinue;
    Player().Tap(play->Owner());
    ASSERT_TRUE(StepUntil([&] { return Screen() != nullptr; }, 300));
    // The lobby fades out over the game screen.
    Step(30);
  }
  auto progress = game->Root().Resolve<game::progress::IGameProgressService>();
  ASSERT_EQ(progress->CurrentLevelID(), id);

  // The level's own card over the entry.
  ReadCard("0_intro");
  auto clues = Screen()->_cluesInfoSetter;
  auto won = [&] { return Player().ShownScreen<shell::screens::WinScreen>() != nullptr; };
  auto stepNumber = [&] {
    auto step = Level()->CurrentStep().Value();
    return step ? step->stepNumber : -1;
  };
  int stage = Level()->CurrentStageIndex();
  for (int clue = 1; !won(); ++clue) {
    ASSERT_LT(clue, 40) << "the level never ends";
    // The step's card slid into place, and the keys take touches.
    ASSERT_TRUE(StepUntil(
        [&] {
          auto card = CardInPlace();
          return Playing() && card && card != clues->initClueView;
        },
        900))
        << "clue " << clue;
    ReadCard(std::to_string(clue) + "_clue");
    // The card's counter is in the machine's language.
    const std::string counter = GetParam().russian ? "Вопрос " : "Clue ";
    EXPECT_EQ(clues->CurrentClueView()->headerLeft->Text().rfind(counter, 0), 0u)
        << clues->CurrentClueView()->headerLeft->Text();
    const std::string answer = Level()->LevelField().TargetFieldValue;
    ASSERT_FALSE(answer.empty());
    SCOPED_TRACE(answer);
    for (char letter : answer) {
      auto key = Player().Key(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
      ASSERT_NE(key, nullptr) << letter;
      ASSERT_TRUE(StepUntil([&] { return Playing() && key->IsInteractable(); }, 300)) << letter;
      Player().Tap(key->Owner());
    }
    ASSERT_EQ(Screen()->_inputField->Text().size(), answer.size());
    const int solving = stepNumber();
    Player().Tap(Player().SendButton());
    // The last answer opens the win screen after a pause; any other brings the next step, and
    // the last of a stage first shows the stage's card with the text it has uncovered.
    ASSERT_TRUE(StepUntil([&] { return won() || stepNumber() != solving; }, 900));
    if (!won() && Level()->CurrentStageIndex() != stage) {
      stage = Level()->CurrentStageIndex();
      ASSERT_TRUE(StepUntil([&] { return CardInPlace() == clues->initClueView; }, 300));
      ReadCard(std::to_string(clue) + "_stage_solved");
    }
  }

  ASSERT_TRUE(
      StepUntil([&] { return Player().ShownScreen<shell::screens::WinScreen>() != nullptr; }, 900));
  Step(120);
  // Now and then the rate-us question comes up over the win screen; the player puts it off.
  if (auto rateUs = Player().ShownScreen<shell::popups::RateUsPopup>()) {
    Shot("win_rate_us");
    std::shared_ptr<platform::core::GameObject> notNow;
    for (const auto& button : rateUs->Owner()->GetComponentsInChildren<platform::ui::Button>())
      if (button->Owner()->Name() == "NoButton") notNow = button->Owner();
    ASSERT_NE(notNow, nullptr);
    Player().Tap(notNow);
    ASSERT_TRUE(StepUntil(
        [&] { return Player().ShownScreen<shell::popups::RateUsPopup>() == nullptr; }, 120));
    Step(60);
  }
  Shot("win");
  EXPECT_NE(progress->CurrentLevelID(), -1);
}

std::vector<Reading> Readings() {
  std::vector<Reading> readings;
  std::vector<int> levels;
  for (int id = 1; id <= 30; ++id) levels.push_back(id);
  for (int id : {1001, 1002, 1003}) levels.push_back(id);
  for (bool russian : {false, true})
    for (int id : levels) readings.push_back({id, russian});
  return readings;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsReadThrough, ::testing::ValuesIn(Readings()),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.russian ? "Russian" : "English");
                         });

}  // namespace
