// The clue panel on the manual clock: the cards' slides, at rest and under way when the screen
// changes size, level events that come before the panel has laid its cards out, the alternating
// step cards, their headers and texts from the level, their pictures, the solved highlight, the
// introduction event a frame later, the win screen's card, and level content that is short of stage
// texts or names pictures outside their folder.

#include <gtest/gtest.h>

#include "foundation/assets/shared_asset_loader.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
#include "platform/ui/screen.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game_screen::widgets::CluesInfoSetter;
using game_screen::widgets::ClueView;
using game_screen::widgets::DarkModeListener;
using game_screen::widgets::WinScreenClueInfoSetter;
using SpriteLoader = foundation::assets::SharedAssetLoader<platform::ui::Sprite>;

GameLevelPtr QuoteLevel() {
  return MakeLevel(LevelType::quote, "<q>Ann Author</q><s0>Cats</s0> <s1>nap</s1> <s2>often</s2>",
                   {{{"cot", "Change one letter"}, {"dot", "Another letter"}, {"dog", "Last"}},
                    {{"fog", "Weather"}, {"log", "Wood"}}});
}

// Two riddle stages; the second stage's text is left out when short is set.
GameLevelPtr RiddleLevel(bool shortOfTexts = false, const std::string& picture = "riddle_egg") {
  std::string first = "<s><t>A hen lays me.</t><p>" + picture + "</p><p>riddle_egg_shadow</p></s>";
  std::string second = shortOfTexts ? "" : "<s><t>I tell the time.</t><p>riddle_clock</p></s>";
  return MakeLevel(LevelType::brain_riddle, "",
                   {{{"egg", first}, {"yolk"}}, {{"clock", second}, {"time"}}});
}

class CluePanel : public WidgetWorld {
 protected:
  void SetUp() override {
    level->SetLevel(QuoteLevel());
    Start();
    panel = MakeWith<CluesInfoSetter>(game_screen::widgets::kCluePanelTemplateGuid);
    shown = 0;
    subscription = panel->OnInitClueShowed().Subscribe([this] { ++shown; });
    Step();
  }
  void TearDown() override { subscription->Dispose(); }

  static float X(const std::shared_ptr<ClueView>& card) {
    return platform::ui::RectOf(card->Owner())->Position().x;
  }
  static bool Shown(const std::shared_ptr<ClueView>& card) { return card->Owner()->ActiveSelf(); }
  static std::string Text(const std::shared_ptr<platform::ui::Label>& label) {
    return label->Owner()->ActiveSelf() ? label->Text() : std::string("(hidden)");
  }

  std::shared_ptr<CluesInfoSetter> panel;
  int shown = 0;
  platform::core::DisposablePtr subscription;
};

TEST_F(CluePanel, CardsComeInFromTheRightAndLeaveToTheLeftOnTheirTimeline) {
  const float visible = 540, offset = 1080;
  EXPECT_FLOAT_EQ(panel->ClueVisiblePositionX(), visible);
  EXPECT_FLOAT_EQ(panel->ClueSlideOffsetX(), offset);
  auto intro = panel->initClueView, first = panel->firstClueView;
  EXPECT_TRUE(Shown(intro));
  EXPECT_FLOAT_EQ(X(intro), visible);
  EXPECT_FALSE(Shown(first));

  float y = platform::ui::RectOf(intro->Owner())->Position().y;
  level->FireStartStage();
  EXPECT_FALSE(Shown(first));
  EXPECT_FLOAT_EQ(X(first), visible + offset);
  engine->StepSeconds(0.1);
  EXPECT_FALSE(Shown(first));
  EXPECT_FLOAT_EQ(X(intro), visible);
  // Half-way through the slide the in-out ease stands at half the distance.
  engine->StepSeconds(0.3);
  EXPECT_TRUE(Shown(first));
  EXPECT_NEAR(X(first), visible + offset / 2, 12);
  EXPECT_NEAR(X(intro), visible - offset / 2, 12);
  engine->StepSeconds(0.3);
  EXPECT_FLOAT_EQ(X(first), visible);
  EXPECT_FLOAT_EQ(X(intro), visible - offset);
  EXPECT_FALSE(Shown(intro));
  EXPECT_FLOAT_EQ(platform::ui::RectOf(first->Owner())->Position().y, y);
}

