// The booster button on the manual clock with the real progress store: the one-second lock,
// the count against the video badge, filling the answer against opening the hint list, the
// rewarded offer and its refill, and the button's animations.

#include "game_screen/widgets/booster_clue.hpp"

#include <gtest/gtest.h>

#include "game/user_progress/user_progress_service.hpp"
#include "game_screen/widgets/popups.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game_screen::widgets::BoosterClue;
using game_screen::widgets::HintPopup;

class Boosters final : public game::user_progress::IBoosterSettingsSource {
 public:
  explicit Boosters(int initial) : initial_(initial) {}
  game::user_progress::BoosterSettings GetBoosterSettings() override { return {initial_, 2}; }

 private:
  int initial_;
};

GameLevelPtr RiddleWithHints(int hints) {
  std::string text = "<s><t>A hen lays me.</t><p>riddle_egg</p>";
  for (int i = 0; i < hints; ++i)
    text += "<h><t>Hint " + std::to_string(i + 1) + "</t><p>hint_pan</p></h>";
  text += "</s>";
  return MakeLevel(LevelType::brain_riddle, "", {{{"egg", text}, {"yolk"}}});
}

class Booster : public WidgetWorld {
 protected:
  static constexpr const char* kHintGuid = "0b7d2e4f6a8c4e1b9d3f5a7c9e1b3d5f";

  void Begin(int boosters, GameLevelPtr shown) {
    progress = std::make_shared<game::user_progress::UserProgressService>(
        std::make_shared<Boosters>(boosters));
    progress->Init();
    level->SetLevel(std::move(shown));
    catalog.RegisterTemplate(
        kHintGuid,
        platform::assets::Template("HintPopup", [](const std::shared_ptr<GameObject>& parent) {
          auto object = platform::ui::CreateUiObject("HintPopup", parent);
          platform::ui::RectOf(object)->Stretch();
          object->AddComponent<HintPopup>();
          return object;
        }));
    foundation::ui_core::ScreenTable table{"Popups", {}};
    table.Add<HintPopup>(kHintGuid);
    foundation::ui_core::BindScreenTable(*container, table);
    container->BindInstance<game::user_progress::IUserProgressService>(progress);
    container->BindInstance<game::services::IGameAnalyticsService>(analytics);
    container->BindInstance<game::services::IGameAdsService>(ads);
    Start();
    booster = MakeWith<BoosterClue>(game_screen::widgets::kBoosterTemplateGuid);
    Step();
  }
  // A tap on the button, then the second that its lock lasts.
  void Press() {
    auto centre = CentreOf(booster->Owner());
    Tap(centre.x, centre.y);
  }
  void PressAndWait() {
    Press();
    engine->StepSeconds(1.05);
  }
  std::shared_ptr<HintPopup> Popup() const {
    auto shown = uiService->ShownScreens().Find(typeid(HintPopup));
    return shown ? std::dynamic_pointer_cast<HintPopup>(*shown) : nullptr;
  }
  bool CountShown() const { return booster->_textCount->Owner()->ActiveSelf(); }
  bool VideoShown() const { return booster->_iconVideo->ActiveSelf(); }
  float Scale() const { return booster->_rect->LocalScale().x; }

  std::shared_ptr<game::user_progress::UserProgressService> progress;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
  std::shared_ptr<BoosterClue> booster;
};

TEST_F(Booster, OnAQuoteLevelAPressFillsTheAnswerAndTellsTheStep) {
  Begin(2, MakeLevel(LevelType::quote, "<q>A</q><s0>Cats</s0> <s1>nap</s1>",
                     {{{"cot"}, {"dot"}, {"dog"}}}));
  level->GoTo(1, 2);
  EXPECT_EQ(booster->_textCount->Text(), "2");
  PressAndWait();
  EXPECT_EQ(level->fills, 1);
  EXPECT_EQ(progress->BoostersCount(), 1);
  EXPECT_EQ(booster->_textCount->Text(), "1");
  EXPECT_EQ(analytics->boosterUsed, std::vector<int>{3});
}

TEST_F(Booster, ASecondPressWithinTheSecondDoesNothing) {
  Begin(3, MakeLevel(LevelType::decode, "<q>A</q><s0>XQZW</s0><s1>Keep</s1>", {{{"keep"}}}));
  Press();
  engine->StepSeconds(0.5);
  Press();
  EXPECT_EQ(level->fills, 1);
  engine->StepSeconds(0.6);
  Press();
  EXPECT_EQ(level->fills, 2);
  // A level start locks it too.
  engine->StepSeconds(1.1);
  level->FireLevelStart();
  Press();
  EXPECT_EQ(level->fills, 2);
}

