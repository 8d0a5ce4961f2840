#pragma once
// The level list, built once from the level document's index (each level parsed when it is
// first asked for), and the choice of the level that
// belongs to the saved progress: the active rare level, the next level of the level map, or,
// past the map's end, a repeat of a map level (a fake level).

#include <memory>
#include <vector>

#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/level_choice/i_level_data_provider.hpp"
#include "game/levels/game_level.hpp"
#include "game/levels/level_document.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/di/container.hpp"

namespace game::level_choice {

class LevelDataProvider final : public ILevelDataProvider,
                                public std::enable_shared_from_this<LevelDataProvider> {
 public:
  using Interfaces = platform::di::Interfaces<ILevelDataProvider>;

  // The language entry of the level document that the game plays.
  static constexpr const char* kLocale = "EN";

  static std::shared_ptr<LevelDataProvider> Create(platform::di::Resolver& resolver);

  LevelDataProvider(std::shared_ptr<data::IDataProvider> dataProvider,
                    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                    std::shared_ptr<rare_levels::RareLevelService> rareLevelService,
                    std::shared_ptr<dark_mode::DarkModeService> darkModeService);

  // Builds the level list from the level document's index and stores it in the data cache as
  // GameLevels; called once by the start-up chain.
  void Init() override;

  // While a rare level is chosen this provider holds a dark-mode lock. Past the map's end a
  // level without a saved id repeats a map level other than the first; a map of one id repeats
  // that one, and a map with none yields no level and levelID -1.
  GameLevelPtr GetActualLevelData(int& levelNumber, int& levelID, int& levelNumberInMap) override;
  GameLevelPtr GetLevelDataByID(int levelID) const override;
  bool IsRareLevel() const override { return _isRareLevel; }
  bool IsFakeLevel() const override { return _isFakeLevel; }
  bool HasLevels() const override { return _gameLevels && !_gameLevels->Empty(); }

  // The level map's ids; empty before Init or without a map record.
  const std::vector<int>& LevelIds() const;

 private:
  std::shared_ptr<data::IDataProvider> _dataProvider;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<rare_levels::RareLevelService> _rareLevelService;
  std::shared_ptr<dark_mode::DarkModeService> _darkModeService;

  std::shared_ptr<levels::GameLevels> _gameLevels;
  std::shared_ptr<const levels::LevelDocument> _levelDocument;
  std::shared_ptr<const data::InitialLevelMapData> _initialLevelMapData;
  bool _isRareLevel = false;
  bool _isFakeLevel = false;
};

}  // namespace game::level_choice
