#pragma once
// The part of the rare-level service that the level sequence moves: the active rare level and
// the count of finished ones. RareLevelService beside it is the implementation.

namespace game::rare_levels {

class IRareLevelService {
 public:
  virtual ~IRareLevelService() = default;
  // True when a rare level is active; then its id and its position in the rare list (-1 when
  // the list does not hold it). Both are -1 otherwise.
  virtual bool HasActiveRareLevel(int& rareLevelID, int& levelIndexInRareMap) const = 0;
  virtual void ActivateRareLevel(int rareLevelID) = 0;
  virtual void DeactivateRareLevel() = 0;
  // Counts the active rare level as finished and starts the level position over.
  virtual void IncrementLevelProgress() = 0;
  // Takes that count back; nothing at 0.
  virtual void DecrementLevelProgress() = 0;
};

}  // namespace game::rare_levels
