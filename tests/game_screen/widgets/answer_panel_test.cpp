// The answer panel headless: the custom caret placed from the real font's metrics at the
// start, between letters, at the end and for stale positions, the blink on scaled time, taps
// on the field, the send waves and the wrong-answer restore call.

#include "game_screen/widgets/game_input_panel.hpp"

#include <gtest/gtest.h>

#include "platform/ui/font.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game_screen::widgets::GameInputPanel;

class AnswerPanel : public WidgetWorld {
 protected:
  AnswerPanel() {
    Start();
    panel = MakeWith<GameInputPanel>(game_screen::widgets::kAnswerPanelTemplateGuid);
    field = panel->inputFieldCaretPosition;
    taps = 0;
    subscription = panel->OnPointDown().Subscribe([this] {
      ++taps;
      caretAtTap = panel->customCaret->AnchoredPosition().x;
    });
    Step();
  }
  ~AnswerPanel() override { subscription->Dispose(); }

  float CaretX() const { return panel->customCaret->AnchoredPosition().x; }
  bool CaretShown() const { return panel->customCaret->Owner()->ActiveSelf(); }
  // A point of the field's text, in the reference canvas.
  platform::core::Vector2 OnText(float local_x) const {
    auto label = field->TextComponent();
    auto world = platform::ui::RectOf(label->Owner())->TransformPoint({local_x, 0});
    return {world.x, 1920 - world.y};
  }

  std::shared_ptr<GameInputPanel> panel;
  std::shared_ptr<game_screen::widgets::InputFieldCaretPosition> field;
  int taps = 0;
  float caretAtTap = 0;
  platform::core::DisposablePtr subscription;
};

TEST_F(AnswerPanel, TheCaretStandsWhereTheFontPutsEachLetter) {
  field->SetText("CAT");
  auto* font = platform::ui::FontLibrary::Get(platform::ui::FontStyle::Bold,
                                              static_cast<int>(look::kAnswerSize));
  ASSERT_NE(font, nullptr);
  float start = field->GetLocalCaretPosition(0).x;
  // Each step is the letter's advance, its kerning with the next and the letter spacing.
  float afterC = start + font->Advance('C') + font->Kerning('C', 'A') + look::kAnswerSpacing;
  float afterA = afterC + font->Advance('A') + font->Kerning('A', 'T') + look::kAnswerSpacing;
  float end = afterA + font->Advance('T');
  EXPECT_NEAR(field->GetLocalCaretPosition(1).x, afterC, 1);
  EXPECT_NEAR(field->GetLocalCaretPosition(2).x, afterA, 1);
  EXPECT_NEAR(field->GetLocalCaretPosition(3).x, end, 1.5);
  // The text is centred in the field: it starts left of the middle by half its width.
  EXPECT_NEAR(start, -(end - start) / 2, 2);
  // Positions outside the text name its ends.
  EXPECT_FLOAT_EQ(field->GetLocalCaretPosition(9).x, field->GetLocalCaretPosition(3).x);
  EXPECT_FLOAT_EQ(field->GetLocalCaretPosition(-2).x, start);

  for (int position : {0, 1, 3}) {
    field->SetStringPosition(position);
    panel->UpdateCustomCaretPosition();
    EXPECT_FLOAT_EQ(CaretX(), field->GetLocalCaretPosition(position).x) << position;
  }
}

TEST_F(AnswerPanel, ATapBetweenLettersMovesBothCaretsAndIsReportedFirst) {
  field->SetText("CAT");
  field->SetStringPosition(3);
  panel->UpdateCustomCaretPosition();
  Step();
  float betweenAandT = (field->GetLocalCaretPosition(2).x + field->GetLocalCaretPosition(1).x) / 2;
  // A little right of the A's middle: nearer the gap between A and T.
  float x = (betweenAandT + field->GetLocalCaretPosition(2).x) / 2 + 2;
  auto point = OnText(x);
  Tap(point.x, point.y);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(field->StringPosition(), 2);
  // Reported before the custom caret moved.
  EXPECT_FLOAT_EQ(caretAtTap, field->GetLocalCaretPosition(3).x);
  EXPECT_FLOAT_EQ(CaretX(), field->GetLocalCaretPosition(2).x);
  EXPECT_TRUE(CaretShown());
}

