#include "app/game.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/scene_context.hpp"
#include "foundation/digest/digest.hpp"
#include "foundation/input/input_core_installer.hpp"
#include "foundation/snapshot/camera_snapshot.hpp"
#include "foundation/state_machine/async_state_machine_installer.hpp"
#include "foundation/ui_core/screen_resources_resolver.hpp"
#include "foundation/ui_core/ui_core_installer.hpp"
#include "game/data/remote_level_config.hpp"
#include "game/data/remote_values_config.hpp"
#include "game/entry/config_assets_installer.hpp"
#include "game/entry/game_services_installer.hpp"
#include "game/entry/project_game_services_installer.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/screen/game_screen_template.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/ads_adapter/amazon_ads_initializer.hpp"
#include "monetization/ads_adapter/applovin_ads_service_installer.hpp"
#include "monetization/ads_adapter/is_ad_quality_initializer.hpp"
#include "monetization/analytics/analytics_service_installer.hpp"
#include "monetization/analytics/appsflyer_analytics_installer.hpp"
#include "monetization/analytics/firebase_analytics_installer.hpp"
#include "monetization/attribution/appsflyer_service_installer.hpp"
#include "monetization/consent/gdpr_service_installer.hpp"
#include "online/backend/backend_service_installer.hpp"
#include "online/backend_remote_config/backend_remote_config_resolver_installer.hpp"
#include "online/login/vortanel_login_service_installer.hpp"
#include "online/remote_config/remote_config_fields_installer.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/console/console_overlay.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/device/system_language.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/sdk/ad_quality_sdk.hpp"
#include "platform/sdk/analytics_sdk.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/header_bidding_sdk.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "platform/sdk/messaging_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "platform/sdk/store_review.hpp"
#include "platform/ui/screen.hpp"
#include "shell/hand/recording_hand_template.hpp"
#include "shell/localization/vort_localization.hpp"
#include "shell/screens/consent_popup_look.hpp"
#include "shell/screens/screen_templates.hpp"
#include "shell/screens/shell_screens_installer.hpp"
#include "shell/startup/app_loading_service.hpp"
#include "shell/startup/preloader_installer.hpp"
#include "shell/test_ad/test_ad_card.hpp"
#include "shell/update_prompt/common_popup_mediator.hpp"
#include "shell/update_prompt/update_popup.hpp"
#include "shell/update_prompt/update_popup_template.hpp"

namespace app {
namespace {

using platform::core::Log;
namespace fs = std::filesystem;

// Whether SDL would open its window on a real display. Without one SDL falls
// back to its off-screen driver, whose invisible window draws in software on
// every core; the game says so and stops instead.
bool HasDisplay(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("No display to open the game window on: ") + SDL_GetError();
    return false;
  }
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool chosen = asked && *asked;
  if ((driver == "offscreen" || driver == "dummy") && !chosen) {
    if (error)
      *error =
          "No display to open the game window on: DISPLAY and WAYLAND_DISPLAY are unset or "
          "cannot be reached";
    return false;
  }
  return true;
}

// An X server that loses its last client resets itself and drops the connections that arrive
// meanwhile; SDL then falls back to its off-screen driver, whose window nobody sees. The check
// of the display closes its connection, which alone can make the server reset under the window
// that opens next. So a window on the display is asked for again a few times, a tenth of a
// second apart, before the game gives up with the reason.
constexpr int kDisplayAttempts = 10;
constexpr auto kDisplayRetryWait = std::chrono::milliseconds(100);

// Whether the video driver in use is SDL's fallback without a display that nobody asked for.
bool OnFallbackDriver() {
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return (driver == "offscreen" || driver == "dummy") && !(asked && *asked);
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

std::unique_ptr<platform::render::Window> OpenWindowOnDisplay(
    const platform::render::WindowOptions& options, std::string* error) {
  std::string reason;
  int attempts = DisplayNamed() ? kDisplayAttempts : 1;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1) std::this_thread::sleep_for(kDisplayRetryWait);
    if (!HasDisplay(&reason)) continue;
    auto window = platform::render::Window::Open(options, &reason);
    if (!window) continue;
    if (!OnFallbackDriver()) return window;
    reason = "The display dropped the game window's connection while it opened";
    Log::Warning(reason + "; trying again");
  }
  if (error) *error = reason;
  return nullptr;
}

