/*
 * Turns three version texts into one kept reason, then uses that reason when asked to show the
 * update prompt. InitUpdatePopupData has to run first, since the reason starts as DontShow and
 * nothing would be due without it. IsDue adds the day rule for soft prompts by reading the stored
 * last showing, which this code never writes. The showing itself runs on after TryShowUpdatePopup
 * returns, and a continuation deals with its failure.
 */
#include "shell/update_prompt/common_popup_mediator.hpp"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "shell/update_prompt/app_version.hpp"
#include "shell/update_prompt/update_popup.hpp"
#include "shell/update_prompt/update_popup_save_data_model.hpp"

namespace shell::update_prompt {
namespace {

using platform::core::Log;
using PopupReason = CommonPopupMediator::ShowUpdatePopupReason;

std::string DescribeFailure(const std::exception_ptr& error) {
  try {
    // A null pointer skips the rethrow and, like an exception not derived from std::exception,
    // ends at the fallback text.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

std::shared_ptr<CommonPopupMediator> CommonPopupMediator::Create(platform::di::Resolver& resolver) {
  return std::make_shared<CommonPopupMediator>(resolver.Resolve<foundation::ui_core::IUiService>());
}

CommonPopupMediator::CommonPopupMediator(std::shared_ptr<foundation::ui_core::IUiService> uiService)
    : _uiService(std::move(uiService)) {
  if (!_uiService) throw std::invalid_argument("CommonPopupMediator needs the UI service");
}

void CommonPopupMediator::InitUpdatePopupData(
    std::shared_ptr<const game::data::UpdatePopupSettings> settings) {
  if (!settings) {
    Log::Warning("No update prompt settings in the data cache: no update prompt");
    return;
  }
  auto hard = AppVersion::Parse(settings->hard);
  auto soft = AppVersion::Parse(settings->soft);
  auto application = AppVersion::Parse(platform::core::Application::Info().version);
  if (!hard || !soft || !application) {
    Log::Info("Incorrect version configuration " + settings->hard + ", " + settings->soft);
    return;
  }
  // Hard is tested first, so it wins when both apply, and an equal version counts as outdated.
  // With hard 1.2.0 and soft 1.4.0, application 1.2.0 gets the hard prompt, 1.3.0 the soft one and
  // 1.4.1 none.
  if (*hard >= *application)
    _show_update_popup_show_reason = PopupReason::ShowHard;
  else if (*soft >= *application)
    _show_update_popup_show_reason = PopupReason::ShowSoft;
  else
    _show_update_popup_show_reason = PopupReason::DontShow;
}

bool CommonPopupMediator::IsDue() const {
  switch (_show_update_popup_show_reason) {
    case PopupReason::DontShow:
      return false;
    case PopupReason::ShowHard:
      return true;
    case PopupReason::ShowSoft:
      break;
  }
  LocalDateTime now = LocalDateTime::FromWallTime(platform::core::WallNow());
  // With nothing stored, next stays equal to now and the day test below passes, so a first prompt
  // is due.
  LocalDateTime next = now;
  std::string stored = platform::prefs::PlayerPrefs::GetString(KeySaveModel);
  if (!stored.empty()) {
    // Only a showing rewrites the stored date, so one that does not read
    // must not keep the prompt away for good: it counts as no showing.
    if (auto last = UpdatePopupSaveDataModel::ReadLastShowing(stored)) {
      next = last->PlusDays(1);
    } else {
      Log::Warning("The update prompt's last showing cannot be read; it counts as none");
    }
  }
  // A showing on 10 May at 22:00 makes next 11 May at 22:00. At 23:00 on 10 May both tests fail;
  // at 08:00 on 11 May now is still earlier than next, but the days match, so the prompt is due
  // without a full 24 hours passing.
  return now > next || now.Day() == next.Day();
}

bool CommonPopupMediator::TryShowUpdatePopup(std::function<void()> onClose) {
  if (!IsDue()) return false;
  PopupReason reason = _show_update_popup_show_reason;
  // The callback is copied here because the continuation below takes the original.
  UpdatePopupData data{reason, onClose};
  auto show = _uiService->ShowScreenAsync<UpdatePopup, UpdatePopupData>(std::move(data), true);
  // A failed soft prompt must not keep start-up waiting for a close that
  // cannot come; a hard one keeps it waiting, as its showing would.
  using ShowTask = decltype(show);
  // Held weakly so that the continuation does not itself keep the task's state alive.
  std::weak_ptr weak = show.StateRef();
  show.ContinueWith([weak, reason, onClose = std::move(onClose)] {
    auto state = weak.lock();
    if (!state) return;
    auto ended = ShowTask::FromState(state);
    // A showing that did not fail needs nothing here; its close callback travels in the payload.
    if (!ended.IsFaulted()) return;
    Log::Error("The update prompt could not be shown: " + DescribeFailure(ended.Exception()));
    if (reason == PopupReason::ShowSoft && onClose) onClose();
  });
  // True means that the showing was started, not that it succeeded; a later failure reaches only
  // the continuation.
  return true;
}

}  // namespace shell::update_prompt
