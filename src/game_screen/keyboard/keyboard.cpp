#include "game_screen/keyboard/keyboard.hpp"

#include <stdexcept>
#include <string>

#include "platform/ui/rect_transform.hpp"

namespace game_screen::keyboard {

using game::signals::GameplaySignals;

namespace {

void ShowObject(const std::shared_ptr<platform::core::GameObject>& object, bool shown) {
  if (object && object->IsAlive()) object->SetActive(shown);
}

}  // namespace

void KeyboardCharButton::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<platform::di::SignalBus>());
}

void KeyboardCharButton::Construct(std::shared_ptr<platform::di::SignalBus> signalBus) {
  _signalBus = std::move(signalBus);
}

void KeyboardCharButton::SetState(KeyboardButtonState state) {
  switch (state) {
    case KeyboardButtonState::Enabled:
      isInteractable = true;
      if (background) background->SetRaycastTarget(true);
      return;
    case KeyboardButtonState::Disabled:
      isInteractable = false;
      HideZoomedPopup();
      if (background) background->SetRaycastTarget(false);
      return;
  }
  throw std::out_of_range("state: " + std::to_string(static_cast<int>(state)) +
                          " is not a keyboard button state");
}

void KeyboardCharButton::Glow() {
  ShowObject(blueLight, true);
  ShowObject(tutorialArea, true);
}

void KeyboardCharButton::UnGlow() {
  ShowObject(blueLight, false);
  ShowObject(tutorialArea, false);
}

void KeyboardCharButton::ShowZoomedPopup() {
  ShowObject(zoomedBackgroundObject, true);
}

void KeyboardCharButton::HideZoomedPopup() {
  ShowObject(zoomedBackgroundObject, false);
}

void KeyboardCharButton::Click() {
  if (!isInteractable || !_signalBus) return;
  _signalBus->Fire(GameplaySignals::KeyboardCharButtonPressed(character));
}

void KeyboardCharButton::Start() {
  if (zoomedCharacterPresenter) zoomedCharacterPresenter->SetText(std::string(1, character));
  HideZoomedPopup();
  SetState(KeyboardButtonState::Enabled);
}

void KeyboardCharButton::OnPointerEnter(platform::ui::PointerEventData& data) {
  if (!isInteractable) return;
  // A finger passing over the key without a press shows nothing.
  if (data.click_count != 0) ShowZoomedPopup();
}

void KeyboardCharButton::OnPointerExit(platform::ui::PointerEventData&) {
  if (!isInteractable) return;
  HideZoomedPopup();
}

void KeyboardCharButton::OnPointerDown(platform::ui::PointerEventData&) {
  if (!isInteractable) return;
  ShowZoomedPopup();
}

void KeyboardCharButton::OnPointerUp(platform::ui::PointerEventData& data) {
  if (!isInteractable) return;
  // The release goes to the key the press began on; the letter typed is the key's under the
  // finger now.
  auto under = platform::ui::GetComponentInParent<KeyboardCharButton>(
      data.pointer_current_raycast.game_object);
  if (under) under->Click();
}

void Keyboard::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<platform::di::SignalBus>());
}

void Keyboard::Construct(std::shared_ptr<platform::di::SignalBus> signalBus) {
  _signalBus = std::move(signalBus);
}

void Keyboard::Awake() {
  if (keyboardButtons.empty()) {
    if (auto owner = Owner())
      keyboardButtons = owner->GetComponentsInChildren<KeyboardCharButton>();
  }
  std::weak_ptr<Keyboard> weak = std::static_pointer_cast<Keyboard>(shared_from_this());
  if (_signalBus) {
    _refreshSubscription = _signalBus->Subscribe<GameplaySignals::KeyboardRefreshRequested>(
        [weak](const GameplaySignals::KeyboardRefreshRequested& signal) {
          if (auto self = weak.lock(); self && self->IsAlive()) self->RefreshKeyboard(signal);
        });
  }
  auto wire = [&](const std::shared_ptr<platform::ui::Button>& button,
                  void (Keyboard::*handler)()) {
    if (!button) return;
    _clicks.push_back(button->OnClick().Subscribe([weak, handler] {
      if (auto self = weak.lock(); self && self->IsAlive()) ((*self).*handler)();
    }));
  };
  wire(validateButton, &Keyboard::RequestValidation);
  wire(reverseButton, &Keyboard::Reverse);
  wire(backspaceButton, &Keyboard::Backspace);
}

void Keyboard::OnDestroy() {
  if (auto subscription = std::move(_refreshSubscription)) subscription->Dispose();
  for (auto& click : _clicks) click->Dispose();
  _clicks.clear();
}

void Keyboard::SetCommandButtons(bool enabled) {
  for (const auto& button : {validateButton, reverseButton, backspaceButton})
    if (button && button->IsAlive()) button->SetEnabled(enabled);
}

void Keyboard::DisableAllButtons() {
  for (const auto& key : keyboardButtons)
    if (key && key->IsAlive()) key->SetState(KeyboardButtonState::Disabled);
  SetCommandButtons(false);
}

void Keyboard::EnableAllButtons() {
  for (const auto& key : keyboardButtons)
    if (key && key->IsAlive()) key->SetState(KeyboardButtonState::Enabled);
  SetCommandButtons(true);
}

void Keyboard::EnableButton(char letter) {
  for (const auto& key : keyboardButtons) {
    if (key && key->IsAlive() && key->Character() == letter) {
      key->SetState(KeyboardButtonState::Enabled);
      return;
    }
  }
}

void Keyboard::RequestValidation() {
  if (_signalBus) _signalBus->Fire(GameplaySignals::AttemptValidationRequested{});
}

void Keyboard::Reverse() {
  if (_signalBus) _signalBus->Fire(GameplaySignals::RevertCommand{});
}

void Keyboard::Backspace() {
  if (_signalBus) _signalBus->Fire(GameplaySignals::KeyboardBackspaceButtonPressed{});
}

void Keyboard::RefreshKeyboard(const GameplaySignals::KeyboardRefreshRequested&) {
  ResetKeyboard();
}

void Keyboard::ResetKeyboard() {
  EnableAllButtons();
}

}  // namespace game_screen::keyboard
