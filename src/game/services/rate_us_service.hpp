#pragma once
// The rate-us policy: after a won level it decides whether the game's own
// rate-us popup may be shown, and when the player agrees it starts the
// store's review flow through RateUsHandler.
//
// Preferences: "rate_us_last_level_showed" (completed levels at the last
// showing, 0 for never), written here; "rate_us_rated" (non-zero once the
// player chose to rate), written by the popup and read here.

#include <memory>
#include <string>

#include "game/data/settings_records.hpp"
#include "game/services/i_rate_us_service.hpp"
#include "game/services/rate_us_handler.hpp"
#include "game/services/rate_us_popup_opener.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/di/container.hpp"

namespace game::services {

class RateUsService final : public IRateUsService {
 public:
  using Interfaces = platform::di::Interfaces<IRateUsService>;

  static constexpr const char* RATE_US_RATED = "rate_us_rated";
  static constexpr const char* RATE_US_LAST_LEVEL_SHOWED = "rate_us_last_level_showed";
  static constexpr const char* MSG_SUCCESS = "rate_us_success";
  static constexpr const char* MSG_FAIL_DISABLED = "rate_us_fail_disabled";
  static constexpr const char* MSG_FAIL_RATED = "rate_us_fail_rated";
  static constexpr const char* MSG_FAIL_MIN_LEVEL = "rate_us_fail_min_level";
  static constexpr const char* MSG_FAIL_MAX_LEVEL = "rate_us_fail_max_level";
  static constexpr const char* MSG_FAIL_INTERVAL_LEVEL = "rate_us_fail_interval_level";

  // Takes IUserProgressService, and IRateUsPopupOpener when one is bound.
  static std::shared_ptr<RateUsService> Create(platform::di::Resolver& resolver);

  RateUsService(std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                std::shared_ptr<IRateUsPopupOpener> popupOpener);

  void Init(std::shared_ptr<const data::RateUsPopupSettings> settings) override;
  void TryShowCustomPopup(TryShowCallback callbackTryShow, CloseCallback callbackClose) override;
  void ShowNativePopup() override;

 private:
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<IRateUsPopupOpener> _popupOpener;
  std::shared_ptr<RateUsHandler> _handler;
  std::shared_ptr<const data::RateUsPopupSettings> _settings;
};

}  // namespace game::services
