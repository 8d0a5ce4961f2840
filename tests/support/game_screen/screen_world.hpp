#pragma once
// The whole game screen over the game's real root services, for tests and benchmarks: the
// project and config-asset installers over the shipped content (the level document, the
// remote-value defaults, the localization), started as the start-up chain starts them, and the
// game scene's container with the UI core, the input switch and the entry point, which opens the
// game screen from its registered template. The outside ends are stand-ins: two recording
// analytics sinks behind the real fan-out, an ads service that plays no video, the shell's
// screens (win screen, rare-level skip question, settings) recorded through the game screen's
// seam, and a lose popup and hint popup of no look of their own. The ad policy the scene hands
// to the screens records every request before the real policy answers it.
//
// Driven like a player: pointer presses and releases at the centres of the real widgets, on the
// engine's manual clock. Headless the screen is 1080x1920 at scale 1; with a window (the
// software renderer's at 540x960) the screen is the window's. Needs no test framework, so
// benchmarks use it too.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/input/input_core_installer.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/ui_core/screen_resources_resolver.hpp"
#include "foundation/ui_core/ui_core.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_holder.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/data/remote_values_config.hpp"
#include "game/entry/config_assets_installer.hpp"
#include "game/entry/game_services_installer.hpp"
#include "game/entry/project_game_services_installer.hpp"
#include "game/entry/start_screens.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/levels/remote_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/screen/game_screen_template.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/popups.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/analytics/analytics_element.hpp"
#include "monetization/analytics/analytics_service.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/assets/assets.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/ui.hpp"
#include "shell/localization/vort_localization.hpp"
#include "support/outside_ends.hpp"

namespace screen_testing {

using game_screen::screen::GameScreenKeyboardInput;
using platform::core::GameObject;
namespace look = game_screen::widgets::look;

// ---- The outside ends ----

using testing_support::RecordingSink;
using testing_support::ShippedLevelDocument;

// One list of what the screens asked of the outside ends, in the order they asked.
using Journal = std::shared_ptr<std::vector<std::string>>;

// The game's ad policy as the game scene hands it to the screens: each request is written down
// ("inter:after_clue", "rewarded:get_booster_game_screen") and then answered by the real policy,
// or for interstitials by the next of the test's answers while it has some.
class RecordingAdPolicy final : public game::services::IGameAdsService {
 public:
  RecordingAdPolicy(std::shared_ptr<game::services::IGameAdsService> real, Journal journal)
      : real_(std::move(real)), journal_(std::move(journal)) {}
  void ShowBanner() override { real_->ShowBanner(); }
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override {
    Note("inter:" + placement);
    if (!interstitialAnswers.empty()) {
      bool shown = interstitialAnswers.front();
      interstitialAnswers.erase(interstitialAnswers.begin());
      return platform::task::Task<bool>::FromResult(shown);
    }
    return real_->ShowInterstitialAsync(std::move(placement));
  }
  platform::task::Task<bool> ShowRewardedAsync(std::string placement) override {
    Note("rewarded:" + placement);
    return real_->ShowRewardedAsync(std::move(placement));
  }
  void CHEAT_SetAdsEnabled(bool status) override { real_->CHEAT_SetAdsEnabled(status); }

  std::vector<std::string> requests;
  std::vector<bool> interstitialAnswers;

 private:
  void Note(const std::string& request) {
    requests.push_back(request);
    journal_->push_back(request);
  }
  std::shared_ptr<game::services::IGameAdsService> real_;
  Journal journal_;
};

// The shell's screens as the game screen opens them, written down in order.
class RecordingShellScreens final : public game_screen::widgets::IShellScreens {
 public:
  explicit RecordingShellScreens(Journal journal) : journal_(std::move(journal)) {}
  platform::task::Task<void> ShowWinScreenAsync() override {
    Note("win");
    return platform::task::CompletedTask();
  }
  platform::task::Task<bool> AskRareLevelSkipAsync() override {
    Note("skip?");
    skipAnswer = {};
    return skipAnswer.GetTask();
  }
  void ShowSettingsScreen(game_screen::widgets::SettingsScreenData data) override {
    Note("settings");
    settings.push_back(data);
  }

