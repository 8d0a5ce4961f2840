#include "foundation/assets/scene_loader.hpp"

namespace foundation::assets {

using platform::assets::LoadSceneMode;
using platform::assets::SceneInstance;
using platform::task::Task;

Task<std::shared_ptr<SceneInstance>> SceneLoader::LoadScene(std::string scene_name,
                                                            LoadSceneMode mode,
                                                            bool activate_on_load) {
  auto handle =
      platform::assets::AssetCatalog::Current().LoadSceneAsync(scene_name, mode, activate_on_load);
  auto loaded = handle.Task();
  co_return co_await loaded;
}

}  // namespace foundation::assets
