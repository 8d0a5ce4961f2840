#pragma once
// The answer panel: the text input field that shows the level field, with a caret of the
// panel's own that blinks and stands under the field's caret position (the field is driven by
// the on-screen keyboard, not a system keyboard), the "send" waves played when the answer has
// its full length, the report of taps on the field and the field's interactivity. While another
// screen is drawn over the panel (a popup, a full-screen page), the waves and the caret's blink
// wait where they are, since nobody sees them, and go on once it has gone.

#include <memory>

#include "foundation/ui_core/i_common_ui_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game_screen/widgets/screen_cover.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

// The answer's input field: it reports presses and gives the position of a character.
class InputFieldCaretPosition : public platform::ui::InputField {
 public:
  // Published after the field's own press handling has placed its caret.
  platform::rx::Observable<platform::rx::Unit> OnPointDown() const {
    return _onPointDown.AsObservable();
  }

  void OnPointerDown(platform::ui::PointerEventData& data) override;

  // The bottom-left corner of the character at the index in the laid-out text, in the text
  // label's local space; at the end of the text (or past it) the point just after the last
  // character, and before the start the first character's corner.
  platform::core::Vector2 GetLocalCaretPosition(int caretPos) const;
  // The caret's index among the laid-out characters (tags left out), within 0 to their count.
  int CaretCharacterIndex() const;

 private:
  platform::rx::Subject<platform::rx::Unit> _onPointDown;
};

class GameInputPanel : public platform::core::Component, public platform::di::IInjectable {
 public:
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr double kWrongColorSeconds = 0.75;

  // Set by the template.
  std::shared_ptr<platform::anim::Animator> wavesAnimator;
  std::shared_ptr<platform::ui::RectTransform> customCaret;
  std::shared_ptr<InputFieldCaretPosition> inputFieldCaretPosition;
  std::shared_ptr<platform::ui::InputField> _levelText;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService);
  // The screens that may cover the panel; without them the panel counts as never covered.
  void SetScreens(std::shared_ptr<foundation::ui_core::ICommonUIService> screens);

  // Published after every tap on the field, before the caret is moved.
  platform::rx::Observable<platform::rx::Unit> OnPointDown() const {
    return _onPointDown.AsObservable();
  }

  // Puts the custom caret under the field's caret and starts a full visible phase.
  void UpdateCustomCaretPosition();
  void OnActivate() { UpdateCustomCaretPosition(); }
  void UpdateInteractableInputField(bool interactable);
  void AnimateButtonSend();
  void StopAnimateButtonSend();
  void AnimateWrongAnswer();
  void SetBgDefaultColorInstantly();
  void SetBgWrongColor();
  // Changes nothing: the wrong answer shows through the game screen's marks and shake.
  void SetBgDefaultColor() {}

  void Start() override;
  void Update() override;

  // Whether a screen was drawn over the panel at its last update.
  bool Covered() const { return _wavesHold.Covered(); }

 private:
  void SetCaretShown(bool shown);

  platform::rx::Subject<platform::rx::Unit> _onPointDown;
  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<foundation::ui_core::ICommonUIService> _screens;
  float _caretTime = 0;
  CoveredAnimatorHold _wavesHold;
};

}  // namespace game_screen::widgets