TEST_F(CluePanel, StepCardsTakeTurnsAndTheOutgoingStepCardIsCompleted) {
  level->FireStartStage();
  EXPECT_EQ(panel->CurrentClueView(), panel->firstClueView);
  engine->StepSeconds(1);
  // The introduction card leaves without its highlight.
  EXPECT_FLOAT_EQ(panel->initClueView->highlighter->Alpha(), 0);

  level->GoTo(1, 1);
  level->FireStepComplete();
  EXPECT_EQ(panel->CurrentClueView(), panel->secondClueView);
  engine->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(panel->firstClueView->highlighter->Alpha(), 1);
  engine->StepSeconds(0.8);

  level->GoTo(1, 2);
  level->FireStepComplete();
  EXPECT_EQ(panel->CurrentClueView(), panel->firstClueView);
  // A fill clears the old highlight.
  EXPECT_FLOAT_EQ(panel->firstClueView->highlighter->Alpha(), 0);
  engine->StepSeconds(1);
  EXPECT_TRUE(Shown(panel->firstClueView));
  EXPECT_FALSE(Shown(panel->secondClueView));
}

TEST_F(CluePanel, StepHeadersCountTheStepWithinItsStageAndTheStageAmongThePlayStages) {
  struct Case {
    int stage, step;
    const char* left;
    const char* right;
    const char* description;
  };
  for (const Case& c :
       {Case{1, 0, "Clue 1/3", "Stage 1/2", "Change one letter"},
        Case{1, 2, "Clue 3/3", "Stage 1/2", "Last"}, Case{2, 0, "Clue 1/2", "Stage 2/2", "Weather"},
        Case{2, 1, "Clue 2/2", "Stage 2/2", "Wood"}}) {
    SCOPED_TRACE(c.left + std::string(" ") + c.right);
    level->GoTo(c.stage, c.step);
    level->FireStartStage();
    auto card = panel->CurrentClueView();
    EXPECT_EQ(Text(card->headerLeft), c.left);
    EXPECT_EQ(Text(card->headerRight), c.right);
    EXPECT_EQ(Text(card->description), c.description);
    // Quote cards carry no title, author or picture.
    EXPECT_EQ(Text(card->title), "(hidden)");
    EXPECT_EQ(Text(card->author), "(hidden)");
    EXPECT_FALSE(card->pictureVisible->Owner()->Parent()->ActiveSelf());
  }
}

TEST_F(CluePanel, IntroductionCardsShowTheLevelKindTheTextAndTheAuthorAndFollowTheLook) {
  auto intro = panel->initClueView;
  EXPECT_EQ(Text(intro->headerLeft), "Guess the quote");
  EXPECT_EQ(Text(intro->headerRight), "(hidden)");
  EXPECT_EQ(Text(intro->description),
            level->CurrentLevelData()->LevelInfo->stageInfos[0].Description());
  EXPECT_EQ(Text(intro->author), "Ann Author");
  EXPECT_EQ(intro->DarkModeListener()->darkModeLocker, DarkModeListener::DarkModeLocker::None);

  level->SetLevel(RiddleLevel());
  level->FireLevelStart();
  EXPECT_EQ(Text(intro->headerLeft), "Riddle");
  EXPECT_EQ(Text(intro->description), "Read the riddle and type the answer.");
  // Riddle levels have no author, and their cards stay light.
  EXPECT_EQ(Text(intro->author), "(hidden)");
  EXPECT_EQ(intro->DarkModeListener()->darkModeLocker,
            DarkModeListener::DarkModeLocker::AlwaysLight);

  intro->ReconstructView("Left", "", " \t ", "Text", "", "", "");
  EXPECT_EQ(Text(intro->title), "(hidden)");
  EXPECT_EQ(Text(intro->headerLeft), "Left");
}

