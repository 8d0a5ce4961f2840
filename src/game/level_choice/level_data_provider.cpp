/*
 * Builds the list of playable levels from one locale of the level document and decides which of
 * them matches the saved progress. Init runs first: it loads the level map and stores the list in
 * the data cache, and until then the map counts as empty and lookups by id give null.
 * GetActualLevelData then settles on an id, from the active rare level, the saved id or the map,
 * and hands it to GetLevelDataByID, which searches the list. Each choice also updates the rare and
 * fake flags and this provider's dark-mode lock.
 */
#include "game/level_choice/level_data_provider.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"

namespace game::level_choice {
namespace {

using platform::core::Log;

// LevelIds returns a reference, so the empty case needs an object that outlives the call.
const std::vector<int> kNoIds;

}  // namespace

std::shared_ptr<LevelDataProvider> LevelDataProvider::Create(platform::di::Resolver& resolver) {
  return std::make_shared<LevelDataProvider>(
      resolver.Resolve<data::IDataProvider>(),
      resolver.Resolve<user_progress::IUserProgressService>(),
      resolver.Resolve<rare_levels::RareLevelService>(),
      resolver.Resolve<dark_mode::DarkModeService>());
}

LevelDataProvider::LevelDataProvider(
    std::shared_ptr<data::IDataProvider> dataProvider,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<rare_levels::RareLevelService> rareLevelService,
    std::shared_ptr<dark_mode::DarkModeService> darkModeService)
    : _dataProvider(std::move(dataProvider)),
      _userProgressService(std::move(userProgressService)),
      _rareLevelService(std::move(rareLevelService)),
      _darkModeService(std::move(darkModeService)) {
  if (!_dataProvider || !_userProgressService || !_rareLevelService || !_darkModeService)
    throw std::invalid_argument(
        "LevelDataProvider needs the data cache, the user progress, the rare-level and the "
        "dark-mode service");
}

void LevelDataProvider::Init() {
  _initialLevelMapData = _dataProvider->GetData<data::InitialLevelMapData>();
  if (!_initialLevelMapData) Log::Warning("Level map is missing; it counts as empty");
  _levelDocument = _dataProvider->GetData<levels::LevelDocument>();

  // Waits for the document's index, which is made off the main thread from the start.
  const levels::LevelDocument::Language* language = nullptr;
  if (_levelDocument) {
    if (_levelDocument->Readable()) {
      language = _levelDocument->FindLanguage(kLocale);
    } else {
      Log::Error("Level data asset " + _levelDocument->Name() +
                 " holds no level document: " + _levelDocument->Error());
    }
  }
  std::vector<levels::LevelDocument::Entry> entries;
  // An absent or unreadable document, a missing locale and a locale without entries all end here
  // with an empty list.
  if (!language || language->levels.empty()) {
    Log::Error(std::string("Not found levels for locale ") + kLocale + "!");
  } else {
    entries.reserve(language->levels.size());
    for (const auto& entry : language->levels) {
      // A wrapper without its level cannot be played under any id.
      if (!entry.HasLevel()) {
        Log::Warning(std::string("A level entry of locale ") + kLocale +
                     " holds no level; it is left out");
        continue;
      }
      entries.push_back(entry);
    }
  }
  // Created even when no entry was kept, so after Init the pointer is set and HasLevels reports
  // the empty case. The list shares the document because it reads level records from it on demand.
  _gameLevels = std::make_shared<levels::GameLevels>(_levelDocument, std::move(entries));
  _dataProvider->BindData(_gameLevels);
}

const std::vector<int>& LevelDataProvider::LevelIds() const {
  return _initialLevelMapData ? _initialLevelMapData->LevelIds : kNoIds;
}

GameLevelPtr LevelDataProvider::GetActualLevelData(int& levelNumber, int& levelID,
                                                   int& levelNumberInMap) {
  levelNumber = _userProgressService->LevelIndex();
  // Null only when the provider is not shared-owned; then it cannot hold a lock.
  dark_mode::DarkModeService::Locker self = weak_from_this().lock();

  int rareLevelID = -1;
  int indexInRareMap = -1;
  if (_rareLevelService->HasActiveRareLevel(rareLevelID, indexInRareMap)) {
    _darkModeService->AddDarkModeLocker(self);
    _isRareLevel = true;
    _isFakeLevel = _rareLevelService->IsFakeLevel();
    levelID = rareLevelID;
    // Turns the 0-based index into a position: index 2 becomes 3, and -1 becomes 0.
    levelNumberInMap = indexInRareMap + 1;
    return GetLevelDataByID(levelID);
  }

  // The lock taken for a rare level is held until a later call reaches this line, so both calls
  // must pass the same locker.
  _darkModeService->RemoveDarkModeLocker(self);
  _isRareLevel = false;
  const std::vector<int>& ids = LevelIds();
  int count = static_cast<int>(ids.size());
  // With 10 map ids, number 10 is still a map level and 11 is fake. The flag depends on the number
  // alone, even when a saved id decides the level below.
  _isFakeLevel = levelNumber > count;

  int savedID = _userProgressService->LevelID();
  // Zero counts as a saved id; only a negative value means none. An id outside the map is still
  // looked up in the list.
  if (savedID >= 0) {
    levelID = savedID;
    auto found = std::find(ids.begin(), ids.end(), savedID);
    levelNumberInMap = found == ids.end() ? -1 : static_cast<int>(found - ids.begin()) + 1;
  } else if (_isFakeLevel) {
    if (count == 0) {
      levelID = -1;
      levelNumberInMap = -1;
      return nullptr;
    }
    // The first map level, the tutorial, is never repeated unless it is the only one.
    int k = count == 1 ? 0 : platform::core::Random::Range(1, count);
    // The pick is not stored here, so another call without a saved id may choose a different
    // level.
    levelID = ids[k];
    levelNumberInMap = k + 1;
  } else {
    // Number 1 reads ids[0]; numbers above count have already gone to the fake branch.
    levelID = ids[levelNumber - 1];
    levelNumberInMap = levelNumber;
  }
  return GetLevelDataByID(levelID);
}

GameLevelPtr LevelDataProvider::GetLevelDataByID(int levelID) const {
  return _gameLevels ? _gameLevels->FindByBalanceId(levelID) : nullptr;
}

}  // namespace game::level_choice
