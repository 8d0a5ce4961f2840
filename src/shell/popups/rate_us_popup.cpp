/*
 * Runs the rate-us prompt from its showing to the player's answer. Showing waits for the base
 * screen, then keeps the close callback, reports success and sends the shown event. Either click
 * hides the screen, sends the viewed event with the answer and hands that answer to the stored
 * callback.
 */
#include "shell/popups/rate_us_popup.hpp"

#include "game/services/rate_us_service.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace shell::popups {

using platform::task::Task;

void RateUsPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<game::services::IRateUsService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>());
}

void RateUsPopup::Construct(
    std::shared_ptr<game::services::IRateUsService> rateUsService,
    std::shared_ptr<game::services::IGameAnalyticsService> analyticsService) {
  _rateUsService = std::move(rateUsService);
  _analyticsService = std::move(analyticsService);
}

Task<void> RateUsPopup::ShowAsync(RateUsPopupData data, bool animate) {
  return ShowRoad(Self<RateUsPopup>(), std::move(data), animate);
}

Task<void> RateUsPopup::ShowRoad(std::shared_ptr<RateUsPopup> self, RateUsPopupData data,
                                 bool animate) {
  auto show = self->UIScreen::ShowAsync(animate);
  co_await show;
  // A popup that is gone after the wait stores no callback and reports no showing.
  if (!self->IsAlive()) co_return;
  self->_callbackClose = data.callbackClose;
  if (data.callbackTryShow) data.callbackTryShow(true, game::services::RateUsService::MSG_SUCCESS);
  self->_analyticsService->g_rateus_shown();
}

void RateUsPopup::OnClickYes() {
  platform::prefs::PlayerPrefs::SetInt(game::services::RateUsService::RATE_US_RATED, 1);
  // A failed save is only logged, so the hide, the event, the native popup and the callback still
  // follow.
  try {
    platform::prefs::PlayerPrefs::Save();
  } catch (const std::exception& e) {
    platform::core::Log::Error(std::string("Could not save the rate-us answer: ") + e.what());
  }
  Hide(true);
  SendEventViewed(true);
  _rateUsService->ShowNativePopup();
  // The exchange empties the member before the call, so a second click finds null and the callback
  // runs at most once for each showing.
  if (auto close = std::exchange(_callbackClose, nullptr)) close(true);
}

void RateUsPopup::OnClickNo() {
  Hide(true);
  SendEventViewed(false);
  if (auto close = std::exchange(_callbackClose, nullptr)) close(false);
}

void RateUsPopup::SendEventViewed(bool action) {
  _analyticsService->g_rateus_viewed(action);
}

}  // namespace shell::popups
