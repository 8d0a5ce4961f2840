#pragma once
// The composition root: one function that builds the whole game on the frame
// loop, the window (or none) and the desktop stand-ins of the phone SDKs.
//
// The root container gets every root installer in the order the modules are
// listed (UI core, input switch, state machine, backend client, login,
// remote configuration resolver and service, analytics core and its two
// sinks, attribution, the mediation adapter, consent), then the game's
// services and editor assets, then what the shell lends them. Scene 0 ("Bootstrap") holds
// the start-up chain, the loader overlay and the splash; scene 1 ("Game") the
// entry point. Each scene has a child container of its own that goes with
// the scene.
//
// The executable builds it with the defaults; tests and benchmarks build it
// with options (manual clock, headless or software renderer, data folder,
// splash times, settings pointing at a loopback backend).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_screen/widgets/widget_sprites.hpp"
#include "monetization/consent/gdpr_service.hpp"
#include "online/backend/backend_service.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/device/network_reachability.hpp"
#include "platform/di/container.hpp"
#include "platform/render/screenshot.hpp"
#include "shell/startup/loader/loader_scene.hpp"

namespace platform::render {
class Window;
}
namespace platform::prefs {
class ScopedPlayerPrefs;
}
namespace platform::assets {
class AssetCatalog;
}
namespace shell::test_ad {
class TestAdCard;
}
namespace platform::console {
class DebugConsole;
class ConsoleOverlay;
}  // namespace platform::console

namespace app {

enum class Display {
  // A window on the desktop's display; no display is an error.
  Window,
  // A hidden window drawn by the software renderer without a display, whose
  // frames can be read back.
  SoftwareWindow,
  // Nothing is drawn.
  Headless,
};

// Whether this is a debug build (NDEBUG unset).
#ifdef NDEBUG
inline constexpr bool kDebugBuild = false;
#else
inline constexpr bool kDebugBuild = true;
#endif

struct GameOptions {
  Display display = Display::Window;
  // F12 opens the debug console in a debug build, and in a release build
  // only when the player asked for it (--console).
  bool console = false;
  // The build's kind as the console's rule sees it; tests try the other.
  bool debug_build = kDebugBuild;
  // While a stand-in fullscreen ad plays, a card over every screen says it is
  // a test ad, and the player closes it once its length has run. Off: the
  // stand-in closes its ads by itself, as scripted. Needs a window.
  bool test_ad_card = false;
  // The system's language as the game names it ("English"); none: read
  // from the system's locale settings.
  std::optional<std::string> system_language;
  // Where the internet reachability comes from; null: the machine's own
  // state.
  std::shared_ptr<platform::device::INetworkStatus> network_status;
  // The frame loop's clock is stepped by hand (Engine::StepFrame).
  bool manual_clock = false;
  // The persistent data folder; empty for the game's own folder under
  // $XDG_DATA_HOME (or ~/.local/share).
  std::filesystem::path data_folder;
  shell::startup::loader::SplashTimes splash_times;
  // The recording hand over every screen, which follows the mouse's presses
  // so that screen recordings show them.
  bool recording_hand = false;
  // Settings in place of the content folder's, for a backend on 127.0.0.1.
  std::optional<online::backend::BackendService::Settings> backend_settings;
  std::optional<online::login::VortanelLoginService::Settings> login_settings;
  std::optional<monetization::consent::GdprService::Settings> consent_settings;
  // Bindings added to the root container after its installers, before it
  // starts.
  std::function<void(platform::di::Container&)> root_bindings;
  // Bindings added to a scene's container (build index 0 or 1) after its
  // installer, before it starts; they stand in for root services there.
  std::function<void(int, platform::di::Container&)> scene_bindings;
};

class Game {
 public:
  static constexpr int kBootstrapScene = 0;
  static constexpr int kGameScene = 1;
  static constexpr const char* kBootstrapSceneName = "Bootstrap";
  static constexpr const char* kGameSceneName = "Game";

  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::core::Engine& Engine() { return *engine_; }
  platform::di::Container& Root() { return *root_; }
  // The container of the scene that is loaded now; null between scenes.
  std::shared_ptr<platform::di::Container> SceneContainer() const;
  const std::shared_ptr<platform::console::DebugConsole>& Console() const { return console_; }
  // The console on screen; null without a window, or where F12 does not open
  // it.
  std::shared_ptr<platform::console::ConsoleOverlay> ConsoleOnScreen() const {
    return console_overlay_.lock();
  }
  const std::filesystem::path& DataFolder() const { return data_folder_; }
  // The card over stand-in fullscreen ads; null without a window or when
  // off.
  std::shared_ptr<shell::test_ad::TestAdCard> AdCard() const { return test_ad_card_.lock(); }
  // The first scene's objects; they are gone once the game scene is loaded.
  const shell::startup::loader::LoaderScene& Loader() const { return loader_; }
  // The recording hand's UI root; null unless the options asked for it.
  const std::shared_ptr<platform::core::GameObject>& RecordingHand() const {
    return recording_hand_;
  }

  // One frame: the window's events, then the frame loop, which paces itself.
  void RunFrame();
  // Frames until the player quits; the process's exit code.
  int Run();
  // The frame as it stands, read back from the software window; empty
  // without one.
  platform::render::Screenshot Capture();

 private:
  friend std::unique_ptr<Game> BuildGame(GameOptions options, std::string* error);
  Game() = default;
  void RegisterTemplates();
  void BuildRoot();
  void BuildBootstrapScene();
  void BuildGameScene();
  void PlaceRecordingHand();

  GameOptions options_;
  std::filesystem::path data_folder_;
  std::unique_ptr<platform::render::Window> window_;
  std::unique_ptr<platform::core::Engine> engine_;
  std::unique_ptr<platform::prefs::ScopedPlayerPrefs> prefs_;
  std::unique_ptr<platform::assets::AssetCatalog> catalog_;
  std::shared_ptr<platform::di::Container> root_;
  std::weak_ptr<platform::di::Container> scene_container_;
  std::shared_ptr<platform::console::DebugConsole> console_;
  std::weak_ptr<platform::console::ConsoleOverlay> console_overlay_;
  std::weak_ptr<shell::test_ad::TestAdCard> test_ad_card_;
  shell::startup::loader::LoaderScene loader_;
  std::shared_ptr<platform::core::GameObject> recording_hand_;
  std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites_;
  std::vector<platform::core::DisposablePtr> subscriptions_;
};

// Builds the whole game and loads its first scene. Null, with the reason in
// error, when it cannot: no display for the window, or a data folder that
// cannot be made.
std::unique_ptr<Game> BuildGame(GameOptions options, std::string* error = nullptr);

}  // namespace app