TEST_F(Booster, WithoutBoostersTheVideoBadgeShowsAndAPressOffersTheRewardedVideo) {
  Begin(0, MakeLevel(LevelType::quote, "<q>A</q><s0>Cats</s0>", {{{"cot"}}}));
  EXPECT_FALSE(CountShown());
  EXPECT_TRUE(VideoShown());
  PressAndWait();
  EXPECT_EQ(ads->placements, std::vector<std::string>{"get_booster_game_screen"});
  EXPECT_EQ(level->fills, 0);
  // Not rewarded: nothing changes.
  ads->Finish(false);
  EXPECT_EQ(progress->BoostersCount(), 0);
  EXPECT_TRUE(VideoShown());

  PressAndWait();
  ads->Finish(true);
  // The reward is granted, not spent: the next press uses it.
  EXPECT_EQ(progress->BoostersCount(), 2);
  EXPECT_TRUE(CountShown());
  EXPECT_FALSE(VideoShown());
  EXPECT_EQ(booster->_textCount->Text(), "2");
  EXPECT_EQ(level->fills, 0);
  PressAndWait();
  EXPECT_EQ(level->fills, 1);
}

TEST_F(Booster, OnARiddleEachPressOpensOneMoreHintUntilAllAreOpen) {
  Begin(1, RiddleWithHints(3));
  PressAndWait();
  auto popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Hints().size(), 3u);
  EXPECT_EQ(popup->NumberOfActive(), 1);
  EXPECT_EQ(progress->BoostersCount(), 0);
  EXPECT_EQ(analytics->boosterUsed, std::vector<int>{1});

  // None left, one spent: the rewarded offer instead of the list.
  popup->Hide(false);
  PressAndWait();
  EXPECT_EQ(Popup(), nullptr);
  ASSERT_EQ(ads->placements.size(), 1u);
  ads->Finish(true);
  PressAndWait();
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->NumberOfActive(), 2);
  EXPECT_EQ(level->fills, 0);
}

TEST_F(Booster, WithEveryHintOpenAPressShowsTheListAgainWithoutSpending) {
  Begin(5, RiddleWithHints(2));
  PressAndWait();
  Popup()->Hide(false);
  PressAndWait();
  Popup()->Hide(false);
  EXPECT_EQ(progress->BoostersCount(), 3);
  PressAndWait();
  EXPECT_EQ(Popup()->NumberOfActive(), 2);
  EXPECT_EQ(progress->BoostersCount(), 3);
  EXPECT_EQ(analytics->boosterUsed.size(), 2u);
}

TEST_F(Booster, ARiddleStageWithoutHintsIsFilledLikeAText) {
  Begin(1, RiddleWithHints(0));
  PressAndWait();
  EXPECT_EQ(level->fills, 1);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(Booster, ClickShrinksAndReturnsAndAppearGrowsFromHalfSize) {
  Begin(2, MakeLevel(LevelType::quote, "<q>A</q><s0>Cats</s0>", {{{"cot"}}}));
  booster->ClickAnimation();
  engine->StepSeconds(0.2);
  EXPECT_NEAR(Scale(), 0.8f, 0.02);
  engine->StepSeconds(0.22);
  EXPECT_FLOAT_EQ(Scale(), 1);

  booster->UpdateVisibility(false);
  EXPECT_FALSE(booster->Owner()->ActiveSelf());
  booster->UpdateVisibility(true);
  EXPECT_TRUE(booster->Owner()->ActiveSelf());
  Step();
  EXPECT_LT(booster->_opacityGroup->Alpha(), 0.1f);
  EXPECT_LT(Scale(), 0.6f);
  // The out-back ease overshoots before it settles.
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    Step();
    largest = std::max(largest, Scale());
  }
  EXPECT_GT(largest, 1.02f);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(booster->_opacityGroup->Alpha(), 1);

  booster->Disappear(0.3f);
  engine->StepSeconds(0.35);
  EXPECT_FLOAT_EQ(booster->_opacityGroup->Alpha(), 0);
  EXPECT_NEAR(Scale(), 0, 1e-4);
  EXPECT_TRUE(booster->Owner()->ActiveSelf());
  booster->ResetAppearance();
  EXPECT_FLOAT_EQ(booster->_opacityGroup->Alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(), 1);

  // An appearance cut short leaves the button whole.
  booster->Appear(0.5f);
  engine->StepSeconds(0.1);
  booster->Disappear(0.3f);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(Booster, DestroyedWhileLockedItsWaitEndsQuietly) {
  Begin(2, MakeLevel(LevelType::quote, "<q>A</q><s0>Cats</s0>", {{{"cot"}}}));
  Press();
  GameObject::Destroy(booster->Owner());
  engine->StepSeconds(1.5);
  EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game_screen_testing