// One id per machine and game, stable across runs: the system's machine id
// digested with the game's identifier. A machine without one gets an id for
// the run.
std::string DeviceUniqueIdentifier(const std::string& identifier) {
  std::ifstream in("/etc/machine-id");
  std::string machine;
  std::getline(in, machine);
  if (machine.empty()) return platform::core::NewRandomGuid();
  auto digest = foundation::digest::ComputeDigest(foundation::digest::DigestKind::Sha1,
                                                  machine + "/" + identifier);
  return foundation::digest::ToHex(digest, false);
}

// Web addresses go to the system's browser; anything else is refused.
void OpenWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("Only web addresses are opened");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("Cannot open: ") + SDL_GetError());
}

void ResetSdkStandIns() {
  using namespace platform::sdk;
  AnalyticsSdk::Instance().Reset();
  AttributionSdk::Instance().Reset();
  MediationSdk::Instance().Reset();
  AdQualitySdk::Instance().Reset();
  HeaderBiddingSdk::Instance().Reset();
  StoreReviewSdk::Instance().Reset();
  SocialSdk::Instance().Reset();
  MessagingSdk::Instance().Reset();
}

}  // namespace

std::unique_ptr<Game> BuildGame(GameOptions options, std::string* error) {
  std::unique_ptr<Game> game(new Game());
  game->options_ = std::move(options);
  const GameOptions& o = game->options_;

  if (o.display != Display::Headless) {
    platform::render::WindowOptions window_options;
    if (o.display == Display::SoftwareWindow) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_RENDER_DRIVER", "software", 1);
      window_options.hidden = true;
      window_options.vsync = false;
    }
    std::string reason;
    game->window_ = o.display == Display::Window
                        ? OpenWindowOnDisplay(window_options, &reason)
                        : platform::render::Window::Open(window_options, &reason);
    if (!game->window_) {
      if (error) *error = reason;
      return nullptr;
    }
  }

  platform::core::EngineOptions engine_options;
  engine_options.real_time = !o.manual_clock;
  game->engine_ = std::make_unique<platform::core::Engine>(engine_options);
  auto& app = game->engine_->App();
  game->data_folder_ =
      o.data_folder.empty() ? fs::path(platform::core::DefaultPersistentDataPath()) : o.data_folder;
  std::error_code made;
  fs::create_directories(game->data_folder_, made);
  if (made) {
    if (error) *error = "The data folder cannot be made: " + made.message();
    return nullptr;
  }
  app.persistent_data_path = game->data_folder_.string();
  app.device_unique_identifier = DeviceUniqueIdentifier(app.identifier);
  if (game->window_) app.open_url = &OpenWebAddress;
  app.system_language = o.system_language ? *o.system_language : platform::device::SystemLanguage();
  auto network = o.network_status ? o.network_status
                                  : std::make_shared<platform::device::MachineNetworkStatus>();
  game->subscriptions_.push_back(
      platform::device::FollowNetworkReachability(*game->engine_, std::move(network)));

  try {
    game->prefs_ = std::make_unique<platform::prefs::ScopedPlayerPrefs>(game->data_folder_);
  } catch (const std::exception& failure) {
    if (error) *error = std::string("The preferences cannot be read: ") + failure.what();
    return nullptr;
  }
  game->prefs_->Store().SaveOnQuit(*game->engine_);
  game->catalog_ =
      std::make_unique<platform::assets::AssetCatalog>(platform::core::ContentFolder());
  game->RegisterTemplates();

  if (game->window_) {
    game->window_->SyncScreen();
    game->subscriptions_.push_back(
        platform::render::AttachToFrameLoop(*game->engine_, game->window_->Renderer()));
    foundation::snapshot::CameraExtensions::UseSnapshotRenderer(
        std::make_shared<foundation::snapshot::SdlSnapshotRenderer>(game->window_->Renderer()));
  } else {
    platform::ui::Screen::SetSize(540, 960);
    game->subscriptions_.push_back(platform::render::AttachToFrameLoop(
        *game->engine_, std::make_shared<platform::render::HeadlessRenderer>()));
  }

  game->console_ = std::make_shared<platform::console::DebugConsole>();
  game->BuildRoot();

  if (game->window_ && (o.debug_build || o.console)) {
    // F12 opens the debug console over every screen; a held key's repeats are
    // not presses of their own.
    std::weak_ptr<platform::console::ConsoleOverlay> overlay =
        platform::console::ConsoleOverlay::Create(game->console_);
    game->console_overlay_ = overlay;
    game->subscriptions_.push_back(
        game->window_->OnKeyDown().Subscribe([overlay](const platform::render::KeyPress& key) {
          if (auto o = overlay.lock(); o && !key.repeat) o->HandleKey(key.name);
        }));
  }

  if (game->window_ && o.test_ad_card)
    game->test_ad_card_ = shell::test_ad::TestAdCard::Create(
        platform::sdk::MediationSdk::Instance(), game->sprites_,
        game->root_->Resolve<game::dark_mode::DarkModeService>());

  auto* self = game.get();
  game->engine_->RegisterScene(Game::kBootstrapScene, Game::kBootstrapSceneName,
                               [self] { self->BuildBootstrapScene(); });
  game->engine_->RegisterScene(Game::kGameScene, Game::kGameSceneName,
                               [self] { self->BuildGameScene(); });
  game->engine_->LoadSceneNow(Game::kBootstrapScene);
  return game;
}

