#include "shell/popups/delete_data_popups.hpp"

#include "platform/core/engine.hpp"

namespace shell::popups {

using foundation::ui_core::IUiService;

void DeleteDataPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<IUiService>());
}

void DeleteDataPopup::Construct(std::shared_ptr<IUiService> uiService) {
  _uiService = std::move(uiService);
}

void DeleteDataPopup::OnNo() {
  Hide(true);
}

void DeleteDataPopup::OnDelete() {
  auto uiService = _uiService;
  Hide(false);
  uiService->ShowScreen<DeleteDataConfirmPopup>(false);
}

void DeleteDataConfirmPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<IUiService>(),
            resolver.Resolve<game::user_progress::IUserProgressService>());
}

void DeleteDataConfirmPopup::Construct(
    std::shared_ptr<IUiService> uiService,
    std::shared_ptr<game::user_progress::IUserProgressService> userProgressService) {
  _uiService = std::move(uiService);
  _userProgressService = std::move(userProgressService);
}

void DeleteDataConfirmPopup::OnNo() {
  Hide(true);
}

void DeleteDataConfirmPopup::OnYes() {
  _userProgressService->ClearUserData();
  auto uiService = _uiService;
  Hide(false);
  uiService->ShowScreen<DeletedDataPopup>(false);
}

void DeletedDataPopup::OnOk() {
  platform::core::Application::Quit();
  Hide(true);
}

}  // namespace shell::popups
