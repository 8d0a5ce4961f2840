#pragma once
// The progress store's booster settings, read from the "booster_settings"
// record of the data cache.

#include <memory>

#include "game/data/data_provider.hpp"
#include "game/user_progress/booster_settings_source.hpp"
#include "platform/di/container.hpp"

namespace game::entry {

class DataCacheBoosterSettings final : public user_progress::IBoosterSettingsSource {
 public:
  using Interfaces = platform::di::Interfaces<user_progress::IBoosterSettingsSource>;

  static std::shared_ptr<DataCacheBoosterSettings> Create(platform::di::Resolver& resolver);
  explicit DataCacheBoosterSettings(std::shared_ptr<data::IDataProvider> dataProvider);

  // No boosters, with a warning, while the record is absent.
  user_progress::BoosterSettings GetBoosterSettings() override;

 private:
  std::shared_ptr<data::IDataProvider> _dataProvider;
};

}  // namespace game::entry
