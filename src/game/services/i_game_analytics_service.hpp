#pragma once
// The game's analytics events as the screens and the game screen send them:
// one operation per event, named like the event. The service gathers the level
// context itself; callers pass only what the event cannot know.

#include <string>

namespace game::services {

class IGameAnalyticsService {
 public:
  virtual ~IGameAnalyticsService() = default;

  // At the start of the game scene: the login's split id, the device id and
  // the locale name.
  virtual void app_login(int split_id, std::string user_id, std::string locale_name) = 0;
  // A level starts; placement says from where ("main", "pause", "win",
  // "win_restart", "restart", "skip").
  virtual void g_start_level(std::string placement) = 0;
  // A level is given up or lost ("pause", "main", "fail").
  virtual void g_fail_level(std::string placement) = 0;
  // A level is won; also counts the finish and may send a finish milestone.
  virtual void g_finish_level() = 0;
  // A booster was used on the given step (1-based).
  virtual void booster_used(int clue_number) = 0;
  // The lose popup's choice: "restart" or "second_chance".
  virtual void g_second_chance_action(std::string action) = 0;
  virtual void g_tutorial_step(std::string placement, int step, bool success, int sec_count) = 0;
  virtual void g_rateus_shown() = 0;
  // Whether the player chose to rate.
  virtual void g_rateus_viewed(bool action) = 0;
  // The answer to the rare-level offer: true to play it, false to skip.
  virtual void g_rareCategory_show(bool action) = 0;
  virtual void skip_rare_level() = 0;
};

}  // namespace game::services
