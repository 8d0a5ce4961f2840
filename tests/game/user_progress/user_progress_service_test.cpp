// The progress store over a real persistent folder: a first run, a restart,
// every mutator and whether it writes, the "last_level_pos" mirror, and the
// faults it must survive (an unreadable file, stored positions out of range, a
// failing write, data deleted while the game still runs).

#include "game/user_progress/user_progress_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/common_keys.hpp"
#include "foundation/data/data_file_stream.hpp"
#include "foundation/data/local_data_manger.hpp"
#include "platform/core/file_io.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/denied_reads.hpp"
#include "support/engine_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using foundation::data::CommonKeys;
using foundation::data::EncodeDataFileStream;
using foundation::data::LocalDataManger;
using game::user_progress::BoosterSettings;
using game::user_progress::IBoosterSettingsSource;
using game::user_progress::IUserProgressService;
using game::user_progress::RareLevelSavedData;
using game::user_progress::UserProgressData;
using game::user_progress::UserProgressService;
using platform::core::LogLevel;
using platform::core::ReadFile;
using platform::prefs::PlayerPrefs;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;

class FixedBoosters : public IBoosterSettingsSource {
 public:
  BoosterSettings GetBoosterSettings() override {
    ++asked;
    return settings;
  }
  BoosterSettings settings{5, 2};
  int asked = 0;
};

// The record as the service holds it in memory.
UserProgressData InMemory(UserProgressService& service) {
  UserProgressData data;
  data.LevelID = service.LevelID();
  data.LevelIndex = service.LevelIndex();
  data.LevelStageIndex = service.LevelStageIndex();
  data.LevelStepIndex = service.LevelStepIndex();
  data.BoostersCount = service.BoostersCount();
  data.BoostersSpentPerLevel = service.BoostersSpentPerLevel();
  data.PlayerHealth = service.CurrentPlayerHealth();
  data.RareLevelSave = service.RareLevelSave();
  return data;
}

// A player in the middle of level 5.
UserProgressData MidLevel() {
  UserProgressData data;
  data.LevelID = 88;
  data.LevelIndex = 5;
  data.LevelStageIndex = 3;
  data.LevelStepIndex = 2;
  data.BoostersCount = 2;
  data.BoostersSpentPerLevel = 1;
  data.PlayerHealth = 2;
  data.RareLevelSave = RareLevelSavedData{-1, 1};
  return data;
}

class UserProgressStore : public testing_support::EngineTest {
 protected:
  fs::path Folder() const { return engine->App().persistent_data_path; }
  fs::path FilePath() const { return Folder() / "user_progress.dat"; }
  fs::path AsidePath() const { return Folder() / "user_progress.dat.corrupt"; }

  std::shared_ptr<UserProgressService> Make() {
    return std::make_shared<UserProgressService>(boosters);
  }
  void Store(const UserProgressData& data) {
    LocalDataManger::Save("user_progress", data.GetSerializedData());
  }
  void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Stored() { return LocalDataManger::Load("user_progress").value_or("<none>"); }
  int LastLevelPos() { return PlayerPrefs::GetInt(CommonKeys::LAST_LEVEL_POS, -100); }
  std::vector<std::string> TopLevelFiles() {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(Folder()))
      if (!entry.is_directory()) names.push_back(entry.path().filename());
    return names;
  }
  // The preferences as a restarted game finds them on disk.
  void ReopenPrefs() {
    prefs.reset();
    prefs = std::make_unique<ScopedPlayerPrefs>(Folder());
  }

  std::unique_ptr<ScopedPlayerPrefs> prefs = std::make_unique<ScopedPlayerPrefs>(Folder());
  std::shared_ptr<FixedBoosters> boosters = std::make_shared<FixedBoosters>();
};