TEST_F(CluePanel, OnInitClueShowedFiresAFrameAfterEveryIntroductionCard) {
  // The layout's own introduction card, a frame after the panel was enabled.
  EXPECT_EQ(shown, 0);
  Step();
  EXPECT_EQ(shown, 1);
  level->FireLevelStart();
  EXPECT_EQ(shown, 1);
  Step();
  EXPECT_EQ(shown, 2);
  level->FireStageComplete();
  Step();
  EXPECT_EQ(shown, 3);
}

TEST_F(CluePanel, RiddleStepCardsLoadTheirPicturesAndTheSolvedCardRevealsTheSecondPicture) {
  level->SetLevel(RiddleLevel());
  level->FireLevelStart();
  level->FireStartStage();
  auto card = panel->CurrentClueView();
  EXPECT_EQ(Text(card->title), "Solve the riddle");
  EXPECT_EQ(Text(card->description), "A hen lays me.");
  EXPECT_EQ(Text(card->headerLeft), "Clue 1/2");
  engine->StepUntil([&] { return card->pictureVisible->GetSprite() != nullptr; }, 10);
  EXPECT_TRUE(SpriteLoader::IsCached("LevelPictures/riddle_egg.png"));
  EXPECT_TRUE(card->pictureVisible->Owner()->Parent()->ActiveSelf());
  EXPECT_NE(card->pictureHidden->GetSprite(), nullptr);
  engine->StepSeconds(1);
  EXPECT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 1);
  EXPECT_FLOAT_EQ(card->pictureHiddenOpacityGroup->Alpha(), 0);

  card->Complete();
  engine->StepSeconds(0.1);
  EXPECT_GT(card->pictureHiddenOpacityGroup->Alpha(), 0.2f);
  EXPECT_LT(card->pictureHiddenOpacityGroup->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 1);
  engine->StepSeconds(0.25);
  EXPECT_FLOAT_EQ(card->pictureHiddenOpacityGroup->Alpha(), 1);
  EXPECT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 0);
  EXPECT_FLOAT_EQ(card->highlighter->Alpha(), 1);
}

TEST_F(CluePanel, ACardWithOnePictureKeepsItWhenSolved) {
  panel->firstClueView->ReconstructView("", "", "", "", "", "riddle_clock", "");
  auto card = panel->firstClueView;
  engine->StepUntil([&] { return card->pictureVisible->GetSprite() != nullptr; }, 10);
  card->Complete();
  engine->StepSeconds(0.5);
  EXPECT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 1);
  EXPECT_FALSE(card->pictureHidden->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(card->highlighter->Alpha(), 1);
}

TEST_F(CluePanel, ASolvedCardFilledAgainWhileHiddenShowsItsNewPictureInFull) {
  auto card = panel->firstClueView;
  card->Owner()->SetActive(true);
  card->ReconstructView("", "", "", "", "", "riddle_candle_shadow", "riddle_candle");
  engine->StepUntil([&] { return card->pictureHidden->GetSprite() != nullptr; }, 10);
  engine->StepSeconds(0.5);
  card->Complete();
  engine->StepSeconds(0.5);
  ASSERT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 0);

  // The card's next fill, as the panel makes it: hidden until its slide begins. Its pictures are
  // in the cache and arrive at once.
  card->Owner()->SetActive(false);
  card->ReconstructView("", "", "", "", "", "riddle_candle_shadow", "riddle_candle");
  engine->StepSeconds(0.2);
  card->Owner()->SetActive(true);
  engine->StepSeconds(0.5);
  EXPECT_NE(card->pictureVisible->GetSprite(), nullptr);
  EXPECT_FLOAT_EQ(card->pictureVisibleOpacityGroup->Alpha(), 1);
  EXPECT_FLOAT_EQ(card->pictureHiddenOpacityGroup->Alpha(), 0);
}

TEST_F(CluePanel, ALevelWinCompletesTheCardOnShow) {
  level->FireStartStage();
  engine->StepSeconds(1);
  game->FireLevelWin();
  engine->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(panel->firstClueView->highlighter->Alpha(), 1);
}

