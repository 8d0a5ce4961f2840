#pragma once
// The root container's editor assets: the localization asset, bound as the
// given instance under its own type, and the data assets that feed the data
// cache, each bound as a given IDataHolder.
//
// The localization asset is the shell's type; the installer binds whatever
// type it is given, so this layer need not know it.

#include <functional>
#include <memory>
#include <vector>

#include "game/data/data_holder.hpp"
#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace game::entry {

class ConfigAssetsInstaller final : public platform::di::Installer {
 public:
  using DataHolders = std::vector<std::shared_ptr<data::IDataHolder>>;

  // The game's data assets from the content folder: today the remote settings
  // texts with their defaults.
  static DataHolders ContentDataHolders();

  // Null entries of the list are skipped.
  explicit ConfigAssetsInstaller(DataHolders dataHolders = {})
      : _dataHolders(std::move(dataHolders)) {}
  template <class Localization>
  ConfigAssetsInstaller(std::shared_ptr<Localization> vortLocalization, DataHolders dataHolders)
      : _dataHolders(std::move(dataHolders)) {
    if (vortLocalization)
      _bindLocalization = [vortLocalization](platform::di::Container& container) {
        container.BindInstance(vortLocalization);
      };
  }

  void InstallBindings(platform::di::Container& container) override;

  const DataHolders& Holders() const { return _dataHolders; }
  bool HasLocalization() const { return static_cast<bool>(_bindLocalization); }

 private:
  std::function<void(platform::di::Container&)> _bindLocalization;
  DataHolders _dataHolders;
};

}  // namespace game::entry
