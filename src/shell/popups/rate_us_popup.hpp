#pragma once
// The rate-us prompt, opened by the rate-us policy with a payload of two
// callbacks: it reports its showing through the first and the player's answer
// through the second. A yes is stored and flushed before the store's review
// flow starts, so the policy never asks again.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/services/i_rate_us_service.hpp"
#include "game/services/rate_us_popup_opener.hpp"
#include "platform/di/container.hpp"

namespace shell::popups {

using RateUsPopupData = game::services::RateUsPopupData;

class RateUsPopup : public foundation::ui_core::UiScreenPayloaded<RateUsPopupData> {
 public:
  using UiScreenPayloaded<RateUsPopupData>::ShowAsync;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::services::IRateUsService> rateUsService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService);

  // The screen's own show, then the payload's showing callback and the
  // analytics event.
  platform::task::Task<void> ShowAsync(RateUsPopupData data, bool animate) override;

  void OnClickYes();
  void OnClickNo();
  void SendEventViewed(bool action);

 private:
  static platform::task::Task<void> ShowRoad(std::shared_ptr<RateUsPopup> self,
                                             RateUsPopupData data, bool animate);

  std::shared_ptr<game::services::IRateUsService> _rateUsService;
  std::shared_ptr<game::services::IGameAnalyticsService> _analyticsService;
  std::function<void(bool)> _callbackClose;
};

}  // namespace shell::popups
