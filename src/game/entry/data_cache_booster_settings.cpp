#include "game/entry/data_cache_booster_settings.hpp"

#include <stdexcept>

#include "game/data/settings_records.hpp"
#include "platform/core/log.hpp"

namespace game::entry {

std::shared_ptr<DataCacheBoosterSettings> DataCacheBoosterSettings::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<DataCacheBoosterSettings>(resolver.Resolve<data::IDataProvider>());
}

DataCacheBoosterSettings::DataCacheBoosterSettings(
    std::shared_ptr<data::IDataProvider> dataProvider)
    : _dataProvider(std::move(dataProvider)) {
  if (!_dataProvider) throw std::invalid_argument("DataCacheBoosterSettings needs the data cache");
}

user_progress::BoosterSettings DataCacheBoosterSettings::GetBoosterSettings() {
  auto record = _dataProvider->GetData<data::InitialBoosterData>();
  if (!record) {
    platform::core::Log::Warning("No booster settings in the data cache: no boosters are given");
    return {};
  }
  return {record->InitialBoosterCount, record->BoostersForReward};
}

}  // namespace game::entry
