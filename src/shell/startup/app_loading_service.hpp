#pragma once
// The splash-complete flag: set once by the splash controller when the splash
// has played, read once per frame by the start-up chain's last waiting step.
// It goes from false to true once per run and stays true.

#include "platform/di/container.hpp"

namespace shell::startup {

class IAppLoadingService {
 public:
  virtual ~IAppLoadingService() = default;
  virtual bool IsSplashScreenComplete() const = 0;
  virtual void CompleteLoadScreen() = 0;
};

class AppLoadingService final : public IAppLoadingService {
 public:
  using Interfaces = platform::di::Interfaces<IAppLoadingService>;

  bool IsSplashScreenComplete() const override { return _is_splash_screen_complete; }
  void CompleteLoadScreen() override { _is_splash_screen_complete = true; }

 private:
  bool _is_splash_screen_complete = false;
};

}  // namespace shell::startup
