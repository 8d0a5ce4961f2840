#pragma once
// The level data asset: the authored level document, read from
// "levels/level_data.json" through the asset catalogue, and handed to the
// data cache under RemoteLevelDataObject.

#include <any>
#include <memory>
#include <string>
#include <typeindex>

#include "game/data/data_holder.hpp"
#include "game/levels/remote_level.hpp"

namespace game::data {

class RemoteLevelConfig final : public IDataHolder {
 public:
  static constexpr const char* kAssetKey = "levels/level_data.json";

  // Loads the document under the key from the current catalogue at once.
  // When it is missing or is not a level document, the error is logged and
  // the asset holds none, so the level list comes out empty.
  static std::shared_ptr<RemoteLevelConfig> Load(const std::string& key = kAssetKey);

  explicit RemoteLevelConfig(std::shared_ptr<levels::RemoteLevelDataObject> parsedLevels = nullptr)
      : ParsedLevels(std::move(parsedLevels)) {}

  std::any GetData() const override { return ParsedLevels ? std::any(ParsedLevels) : std::any(); }
  std::type_index GetDataType() const override { return typeid(levels::RemoteLevelDataObject); }

  std::shared_ptr<levels::RemoteLevelDataObject> ParsedLevels;
};

}  // namespace game::data
