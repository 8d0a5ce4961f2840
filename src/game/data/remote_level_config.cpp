#include "game/data/remote_level_config.hpp"

#include <nlohmann/json.hpp>

#include "foundation/assets/asset_provider.hpp"
#include "platform/core/log.hpp"

namespace game::data {

using platform::core::Log;

std::shared_ptr<RemoteLevelConfig> RemoteLevelConfig::Load(const std::string& key) {
  auto asset =
      foundation::assets::AssetProvider::LoadAddressedAsset<platform::assets::DataAsset>(key);
  if (!asset) {
    Log::Error("Level data asset " + key + " could not be loaded");
    return std::make_shared<RemoteLevelConfig>();
  }
  auto document = std::make_shared<levels::RemoteLevelDataObject>();
  try {
    if (!asset->json.is_object())
      throw nlohmann::json::type_error::create(302, "a level document must be an object",
                                               &asset->json);
    levels::from_json(asset->json, *document);
  } catch (const nlohmann::json::exception& error) {
    Log::Error("Level data asset " + key + " holds no level document: " + error.what());
    return std::make_shared<RemoteLevelConfig>();
  }
  return std::make_shared<RemoteLevelConfig>(std::move(document));
}

}  // namespace game::data