void Game::RegisterTemplates() {
  auto& catalog = *catalog_;
  game_screen::widgets::RegisterPictureSprites(catalog);
  // The sprites load through the catalogue, which finishes loads on later
  // frames; no scene exists yet, so those frames run nothing else.
  auto load = game_screen::widgets::WidgetSprites::LoadAsync();
  while (!load.IsCompleted()) {
    if (engine_->Manual())
      engine_->StepFrame();
    else
      engine_->RunFrame();
  }
  sprites_ = load.Result();
  game_screen::widgets::RegisterWidgetTemplates(catalog, sprites_);
  game_screen::keyboard::RegisterKeyboardTemplate(catalog, sprites_);
  game_screen::screen::RegisterGameScreenTemplate(catalog, sprites_);
  shell::screens::RegisterShellTemplates(catalog, sprites_);
  shell::update_prompt::RegisterUpdatePopupTemplate(catalog, sprites_);
}

void Game::BuildRoot() {
  root_ = platform::di::Container::CreateRoot();
  auto& root = *root_;

  foundation::ui_core::UICoreInstaller().InstallBindings(root);
  foundation::input::InputCoreInstaller().InstallBindings(root);
  foundation::state_machine::AsyncStateMachineInstaller().InstallBindings(root);
  (options_.backend_settings ? online::backend::BackendServiceInstaller(*options_.backend_settings)
                             : online::backend::BackendServiceInstaller())
      .InstallBindings(root);
  (options_.login_settings ? online::login::VortanelLoginServiceInstaller(*options_.login_settings)
                           : online::login::VortanelLoginServiceInstaller())
      .InstallBindings(root);
  online::backend_remote_config::BackendRemoteConfigResolverInstaller().InstallBindings(root);
  online::remote_config::RemoteConfigFieldsInstaller().InstallBindings(root);
  monetization::analytics::AnalyticsServiceInstaller().InstallBindings(root);
  monetization::analytics::FirebaseAnalyticsInstaller().InstallBindings(root);
  monetization::analytics::AppsflyerAnalyticsInstaller().InstallBindings(root);
  monetization::attribution::AppsflyerServiceInstaller::FromContent().InstallBindings(root);
  monetization::ads_adapter::ApplovinAdsServiceInstaller::FromContent().InstallBindings(root);
  auto consent_popup = shell::screens::GameGdprPopUpTemplate(sprites_);
  if (options_.consent_settings) {
    auto settings = *options_.consent_settings;
    settings.SetGdprPopUpTemplate(consent_popup);
    auto popup = monetization::consent::GdprPopUp::Settings::Load(
                     monetization::consent::GdprPopUp::Settings::DefaultFile())
                     .value_or(monetization::consent::GdprPopUp::Settings{});
    monetization::consent::GdprServiceInstaller(std::move(settings), std::move(popup))
        .InstallBindings(root);
  } else {
    monetization::consent::GdprServiceInstaller::FromContent(consent_popup).InstallBindings(root);
  }

  game::entry::ProjectGameServicesInstaller::WithShellServices<
      shell::startup::AppLoadingService, shell::update_prompt::CommonPopupMediator>()
      .InstallBindings(root);
  // The texts start in the system's language where the tables have it.
  auto localization = shell::localization::VortLocalization::LoadFromContent();
  if (localization) localization->FollowLanguage(engine_->App().system_language);
  game::entry::ConfigAssetsInstaller(
      std::move(localization),
      {game::data::RemoteValuesConfig::Load(), game::data::RemoteLevelConfig::Load()})
      .InstallBindings(root);

  // What the shell lends the game: the screen table and the screens the game
  // services open, the console and the update prompt's store address.
  shell::screens::ShellScreensInstaller().InstallBindings(root);
  root.BindInstance(console_);
  root.BindInstance(std::make_shared<shell::update_prompt::UpdatePopupSettings>(
      shell::update_prompt::UpdatePopupSettings::Load()));

  if (options_.root_bindings) options_.root_bindings(root);
  root.Start();
}

