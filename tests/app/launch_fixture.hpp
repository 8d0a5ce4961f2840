#pragma once
// The whole game built by the composition root for a test: headless on the
// manual clock by default, its data in a temporary folder, the log captured.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/game.hpp"
#include "platform/core/log.hpp"
#include "support/engine_fixture.hpp"

namespace app_testing {

class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() { platform::core::Log::SetConsoleEnabled(false); }
  ~LaunchTest() override { game.reset(); }

  app::GameOptions Options() const {
    app::GameOptions options;
    options.display = app::Display::Headless;
    options.manual_clock = true;
    options.data_folder = data_dir.Path() / "data";
    options.splash_times = shell::startup::loader::SplashTimes::Instant();
    return options;
  }

  app::Game& Launch(app::GameOptions options) {
    std::string error;
    game = app::BuildGame(std::move(options), &error);
    EXPECT_NE(game, nullptr) << error;
    return *game;
  }
  app::Game& Launch() { return Launch(Options()); }

  // Steps frames of 1/60 s until the condition holds; false after max_frames.
  bool StepUntil(const std::function<bool()>& condition, int max_frames = 2000) {
    return game->Engine().StepUntil(condition, max_frames);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->Engine().StepFrame();
  }
  bool InGameScene() const {
    return game->Engine().ActiveScene().name == app::Game::kGameSceneName;
  }

  platform::core::ScopedLogCapture log;
  testing_support::TempDir data_dir;
  std::unique_ptr<app::Game> game;
};

}  // namespace app_testing