TEST_F(AnswerPanel, AStaleCaretPositionStillPlacesTheCaretInTheTextAsItIs) {
  // A tap at the end of the marked text takes a position past the letters it shows.
  field->SetText("C<color=#e13939ff>A</color>T");
  Step();
  auto point = OnText(field->GetLocalCaretPosition(3).x + 30);
  Tap(point.x, point.y);
  EXPECT_GT(field->StringPosition(), 3);
  EXPECT_FLOAT_EQ(CaretX(), field->GetLocalCaretPosition(3).x);

  // A right answer empties the field.
  field->SetText("");
  panel->UpdateCustomCaretPosition();
  EXPECT_FLOAT_EQ(CaretX(), field->GetLocalCaretPosition(0).x);
  EXPECT_EQ(field->CaretCharacterIndex(), 0);
}

TEST_F(AnswerPanel, TheCaretBlinksInHalfSecondPhasesOfScaledTime) {
  field->SetText("CAT");
  panel->UpdateCustomCaretPosition();
  engine->StepSeconds(0.4);
  EXPECT_TRUE(CaretShown());
  // A move starts a full visible phase again.
  panel->UpdateCustomCaretPosition();
  engine->StepSeconds(0.4);
  EXPECT_TRUE(CaretShown());
  engine->StepSeconds(0.15);
  EXPECT_FALSE(CaretShown());
  engine->StepSeconds(0.5);
  EXPECT_TRUE(CaretShown());

  // Half speed: the phase lasts a second of the clock.
  engine->SetTimeScale(0.5f);
  panel->UpdateCustomCaretPosition();
  engine->StepSeconds(0.9);
  EXPECT_TRUE(CaretShown());
  engine->StepSeconds(0.15);
  EXPECT_FALSE(CaretShown());
}

TEST_F(AnswerPanel, AFieldThatIsNotInteractableKeepsItsCaretWhereItIs) {
  field->SetText("CAT");
  field->SetStringPosition(3);
  panel->UpdateInteractableInputField(false);
  auto point = OnText(field->GetLocalCaretPosition(1).x);
  Tap(point.x, point.y);
  EXPECT_EQ(field->StringPosition(), 3);
  panel->UpdateInteractableInputField(true);
  Tap(point.x, point.y);
  EXPECT_EQ(field->StringPosition(), 1);
}

TEST_F(AnswerPanel, SendWavesPlayFromTheStartAndStop) {
  auto waves = panel->wavesAnimator;
  EXPECT_FALSE(waves->Owner()->ActiveSelf());
  panel->AnimateButtonSend();
  EXPECT_TRUE(waves->Owner()->ActiveSelf());
  engine->StepSeconds(0.5);
  auto playing = waves->CurrentStateInfo();
  EXPECT_TRUE(playing.IsName("Base Layer.Highlight"));
  EXPECT_GT(playing.normalized_time, 0.3f);
  panel->AnimateButtonSend();
  Step();
  EXPECT_LT(waves->CurrentStateInfo().normalized_time, 0.1f);
  panel->StopAnimateButtonSend();
  EXPECT_FALSE(waves->Enabled());
  EXPECT_FALSE(waves->Owner()->ActiveSelf());
}

TEST_F(AnswerPanel, AWrongAnswerLeavesOneRestoreCallPendingThatALevelStartDrops) {
  panel->AnimateWrongAnswer();
  engine->StepSeconds(0.5);
  panel->AnimateWrongAnswer();
  engine->StepSeconds(0.5);
  // The first call's time has passed; only the second is pending.
  EXPECT_TRUE(panel->IsInvoking("SetBgDefaultColor"));
  engine->StepSeconds(0.3);
  EXPECT_FALSE(panel->IsInvoking("SetBgDefaultColor"));

  panel->AnimateWrongAnswer();
  game->FireLevelStart();
  EXPECT_FALSE(panel->IsInvoking("SetBgDefaultColor"));
}

}  // namespace
}  // namespace game_screen_testing
