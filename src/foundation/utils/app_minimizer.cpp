#include "foundation/utils/app_minimizer.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace foundation::utils {

void AppMinimizer::Minimize() {
  auto& app = platform::core::Application::Info();
  if (app.platform != platform::core::RuntimePlatform::Android) return;
  if (!app.move_task_to_back) {
    platform::core::Log::Warning("No activity to move to the background");
    return;
  }
  app.move_task_to_back();
}

}  // namespace foundation::utils
