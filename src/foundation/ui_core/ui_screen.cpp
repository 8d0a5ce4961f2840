#include "foundation/ui_core/ui_screen.hpp"

#include <stdexcept>

#include "foundation/input/i_ui_input_switch.hpp"
#include "foundation/ui_core/i_ui_service.hpp"

namespace foundation::ui_core {

using platform::core::GameObject;
using platform::task::Task;

void UIScreen::Inject(platform::di::Resolver& resolver) {
  Inject(resolver.Resolve<IUiService>(), resolver.Resolve<input::IUiInputSwitch>());
}

void UIScreen::Inject(std::shared_ptr<IUiService> ui_service,
                      std::shared_ptr<input::IUiInputSwitch> input_switch) {
  _ui_service = std::move(ui_service);
  _input_switch = std::move(input_switch);
}

void UIScreen::Awake() {
  auto owner = Owner();
  _ui_group = owner->GetComponent<platform::ui::CanvasGroup>();
  if (!_ui_group) _ui_group = owner->AddComponent<platform::ui::CanvasGroup>();

  auto fade_to = [group = _ui_group, seconds = fadeDuration](float alpha) {
    return platform::tween::ToProperty(group, &platform::ui::CanvasGroup::Alpha,
                                       &platform::ui::CanvasGroup::SetAlpha, 0.0f, alpha, seconds);
  };

  // The start value is applied at once: a screen is transparent from its
  // creation until it is shown.
  _show_tween = fade_to(1.0f);
  _show_tween->From(0.0f);
  _show_tween->SetLink(owner);
  _show_tween->Pause();

  std::weak_ptr<UIScreen> weak = Self();
  _hide_tween = platform::tween::MakeSequence();
  _hide_tween->Append(fade_to(0.0f));
  _hide_tween->AppendInterval(fadeDuration);
  _hide_tween->AppendCallback([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->hide_holds_input_ = false;
    if (self->_input_switch) self->_input_switch->EnableInput();
  });
  _hide_tween->OnStart([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->hide_holds_input_ = true;
    if (self->_input_switch) self->_input_switch->DisableInput();
  });
  _hide_tween->OnComplete([weak] {
    if (auto self = weak.lock()) GameObject::Destroy(self->Owner());
  });
  // Killed half-way (its screen destroyed, say), the hide would otherwise
  // leave the whole UI without input.
  _hide_tween->OnKill([weak] {
    auto self = weak.lock();
    if (!self || !self->hide_holds_input_) return;
    self->hide_holds_input_ = false;
    if (self->_input_switch) self->_input_switch->EnableInput();
  });
  _hide_tween->SetLink(owner);
  _hide_tween->Pause();
}

void UIScreen::BeginShow() {
  if (!_ui_service) throw std::logic_error("The screen was shown before it was injected");
  _ui_service->RegisterScreen(Self());
  if (_input_switch) _input_switch->EnableInput();
}

void UIScreen::Show(bool animate) {
  BeginShow();
  if (animate)
    _show_tween->Play();
  else
    _ui_group->SetAlpha(1);
  OnShow();
}

Task<void> UIScreen::ShowAsync(bool animate) {
  auto self = Self();
  BeginShow();
  if (animate) {
    auto fade = _show_tween;
    fade->Play();
    co_await fade->AwaitCompletion();
    // Destroyed during its fade-in: nothing is left to show.
    if (!self->IsAlive()) co_return;
  } else {
    _ui_group->SetAlpha(1);
  }
  OnShow();
}

void UIScreen::BeginHide(bool animate) {
  if (_ui_service) _ui_service->UnregisterScreen(Self());
  if (!animate) {
    OnHide();
    GameObject::Destroy(Owner());
    return;
  }
  // A hide already under way is neither restarted nor lengthened.
  if (hide_started_) return;
  hide_started_ = true;
  std::weak_ptr<UIScreen> weak = Self();
  _hide_tween->AppendCallback([weak] {
    if (auto self = weak.lock()) self->OnHide();
  });
  _hide_tween->Play();
}

void UIScreen::Hide(bool animate) {
  BeginHide(animate);
}

Task<void> UIScreen::HideAsync(bool animate) {
  auto self = Self();
  BeginHide(animate);
  if (animate) {
    auto hide = _hide_tween;
    co_await hide->AwaitCompletion();
  }
}

}  // namespace foundation::ui_core
