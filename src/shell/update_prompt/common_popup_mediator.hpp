#pragma once
// The update-prompt mediator: decides once per start, from the configured
// hard and soft versions and the application's own version, whether a hard,
// a soft or no update prompt is due, and shows it when asked. A soft prompt
// is shown at most once per calendar day; a hard one every time.
//
// Bad data never stops start-up: a missing settings record, a version text
// that is no version (a part beyond the 32-bit range included) and a stored
// last showing that cannot be read all mean no prompt. A soft prompt whose
// show fails is logged and counts as closed, so start-up goes on; a hard one
// is logged and keeps start-up waiting, as a hard prompt does.

#include <functional>
#include <memory>

#include "foundation/ui_core/i_ui_service.hpp"
#include "game/data/settings_records.hpp"
#include "platform/di/container.hpp"

namespace shell::update_prompt {

class ICommonPopupMediator {
 public:
  virtual ~ICommonPopupMediator() = default;
  // Decides the reason and keeps it; a text that is no version keeps the
  // reason it had.
  virtual void InitUpdatePopupData(
      std::shared_ptr<const game::data::UpdatePopupSettings> settings) = 0;
  // Shows the prompt without waiting when the kept reason and the frequency
  // rule allow it, and answers whether it did. onClose runs when the player
  // closes a soft prompt (or when a soft prompt could not be shown).
  virtual bool TryShowUpdatePopup(std::function<void()> onClose) = 0;
};

class CommonPopupMediator final : public ICommonPopupMediator,
                                  public std::enable_shared_from_this<CommonPopupMediator> {
 public:
  enum class ShowUpdatePopupReason { DontShow = 0, ShowHard = 1, ShowSoft = 2 };

  // The prompt's payload.
  struct UpdatePopupData {
    ShowUpdatePopupReason reason = ShowUpdatePopupReason::DontShow;
    std::function<void()> onClose;
  };

  // The preference that holds the last showing.
  static constexpr const char* KeySaveModel = "update_popup_save_model";

  using Interfaces = platform::di::Interfaces<ICommonPopupMediator>;
  static std::shared_ptr<CommonPopupMediator> Create(platform::di::Resolver& resolver);

  explicit CommonPopupMediator(std::shared_ptr<foundation::ui_core::IUiService> uiService);

  void InitUpdatePopupData(
      std::shared_ptr<const game::data::UpdatePopupSettings> settings) override;
  bool TryShowUpdatePopup(std::function<void()> onClose) override;

  ShowUpdatePopupReason Reason() const { return _show_update_popup_show_reason; }

 private:
  // Whether the frequency rule lets the kept reason show now.
  bool IsDue() const;

  ShowUpdatePopupReason _show_update_popup_show_reason = ShowUpdatePopupReason::DontShow;
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
};

}  // namespace shell::update_prompt
