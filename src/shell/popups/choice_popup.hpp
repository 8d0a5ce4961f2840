#pragma once
// The choice popups of rare levels share one shape: a yes and a no button, an
// event that carries the answer, and IsBusy while the popup is active and has
// not answered. Their opener shows the popup, listens once, and waits while
// the popup exists and is busy; a popup that closes without answering leaves
// the opener's default.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "platform/core/event.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/ui/button.hpp"

namespace shell::popups {

class ChoicePopup : public foundation::ui_core::UIScreen {
 public:
  // Set by the template.
  std::shared_ptr<platform::ui::Button> buttonNo;
  std::shared_ptr<platform::ui::Button> buttonYes;

  bool IsBusy() const { return is_busy_; }
  // The answer, raised once per answer.
  platform::core::Event<bool>& Choice() { return choice_; }

  // The screen base's creation, then the two buttons' handlers.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void OnNoClick() = 0;
  virtual void OnYesClick() = 0;

 protected:
  // Raises the answer, clears IsBusy and hides with animation.
  void Answer(bool choice);

 private:
  platform::core::Event<bool> choice_;
  bool is_busy_ = false;
  platform::core::DisposablePtr no_handler_;
  platform::core::DisposablePtr yes_handler_;
};

// The popup that answered, or none when the UI service delivered none.
template <class TPopup>
struct ChoiceAnswer {
  bool choice = false;
  std::shared_ptr<TPopup> popup;
};

// The opener's side: shows the popup animated, keeps its first answer, waits
// (testing once per frame) while it exists and is busy.
template <class TPopup>
platform::task::Task<ChoiceAnswer<TPopup>> ShowChoicePopupAsync(
    std::shared_ptr<foundation::ui_core::IUiService> uiService, bool defaultChoice) {
  ChoiceAnswer<TPopup> answer{defaultChoice, nullptr};
  auto show = uiService->template ShowScreenAsync<TPopup>(true);
  std::shared_ptr<TPopup> popup = co_await show;
  if (!popup || !popup->IsAlive()) co_return answer;
  answer.popup = popup;
  auto kept = std::make_shared<bool>(defaultChoice);
  auto subscription = std::make_shared<platform::core::DisposablePtr>();
  std::weak_ptr<platform::core::DisposablePtr> weak = subscription;
  *subscription = popup->Choice().Subscribe([kept, weak](bool value) {
    *kept = value;
    if (auto self = weak.lock(); self && *self) (*self)->Dispose();
  });
  auto wait = platform::task::WaitWhile([popup] { return popup->IsAlive() && popup->IsBusy(); });
  co_await wait;
  (*subscription)->Dispose();
  answer.choice = *kept;
  co_return answer;
}

// Confirms declining the rare-level offer: yes is "decline".
class RareLevelCancelPopup : public ChoicePopup {
 public:
  platform::core::Event<bool>& onCancel = Choice();

  void OnNoClick() override { Answer(false); }
  void OnYesClick() override { Answer(true); }
};

// Asks whether to skip the rare level in play: yes is "skip". Its bubble
// springs in when it becomes active.
class RareLevelSkipPopup : public ChoicePopup {
 public:
  platform::core::Event<bool>& onSkip = Choice();

  // Set by the template.
  std::shared_ptr<platform::ui::RectTransform> bubble;
  std::shared_ptr<platform::ui::CanvasGroup> bubbleOpacity;

  void OnEnable() override;
  void OnNoClick() override { Answer(false); }
  void OnYesClick() override { Answer(true); }
  void AppearBubble();

 private:
  platform::tween::SequencePtr appear_;
};

}  // namespace shell::popups
