/*
 * Chains the steps of data deletion: a popup that is answered with consent hides itself and has
 * the UI service show the next one by type, while a refusal just hides it. Inject must have run
 * before a button is handled, because the handlers use the stored services unchecked.
 */
#include "shell/popups/delete_data_popups.hpp"

#include "platform/core/engine.hpp"

namespace shell::popups {

using foundation::ui_core::IUiService;

void DeleteDataPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<IUiService>());
}

void DeleteDataPopup::Construct(std::shared_ptr<IUiService> ui_service) {
  _uiService = std::move(ui_service);
}

void DeleteDataPopup::OnNo() {
  Hide(true);
}

void DeleteDataPopup::OnDelete() {
  // The copy keeps the service usable after Hide, so nothing is read from this popup once it is on
  // its way out.
  auto ui_service = _uiService;
  Hide(false);
  ui_service->ShowScreen<DeleteDataConfirmPopup>(false);
}

void DeleteDataConfirmPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<IUiService>(),
            resolver.Resolve<game::user_progress::IUserProgressService>());
}

void DeleteDataConfirmPopup::Construct(
    std::shared_ptr<IUiService> ui_service,
    std::shared_ptr<game::user_progress::IUserProgressService> userProgressService) {
  _uiService = std::move(ui_service);
  _userProgressService = std::move(userProgressService);
}

void DeleteDataConfirmPopup::OnNo() {
  Hide(true);
}

void DeleteDataConfirmPopup::OnYes() {
  // Clearing comes first, so the notice appears after the call has returned.
  _userProgressService->ClearUserData();
  auto ui_service = _uiService;
  Hide(false);
  ui_service->ShowScreen<DeletedDataPopup>(false);
}

void DeletedDataPopup::OnOk() {
  platform::core::Application::Quit();
  Hide(true);
}

}  // namespace shell::popups
