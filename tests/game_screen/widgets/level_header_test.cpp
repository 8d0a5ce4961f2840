// The entry blocker's waits and taps on the manual clock, and the level header's texts, health
// and lose popup.

#include "game_screen/widgets/level_header.hpp"

#include <gtest/gtest.h>

#include "game_screen/widgets/popups.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game::data::InitialGameModeSettings;
using game_screen::widgets::GameUiBlocker;
using game_screen::widgets::LevelInfoSetterKeyboard;

// Drives the entry blocker and the level header by stepping a manual clock, then reads back
// activity, texts and counts. Each fixture first puts its bindings and level state into the shared
// world, then calls Start, and only then makes the widget, so the widget comes up with its
// services in place. The blocker tests count hides through a subscription, which tells one hide
// from two where the active flag alone could not. The header tests fire level and game events and
// read the labels or the shown screens.
class EntryBlocker : public WidgetWorld {
 protected:
  std::shared_ptr<GameUiBlocker> Enter(int levelIndex, const char* mode) {
    game->levelIndex = levelIndex;
    if (mode)
      data->BindData(std::make_shared<InitialGameModeSettings>(InitialGameModeSettings{mode}));
    Start();
    auto blocker = MakeWith<GameUiBlocker>(game_screen::widgets::kEntryBlockerTemplateGuid);
    // Zeroed before subscribing, so a test that enters several times counts the hides of each
    // blocker on its own.
    hides = 0;
    subscription = blocker->OnHide().Subscribe([this] { ++hides; });
    return blocker;
  }
  ~EntryBlocker() override {
    // The handler captures this, so it is detached before the fixture's members go. A test that
    // never called Enter has no subscription to drop.
    if (subscription) subscription->Dispose();
  }
  // Seconds of the clock until the blocker goes, tapping it every half second.
  double SecondsUntilGone(const std::shared_ptr<GameUiBlocker>& blocker, bool tapping) {
    double start = engine->TimeSeconds();
    // The cap of ten seconds is twice the longest wait expected, so a blocker that never hides
    // yields a wrong time instead of an endless loop.
    while (blocker->Owner()->ActiveSelf() && engine->TimeSeconds() - start < 10) {
      if (tapping && engine->FrameCount() % 30 == 0)
        Tap(540, 960);
      else
        Step();
    }
    return engine->TimeSeconds() - start;
  }

  int hides = 0;
  platform::core::DisposablePtr subscription;
};

TEST_F(EntryBlocker, WaitsFiveSecondsOnTheTutorialOfTheClassicModeAndThreeOtherwise) {
  struct Case {
    int level;
    const char* mode;
    double seconds;
  };
  // Level and mode must both match for the long wait: 1 with classic gives 5 seconds, while
  // another level, another mode or no mode record gives 3.
  for (const Case& c : {Case{1, "classic", 5}, Case{1, "keyboard", 3}, Case{4, "classic", 3},
                        Case{1, nullptr, 3}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + (c.mode ? c.mode : "no record"));
    auto blocker = Enter(c.level, c.mode);
    // The tutorial ignores taps; elsewhere nobody taps here.
    double gone = SecondsUntilGone(blocker, c.level == 1);
    EXPECT_NEAR(gone, c.seconds, 0.05);
    EXPECT_EQ(hides, 1);
    // Long enough for a leftover wait of three seconds to raise a second hide, which the count
    // would show.
    engine->StepSeconds(3);
    EXPECT_EQ(hides, 1);
    // From here the loop takes the world down by hand, because the next Enter calls Start again
    // and overwrites the subscription.
    GameObject::Destroy(blocker->Owner());
    container->Dispose();
    container.reset();
    GameObject::Destroy(root);
    root.reset();
    subscription->Dispose();
    // A fresh container for the next case.
    container = platform::di::Container::CreateRoot();
    platform::di::SignalBusInstaller::Install(*container);
    foundation::input::InputCoreInstaller().InstallBindings(*container);
    foundation::ui_core::UICoreInstaller().InstallBindings(*container);
    container->BindInstance<game::dark_mode::DarkModeService>(darkMode);
    container->BindInstance<game_screen::widgets::ILocalizedTexts>(texts);
    container->BindInstance<game::progress::ILevelProgressService>(level);
    container->BindInstance<game::progress::IGameProgressService>(game);
    // The mode record lives in the data provider, so it must be new too: the classic record of the
    // level 4 case, carried into the last case on level 1, would make its 3 seconds 5.
    data = std::make_shared<game::data::DataProvider>();
    container->BindInstance<game::data::IDataProvider>(data);
  }
}

TEST_F(EntryBlocker, ATapOutsideTheTutorialHidesItAtOnceAndTheWaitThenDoesNothing) {
  auto blocker = Enter(3, "keyboard");
  engine->StepSeconds(1);
  Tap(540, 960);
  EXPECT_FALSE(blocker->Owner()->ActiveSelf());
  EXPECT_EQ(hides, 1);
  // The clock reaches four seconds, past the three at which the first wait would have ended, so a
  // wait that survived the tap would show as a second hide.
  engine->StepSeconds(3);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(blocker->Owner()->ActiveSelf());
}

