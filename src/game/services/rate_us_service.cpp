#include "game/services/rate_us_service.hpp"

#include <filesystem>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace game::services {
namespace {

using platform::prefs::PlayerPrefs;

void Report(const IRateUsService::TryShowCallback& callback, bool shown,
            const std::string& message) {
  if (callback) callback(shown, message);
}

}  // namespace

std::shared_ptr<RateUsService> RateUsService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<RateUsService>(resolver.Resolve<user_progress::IUserProgressService>(),
                                         resolver.TryResolve<IRateUsPopupOpener>());
}

RateUsService::RateUsService(
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<IRateUsPopupOpener> popupOpener)
    : _userProgressService(std::move(userProgressService)), _popupOpener(std::move(popupOpener)) {}

void RateUsService::Init(std::shared_ptr<const data::RateUsPopupSettings> settings) {
  _settings = std::move(settings);
  _handler = RateUsHandler::Create();
}

void RateUsService::TryShowCustomPopup(TryShowCallback callbackTryShow,
                                       CloseCallback callbackClose) {
  // Without a record (or before Init) there is nothing that enables the popup.
  if (!_settings || !_settings->Enabled) {
    Report(callbackTryShow, false, MSG_FAIL_DISABLED);
    return;
  }
  if (PlayerPrefs::GetInt(RATE_US_RATED, 0) != 0) {
    Report(callbackTryShow, false, MSG_FAIL_RATED);
    return;
  }

  const data::RateUsPopupSettings& settings = *_settings;
  int completed = _userProgressService->LevelIndex() - 1;
  if (completed < settings.LevelPositionStartShow) {
    Report(callbackTryShow, false,
           std::string(MSG_FAIL_MIN_LEVEL) + " { levels_completed = " + std::to_string(completed) +
               ", min_level_show = " + std::to_string(settings.LevelPositionStartShow) + " }");
    return;
  }
  if (completed > settings.LevelMaxShow) {
    Report(callbackTryShow, false,
           std::string(MSG_FAIL_MAX_LEVEL) + " { levels_completed = " + std::to_string(completed) +
               ", max_level_show = " + std::to_string(settings.LevelMaxShow) + " }");
    return;
  }
  int last = PlayerPrefs::GetInt(RATE_US_LAST_LEVEL_SHOWED, 0);
  int next = last + settings.LevelIntervalShow;
  if (last >= 1 && completed < next) {
    Report(callbackTryShow, false,
           std::string(MSG_FAIL_INTERVAL_LEVEL) + " { levels_completed = " +
               std::to_string(completed) + ", last_level_showed = " + std::to_string(last) +
               ", interval = " + std::to_string(settings.LevelIntervalShow) +
               ", next_level_show = " + std::to_string(next) + " }");
    return;
  }

  if (!_popupOpener) {
    platform::core::Log::Warning("RateUsService: no rate-us popup opener is bound");
    return;
  }
  PlayerPrefs::SetInt(RATE_US_LAST_LEVEL_SHOWED, completed);
  try {
    PlayerPrefs::Save();
  } catch (const std::filesystem::filesystem_error& e) {
    platform::core::Log::Warning(std::string("RateUsService: preferences not saved: ") + e.what());
  }
  _popupOpener->ShowRateUsPopup(
      RateUsPopupData{std::move(callbackTryShow), std::move(callbackClose)});
}

void RateUsService::ShowNativePopup() {
  if (_handler) _handler->LaunchReview();
}

}  // namespace game::services
