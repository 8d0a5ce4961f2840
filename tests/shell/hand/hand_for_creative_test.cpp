// The recording hand on its real template, driven by the mouse: it appears
// with a press where the press is, follows the pointer, and goes half a
// second after the release.

#include "shell/hand/hand_for_creative.hpp"

#include <gtest/gtest.h>

#include "foundation/factories/template_instantiation.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/ui.hpp"
#include "shell/hand/recording_hand_template.hpp"
#include "support/engine_fixture.hpp"

namespace {
using platform::core::Vector2;

class RecordingHand : public testing_support::EngineTest {
 protected:
  RecordingHand() {
    // Half the reference size: the root's scale factor is 0.5.
    platform::ui::Screen::SetSize(540, 960);
    container = platform::di::Container::CreateRoot();
    auto root = foundation::factories::InstantiateTemplate(
        *container, shell::hand::RecordingHandTemplate(nullptr, /*hideCursor=*/true));
    hand = root->GetComponent<HandForCreative>();
    handObject = hand->_handAnimator->Owner();
    Step();
  }
  ~RecordingHand() override { engine.reset(); }

  // The mouse in window pixels (y down).
  void Mouse(float x, float y, bool down) {
    engine->Pointer().position = {x, y};
    engine->Pointer().primary_down = down;
    Step();
  }
  Vector2 HandPosition() const { return platform::ui::RectOf(handObject)->AnchoredPosition(); }
  std::string State() const { return hand->_handAnimator->CurrentStateInfo().name; }

  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<HandForCreative> hand;
  std::shared_ptr<platform::core::GameObject> handObject;
};

TEST_F(RecordingHand, PressShowsTheHandAtThePressAndReleaseHidesItHalfASecondLater) {
  EXPECT_FALSE(engine->Pointer().visible);
  EXPECT_EQ(State(), "ClickIdle");
  // Hidden first, as after an earlier release.
  Mouse(10, 10, true);
  Mouse(10, 10, false);
  engine->StepSeconds(0.6);
  ASSERT_FALSE(handObject->ActiveSelf());

  Mouse(100, 760, true);
  EXPECT_TRUE(handObject->ActiveSelf());
  EXPECT_EQ(State(), "Click");
  // 100 and 960 - 760 = 200 screen pixels, in units of the half-size root.
  EXPECT_EQ(HandPosition(), (Vector2{200, 400}));

  Mouse(150, 660, true);
  EXPECT_EQ(HandPosition(), (Vector2{300, 600}));

  Mouse(150, 660, false);
  EXPECT_EQ(State(), "Up");
  EXPECT_TRUE(hand->IsHiding());
  engine->StepSeconds(0.45);
  EXPECT_TRUE(handObject->ActiveSelf());
  engine->StepSeconds(0.1);
  EXPECT_FALSE(handObject->ActiveSelf());
  EXPECT_FALSE(hand->IsHiding());
}

TEST_F(RecordingHand, APressDuringTheHideMovesTheHandAndTheFirstHideStillEndsIt) {
  Mouse(100, 760, true);
  Mouse(100, 760, false);
  engine->StepSeconds(0.2);
  Mouse(300, 460, true);
  // Still shown from the first press: moved, but no new press animation.
  EXPECT_EQ(State(), "Up");
  EXPECT_EQ(HandPosition(), (Vector2{600, 1000}));
  engine->StepSeconds(0.3);
  EXPECT_FALSE(handObject->ActiveSelf());
}

TEST_F(RecordingHand, ReleasingTwiceStartsOneHide) {
  Mouse(100, 760, true);
  hand->TouchControllerOnOnTouchEnded({100, 200, 0});
  engine->StepSeconds(0.3);
  hand->TouchControllerOnOnTouchEnded({100, 200, 0});
  engine->StepSeconds(0.25);
  // Gone 0.5 s after the first release, not after the second.
  EXPECT_FALSE(handObject->ActiveSelf());
}

TEST_F(RecordingHand, WithoutAUiRootScreenPixelsAreTheUnits) {
  auto bare = platform::ui::CreateUiObject("BareHand");
  auto picture = platform::ui::CreateUiObject("Hand", bare);
  auto lone = bare->AddComponent<HandForCreative>();
  lone->_handAnimator = picture->AddComponent<platform::anim::Animator>();
  Step();
  ASSERT_EQ(lone->RootUi, nullptr);
  lone->TouchControllerOnOnTouchStarted({100, 200, 0});
  EXPECT_EQ(platform::ui::RectOf(picture)->AnchoredPosition(), (Vector2{100, 200}));
}

}  // namespace
