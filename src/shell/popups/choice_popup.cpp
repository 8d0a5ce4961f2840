#include "shell/popups/choice_popup.hpp"

#include "platform/tween/tween.hpp"

namespace shell::popups {

void ChoicePopup::Awake() {
  UIScreen::Awake();
  std::weak_ptr<ChoicePopup> weak = Self<ChoicePopup>();
  if (buttonNo)
    no_handler_ = buttonNo->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->OnNoClick();
    });
  if (buttonYes)
    yes_handler_ = buttonYes->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->OnYesClick();
    });
}

void ChoicePopup::OnEnable() {
  is_busy_ = true;
}

void ChoicePopup::OnDisable() {
  is_busy_ = false;
}

void ChoicePopup::Answer(bool choice) {
  choice_.Invoke(choice);
  is_busy_ = false;
  Hide(true);
}

void RareLevelSkipPopup::OnEnable() {
  ChoicePopup::OnEnable();
  AppearBubble();
}

void RareLevelSkipPopup::AppearBubble() {
  if (appear_ && appear_->IsActive()) appear_->Kill();
  if (bubble) bubble->SetLocalScale({0.5f, 0.5f, 1});
  if (bubbleOpacity) bubbleOpacity->SetAlpha(0);
  appear_ = platform::tween::MakeSequence();
  if (bubble) {
    auto grow = platform::tween::ToProperty(bubble, &platform::ui::RectTransform::LocalScale,
                                            &platform::ui::RectTransform::SetLocalScale,
                                            platform::core::Vector3{1, 1, 1},
                                            platform::core::Vector3{1, 1, 1}, 0.3);
    grow->SetEase(platform::tween::Ease::OutBack);
    appear_->Join(grow);
  }
  if (bubbleOpacity) {
    auto fade = platform::tween::ToProperty(bubbleOpacity, &platform::ui::CanvasGroup::Alpha,
                                            &platform::ui::CanvasGroup::SetAlpha, 1.0f, 1.0f, 0.15);
    fade->SetEase(platform::tween::Ease::Linear);
    appear_->Join(fade);
  }
  auto bubble_object = bubble ? bubble->Owner() : bubbleOpacity ? bubbleOpacity->Owner() : nullptr;
  if (bubble_object) appear_->SetLink(bubble_object, platform::tween::LinkBehaviour::KillOnDisable);
}

}  // namespace shell::popups
