#pragma once
// Where the progress store takes its booster settings from. The game's data
// cache owns the "booster_settings" record; the composition root binds an
// IBoosterSettingsSource that reads it, so this module does not depend on the
// cache.

namespace game::user_progress {

struct BoosterSettings {
  // Boosters of a new player.
  int InitialBoosterCount = 0;
  // Boosters granted per rewarded ad.
  int BoostersForReward = 0;
};

class IBoosterSettingsSource {
 public:
  virtual ~IBoosterSettingsSource() = default;
  // Asked once, when the progress store is initialized (or earlier, if a
  // reward comes before that).
  virtual BoosterSettings GetBoosterSettings() = 0;
};

}  // namespace game::user_progress
