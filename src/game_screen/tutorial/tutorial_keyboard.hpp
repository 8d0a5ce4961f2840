#pragma once
// The tutorial overlay of the game screen: one tip per tutorial step, the keys to press for each
// step's answer, the pointing hand that shows the next key or the send button, the letter masks
// that colour a step's start word, and the time the current step began. TutorialAnimation is a
// second, animated overlay that the screens may carry.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/prefs/date_time.hpp"
#include "game_screen/keyboard/keyboard.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::tutorial {

class TutorialKeyboard : public platform::core::Component {
 public:
  using KeyList = std::vector<std::shared_ptr<keyboard::KeyboardCharButton>>;

  // The hand's animator trigger that starts its pointing over.
  static constexpr std::string_view kRestartTrigger = "restart";
  // Where the hand points: below a key's centre, and below the send button's centre.
  static constexpr float kHandBelowKey = 50;
  static constexpr float kHandBelowSendButton = 30;
  // The most seconds a step's time can report.
  static constexpr int64_t kMaxSeconds = 2'147'483'647;

  // Set by the template.
  std::shared_ptr<platform::ui::RectTransform> hand;
  std::shared_ptr<platform::ui::RectTransform> sendButton;
  std::vector<std::shared_ptr<platform::core::GameObject>> tips;
  KeyList lettersClue1;
  KeyList lettersClue2;
  KeyList lettersClue3;
  KeyList lettersClue4;
  KeyList lettersClue5;
  KeyList lettersClue6;
  KeyList lettersClue7;
  KeyList lettersClue8;

  // The local date and time the current step began; the earliest date until a step begins.
  const foundation::prefs::DateTime& DateStartStep() const { return date_start_step_; }
  int PrevStepIndex() const { return prev_step_index_; }
  void SetPrevStepIndex(int value) { prev_step_index_ = value; }

  // The character of the key lit now; none while no key is lit.
  std::optional<char> Letter() const;

  void HideAll();
  void UnGlowAll();
  // Lights key indexLetter of the step's key list and points the hand at it; a step outside 0 to
  // 7 or a position the list does not hold lights nothing and leaves the hand where it was.
  void GlowLetter(int indexClue, int indexLetter);
  void PlayHandAnimation();
  void ShowFingerSendButton();
  void RemoveHand();
  // The current step begins now.
  void StartStage();
  void Play(int index);
  void Hide(int index);

  // The mask of a step's start word: "1" for each letter the solved-words list colours.
  static std::string GetHighlightIndex(int stepIndex);
  // Whole seconds from the start to now, truncated; a start that was never set, or a clock that
  // went back, gives a number that stays within 0 to kMaxSeconds.
  static int WholeSecondsBetween(const foundation::prefs::DateTime& start,
                                 const foundation::prefs::DateTime& now);
  // The engine's local date and time now.
  static foundation::prefs::DateTime LocalNow();

  // The key list of a step (0 to 7); null for any other step.
  const KeyList* KeysOf(int indexClue) const;
  // The key lit now, if any.
  const std::shared_ptr<keyboard::KeyboardCharButton>& LitKey() const { return _letter; }

 private:
  std::shared_ptr<platform::anim::Animator> HandAnimator();
  // Puts the hand's point at a point of the rectangle's own space.
  void PlaceHand(const std::shared_ptr<platform::ui::RectTransform>& rect, float below) const;
  void ShowTip(int index, bool shown);

  foundation::prefs::DateTime date_start_step_{};
  int prev_step_index_ = 0;
  std::shared_ptr<keyboard::KeyboardCharButton> _letter;
  std::shared_ptr<platform::anim::Animator> handAnimator;
};

// An animated overlay: a container shown while its animator plays one named state; an animation
// event calls OnLettersShowed.
class TutorialAnimation : public platform::core::Component {
 public:
  // Set by the template.
  std::shared_ptr<platform::core::GameObject> container;
  std::shared_ptr<platform::anim::Animator> animator;
  std::string animationName;

  platform::rx::Observable<platform::rx::Unit> OnLettersShowedEvent() const {
    return _onLettersShowedEvent.AsObservable();
  }

  void Play();
  void ResetState();
  void Wait() {}
  void OnLettersShowed() { _onLettersShowedEvent.OnNext(); }

 private:
  platform::rx::Subject<platform::rx::Unit> _onLettersShowedEvent;
};

}  // namespace game_screen::tutorial