  std::vector<std::string> calls;
  std::vector<game_screen::widgets::SettingsScreenData> settings;
  platform::task::TaskCompletionSource<bool> skipAnswer;

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    journal_->push_back(call);
  }
  Journal journal_;
};

class ContentTexts final : public game_screen::widgets::ILocalizedTexts {
 public:
  ContentTexts() : asset_(shell::localization::VortLocalization::LoadFromContent()) {}
  std::string GetTextByPlace(std::string_view place, std::string_view id) const override {
    return asset_ ? asset_->GetTextByPlace(place, id)
                  : std::string(shell::localization::VortLocalization::NOT_FOUND);
  }

 private:
  std::shared_ptr<shell::localization::VortLocalization> asset_;
};

class FixedLogin final : public online::login::IVortanelLoginService {
 public:
  const std::optional<std::string>& LoginToken() const override { return token_; }
  const std::optional<std::vector<online::login::UserInfo>>& Accounts() const override {
    return accounts_;
  }
  online::login::UserInfo DefaultAccount() const override { return {}; }
  void Flush() override {}
  platform::task::Task<void> Login(std::string, platform::task::CancellationToken) override {
    return platform::task::CompletedTask();
  }
  platform::task::Task<void> LoginFb(std::string, std::string,
                                     platform::task::CancellationToken) override {
    return platform::task::CompletedTask();
  }

 private:
  std::optional<std::string> token_;
  std::optional<std::vector<online::login::UserInfo>> accounts_;
};

// The first screen as the shell opens it: the game screen through the UI service; the lobby is
// only written down, and PlayFromLobby does what its play button does.
class StartScreens final : public game::entry::IStartScreens {
 public:
  void ShowGameScreen() override {
    shown.push_back("game");
    if (auto container = scene.lock())
      container->Resolve<foundation::ui_core::IUiService>()->ShowScreen<GameScreenKeyboardInput>(
          true);
  }
  void ShowLobbyScreen() override { shown.push_back("lobby"); }
  std::weak_ptr<platform::di::Container> scene;
  std::vector<std::string> shown;
};

// ---- The world ----

struct ScreenWorldOptions {
  // A window to draw into through its renderer; none draws nothing.
  std::unique_ptr<platform::render::Window> window;
  // The saved level number before the game scene starts; 1 is a new player's tutorial.
  int levelIndex = 1;
  // Runs once the root services have started and read their data, before the game scene.
  std::function<void(platform::di::Container& root)> beforeScene;
};

inline constexpr const char* kLosePopupGuid = "5a0e1d1e5a0e1d1e5a0e1d1e5a0e1d1e";
inline constexpr const char* kHintPopupGuid = "41a7c0de41a7c0de41a7c0de41a7c0de";

class ScreenWorld {
  platform::core::Engine& engine_;

