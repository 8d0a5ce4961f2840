#pragma once
// Small components that screen templates carry: a button with a settable label, an empty
// marker, the long-press trigger that repeats an event while a press is held, and the root that
// drives the game screen's hint waves and arrows.

#include <memory>
#include <string>

#include "foundation/ui_core/i_common_ui_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game_screen/widgets/screen_cover.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pointer_event.hpp"

namespace game_screen::widgets {

class ButtonSimple : public platform::core::Component {
 public:
  // Set by the template.
  std::shared_ptr<platform::ui::Label> _label;

  void SetText(const std::string& text);
};

// Marks a place in a template; nothing looks it up.
class SlotsHolder : public platform::core::Component {};

// Raises onLongPress once a press has been held for more than 0.8 s of game time, then about
// every 0.1 s while it is held; releasing or leaving the component's area stops it.
class LongPressTrigger : public platform::core::Component,
                         public platform::ui::IPointerDownHandler,
                         public platform::ui::IPointerUpHandler,
                         public platform::ui::IPointerExitHandler {
 public:
  LongPressTrigger() : _durationThreshold(0.8f), _triggerFrequency(0.1f) {}

  // Handlers are bound by the template.
  platform::core::Event<> onLongPress;

  void OnPointerDown(platform::ui::PointerEventData& data) override;
  void OnPointerUp(platform::ui::PointerEventData& data) override;
  void OnPointerExit(platform::ui::PointerEventData& data) override;
  void Update() override;

 private:
  float _durationThreshold;
  float _triggerFrequency;
  bool _isPointerDown = false;
  bool _longPressTriggered = false;
  float _timePressStarted = 0;
  float _triggerPressStarted = 0;
};

// The game screen's hint waves (a state animation with the state "Base Layer.Del") and its two
// hint arrows. Its operations are bound to animation and UI events of the template. While a
// screen is drawn over it, the waves are held where they are.
class AdditionRoot : public platform::core::Component, public platform::di::IInjectable {
 public:
  static constexpr float DELAY_FIRST_LEVEL_ENTER = 1.5f;
  static constexpr float DELAY_DEFAULT_LEVEL_ENTER = 4.0f;

  // Set by the template.
  std::shared_ptr<platform::core::GameObject> parentAnimatorWaves;
  std::shared_ptr<platform::anim::Animator> animatorWaves;
  std::shared_ptr<platform::ui::CanvasGroup> arrowPull;
  std::shared_ptr<platform::ui::CanvasGroup> arrowPush;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService);
  // The screens that may cover the waves; without them they are never held.
  void SetScreens(std::shared_ptr<foundation::ui_core::ICommonUIService> screens);

  void Update() override;
  // Whether a screen was drawn over the waves at the last update.
  bool Covered() const { return _wavesHold.Covered(); }

  void ShowAnimationWavesContainer();
  void HideAnimationWavesContainer();
  void SetDelayAnimation(bool isFirstLevelInSession);
  // Restarts the wait for the waves; nothing before a delay was chosen.
  void TryShowAnimationWaves();
  void ShowAnimationWaves();
  void HideAnimationWaves();
  void ShowArrows();
  void HideArrows();

 private:
  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<foundation::ui_core::ICommonUIService> _screens;
  CoveredAnimatorHold _wavesHold;
  float _delay = 0;
  bool _isSettedDelay = false;
  int _firstSessionLevel = -1;
};

}  // namespace game_screen::widgets