TEST_F(CluePanel, AStageWithoutItsOwnTextShowsAnEmptyCardWithoutPicture) {
  level->SetLevel(RiddleLevel(/*shortOfTexts=*/true));
  ASSERT_EQ(level->CurrentLevelData()->LevelInfo->stageInfos.size(), 1u);
  level->GoTo(2, 0);
  level->FireStageComplete();
  level->FireStartStage();
  auto card = panel->CurrentClueView();
  EXPECT_EQ(Text(card->headerLeft), "Clue 1/2");
  EXPECT_EQ(Text(card->headerRight), "Stage 2/2");
  EXPECT_EQ(Text(card->description), "(hidden)");
  engine->StepSeconds(0.5);
  EXPECT_EQ(card->pictureVisible->GetSprite(), nullptr);

  // A quote level past its last stage text: the introduction card has no text either.
  level->SetLevel(QuoteLevel());
  level->GoTo(9, 0);
  level->FireLevelStart();
  EXPECT_EQ(Text(panel->initClueView->description), "(hidden)");
  EXPECT_EQ(Text(panel->initClueView->headerLeft), "Guess the quote");
}

TEST_F(CluePanel, APictureThatArrivesAfterTheCardWasFilledAgainIsDropped) {
  auto card = panel->firstClueView;
  // One picture is in the cache already, since the other step card shows it too, and arrives
  // at once; the other takes frames.
  panel->secondClueView->ReconstructView("", "", "", "", "", "riddle_piano", "");
  card->ReconstructView("", "", "", "", "", "riddle_piano", "");
  engine->StepUntil([&] { return card->pictureVisible->GetSprite() != nullptr; }, 10);
  auto piano = card->pictureVisible->GetSprite();

  card->ReconstructView("", "", "", "", "", "riddle_sponge", "");
  card->ReconstructView("", "", "", "", "", "riddle_piano", "");
  EXPECT_EQ(card->pictureVisible->GetSprite(), piano);
  engine->StepSeconds(0.2);
  EXPECT_EQ(card->pictureVisible->GetSprite(), piano);

  // A fill without a picture drops the one still loading.
  card->ReconstructView("", "", "", "", "", "riddle_stamp", "");
  card->ReconstructView("", "", "", "", "", "", "");
  engine->StepSeconds(0.2);
  EXPECT_EQ(card->pictureVisible->GetSprite(), nullptr);
  EXPECT_FALSE(card->pictureVisible->Owner()->Parent()->ActiveSelf());
}

TEST_F(CluePanel, ACardGivesUpItsPicturesWhenItsClueChangesAndASharedPictureStays) {
  auto first = panel->firstClueView;
  auto second = panel->secondClueView;
  auto loaded = [](const std::shared_ptr<ClueView>& card) {
    return card->pictureVisible->GetSprite() != nullptr;
  };
  first->ReconstructView("", "", "", "", "", "riddle_egg", "riddle_egg_shadow");
  second->ReconstructView("", "", "", "", "", "riddle_egg", "");
  ASSERT_TRUE(engine->StepUntil([&] { return loaded(first) && loaded(second); }, 20));
  EXPECT_EQ(SpriteLoader::OwnerCount("LevelPictures/riddle_egg.png"), 2u);
  std::weak_ptr<platform::ui::Sprite> shadow = first->pictureHidden->GetSprite();
  ASSERT_FALSE(shadow.expired());

  // The next clue on the first card: its old pictures go, but the egg stays for the second.
  first->ReconstructView("", "", "", "", "", "riddle_clock", "");
  ASSERT_TRUE(engine->StepUntil([&] { return loaded(first); }, 20));
  EXPECT_FALSE(SpriteLoader::IsCached("LevelPictures/riddle_egg_shadow.png"));
  EXPECT_TRUE(shadow.expired()) << "nothing holds the hidden picture any more";
  EXPECT_TRUE(SpriteLoader::IsCached("LevelPictures/riddle_egg.png"));
  EXPECT_EQ(SpriteLoader::OwnerCount("LevelPictures/riddle_egg.png"), 1u);
  EXPECT_NE(second->pictureVisible->GetSprite(), nullptr);

  // A clue without pictures lets the egg go as well.
  second->ReconstructView("", "", "", "", "", "", "");
  EXPECT_FALSE(SpriteLoader::IsCached("LevelPictures/riddle_egg.png"));

  // A picture still loading when the card was filled again is not kept either.
  first->ReconstructView("", "", "", "", "", "riddle_stamp", "");
  first->ReconstructView("", "", "", "", "", "riddle_piano", "");
  ASSERT_TRUE(engine->StepUntil([&] { return loaded(first); }, 20));
  engine->StepSeconds(0.2);
  EXPECT_FALSE(SpriteLoader::IsCached("LevelPictures/riddle_stamp.png"));
  EXPECT_FALSE(SpriteLoader::IsCached("LevelPictures/riddle_clock.png"));

  // A card that goes away gives up what it showed.
  platform::core::GameObject::Destroy(first->Owner());
  EXPECT_FALSE(SpriteLoader::IsCached("LevelPictures/riddle_piano.png"));
}

