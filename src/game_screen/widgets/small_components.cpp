#include "game_screen/widgets/small_components.hpp"

#include "platform/core/engine.hpp"

namespace game_screen::widgets {

namespace {
constexpr const char* kShowAnimationWaves = "ShowAnimationWaves";
constexpr const char* kWavesState = "Base Layer.Del";
}  // namespace

void ButtonSimple::SetText(const std::string& text) {
  if (_label && _label->IsAlive()) _label->SetText(text);
}

void LongPressTrigger::OnPointerDown(platform::ui::PointerEventData&) {
  _timePressStarted = platform::core::Time::time();
  _isPointerDown = true;
  _longPressTriggered = false;
}

void LongPressTrigger::OnPointerUp(platform::ui::PointerEventData&) {
  _isPointerDown = false;
  _longPressTriggered = false;
}

void LongPressTrigger::OnPointerExit(platform::ui::PointerEventData&) {
  _isPointerDown = false;
  _longPressTriggered = false;
}

void LongPressTrigger::Update() {
  if (!_isPointerDown) return;
  float now = platform::core::Time::time();
  if (!_longPressTriggered) {
    if (now - _timePressStarted > _durationThreshold) {
      _longPressTriggered = true;
      _triggerPressStarted = now;
      onLongPress.Invoke();
    }
  } else if (now - _triggerPressStarted > _triggerFrequency) {
    onLongPress.Invoke();
    _triggerPressStarted = now;
  }
}

void AdditionRoot::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::progress::IGameProgressService>());
  SetScreens(resolver.TryResolve<foundation::ui_core::ICommonUIService>());
}

void AdditionRoot::SetScreens(std::shared_ptr<foundation::ui_core::ICommonUIService> screens) {
  _screens = std::move(screens);
}

void AdditionRoot::Update() {
  _wavesHold.Update(_screens.get(), *Owner(), animatorWaves);
}

void AdditionRoot::Construct(
    std::shared_ptr<game::progress::IGameProgressService> gameProgressService) {
  _gameProgressService = std::move(gameProgressService);
}

void AdditionRoot::ShowAnimationWavesContainer() {
  if (parentAnimatorWaves) parentAnimatorWaves->SetActive(true);
}

void AdditionRoot::HideAnimationWavesContainer() {
  if (parentAnimatorWaves) parentAnimatorWaves->SetActive(false);
}

void AdditionRoot::SetDelayAnimation(bool isFirstLevelInSession) {
  int level = _gameProgressService ? _gameProgressService->CurrentLevelIndex() : 0;
  if (_firstSessionLevel != -1 && level > _firstSessionLevel) {
    if (_gameProgressService) _gameProgressService->UnmarkFirstLevelInSession();
    _delay = DELAY_DEFAULT_LEVEL_ENTER;
    _isSettedDelay = true;
    return;
  }
  _delay = isFirstLevelInSession ? DELAY_FIRST_LEVEL_ENTER : DELAY_DEFAULT_LEVEL_ENTER;
  if (isFirstLevelInSession) _firstSessionLevel = level;
  _isSettedDelay = true;
}

void AdditionRoot::TryShowAnimationWaves() {
  if (!_isSettedDelay) return;
  CancelInvoke();
  std::weak_ptr<AdditionRoot> weak = std::static_pointer_cast<AdditionRoot>(shared_from_this());
  Invoke(kShowAnimationWaves, _delay, [weak] {
    if (auto self = weak.lock(); self && self->IsAlive()) self->ShowAnimationWaves();
  });
}

void AdditionRoot::ShowAnimationWaves() {
  if (!animatorWaves) return;
  if (auto object = animatorWaves->Owner()) object->SetActive(true);
  animatorWaves->SetEnabled(true);
  animatorWaves->Play(kWavesState, 0);
}

void AdditionRoot::HideAnimationWaves() {
  CancelInvoke();
  if (!animatorWaves) return;
  animatorWaves->SetEnabled(false);
  if (auto object = animatorWaves->Owner()) object->SetActive(false);
}

void AdditionRoot::ShowArrows() {
  if (arrowPull) arrowPull->SetAlpha(1);
  if (arrowPush) arrowPush->SetAlpha(1);
}

void AdditionRoot::HideArrows() {
  if (arrowPull) arrowPull->SetAlpha(0);
  if (arrowPush) arrowPush->SetAlpha(0);
}

}  // namespace game_screen::widgets