 public:
  ScreenWorld(platform::core::Engine& engine, ScreenWorldOptions options = {})
      : engine_(engine),
        prefs(platform::core::Application::persistentDataPath()),
        catalog(platform::assets::FindContentFolder()),
        window(std::move(options.window)) {
    if (window)
      window->SyncScreen();
    else
      platform::ui::Screen::SetSize(1080, 1920);
    RegisterTemplates();

    using namespace monetization::analytics;
    root = platform::di::Container::CreateRoot();
    root->BindInstance<IAnalyticsElement>(firebase);
    root->BindInstance<IAnalyticsElement>(appsflyer);
    root->BindInterfacesTo<AnalyticsService>().AsSingle();
    root->BindInstance<monetization::ads::IAdsService>(ads);
    root->BindInstance(console);
    root->BindInstance<game_screen::widgets::ILocalizedTexts>(texts);
    game::entry::ConfigAssetsInstaller(
        {game::data::RemoteValuesConfig::Load(), ShippedLevelDocument()})
        .InstallBindings(*root);
    game::entry::ProjectGameServicesInstaller().InstallBindings(*root);
    root->Start();
    // The start-up chain's game-data step.
    root->Resolve<game::data::DataProvider>()->Init();
    root->Resolve<game::data::RemoteConfigsDataService>()->Init();
    root->Resolve<game::level_choice::LevelDataProvider>()->Init();

    level = root->Resolve<game::progress::ILevelProgressService>();
    game = root->Resolve<game::progress::IGameProgressService>();
    user = root->Resolve<game::user_progress::IUserProgressService>();
    rare = root->Resolve<game::rare_levels::RareLevelService>();
    darkMode = root->Resolve<game::dark_mode::DarkModeService>();
    if (options.levelIndex > 1) {
      user->Init();
      user->SetLevelIndex(options.levelIndex);
    }
    if (options.beforeScene) options.beforeScene(*root);

    // The game scene: the UI core and the input switch come with it here, so that its own ad
    // policy is the one the screens receive.
    scene = root->CreateChild();
    foundation::input::InputCoreInstaller().InstallBindings(*scene);
    foundation::ui_core::UICoreInstaller().InstallBindings(*scene);
    foundation::ui_core::ScreenTable table;
    table.name = "game screen";
    table.Add<GameScreenKeyboardInput>(game_screen::screen::kGameScreenTemplateGuid)
        .Add<game_screen::widgets::LosePopup>(kLosePopupGuid)
        .Add<game_screen::widgets::HintPopup>(kHintPopupGuid);
    foundation::ui_core::BindScreenTable(*scene, table);
    adPolicy = std::make_shared<RecordingAdPolicy>(root->Resolve<game::services::IGameAdsService>(),
                                                   journal);
    scene->BindInstance<game::services::IGameAdsService>(adPolicy);
    scene->BindInstance<game_screen::widgets::IShellScreens>(shell);
    scene->BindInstance<game::entry::IStartScreens>(startScreens);
    scene->BindInstance<online::login::IVortanelLoginService>(std::make_shared<FixedLogin>());
    startScreens->scene = scene;
    game::entry::GameServicesInstaller().InstallBindings(*scene);
    inputTimeline_ = engine.AddHook(platform::core::FramePhase::EndOfFrame, [this] { Record(); });
    scene->Start();
    ui = scene->Resolve<foundation::ui_core::IUiService>();
    inputSwitch = scene->Resolve<foundation::input::IUiInputSwitch>();
    if (auto camera = platform::ui::Camera::Main())
      camera->SetBackgroundColor(look::kLight.background);
  }

  // Ends the run: its objects kept across scenes (the UI root and the input switch) go too, so
  // a later world in the same engine has the pointer to itself.
  ~ScreenWorld() {
    if (inputTimeline_) inputTimeline_->Dispose();
    auto uiRoot = ui ? ui->UIRoot()->Owner() : nullptr;
    auto component = std::dynamic_pointer_cast<foundation::input::UiInputSwitch>(inputSwitch);
    auto switchObject = component ? component->Owner() : nullptr;
    scene->Dispose();
    root->Dispose();
    GameObject::Destroy(uiRoot);
    GameObject::Destroy(switchObject);
  }
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;

  // What the lobby's play button does.
  void PlayFromLobby() {
    root->Resolve<game::services::IGameAnalyticsService>()->g_start_level("main");
    ui->ShowScreen<GameScreenKeyboardInput>(true);
  }

  // Steps until the game screen has been made and shown; false when it never was.
  bool WaitForScreen() {
    bool shown =
        engine_.StepUntil([&] { return ui->IsScreenShown<GameScreenKeyboardInput>(); }, 30);
    if (!shown) return false;
    for (const auto& [type, made] : ui->ShownScreens())
      if (auto typed = std::dynamic_pointer_cast<GameScreenKeyboardInput>(made)) screen = typed;
    return screen != nullptr;
  }