TEST_F(EntryBlocker, ReturnsAtEveryLevelStartWithANewWait) {
  auto blocker = Enter(3, "keyboard");
  Tap(540, 960);
  // Runs past the end of the tapped-away wait, so the hide seen later can come only from the new
  // one.
  engine->StepSeconds(4);
  blocker->Owner()->SetActive(true);
  // 2.9 seconds is just short of the new wait and 2.9 + 0.2 = 3.1 just beyond it, which pins its
  // length to about three seconds from the reactivation.
  engine->StepSeconds(2.9);
  EXPECT_TRUE(blocker->Owner()->ActiveSelf());
  engine->StepSeconds(0.2);
  EXPECT_FALSE(blocker->Owner()->ActiveSelf());
  EXPECT_EQ(hides, 2);
}

TEST_F(EntryBlocker, ItsWaitEndsWithoutAWordWhenTheBlockerIsDestroyed) {
  auto blocker = Enter(3, "keyboard");
  engine->StepSeconds(1);
  // Destroyed one second into the wait; the three seconds that follow cross its deadline with no
  // blocker left to hide.
  GameObject::Destroy(blocker->Owner());
  engine->StepSeconds(3);
  EXPECT_EQ(hides, 0);
  EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 0u);
}

// Counts the lose popups made, from beside the popup as the shell's components will sit.
class LosePopupCounter : public platform::core::Component {
 public:
  // Static, so it outlives each test in the process; SetUp has to zero it.
  static inline int made = 0;
  void Awake() override { ++made; }
};

class LevelHeader : public WidgetWorld {
 protected:
  // An arbitrary key that joins the registered template to the screen table entry; both must use
  // the same one for the popup to be found by type.
  static constexpr const char* kLoseGuid = "5d1c0a4ef26b4e7f9a3c8b2d1e0f4a6b";
  void SetUp() override {
    catalog.RegisterTemplate(
        kLoseGuid,
        platform::assets::Template("LosePopup", [](const std::shared_ptr<GameObject>& parent) {
          auto object = platform::ui::CreateUiObject("LosePopup", parent);
          platform::ui::RectOf(object)->Stretch();
          object->AddComponent<game_screen::widgets::LosePopup>();
          object->AddComponent<LosePopupCounter>();
          return object;
        }));
    foundation::ui_core::ScreenTable table{"Popups", {}};
    table.Add<game_screen::widgets::LosePopup>(kLoseGuid);
    foundation::ui_core::BindScreenTable(*container, table);
    LosePopupCounter::made = 0;
    // Set before the header exists, so its first texts must come from reading the current state,
    // not from a change event.
    game->levelIndex = 7;
    level->SetHealth(3);
    Start();
    header = MakeWith<LevelInfoSetterKeyboard>(game_screen::widgets::kLevelHeaderTemplateGuid);
    screen = std::make_shared<FakeGamePanelScreen>(level, game);
    header->_gamePanelScreen = screen;
    // The game screen hands itself over before the header is first enabled.
    header->Owner()->SetActive(false);
    // Going off and on again runs the header's enable once more, this time with the screen set.
    header->Owner()->SetActive(true);
  }
  std::shared_ptr<LevelInfoSetterKeyboard> header;
  std::shared_ptr<FakeGamePanelScreen> screen;
};

TEST_F(LevelHeader, ShowsTheLevelWordAndNumberAndRefreshesThemAtLevelStartAndEachStep) {
  EXPECT_EQ(header->_levelCounter->Text(), "Level 7");
  game->levelIndex = 8;
  // Changing the index alone leaves the text as it was; it is read again only on the events fired
  // below, each with its own number.
  EXPECT_EQ(header->_levelCounter->Text(), "Level 7");
  level->FireLevelStart();
  EXPECT_EQ(header->_levelCounter->Text(), "Level 8");
  game->levelIndex = 9;
  level->FireStepComplete();
  EXPECT_EQ(header->_levelCounter->Text(), "Level 9");
}

TEST_F(LevelHeader, TheHealthLabelShowsTheHealthAtOnceAndFollowsEveryChange) {
  EXPECT_EQ(header->_health->Text(), "3");
  level->SetHealth(2);
  EXPECT_EQ(header->_health->Text(), "2");
  level->SetHealth(0);
  EXPECT_EQ(header->_health->Text(), "0");
}

TEST_F(LevelHeader, ALostLevelOpensTheLosePopupOnceWithItsShowAnimation) {
  game->FireLevelLose();
  // Short enough to catch the popup while its fade is still running.
  engine->StepSeconds(0.1);
  auto shown = uiService->ShownScreens().Find(typeid(game_screen::widgets::LosePopup));
  // Fatal on null, because the next line dereferences the result.
  ASSERT_NE(shown, nullptr);
  auto popup = *shown;
  // Fading in.
  float alpha = popup->Owner()->GetComponent<platform::ui::CanvasGroup>()->Alpha();
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  // A second loss while the popup is up must neither build another, as the counter shows, nor
  // replace the shown instance.
  game->FireLevelLose();
  engine->StepSeconds(0.5);
  EXPECT_EQ(LosePopupCounter::made, 1);
  EXPECT_EQ(*uiService->ShownScreens().Find(typeid(game_screen::widgets::LosePopup)), popup);
}

}  // namespace
}  // namespace game_screen_testing
