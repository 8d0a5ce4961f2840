#pragma once
// The desktop's test ad: while the ad-mediation stand-in plays a fullscreen
// ad, a card over the whole window, above every screen and below the debug
// console, says that it is a test ad and counts its length down; once the
// length has run, its close button closes the ad, and the stand-in's closing
// callbacks follow as they would for a real ad. The card has its own event
// system, enabled while it shows, so the close button takes clicks even while
// the game has switched its own input off. Light and dark follow the dark
// mode.

#include <memory>
#include <string>

#include "game/dark_mode/dark_mode_service.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "platform/ui/label.hpp"

namespace shell::test_ad {

class TestAdCard : public platform::core::Component {
 public:
  // Above every screen, below the debug console.
  static constexpr int kSortOrder = 31000;
  static constexpr const char* kHeader = "Test ad";
  static constexpr const char* kInterstitialText = "Interstitial: a real ad would play here.";
  static constexpr const char* kRewardedText =
      "Rewarded video: a real ad would play here; the reward comes when it is closed.";
  static constexpr const char* kCloseText = "Close";

  // The card, hidden, on a canvas of its own at the scene root, kept across
  // scene loads. It tells the SDK that the player closes its test ads.
  static std::shared_ptr<TestAdCard> Create(
      platform::sdk::MediationSdk& sdk,
      const std::shared_ptr<const game_screen::widgets::WidgetSprites>& sprites,
      std::shared_ptr<game::dark_mode::DarkModeService> dark_mode);

  bool IsShown() const;
  // The whole-window part that shows while an ad plays.
  std::shared_ptr<platform::core::GameObject> Panel() const { return panel_.lock(); }
  // Shown once the ad's length has run.
  std::shared_ptr<platform::core::GameObject> CloseButton() const { return close_.lock(); }
  // The seconds left, as shown; empty once the ad may be closed.
  std::string CountdownText() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void Build(const game_screen::widgets::WidgetSprites& sprites,
             std::shared_ptr<game::dark_mode::DarkModeService> dark_mode);
  void OnPlayback(const platform::sdk::TestAdPlayback& playback);
  void ShowCountdown();
  void Close();

  platform::sdk::MediationSdk* sdk_ = nullptr;
  std::weak_ptr<platform::core::GameObject> panel_;
  std::weak_ptr<platform::ui::Label> body_;
  std::weak_ptr<platform::core::GameObject> countdown_;
  std::weak_ptr<platform::ui::Label> countdown_label_;
  std::weak_ptr<platform::core::GameObject> close_;
  platform::core::DisposablePtr playback_;
};

}  // namespace shell::test_ad