TEST_F(UserProgressStore, FirstRunStartsFromDefaultsAndInitWritesTheFile) {
  auto service = Make();
  EXPECT_FALSE(service->HasUserProgress());
  EXPECT_EQ(InMemory(*service), UserProgressData{});
  EXPECT_EQ(LastLevelPos(), 1);
  // Nothing is written before Init, which the settings records come with.
  EXPECT_FALSE(fs::exists(FilePath()));
  EXPECT_EQ(boosters->asked, 0);

  service->Init();
  EXPECT_EQ(boosters->asked, 1);
  EXPECT_EQ(service->BoostersCount(), 5);
  EXPECT_EQ(Stored(),
            R"({"LevelID":-1,"LevelIndex":1,"LevelStageIndex":1,"LevelStepIndex":0,)"
            R"("BoostersCount":5,"BoostersSpentPerLevel":0,"PlayerHealth":3,)"
            R"("RareLevelSave":{"ActiveRareLevelID":-1,"NumberOfCompletedRareLevels":0}})");
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST_F(UserProgressStore, ProgressIsRestoredAfterARestart) {
  auto service = Make();
  service->Init();
  service->SetLevelIndex(6);
  service->SetLevelID(2040);
  service->UpdateLevelStage(2);
  service->UpdateLevelStep(3);
  service->UpdatePlayerHealth(1);
  service->UseBooster();
  service->RareLevelSave().NumberOfCompletedRareLevels = 1;
  service->RareLevelSave().ActiveRareLevelID = 7001;
  service->SaveProgress();
  UserProgressData before = InMemory(*service);
  PlayerPrefs::Save();
  service.reset();

  ReopenPrefs();
  auto again = Make();
  EXPECT_TRUE(again->HasUserProgress());
  EXPECT_EQ(InMemory(*again), before);
  EXPECT_EQ(again->LevelStageIndex(), 2);
  EXPECT_EQ(again->RareLevelSave(), (RareLevelSavedData{7001, 1}));
  EXPECT_EQ(again->CountBoosterUsed(), 0);
  EXPECT_TRUE(again->HasProgressOnLevel());
  EXPECT_EQ(LastLevelPos(), 6);

  // A returning player keeps the boosters owned.
  again->Init();
  EXPECT_EQ(again->BoostersCount(), 4);
  EXPECT_EQ(UserProgressData::Parse(Stored()), before);
}

TEST_F(UserProgressStore, LastLevelPosFollowsTheLevelNumber) {
  // A stale mirror from an older run is put right at creation.
  PlayerPrefs::SetInt(CommonKeys::LAST_LEVEL_POS, 99);
  Store(MidLevel());
  auto service = Make();
  EXPECT_EQ(LastLevelPos(), 5);

  service->IncrementLevelIndex();
  EXPECT_EQ(LastLevelPos(), 6);
  service->DecrementLevelIndex();
  service->DecrementLevelIndex();
  EXPECT_EQ(LastLevelPos(), 4);
  service->SetLevelIndex(12);
  EXPECT_EQ(LastLevelPos(), 12);
  service->SetLevelIndex(0);
  EXPECT_EQ(LastLevelPos(), 12);

  PlayerPrefs::SetInt(CommonKeys::LAST_LEVEL_POS, 3);
  service->SaveUserLevel();
  // The mirror reads the store once and then writes only changes.
  EXPECT_EQ(LastLevelPos(), 3);
  service->IncrementLevelIndex();
  EXPECT_EQ(LastLevelPos(), 13);
}

struct MutatorCase {
  const char* name;
  std::function<void(IUserProgressService&)> op;
  // Applied to MidLevel() for the expected record.
  std::function<void(UserProgressData&)> expect;
  bool saves;
  // Applied to MidLevel() before the service is made; none keeps it.
  std::function<void(UserProgressData&)> start = nullptr;
};

TEST_F(UserProgressStore, EachMutatorChangesItsFieldsAndSavesAtOnce) {
  auto nothing = [](UserProgressData&) {};
  auto to_level = [](int index) {
    return [index](UserProgressData& d) {
      d.LevelID = -1;
      d.LevelIndex = index;
      d.LevelStageIndex = 1;
      d.LevelStepIndex = 0;
      d.BoostersSpentPerLevel = 0;
    };
  };
  const std::vector<MutatorCase> cases = {
      {"IncrementLevelIndex", [](auto& s) { s.IncrementLevelIndex(); }, to_level(6), true},
      {"DecrementLevelIndex", [](auto& s) { s.DecrementLevelIndex(); }, to_level(4), true},
      {"DecrementLevelIndex on level 1", [](auto& s) { s.DecrementLevelIndex(); },
       [](auto& d) { d.LevelIndex = 1; }, false, [](auto& d) { d.LevelIndex = 1; }},
      {"ResetLevelProgress", [](auto& s) { s.ResetLevelProgress(); },
       [](auto& d) { d.ResetLevelProgress(); }, false},
      {"UpdateLevelStage(4)", [](auto& s) { s.UpdateLevelStage(4); },
       [](auto& d) { d.LevelStageIndex = 4; }, true},
      {"UpdateLevelStage(2)", [](auto& s) { s.UpdateLevelStage(2); },
       [](auto& d) { d.LevelStageIndex = 2; }, true},
      {"UpdateLevelStage(0)", [](auto& s) { s.UpdateLevelStage(0); },
       [](auto& d) { d.LevelStageIndex = 1; }, true},
      {"UpdateLevelStage(-3)", [](auto& s) { s.UpdateLevelStage(-3); },
       [](auto& d) { d.LevelStageIndex = 1; }, true},
      {"UpdateLevelStep(7)", [](auto& s) { s.UpdateLevelStep(7); },
       [](auto& d) { d.LevelStepIndex = 7; }, true},
      {"UpdatePlayerHealth(0)", [](auto& s) { s.UpdatePlayerHealth(0); },
       [](auto& d) { d.PlayerHealth = 0; }, true},
      {"AddBooster(3)", [](auto& s) { s.AddBooster(3); }, [](auto& d) { d.BoostersCount = 5; },
       true},
      {"AddBoosterForReward", [](auto& s) { s.AddBoosterForReward(); },
       [](auto& d) { d.BoostersCount = 4; }, true},
      {"UseBooster", [](auto& s) { s.UseBooster(); },
       [](auto& d) {
         d.BoostersCount = 1;
         d.BoostersSpentPerLevel = 2;
       },
       true},
      {"UseBooster with none left", [](auto& s) { s.UseBooster(); },
       [](auto& d) { d.BoostersCount = 0; }, false, [](auto& d) { d.BoostersCount = 0; }},
      {"SetLevelID(3001)", [](auto& s) { s.SetLevelID(3001); }, [](auto& d) { d.LevelID = 3001; },
       true},
      {"SetLevelIndex(9)", [](auto& s) { s.SetLevelIndex(9); }, [](auto& d) { d.LevelIndex = 9; },
       true},
      {"SetLevelIndex(0)", [](auto& s) { s.SetLevelIndex(0); }, nothing, false},
      {"SetLevelIndex(-4)", [](auto& s) { s.SetLevelIndex(-4); }, nothing, false},
      {"SaveProgress", [](auto& s) { s.SaveProgress(); }, nothing, true},
      {"SaveUserLevel", [](auto& s) { s.SaveUserLevel(); }, nothing, false},
      {"ResetTempLevelData", [](auto& s) { s.ResetTempLevelData(); }, nothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserProgressData start = MidLevel();
    if (c.start) c.start(start);
    Store(start);
    auto service = Make();
    service->Init();
    // Whatever the operation writes shows as a new file.
    Flush();
    fs::remove(FilePath());

    c.op(*service);
    Flush();

    UserProgressData expected = start;
    c.expect(expected);
    EXPECT_EQ(InMemory(*service), expected);
    EXPECT_EQ(LastLevelPos(), expected.LevelIndex);
    if (c.saves) {
      EXPECT_EQ(Stored(), expected.GetSerializedData());
    } else {
      EXPECT_FALSE(fs::exists(FilePath()));
    }
  }
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(UserProgressStore, HeldSavesWriteTheRecordOnceWhenTheLastHoldEnds) {
  Store(MidLevel());
  auto service = Make();
  auto saves = [&] { return engine->Disk().Counts(FilePath()).saves; };
  size_t before = saves();
  {
    game::user_progress::ProgressSaveHold outer(*service);
    {
      game::user_progress::ProgressSaveHold inner(*service);
      service->UpdateLevelStage(4);
      service->UpdateLevelStep(1);
    }
    service->UseBooster();
    EXPECT_EQ(saves(), before);
  }
  EXPECT_EQ(saves(), before + 1);
  EXPECT_EQ(Stored(), InMemory(*service).GetSerializedData());

  // A hold in which nothing would save writes nothing.
  { game::user_progress::ProgressSaveHold idle(*service); }
  EXPECT_EQ(saves(), before + 1);
  service->UpdatePlayerHealth(1);
  EXPECT_EQ(saves(), before + 2);
}

TEST_F(UserProgressStore, PerLevelCountersStartWithTheLevelAndAreNotSaved) {
  Store(MidLevel());
  auto service = Make();
  service->AddBooster(3);
  service->ResetTempLevelData();
  service->UseBooster();
  service->UseBooster();
  EXPECT_EQ(service->CountBoosterUsed(), 2);
  EXPECT_EQ(service->BoostersSpentPerLevel(), 3);
  EXPECT_EQ(service->LevelDuration(), 0);

  // Whole seconds, cut rather than rounded.
  engine->ManualWall()->Advance(std::chrono::milliseconds(90'999));
  EXPECT_EQ(service->LevelDuration(), 90);
  engine->ManualWall()->Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(service->LevelDuration(), 91);

  service->ResetTempLevelData();
  EXPECT_EQ(service->CountBoosterUsed(), 0);
  EXPECT_EQ(service->LevelDuration(), 0);
  EXPECT_EQ(service->BoostersSpentPerLevel(), 3);
  EXPECT_EQ(Stored().find("CountBoosterUsed"), std::string::npos);
}

TEST_F(UserProgressStore, ProgressOnLevelMeansASolvedStep) {
  UserProgressData data = MidLevel();
  data.LevelStageIndex = 3;
  data.LevelStepIndex = 0;
  Store(data);
  auto service = Make();
  EXPECT_FALSE(service->HasProgressOnLevel());
  service->UpdateLevelStep(1);
  EXPECT_TRUE(service->HasProgressOnLevel());
}

TEST_F(UserProgressStore, RewardBeforeInitStillUsesTheSettings) {
  Store(MidLevel());
  auto service = Make();
  service->AddBoosterForReward();
  EXPECT_EQ(service->BoostersCount(), 4);
  service->Init();
  EXPECT_EQ(service->BoostersCount(), 4);
}

TEST_F(UserProgressStore, UnreadableFileIsSetAsideAndPlayStartsFromDefaults) {
  std::string valid = EncodeDataFileStream(MidLevel().GetSerializedData());
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"cut stream", valid.substr(0, valid.size() - 5)},
      {"not a stream", "\xff\xfe{\"LevelIndex\":7}"},
      {"empty file", ""},
      {"null root", EncodeDataFileStream("").substr(0, 17) + "\x0A\x0B"},
      {"JSON null", EncodeDataFileStream("null")},
      {"not JSON", EncodeDataFileStream("{\"LevelIndex\":")},
      {"not an object", EncodeDataFileStream("[5,3,2]")},
      {"member of another type", EncodeDataFileStream(R"({"LevelIndex":"7"})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's save is on disk before the raw bytes replace it.
    Flush();
    fs::remove(AsidePath());
    WriteRaw(FilePath(), c.bytes);
    log->Clear();

    std::shared_ptr<UserProgressService> service;
    ASSERT_NO_THROW(service = Make());

    EXPECT_FALSE(service->HasUserProgress());
    EXPECT_EQ(InMemory(*service), UserProgressData{});
    EXPECT_EQ(LastLevelPos(), 1);
    ASSERT_EQ(log->Count(LogLevel::Error), 1u);
    std::string message = log->Messages(LogLevel::Error)[0];
    EXPECT_EQ(message.rfind("Saved progress " + FilePath().string() + " cannot be read (", 0), 0u)
        << message;
    EXPECT_NE(message.find("it is kept as " + AsidePath().string() +
                           " and the progress starts from the defaults"),
              std::string::npos)
        << message;
    // The bytes are kept for whoever wants to look at them.
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_EQ(ReadFile(AsidePath()), c.bytes);

    // Treated as a new player: initial boosters, and a sound file again.
    service->Init();
    EXPECT_EQ(service->BoostersCount(), 5);
    UserProgressData fresh;
    fresh.BoostersCount = 5;
    EXPECT_EQ(Stored(), fresh.GetSerializedData());
  }
}

TEST_F(UserProgressStore, AFolderOrAPipeInPlaceOfTheFileIsSetAsideToo) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<bool(const fs::path&)> moved;
  };
  const std::vector<Case> cases = {
      {"a folder", [this] { fs::create_directories(FilePath() / "inside"); },
       [](const fs::path& aside) { return fs::is_directory(aside / "inside"); }},
      // A blocking open of a named pipe would hold the start for ever.
      {"a named pipe", [this] { ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0); },
       [](const fs::path& aside) { return fs::is_fifo(aside); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Flush();
    fs::remove_all(FilePath());
    fs::remove_all(AsidePath());
    log->Clear();
    c.make();
    auto service = Make();
    EXPECT_FALSE(service->HasUserProgress());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Saved progress " + FilePath().string()));
    EXPECT_TRUE(c.moved(AsidePath()));
    service->Init();
    EXPECT_EQ(service->BoostersCount(), 5);
    Flush();
    EXPECT_TRUE(fs::is_regular_file(FilePath()));
  }
}

// Setting such a file aside and writing a fresh level-1 record in its place
// would leave the player's progress only in the copy.
TEST_F(UserProgressStore, AFileThatMayNotBeOpenedIsLeftInPlaceAndNotSavedOver) {
  Store(MidLevel());
  Flush();
  const std::string bytes = ReadFile(FilePath());
  {
    testing_support::DeniedReads denied(FilePath(), data_dir.Path());
    ASSERT_TRUE(denied.Works());
    auto service = Make();
    EXPECT_FALSE(service->HasUserProgress());
    EXPECT_EQ(InMemory(*service), UserProgressData{});
    ASSERT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_EQ(log->Messages(LogLevel::Error)[0],
              "Saved progress " + FilePath().string() +
                  " cannot be opened (Permission denied); it is left in place, and the progress "
                  "starts from the defaults and is not saved in this run");
    // Play goes on from memory.
    service->Init();
    EXPECT_EQ(service->BoostersCount(), 5);
    service->UpdateLevelStep(1);
    service->IncrementLevelIndex();
    EXPECT_EQ(service->LevelIndex(), 2);
    Flush();
  }
  EXPECT_EQ(ReadFile(FilePath()), bytes);
  EXPECT_FALSE(fs::exists(AsidePath()));
}

TEST_F(UserProgressStore, EveryUnreadableFileKeepsItsOwnCopy) {
  WriteRaw(FilePath(), "first garbage");
  Make();
  // Past the cap for saved files: sparse, so it takes no disk.
  WriteRaw(FilePath(), EncodeDataFileStream("{}"));
  fs::resize_file(FilePath(), platform::core::kMaxSavedFileBytes + 1);
  auto service = Make();
  EXPECT_FALSE(service->HasUserProgress());
  EXPECT_EQ(fs::file_size(AsidePath()), platform::core::kMaxSavedFileBytes + 1);
  EXPECT_EQ(ReadFile(AsidePath().string() + ".1"), "first garbage");
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

TEST_F(UserProgressStore, FileThatCannotBeSetAsideIsLoggedAndOverwrittenLater) {
  WriteRaw(FilePath(), "garbage");
  // Every kept name holds a folder with content, which is never deleted.
  for (const char* suffix : {"", ".1", ".2"})
    fs::create_directories(AsidePath().string() + suffix + "/occupied");
  auto service = Make();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not set aside " + FilePath().string() + ": "));
  EXPECT_FALSE(service->HasUserProgress());
  service->Init();
  EXPECT_EQ(UserProgressData::Parse(Stored()).BoostersCount, 5);
}

TEST_F(UserProgressStore, StoredPositionsBelowTheFirstAreRaisedOnLoad) {
  struct Case {
    const char* text;
    int level, stage, step;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {R"({"LevelIndex":0})", 1, 1, 0, {"Saved progress has LevelIndex 0; it is raised to 1"}},
      {R"({"LevelIndex":-5})", 1, 1, 0, {"Saved progress has LevelIndex -5; it is raised to 1"}},
      {R"({"LevelStageIndex":0})",
       1,
       1,
       0,
       {"Saved progress has LevelStageIndex 0; it is raised to 1"}},
      {R"({"LevelIndex":4,"LevelStageIndex":-2,"LevelStepIndex":-1})",
       4,
       1,
       0,
       {"Saved progress has LevelStageIndex -2; it is raised to 1",
        "Saved progress has LevelStepIndex -1; it is raised to 0"}},
      {R"({"LevelIndex":1,"LevelStageIndex":1,"LevelStepIndex":0})", 1, 1, 0, {}},
      {R"({"LevelIndex":30,"LevelStageIndex":4,"LevelStepIndex":6})", 30, 4, 6, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LocalDataManger::Save("user_progress", c.text);
    log->Clear();
    auto service = Make();
    EXPECT_TRUE(service->HasUserProgress());
    EXPECT_EQ(service->LevelIndex(), c.level);
    EXPECT_EQ(service->LevelStageIndex(), c.stage);
    EXPECT_EQ(service->LevelStepIndex(), c.step);
    EXPECT_EQ(LastLevelPos(), c.level);
    EXPECT_EQ(log->Messages(LogLevel::Warning), c.warnings);
    service->Init();
    auto stored = UserProgressData::Parse(Stored());
    EXPECT_EQ(stored.LevelIndex, c.level);
    EXPECT_EQ(stored.LevelStageIndex, c.stage);
    EXPECT_EQ(stored.LevelStepIndex, c.step);
  }
}

TEST_F(UserProgressStore, FailingSaveIsLoggedAndPlayGoesOnFromMemory) {
  Store(MidLevel());
  auto service = Make();
  service->Init();
  Flush();
  // A folder in the way stops the rename over the file, even for root.
  fs::remove(FilePath());
  fs::create_directories(FilePath() / "blocker");

  ASSERT_NO_THROW(service->UpdateLevelStep(4));
  ASSERT_NO_THROW(service->IncrementLevelIndex());
  ASSERT_NO_THROW(service->AddBooster(1));
  Flush();
  // The three saves of one frame are one write, and its failure one error.
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  for (auto& message : log->Messages(LogLevel::Error))
    EXPECT_EQ(message.rfind("Could not save " + FilePath().string() + ": ", 0), 0u) << message;
  EXPECT_EQ(service->LevelIndex(), 6);
  EXPECT_EQ(service->BoostersCount(), 3);
  EXPECT_EQ(LastLevelPos(), 6);
  EXPECT_TRUE(fs::is_directory(FilePath() / "blocker"));

  // Once the way is clear the next change writes the whole record.
  fs::remove_all(FilePath());
  service->UpdatePlayerHealth(1);
  Flush();
  EXPECT_EQ(ReadFile(FilePath()), EncodeDataFileStream(InMemory(*service).GetSerializedData()));
  EXPECT_EQ(Stored(), InMemory(*service).GetSerializedData());
  EXPECT_EQ(UserProgressData::Parse(Stored()).LevelIndex, 6);
}

TEST_F(UserProgressStore, NothingIsWrittenAfterClearUserDataUntilRestart) {
  auto service = Make();
  service->Init();
  service->SetLevelIndex(8);
  PlayerPrefs::SetString("consent_given", "yes");
  PlayerPrefs::Save();
  prefs->Store().SaveOnQuit(*engine);
  LocalDataManger::Save("remote_config_data", "{\"v\":1}");
  fs::create_directories(Folder() / "cache");
  WriteRaw(Folder() / "cache" / "kept.bin", "sub");

  service->ClearUserData();

  EXPECT_TRUE(TopLevelFiles().empty());
  EXPECT_EQ(PreferencesStore::Open(Folder())->Count(), 0u);
  EXPECT_EQ(ReadFile(Folder() / "cache" / "kept.bin"), "sub");
  // The record in memory is kept.
  EXPECT_EQ(service->LevelIndex(), 8);
  EXPECT_EQ(service->BoostersCount(), 5);

  // The rest of the run goes on changing and saving, as the services do.
  service->UpdateLevelStep(2);
  service->IncrementLevelIndex();
  service->UseBooster();
  service->SaveProgress();
  service->SaveUserLevel();
  PlayerPrefs::SetString("consent_given", "yes");
  PlayerPrefs::Save();
  LocalDataManger::Save("remote_config_data", "{\"v\":2}");
  engine->Quit();

  EXPECT_TRUE(TopLevelFiles().empty());
  EXPECT_EQ(PreferencesStore::Open(Folder())->Count(), 0u);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  EXPECT_EQ(service->LevelIndex(), 9);

  // The next start is a new player's.
  service.reset();
  ReopenPrefs();
  auto fresh = Make();
  EXPECT_FALSE(fresh->HasUserProgress());
  EXPECT_EQ(InMemory(*fresh), UserProgressData{});
  EXPECT_FALSE(PlayerPrefs::HasKey("consent_given"));
}

TEST_F(UserProgressStore, ContainerBuildsItUnderItsInterface) {
  auto container = platform::di::Container::CreateRoot();
  container->BindInstance(std::shared_ptr<IBoosterSettingsSource>(boosters));
  container->BindInterfacesTo<UserProgressService>().AsSingle();
  auto service = container->Resolve<IUserProgressService>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service, container->Resolve<IUserProgressService>());
  service->Init();
  EXPECT_EQ(service->BoostersCount(), 5);
  EXPECT_EQ(boosters->asked, 1);
}

}  // namespace