TEST_F(CluePanel, ACardMovedAgainDuringItsSlideEndsWhereTheLastMovePutsIt) {
  level->FireStartStage();
  engine->StepSeconds(1);
  // First out, second in, then first back in while it is still leaving.
  level->GoTo(1, 1);
  level->FireStepComplete();
  engine->StepSeconds(0.3);
  level->GoTo(1, 2);
  level->FireStepComplete();
  EXPECT_EQ(panel->CurrentClueView(), panel->firstClueView);
  engine->StepSeconds(1.5);
  EXPECT_TRUE(Shown(panel->firstClueView));
  EXPECT_FLOAT_EQ(X(panel->firstClueView), 540);
}

// A window resize changes the screen's scale and with it every world position: the cards stand,
// slide and end where they would at the new size, a slide under way included.
TEST_F(CluePanel, AfterAResizeTheCardsStandAndSlideWhereTheNewSizePutsThem) {
  platform::ui::Screen::SetSize(540, 960);
  Step();
  // Half the scale: the card on show at the screen's centre, the distance halved.
  EXPECT_FLOAT_EQ(panel->ClueVisiblePositionX(), 270);
  EXPECT_FLOAT_EQ(panel->ClueSlideOffsetX(), 540);
  EXPECT_FLOAT_EQ(X(panel->initClueView), 270);
  EXPECT_FLOAT_EQ(X(panel->firstClueView), 270 + 540);

  // A slide begun at the small size, the screen back to full size half-way through: the frame
  // after, the cards go on from where the in-out ease has them, at the full size.
  level->FireStartStage();
  engine->StepSeconds(0.4);
  EXPECT_NEAR(X(panel->firstClueView), 270 + 540 / 2, 1);
  EXPECT_NEAR(X(panel->initClueView), 270 - 540 / 2, 1);
  platform::ui::Screen::SetSize(1080, 1920);
  Step();
  double t = (0.4 + 1.0 / 60 - CluesInfoSetter::timeForComplete) / CluesInfoSetter::slideDuration;
  float way = static_cast<float>(1 - (2 - 2 * t) * (2 - 2 * t) / 2);
  EXPECT_NEAR(X(panel->firstClueView), 540 + 1080 * (1 - way), 1);
  EXPECT_NEAR(X(panel->initClueView), 540 - 1080 * way, 1);
  engine->StepSeconds(0.5);
  EXPECT_FLOAT_EQ(X(panel->firstClueView), 540);
  EXPECT_FLOAT_EQ(X(panel->initClueView), 540 - 1080);
  EXPECT_FALSE(Shown(panel->initClueView));

  // The next card comes in from the new size's right and stops at its centre.
  level->GoTo(1, 1);
  level->FireStepComplete();
  EXPECT_FLOAT_EQ(X(panel->secondClueView), 540 + 1080);
  engine->StepSeconds(1);
  EXPECT_TRUE(Shown(panel->secondClueView));
  EXPECT_FLOAT_EQ(X(panel->secondClueView), 540);
  EXPECT_FLOAT_EQ(X(panel->firstClueView), 540 - 1080);
}

TEST_F(CluePanel, PictureNamesThatLeaveThePicturesFolderAreRefused) {
  auto card = panel->firstClueView;
  for (const char* name : {"../settings/ad_quality", "/etc/passwd", "..\\secret", "a\\b"}) {
    SCOPED_TRACE(name);
    log->Clear();
    card->ReconstructView("", "", "", "", "", name, name);
    engine->StepSeconds(0.1);
    EXPECT_EQ(card->pictureVisible->GetSprite(), nullptr);
    EXPECT_EQ(card->pictureHidden->GetSprite(), nullptr);
    EXPECT_FALSE(SpriteLoader::IsCached(ClueView::GetPictureKey(name)));
    EXPECT_EQ(log->Count(platform::core::LogLevel::Warning), 2u);
  }
}

