#pragma once
// The level choice as the level sequence sees it: which level belongs to the saved progress.
// LevelDataProvider beside it is the implementation the game binds.

#include <memory>

#include "game/data/initable.hpp"
#include "game/levels/game_level.hpp"

namespace game::level_choice {

using GameLevelPtr = std::shared_ptr<const levels::GameLevel>;

class ILevelDataProvider : public data::IInitable {
 public:
  // The level of the saved progress: its number, its balance id and its 1-based position in
  // its map (-1 when the map does not hold it, 0 for a rare level missing from the rare list).
  // Null when no level has that id, or when no id can be chosen at all (then levelID is -1).
  virtual GameLevelPtr GetActualLevelData(int& levelNumber, int& levelID,
                                          int& levelNumberInMap) = 0;
  // The first level of the list with that balance id; null when there is none.
  virtual GameLevelPtr GetLevelDataByID(int levelID) const = 0;
  // The kind of the level chosen last.
  virtual bool IsRareLevel() const = 0;
  virtual bool IsFakeLevel() const = 0;
  // False when the level list holds no level, so that no id can ever be found.
  virtual bool HasLevels() const = 0;
};

}  // namespace game::level_choice
