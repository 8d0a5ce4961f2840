#pragma once
// The level data asset: the authored level document, "levels/level_data.json" of the asset
// catalogue's content folder, opened as a LevelDocument (indexed off the main thread, each level
// read when it is asked for) and handed to the data cache under LevelDocument.

#include <any>
#include <memory>
#include <string>
#include <typeindex>

#include "game/data/data_holder.hpp"
#include "game/levels/level_document.hpp"

namespace game::data {

class RemoteLevelConfig final : public IDataHolder {
 public:
  static constexpr const char* kAssetKey = "levels/level_data.json";

  // Opens the document under the key in the current catalogue's content folder and starts its
  // index. When there is no such file, the error is logged and the asset holds none, so the
  // level list comes out empty; a document that does not read is logged when the level list is
  // built.
  static std::shared_ptr<RemoteLevelConfig> Load(const std::string& key = kAssetKey);

  explicit RemoteLevelConfig(std::shared_ptr<levels::LevelDocument> parsedLevels = nullptr)
      : ParsedLevels(std::move(parsedLevels)) {}

  std::any GetData() const override { return ParsedLevels ? std::any(ParsedLevels) : std::any(); }
  std::type_index GetDataType() const override { return typeid(levels::LevelDocument); }

  std::shared_ptr<levels::LevelDocument> ParsedLevels;
};

}  // namespace game::data
