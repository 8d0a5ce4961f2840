#pragma once
// The three popups of data deletion: the first question, the confirmation
// that deletes every saved piece of the player's data, and the notice after
// it, whose OK quits the game.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/di/container.hpp"

namespace shell::popups {

class DeleteDataPopup : public foundation::ui_core::UIScreen {
 public:
  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<foundation::ui_core::IUiService> uiService);

  void OnNo();
  // Hides at once and asks again.
  void OnDelete();

 protected:
  void OnShow() override {}
  void OnHide() override {}

 private:
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
};

class DeleteDataConfirmPopup : public foundation::ui_core::UIScreen {
 public:
  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<foundation::ui_core::IUiService> uiService,
                 std::shared_ptr<game::user_progress::IUserProgressService> userProgressService);

  void OnNo();
  // Deletes every preference and every file of the game's data folder, keeps
  // every write shut off until the game restarts, and shows the notice.
  void OnYes();

 protected:
  void OnShow() override {}
  void OnHide() override {}

 private:
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
  std::shared_ptr<game::user_progress::IUserProgressService> _userProgressService;
};

class DeletedDataPopup : public foundation::ui_core::UIScreen {
 public:
  // Asks the platform to quit, then hides.
  void OnOk();

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

}  // namespace shell::popups