void Game::BuildBootstrapScene() {
  auto context = SceneContext::Create(root_);
  auto& container = *context->Container();
  scene_container_ = context->Container();
  shell::startup::PreloaderInstaller().InstallBindings(container);
  if (options_.scene_bindings) options_.scene_bindings(kBootstrapScene, container);
  loader_ = shell::startup::loader::BuildLoaderScene(container, options_.splash_times);

  // The ad SDKs' start-up components of the first scene: the ad-quality SDK starts as its
  // component is made; the header-bidding component stays idle.
  using monetization::ads_adapter::AmazonAdsInitializer;
  using monetization::ads_adapter::ISAdQualityInitializer;
  auto sdks = platform::core::GameObject::Create("AdSdkStartUp");
  sdks->AddComponent<ISAdQualityInitializer>(
      ISAdQualityInitializer::Settings::Load(ISAdQualityInitializer::Settings::DefaultFile())
          .value_or(ISAdQualityInitializer::Settings{}));
  auto bidding = sdks->AddComponent<AmazonAdsInitializer>(
      AmazonAdsInitializer::Settings::Load(AmazonAdsInitializer::Settings::DefaultFile())
          .value_or(AmazonAdsInitializer::Settings{}));
  bidding->Construct(container.TryResolve<monetization::ads::IAdsServiceWithExternalLoadingFlow>());

  if (options_.recording_hand) PlaceRecordingHand();
  container.Start();
}

void Game::PlaceRecordingHand() {
  // Its own UI root sorts above every screen, popup and the loader, and it stays for the run.
  recording_hand_ = shell::hand::RecordingHandTemplate(sprites_ ? sprites_->Light("hand") : nullptr)
                        .Instantiate(nullptr);
  platform::core::GameObject::DontDestroyOnLoad(recording_hand_);
}

void Game::BuildGameScene() {
  loader_.splash.reset();
  loader_.controller.reset();
  auto context = SceneContext::Create(root_);
  auto& container = *context->Container();
  scene_container_ = context->Container();
  game::entry::GameServicesInstaller().InstallBindings(container);
  if (options_.scene_bindings) options_.scene_bindings(kGameScene, container);
  container.Start();
}

std::shared_ptr<platform::di::Container> Game::SceneContainer() const {
  auto container = scene_container_.lock();
  return container && !container->IsDisposed() ? container : nullptr;
}

void Game::RunFrame() {
  if (window_) window_->PumpEvents(*engine_);
  if (engine_->Manual())
    engine_->StepFrame();
  else
    engine_->RunFrame();
}

int Game::Run() {
  while (!engine_->App().quit_requested) RunFrame();
  return 0;
}

platform::render::Screenshot Game::Capture() {
  if (!window_) return {};
  return window_->Renderer()->Capture();
}

Game::~Game() {
  if (window_) foundation::snapshot::CameraExtensions::UseSnapshotRenderer(nullptr);
  for (auto& subscription : subscriptions_) subscription->Dispose();
  subscriptions_.clear();
  loader_ = {};
  recording_hand_.reset();
  if (root_) root_->Dispose();
  root_.reset();
  engine_.reset();
  catalog_.reset();
  shell::localization::VortLocalization::ForgetInstance();
  prefs_.reset();
  ResetSdkStandIns();
  window_.reset();
}

}  // namespace app