// The panel made and enabled, and the level's events of its first frame before it has laid its
// cards out: a level start alone, or with its first stage (the parameter).
class CluePanelFirstFrame : public WidgetWorld, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    level->SetLevel(QuoteLevel());
    Start();
    panel = MakeWith<CluesInfoSetter>(game_screen::widgets::kCluePanelTemplateGuid);
  }
  static float X(const std::shared_ptr<ClueView>& card) {
    return platform::ui::RectOf(card->Owner())->Position().x;
  }
  std::shared_ptr<CluesInfoSetter> panel;
};

INSTANTIATE_TEST_SUITE_P(Events, CluePanelFirstFrame, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "LevelStartAndFirstStage" : "LevelStart";
                         });

TEST_P(CluePanelFirstFrame, LeaveTheCardsWhereTheLayoutExpectsThem) {
  const float visible = 540, offset = 1080;
  level->FireLevelStart();
  if (GetParam()) level->FireStartStage();
  engine->StepFrame();
  EXPECT_FLOAT_EQ(panel->ClueVisiblePositionX(), visible);
  EXPECT_FLOAT_EQ(panel->ClueSlideOffsetX(), offset);
  auto intro = panel->initClueView;
  EXPECT_EQ(panel->CurrentClueView(), intro);
  EXPECT_TRUE(intro->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(X(intro), visible);
  EXPECT_EQ(intro->headerLeft->Text(), "Guess the quote");
  for (const auto& card : {panel->firstClueView, panel->secondClueView}) {
    EXPECT_FALSE(card->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(X(card), visible + offset);
  }

  // The cards slide as ever: the step card in, the introduction card out to the left.
  level->FireStartStage();
  engine->StepSeconds(1);
  EXPECT_EQ(panel->CurrentClueView(), panel->firstClueView);
  EXPECT_TRUE(panel->firstClueView->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(X(panel->firstClueView), visible);
  EXPECT_FALSE(intro->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(X(intro), visible - offset);
}

class WinCard : public WidgetWorld {
 protected:
  std::shared_ptr<WinScreenClueInfoSetter> Show(GameLevelPtr shown) {
    level->SetLevel(std::move(shown));
    Start();
    auto setter = MakeWith<WinScreenClueInfoSetter>(game_screen::widgets::kWinClueCardTemplateGuid);
    Step();
    return setter;
  }
};

TEST_F(WinCard, ADecodeLevelShowsItsDecodedMessageWithTheWinHeader) {
  auto decode = MakeLevel(LevelType::decode, "<q>Cy</q><s0>XQZW</s0><s1>Keep</s1> <s2>calm</s2>",
                          {{{"keep"}}, {{"calm"}}});
  auto setter = Show(decode);
  auto card = setter->clueView;
  EXPECT_TRUE(card->Owner()->ActiveSelf());
  EXPECT_EQ(card->headerLeft->Text(), "The message");
  EXPECT_EQ(card->description->Text(), decode->LevelInfo->stageInfos.back().Description());
  EXPECT_EQ(card->author->Text(), "Cy");
}

TEST_F(WinCard, ARiddleLevelShowsNoCard) {
  auto setter = Show(RiddleLevel());
  EXPECT_FALSE(setter->clueView->Owner()->ActiveSelf());
}

TEST_F(WinCard, ALevelWithoutStageTextsShowsAnEmptyCard) {
  auto setter = Show(MakeLevel(LevelType::quote, "<q>Only an author</q>", {{{"a"}}}));
  ASSERT_TRUE(setter->clueView->Owner()->ActiveSelf());
  EXPECT_EQ(setter->clueView->headerLeft->Text(), "The quote");
  EXPECT_FALSE(setter->clueView->description->Owner()->ActiveSelf());
}

}  // namespace
}  // namespace game_screen_testing
