#include "game/data/remote_level_config.hpp"

#include <system_error>

#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/content_folder.hpp"
#include "platform/core/log.hpp"

namespace game::data {

using platform::core::Log;

std::shared_ptr<RemoteLevelConfig> RemoteLevelConfig::Load(const std::string& key) {
  auto* catalog = platform::assets::AssetCatalog::TryCurrent();
  auto found = catalog ? platform::assets::ResolveContentPath(catalog->ContentFolder(), key)
                       : platform::assets::ContentPath{};
  std::error_code ec;
  if (found.path.empty() || !std::filesystem::is_regular_file(found.path, ec)) {
    Log::Error("Level data asset " + key + " could not be loaded");
    return std::make_shared<RemoteLevelConfig>();
  }
  return std::make_shared<RemoteLevelConfig>(levels::LevelDocument::OpenFile(found.path, key));
}

}  // namespace game::data
