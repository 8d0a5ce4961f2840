#pragma once
// Scene loads through the asset catalogue, awaited on the frame loop.

#include <memory>
#include <string>

#include "platform/assets/assets.hpp"
#include "platform/task/task.hpp"

namespace foundation::assets {

class SceneLoader {
 public:
  // The scene registered under scene_name, loaded alone or next to those
  // already loaded, activated at once or left for its ActivateAsync. Fails
  // with platform::assets::AssetLoadError when no scene has that name. Loads
  // have no priorities here: the catalogue runs them in the order asked.
  static platform::task::Task<std::shared_ptr<platform::assets::SceneInstance>> LoadScene(
      std::string scene_name,
      platform::assets::LoadSceneMode mode = platform::assets::LoadSceneMode::Single,
      bool activate_on_load = true);
};

}  // namespace foundation::assets
