#pragma once
// The on-screen keyboard: one KeyboardCharButton per letter key and the panel with its send,
// revert and backspace buttons. The views hold no game logic: a key becomes a typed signal on
// the signal bus. A press shows the key's zoom bubble; sliding to another key and releasing
// types the key under the finger.

#include <memory>
#include <vector>

#include "game/signals/gameplay_signals.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/texture.hpp"

namespace game_screen::keyboard {

enum class KeyboardButtonState : int { Enabled = 0, Disabled = 1 };

class KeyboardCharButton : public platform::core::Component,
                           public platform::di::IInjectable,
                           public platform::ui::IPointerEnterHandler,
                           public platform::ui::IPointerExitHandler,
                           public platform::ui::IPointerDownHandler,
                           public platform::ui::IPointerUpHandler {
 public:
  // Set by the template.
  char character = 'A';
  std::shared_ptr<platform::ui::Image> background;
  std::shared_ptr<platform::core::GameObject> blueLight;
  std::shared_ptr<platform::ui::Label> characterPresenter;
  std::shared_ptr<platform::ui::Label> zoomedCharacterPresenter;
  std::shared_ptr<platform::core::GameObject> zoomedBackgroundObject;
  std::shared_ptr<platform::core::GameObject> tutorialArea;
  // Kept for the template; a disabled key keeps its look.
  std::shared_ptr<platform::ui::Sprite> defaultBackground;
  std::shared_ptr<platform::ui::Sprite> disabledBackground;
  platform::core::Color defaultColor{1, 1, 1, 1};
  platform::core::Color disabledColor{1, 1, 1, 1};

  char Character() const { return character; }
  bool IsInteractable() const { return isInteractable; }

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<platform::di::SignalBus> signalBus);

  // Throws std::out_of_range naming "state" for a value that is not a state.
  void SetState(KeyboardButtonState state);
  void Glow();
  void UnGlow();
  void ShowZoomedPopup();
  void HideZoomedPopup();
  // Types the key's letter when the key is interactable.
  void Click();

  void Start() override;
  void OnPointerEnter(platform::ui::PointerEventData& data) override;
  void OnPointerExit(platform::ui::PointerEventData& data) override;
  void OnPointerDown(platform::ui::PointerEventData& data) override;
  void OnPointerUp(platform::ui::PointerEventData& data) override;

 private:
  bool isInteractable = true;
  std::shared_ptr<platform::di::SignalBus> _signalBus;
};

class Keyboard : public platform::core::Component, public platform::di::IInjectable {
 public:
  // Set by the template; an empty key list is filled from the keyboard's children.
  std::shared_ptr<platform::ui::Button> validateButton;
  std::shared_ptr<platform::ui::Button> reverseButton;
  std::shared_ptr<platform::ui::Button> backspaceButton;
  std::vector<std::shared_ptr<KeyboardCharButton>> keyboardButtons;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<platform::di::SignalBus> signalBus);

  // Every key and the three command buttons stop reacting; nothing changes its look.
  void DisableAllButtons();
  void EnableAllButtons();
  // The first key (in list order) carrying exactly this letter reacts again.
  void EnableButton(char letter);

  // The command buttons' click handlers.
  void RequestValidation();
  void Reverse();
  void Backspace();

  void RefreshKeyboard(const game::signals::GameplaySignals::KeyboardRefreshRequested& signal);
  void ResetKeyboard();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCommandButtons(bool enabled);

  std::shared_ptr<platform::di::SignalBus> _signalBus;
  platform::core::DisposablePtr _refreshSubscription;
  std::vector<platform::core::DisposablePtr> _clicks;
};

}  // namespace game_screen::keyboard
