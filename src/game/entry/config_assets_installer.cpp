#include "game/entry/config_assets_installer.hpp"

#include "game/data/remote_values_config.hpp"

namespace game::entry {

ConfigAssetsInstaller::DataHolders ConfigAssetsInstaller::ContentDataHolders() {
  return {data::RemoteValuesConfig::Load()};
}

void ConfigAssetsInstaller::InstallBindings(platform::di::Container& container) {
  if (_bindLocalization) _bindLocalization(container);
  for (const auto& holder : _dataHolders)
    if (holder) container.BindInstance<data::IDataHolder>(holder);
}

}  // namespace game::entry
