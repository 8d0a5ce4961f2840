#include "foundation/app_minimizer/app_minimizer.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace foundation::app_minimizer {

void AppMinimizer::Minimize() {
  auto& app = platform::core::Application::Info();
  if (app.platform != platform::core::RuntimePlatform::Android) return;
  if (!app.move_task_to_back) {
    platform::core::Log::Warning("No activity to move to the background");
    return;
  }
  app.move_task_to_back();
}

}  // namespace foundation::app_minimizer
