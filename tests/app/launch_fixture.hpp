#pragma once
// The whole game built by the composition root for a test: headless on the
// manual clock by default, its data in a temporary folder, the log captured,
// and a fake backend on 127.0.0.1 for the runs that go online.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/game.hpp"
#include "foundation/state_machine/async_state_machine.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "platform/core/log.hpp"
#include "platform/net/web_request.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/sdk/analytics_sdk.hpp"
#include "support/engine_fixture.hpp"
#include "support/fake_backend.hpp"
#include "support/fake_network.hpp"
#include "support/loopback_server.hpp"

namespace app_testing {

inline constexpr const char* kGame = "morvassel";
inline constexpr const char* kSecret = "test-secret";

inline constexpr const char* kConsentPath = "/getconfig/pubvendors";

// The light look's colours that the launch screenshots read.
inline constexpr platform::render::Pixel kBackground{0xF4, 0xF1, 0xEA, 255};
inline constexpr platform::render::Pixel kCard{0xFF, 0xFF, 0xFF, 255};
inline constexpr platform::render::Pixel kAccent{0x1C, 0x73, 0xFF, 255};

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() {
    platform::core::Log::SetConsoleEnabled(false);
    // The consent region answers from 127.0.0.1: not in the EEA.
    consent.Reply(kConsentPath, testing_support::LoopbackReply::Json(
                                    R"({"is_request_in_eea_or_unknown": false})"));
  }
  ~LaunchTest() override { game.reset(); }

  app::GameOptions Options() const {
    app::GameOptions options;
    options.display = app::Display::Headless;
    options.manual_clock = true;
    options.data_folder = DataFolder();
    options.splash_times = shell::startup::loader::SplashTimes::Instant();
    // English, whatever the locale of the machine the tests run on.
    options.system_language = "English";
    options.network_status = network;
    options.consent_settings =
        monetization::consent::GdprService::Settings(false, consent.Url(kConsentPath), nullptr);
    return options;
  }
  // The options of a run against the fake backend.
  app::GameOptions Online() {
    if (!backend) backend = std::make_unique<testing_support::FakeBackend>(kGame, kSecret);
    auto options = Options();
    options.backend_settings = online::backend::BackendService::Settings(
        backend->BaseUrl(), backend->BaseUrl(), kGame, kSecret, kSecret, false);
    options.login_settings = online::login::VortanelLoginService::Settings(
        5, 1, online::login::VortanelLoginService::Settings::DEFAULT_ROUTE,
        online::login::VortanelLoginService::Settings::DEFAULT_ROUTE_FB, backend->CountryUrl());
    return options;
  }
  std::filesystem::path DataFolder() const { return data_dir.Path() / "data"; }

  app::Game& Launch(app::GameOptions options) {
    std::string error;
    game = app::BuildGame(std::move(options), &error);
    EXPECT_NE(game, nullptr) << error;
    return *game;
  }
  app::Game& Launch() { return Launch(Options()); }
  // Quits the way the player does; the next Launch on the same folder is a
  // restart.
  void Quit() {
    game->Engine().Quit();
    game.reset();
  }

  // Steps frames of 1/60 s until the condition holds, waiting on the network
  // between frames; false after max_frames. Frames count, not the wall clock:
  // a frame drawn by the software renderer under the sanitizers is slow.
  bool StepUntil(const std::function<bool()>& condition, int max_frames = 3000) {
    int frames = 0;
    auto done = [&] { return condition() || ++frames > max_frames; };
    return platform::net::StepFramesUntil(game->Engine(), done, /*max_wall_seconds=*/240) &&
           condition();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->Engine().StepFrame();
  }
  bool InGameScene() const {
    return game->Engine().ActiveScene().name == app::Game::kGameSceneName;
  }

  // The first scene's state machine; null once that scene is gone.
  std::shared_ptr<foundation::state_machine::AsyncStateMachine> Machine() const {
    auto container = game->SceneContainer();
    if (!container || InGameScene()) return nullptr;
    return std::dynamic_pointer_cast<foundation::state_machine::AsyncStateMachine>(
        container->Resolve<foundation::state_machine::IAsyncStateMachine>());
  }
  // The class of the step the chain is in; empty when it is in none.
  std::string CurrentStep() const {
    auto machine = Machine();
    auto state = machine ? machine->CurrentTransitionState() : nullptr;
    return state ? platform::core::SimpleTypeName(typeid(*state)) : std::string();
  }
  template <class TScreen>
  bool Shown() {
    auto ui = game->Root().Resolve<foundation::ui_core::IUiService>();
    return ui->ShownScreens().Find(typeid(TScreen)) != nullptr;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : platform::sdk::AnalyticsSdk::Instance().Events())
      names.push_back(event.name);
    return names;
  }

  platform::core::ScopedLogCapture log;
  testing_support::TempDir data_dir;
  testing_support::LoopbackServer consent;
  std::unique_ptr<testing_support::FakeBackend> backend;
  std::shared_ptr<testing_support::FakeNetwork> network =
      std::make_shared<testing_support::FakeNetwork>();
  std::unique_ptr<app::Game> game;
};

}  // namespace app_testing
