#include "game/user_progress/user_progress_service.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "foundation/data/common_keys.hpp"
#include "foundation/data/local_data_manger.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace game::user_progress {
namespace {

namespace fs = std::filesystem;
using foundation::data::LocalDataManger;
using foundation::prefs::DateTime;
using foundation::prefs::DateTimeKind;
using platform::core::Log;

// Raises a stored value below the floor to it, saying so.
void RaiseTo(int floor, const char* name, int& field) {
  if (field >= floor) return;
  Log::Warning(std::string("Saved progress has ") + name + " " + std::to_string(field) +
               "; it is raised to " + std::to_string(floor));
  field = floor;
}

}  // namespace

std::shared_ptr<UserProgressService> UserProgressService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<UserProgressService>(resolver.Resolve<IBoosterSettingsSource>());
}

UserProgressService::UserProgressService(std::shared_ptr<IBoosterSettingsSource> booster_settings)
    : booster_settings_source_(std::move(booster_settings)),
      // A level that is never reset still gets a sensible duration.
      level_start_time_(DateTime::Now()),
      current_level_pos_(foundation::data::CommonKeys::LAST_LEVEL_POS, 0) {
  if (!booster_settings_source_)
    throw std::invalid_argument("UserProgressService needs a booster settings source");
  has_user_progress_ = LocalDataManger::IsDataExist(kFileName) && LoadSaved();
  SaveUserLevel();
}

bool UserProgressService::LoadSaved() {
  try {
    std::optional<std::string> text = LocalDataManger::Load(kFileName);
    if (!text) throw std::runtime_error("the file holds no text");
    data_ = UserProgressData::Parse(*text);
  } catch (const foundation::data::DataFileAccessError& e) {
    // Not damaged: what it holds may come back once the game may read it, so
    // nothing replaces it in this run.
    data_ = UserProgressData{};
    Log::Error("Saved progress " + e.path1().string() + " cannot be opened (" + e.code().message() +
               "); it is left in place, and the progress starts from the defaults and is not "
               "saved in this run");
    return false;
  } catch (const std::exception& e) {
    data_ = UserProgressData{};
    SetAsideUnreadableFile(e.what());
    return false;
  }
  RaiseStoredPositions();
  return true;
}

void UserProgressService::SetAsideUnreadableFile(const std::string& reason) {
  std::string path = platform::core::Application::persistentDataPath() + "/" + kFileName + ".dat";
  // Beside the original, where deleting the player's data removes it too.
  try {
    fs::path aside = platform::core::SetAsideCorruptFile(path);
    Log::Error("Saved progress " + path + " cannot be read (" + reason + "); it is kept as " +
               aside.string() + " and the progress starts from the defaults");
  } catch (const fs::filesystem_error& e) {
    Log::Error("Saved progress " + path + " cannot be read (" + reason +
               ") and the progress starts from the defaults. Could not set aside " + path + ": " +
               e.code().message());
  }
}

void UserProgressService::RaiseStoredPositions() {
  RaiseTo(1, "LevelIndex", data_.LevelIndex);
  RaiseTo(1, "LevelStageIndex", data_.LevelStageIndex);
  RaiseTo(0, "LevelStepIndex", data_.LevelStepIndex);
}

const BoosterSettings& UserProgressService::Boosters() {
  if (!booster_settings_) booster_settings_ = booster_settings_source_->GetBoosterSettings();
  return *booster_settings_;
}

void UserProgressService::Init() {
  booster_settings_ = booster_settings_source_->GetBoosterSettings();
  if (!has_user_progress_) data_.BoostersCount = booster_settings_->InitialBoosterCount;
  SaveProgress();
}

void UserProgressService::MoveToLevel(int index) {
  data_.ResetLevelProgress();
  data_.LevelIndex = index;
  SaveUserLevel();
  SaveProgress();
}

void UserProgressService::IncrementLevelIndex() {
  MoveToLevel(data_.LevelIndex + 1);
}

void UserProgressService::DecrementLevelIndex() {
  if (data_.LevelIndex <= 1) return;
  MoveToLevel(data_.LevelIndex - 1);
}

void UserProgressService::ResetLevelProgress() {
  data_.ResetLevelProgress();
}

void UserProgressService::UpdateLevelStage(int stage) {
  data_.LevelStageIndex = stage >= 2 ? stage : 1;
  SaveProgress();
}

void UserProgressService::UpdateLevelStep(int step) {
  data_.LevelStepIndex = step;
  SaveProgress();
}

void UserProgressService::UpdatePlayerHealth(int health) {
  data_.PlayerHealth = health;
  SaveProgress();
}

void UserProgressService::AddBoosterForReward() {
  AddBooster(Boosters().BoostersForReward);
}

void UserProgressService::AddBooster(int additive) {
  data_.BoostersCount += additive;
  SaveProgress();
}

void UserProgressService::UseBooster() {
  if (data_.BoostersCount <= 0) return;
  ++count_booster_used_;
  --data_.BoostersCount;
  ++data_.BoostersSpentPerLevel;
  SaveProgress();
}

void UserProgressService::ClearUserData() {
  try {
    LocalDataManger::DeleteAll();
  } catch (const std::exception& e) {
    Log::Error(std::string("Could not delete all of the player's data: ") + e.what());
  }
  // This record and the other services' values stay in memory and would be
  // saved again before the game quits, bringing the deleted data back.
  LocalDataManger::ShutOffWritesUntilRestart();
  if (auto store = platform::prefs::PlayerPrefs::CurrentStore()) store->ShutOffWritesUntilRestart();
}

void UserProgressService::SaveUserLevel() {
  current_level_pos_.SetValue(data_.LevelIndex);
}

void UserProgressService::ReleaseSaves() {
  if (save_holds_ == 0 || --save_holds_ > 0 || !save_held_back_) return;
  save_held_back_ = false;
  SaveProgress();
}

void UserProgressService::SaveProgress() {
  if (save_holds_ > 0) {
    save_held_back_ = true;
    return;
  }
  if (data_.LevelIndex <= 0) return;
  try {
    LocalDataManger::Save(kFileName, data_.GetSerializedData());
  } catch (const std::exception& e) {
    // Play goes on from memory; the next change tries to write again.
    Log::Error(std::string("Could not save the progress: ") + e.what());
  }
}

void UserProgressService::ResetTempLevelData() {
  count_booster_used_ = 0;
  level_start_time_ = DateTime::Now();
}

void UserProgressService::SetLevelID(int levelID) {
  data_.LevelID = levelID;
  SaveProgress();
}

void UserProgressService::SetLevelIndex(int index) {
  if (index <= 0) return;
  data_.LevelIndex = index;
  SaveUserLevel();
  SaveProgress();
}

int UserProgressService::LevelDuration() const {
  int64_t ticks = DateTime::Now().ticks - level_start_time_.ticks;
  return static_cast<int>(ticks / DateTime::kTicksPerSecond);
}

}  // namespace game::user_progress
