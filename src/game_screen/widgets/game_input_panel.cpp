#include "game_screen/widgets/game_input_panel.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/ui/text_layout.hpp"

namespace game_screen::widgets {

namespace {
constexpr const char* kSetBgDefaultColor = "SetBgDefaultColor";
constexpr const char* kWavesState = "Base Layer.Highlight";
}  // namespace

void InputFieldCaretPosition::OnPointerDown(platform::ui::PointerEventData& data) {
  auto keep = shared_from_this();
  InputField::OnPointerDown(data);
  _onPointDown.OnNext();
}

platform::core::Vector2 InputFieldCaretPosition::GetLocalCaretPosition(int caretPos) const {
  auto label = TextComponent();
  if (!label) return {};
  const auto& layout = label->Layout();
  // A stale index (a text emptied after a right answer, or a position taken in a longer marked
  // text) must still name a place in the text as it is now.
  int count = static_cast<int>(layout.characters.size());
  int index = std::clamp(caretPos, 0, count);
  return platform::ui::CaretPosition(layout, index);
}

int InputFieldCaretPosition::CaretCharacterIndex() const {
  auto label = TextComponent();
  if (!label) return 0;
  const auto& layout = label->Layout();
  int count = static_cast<int>(layout.characters.size());
  return std::clamp(platform::ui::CharacterIndexForSource(layout, StringPosition()), 0, count);
}

void GameInputPanel::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::progress::IGameProgressService>());
  SetScreens(resolver.TryResolve<foundation::ui_core::ICommonUIService>());
}

void GameInputPanel::SetScreens(std::shared_ptr<foundation::ui_core::ICommonUIService> screens) {
  _screens = std::move(screens);
}

void GameInputPanel::Construct(
    std::shared_ptr<game::progress::IGameProgressService> gameProgressService) {
  _gameProgressService = std::move(gameProgressService);
}

void GameInputPanel::Start() {
  auto self = shared_from_this();
  std::weak_ptr<GameInputPanel> weak = std::static_pointer_cast<GameInputPanel>(self);
  if (_gameProgressService) {
    platform::rx::AddTo(_gameProgressService->OnLevelStart().Subscribe([weak] {
      if (auto panel = weak.lock(); panel && panel->IsAlive()) panel->SetBgDefaultColorInstantly();
    }),
                        self);
  }
  if (inputFieldCaretPosition) {
    platform::rx::AddTo(inputFieldCaretPosition->OnPointDown().Subscribe([weak] {
      auto panel = weak.lock();
      if (!panel || !panel->IsAlive()) return;
      panel->_onPointDown.OnNext();
      if (panel->IsAlive()) panel->UpdateCustomCaretPosition();
    }),
                        self);
  }
}

void GameInputPanel::UpdateCustomCaretPosition() {
  if (customCaret && customCaret->IsAlive()) {
    float x = 0;
    if (inputFieldCaretPosition && inputFieldCaretPosition->IsAlive()) {
      int index = 0;
      if (_levelText && _levelText->IsAlive()) {
        // The field's caret counts the text's code points, tags included; the laid-out text
        // counts only what is shown.
        auto label = inputFieldCaretPosition->TextComponent();
        if (label) {
          index =
              platform::ui::CharacterIndexForSource(label->Layout(), _levelText->StringPosition());
        }
      }
      x = inputFieldCaretPosition->GetLocalCaretPosition(index).x;
    }
    customCaret->SetAnchoredPosition({x, customCaret->AnchoredPosition().y});
  }
  _caretTime = 0;
  SetCaretShown(true);
}

void GameInputPanel::SetCaretShown(bool shown) {
  if (!customCaret || !customCaret->IsAlive()) return;
  if (auto owner = customCaret->Owner()) owner->SetActive(shown);
}

void GameInputPanel::Update() {
  // Under a screen the caret keeps its phase; its blink goes on when the screen has gone.
  if (_wavesHold.Update(_screens.get(), *Owner(), wavesAnimator)) return;
  _caretTime += platform::core::Time::deltaTime();
  if (_caretTime < kBlinkSeconds) return;
  _caretTime = 0;
  if (!customCaret || !customCaret->IsAlive()) return;
  if (auto owner = customCaret->Owner()) owner->SetActive(!owner->ActiveSelf());
}

void GameInputPanel::UpdateInteractableInputField(bool interactable) {
  if (inputFieldCaretPosition) inputFieldCaretPosition->SetInteractable(interactable);
}

void GameInputPanel::AnimateButtonSend() {
  if (!wavesAnimator) return;
  if (auto owner = wavesAnimator->Owner()) owner->SetActive(true);
  wavesAnimator->SetEnabled(true);
  wavesAnimator->Play(kWavesState, 0);
}

void GameInputPanel::StopAnimateButtonSend() {
  if (!wavesAnimator) return;
  wavesAnimator->SetEnabled(false);
  if (auto owner = wavesAnimator->Owner()) owner->SetActive(false);
}

void GameInputPanel::AnimateWrongAnswer() {
  SetBgDefaultColorInstantly();
  SetBgWrongColor();
}

void GameInputPanel::SetBgDefaultColorInstantly() {
  CancelInvoke(kSetBgDefaultColor);
}

void GameInputPanel::SetBgWrongColor() {
  std::weak_ptr<GameInputPanel> weak = std::static_pointer_cast<GameInputPanel>(shared_from_this());
  Invoke(kSetBgDefaultColor, kWrongColorSeconds, [weak] {
    if (auto panel = weak.lock(); panel && panel->IsAlive()) panel->SetBgDefaultColor();
  });
}

}  // namespace game_screen::widgets
