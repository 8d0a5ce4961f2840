#pragma once
// RareLevelPopup: the offer of a rare level after a won level, its card filled
// from the rare level that is due. Yes asks for a rewarded video and accepts
// the offer when it was watched; No asks again through RareLevelCancelPopup.
// The popup answers through onResult and stays open through a video that was
// not watched and a decline that was not confirmed.

#include <memory>

#include "game/level_choice/i_level_data_provider.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game_screen/widgets/clue_view.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/road_lock.hpp"

namespace shell::popups {

class RareLevelPopup : public ChoicePopup {
 public:
  platform::core::Event<bool>& onResult = Choice();

  // Set by the template.
  std::shared_ptr<game_screen::widgets::ClueView> clueView;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService,
                 std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider,
                 std::shared_ptr<game::services::IGameAdsService> gameAdsService);

  // Busy, then the card.
  void OnEnable() override;
  // Fills the card from the rare level that is due; answers false when there
  // is none or it has no level data.
  void ReconstructClueView();
  void OnResult(bool result) { Answer(result); }
  void OnNoClick() override;
  void OnYesClick() override;

  // The id of the rare level the card shows; -1 when it shows none. This is
  // the level that an accepted offer plays.
  int OfferedRareLevelID() const { return offered_rare_level_id_; }

 protected:
  // A card that could not be built answers once the popup is up, so that the
  // popup never hides before the UI service has shown it.
  void OnShow() override;

 private:
  static platform::task::Task<void> YesRoad(std::shared_ptr<RareLevelPopup> self);
  static platform::task::Task<void> NoRoad(std::shared_ptr<RareLevelPopup> self);

  std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService;
  std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider;
  std::shared_ptr<game::services::IGameAdsService> gameAdsService;
  std::shared_ptr<const game_screen::widgets::ILocalizedTexts> texts_;
  int offered_rare_level_id_ = -1;
  bool card_failed_ = false;
  RoadLock roads_;
};

}  // namespace shell::popups