  // ---- Time ----

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.StepFrame();
  }
  void Seconds(double seconds) { engine_.StepSeconds(seconds); }
  double Now() const { return engine_.TimeSeconds(); }

  // ---- The pointer, in window pixels measured down from the top ----

  void Pointer(platform::core::Vector2 at, bool down) {
    auto& pointer = engine_.Pointer();
    pointer.position = at;
    pointer.primary_down = down;
    Step();
  }
  void Tap(platform::core::Vector2 at) {
    Pointer(at, true);
    Pointer(at, false);
  }
  platform::core::Vector2 CentreOf(const std::shared_ptr<GameObject>& object) const {
    auto corners = platform::ui::RectOf(object)->GetWorldCorners();
    float x = (corners[0].x + corners[2].x) / 2;
    float y = (corners[0].y + corners[2].y) / 2;
    return {x, static_cast<float>(platform::ui::Screen::Height()) - y};
  }
  void TapObject(const std::shared_ptr<GameObject>& object) { Tap(CentreOf(object)); }
  // A point on the answer's text just right of the left edge of the letter at the index (the
  // end of the text for its length): a tap there puts the caret before that letter.
  platform::core::Vector2 FieldLetterEdge(int index) const {
    auto label = screen->_inputField->TextComponent();
    const auto& layout = label->Layout();
    auto local = label->CaretLocalPosition(index);
    local.x += 3;
    local.y += (layout.ascent - layout.descent) / 2;
    auto at = label->GetRectTransform()->TransformPoint(local);
    return {at.x, static_cast<float>(platform::ui::Screen::Height()) - at.y};
  }

  std::shared_ptr<game_screen::keyboard::KeyboardCharButton> Key(char letter) const {
    for (const auto& key : screen->_keyboard->keyboardButtons)
      if (key->Character() == letter) return key;
    return nullptr;
  }
  void TapKey(char letter) { TapObject(Key(letter)->Owner()); }
  void TypeWord(std::string_view word) {
    for (char letter : word) TapKey(letter);
  }
  std::shared_ptr<GameObject> SendButton() const {
    return screen->_inputPanel->Owner()->Find("SendButton");
  }
  void TapSend() { TapObject(SendButton()); }
  void TapBooster() { TapObject(screen->_boosterClue->Owner()); }
  void TapBlocker() { Tap({static_cast<float>(platform::ui::Screen::Width()) / 2, 50}); }

  // ---- What the player sees ----

  std::string FieldText() const { return screen->_inputField->Text(); }
  std::string Counter() const { return screen->_counterText->Text(); }
  // The texts of the filled rows of the solved-words list, in list order.
  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (const auto& row : screen->_wordsContainer->words)
      if (row->IsBusy()) out.push_back(row->Text());
    return out;
  }
  std::vector<bool> Checkmarks() const {
    std::vector<bool> out;
    for (const auto& row : screen->_wordsContainer->words)
      if (row->IsBusy()) out.push_back(row->checkmark->ActiveSelf());
    return out;
  }
  bool BlockerShown() const { return screen->_gameUiBlocker->Owner()->ActiveSelf(); }
  // The booster is there and not faded out.
  bool BoosterShown() const {
    return screen->_boosterClue->Owner()->ActiveInHierarchy() &&
           screen->_boosterClue->_opacityGroup->Alpha() > 0.99f;
  }
  bool InputOn() const { return EventSystem()->Enabled(); }
  std::shared_ptr<platform::ui::EventSystem> EventSystem() const {
    auto component = std::dynamic_pointer_cast<foundation::input::UiInputSwitch>(inputSwitch);
    return component->Owner()->GetComponent<platform::ui::EventSystem>();
  }

  // The switches of UI input as frames ended: (game time, on), one entry per change.
  const std::vector<std::pair<double, bool>>& InputTimeline() const { return timeline_; }
  // Starts the list over from the switch's state now.
  void ClearInputTimeline() { timeline_ = {{Now(), InputOn()}}; }

  // ---- Screenshots ----

  // The next frame as the renderer draws it.
  platform::render::Screenshot Shot() {
    Step();
    return window->Renderer()->Capture();
  }
  void SetDark(bool dark) {
    darkMode->SetDarkModeUserToggle(dark);
    if (auto camera = platform::ui::Camera::Main())
      camera->SetBackgroundColor(dark ? look::kDark.background : look::kLight.background);
  }

  platform::prefs::ScopedPlayerPrefs prefs;
  platform::assets::AssetCatalog catalog;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites;

  std::shared_ptr<RecordingSink> firebase =
      std::make_shared<RecordingSink>(monetization::analytics::AnalyticsType::Firebase);
  std::shared_ptr<RecordingSink> appsflyer =
      std::make_shared<RecordingSink>(monetization::analytics::AnalyticsType::Appsflyer);
  std::shared_ptr<testing_support::ScriptedAdsService> ads =
      std::make_shared<testing_support::ScriptedAdsService>();
  std::shared_ptr<platform::console::DebugConsole> console =
      std::make_shared<platform::console::DebugConsole>();
  std::shared_ptr<ContentTexts> texts = std::make_shared<ContentTexts>();
  Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<RecordingShellScreens> shell = std::make_shared<RecordingShellScreens>(journal);
  std::shared_ptr<StartScreens> startScreens = std::make_shared<StartScreens>();
  std::shared_ptr<RecordingAdPolicy> adPolicy;

  std::shared_ptr<platform::di::Container> root;
  std::shared_ptr<platform::di::Container> scene;
  std::shared_ptr<game::progress::ILevelProgressService> level;
  std::shared_ptr<game::progress::IGameProgressService> game;
  std::shared_ptr<game::user_progress::IUserProgressService> user;
  std::shared_ptr<game::rare_levels::RareLevelService> rare;
  std::shared_ptr<game::dark_mode::DarkModeService> darkMode;
  std::shared_ptr<foundation::ui_core::IUiService> ui;
  std::shared_ptr<foundation::input::IUiInputSwitch> inputSwitch;
  std::shared_ptr<GameScreenKeyboardInput> screen;

 private:
  void RegisterTemplates() {
    game_screen::widgets::RegisterPictureSprites(catalog);
    auto load = game_screen::widgets::WidgetSprites::LoadAsync();
    engine_.StepUntil([&] { return load.IsCompleted(); }, 20);
    sprites = load.Result();
    game_screen::widgets::RegisterWidgetTemplates(catalog, sprites);
    game_screen::keyboard::RegisterKeyboardTemplate(catalog, sprites);
    game_screen::screen::RegisterGameScreenTemplate(catalog, sprites);
    catalog.RegisterTemplate(kLosePopupGuid, PopupTemplate<game_screen::widgets::LosePopup>());
    catalog.RegisterTemplate(kHintPopupGuid, PopupTemplate<game_screen::widgets::HintPopup>());
  }

  template <class TPopup>
  static platform::assets::Template PopupTemplate() {
    return platform::assets::Template("Popup", [](const std::shared_ptr<GameObject>& parent) {
      auto object = platform::ui::CreateUiObject("Popup", parent);
      platform::ui::RectOf(object)->Stretch();
      object->AddComponent<TPopup>();
      return object;
    });
  }

  void Record() {
    bool on = InputOn();
    if (timeline_.empty() || timeline_.back().second != on) timeline_.push_back({Now(), on});
  }

  std::vector<std::pair<double, bool>> timeline_;
  platform::core::DisposablePtr inputTimeline_;
};

}  // namespace screen_testing
