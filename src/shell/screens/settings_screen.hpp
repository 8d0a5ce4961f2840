#pragma once
// SettingsScreen: the settings with their sub-pages (about, privacy
// settings, ads preferences), the dark-mode switch, the restart and
// main-menu actions while playing, and the entry to data deletion. Opened
// with a payload that says which of the two play actions show.

#include <memory>
#include <string>

#include "foundation/ui_core/ui_core.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "monetization/consent/gdpr_pop_up.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shell/popups/road_lock.hpp"

namespace shell::screens {

struct SettingsScreenData {
  bool showButtonMainMenu = false;
  bool showButtonRestart = false;
};

class SettingsScreen : public foundation::ui_core::UiScreenPayloaded<SettingsScreenData> {
 public:
  using UiScreenPayloaded<SettingsScreenData>::ShowAsync;

  static constexpr const char* kPageSettings = "settings";
  static constexpr const char* kPageAbout = "about";
  static constexpr const char* kPagePrivacySettings = "privacy_settings";
  static constexpr const char* kPageAdsPreferences = "ads_preferences";

  // Set by the template.
  std::shared_ptr<platform::core::GameObject> _settingsContainer;
  std::shared_ptr<platform::core::GameObject> _aboutContainer;
  std::shared_ptr<platform::core::GameObject> _privacySettingsContainer;
  std::shared_ptr<platform::core::GameObject> _adsPreferencesContainer;
  std::shared_ptr<platform::ui::RectTransform> _settingsButtonsContainerRect;
  std::shared_ptr<platform::core::GameObject> _mainMenuButton;
  std::shared_ptr<platform::core::GameObject> _restartButton;
  std::shared_ptr<platform::core::GameObject> _darkModeButton;
  std::shared_ptr<platform::ui::Label> _adsPreferenceStatus;
  std::shared_ptr<platform::ui::Label> _adsPreferenceDescription;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<foundation::ui_core::IUiService> uiService,
                 std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                 std::shared_ptr<game::services::IGameAdsService> adsService,
                 std::shared_ptr<game::data::IDataProvider> dataProvider,
                 std::shared_ptr<game::dark_mode::DarkModeService> darkModeService);
  // The page addresses, shared with the consent popup.
  void SetPageSettings(std::shared_ptr<const monetization::consent::GdprPopUp::Settings> settings) {
    _settings = std::move(settings);
  }

  // Shows the play actions the payload asks for, closes up the remaining
  // buttons at once, then the screen's own show.
  platform::task::Task<void> ShowAsync(SettingsScreenData data, bool animate) override;

  // The ads-preferences texts.
  void Start() override;
  // Hides the dark-mode switch while a rare level forces dark mode.
  void OnEnable() override;

  void OnSwitchDarkMode();
  void OnAbout();
  void OnPrivacySettings();
  void OnAdsPreferences();
  void OnBack();
  void OnPrivacyPolicy();
  void OnTermsOfService();
  void OnCopyUserId();
  void OnRestart();
  void OnGotoMainMenu();
  void OnDeleteData();

  // Reports whether the player limited ad tracking; false when the query
  // fails.
  void CheckIdfa(const std::function<void(bool)>& status);
  void SendEventStartLevel();
  void SendEventFailLevel(const std::string& placement);
  platform::task::Task<bool> TryShowInterRestart();
  platform::task::Task<bool> TryShowInterGoToMenu();

  const std::string& Page() const { return _page; }

 protected:
  void OnShow() override { _page = kPageSettings; }
  void OnHide() override {}

 private:
  static platform::task::Task<void> RestartRoad(std::shared_ptr<SettingsScreen> self);
  static platform::task::Task<void> MainMenuRoad(std::shared_ptr<SettingsScreen> self);
  static void SetActive(const std::shared_ptr<platform::core::GameObject>& object, bool active);

  std::shared_ptr<const monetization::consent::GdprPopUp::Settings> _settings;
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<game::services::IGameAnalyticsService> _analyticsService;
  std::shared_ptr<game::services::IGameAdsService> _adsService;
  std::shared_ptr<const game::data::InitialAdsSettings> _adsSettings;
  std::shared_ptr<game::dark_mode::DarkModeService> _darkModeService;
  std::string _page;
  popups::RoadLock roads_;
};

}  // namespace shell::screens
