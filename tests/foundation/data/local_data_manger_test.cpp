// Named data files in the persistent folder: their exact bytes, survival of a
// failed save, and what deleting the player's data removes and keeps.

#include "foundation/data/local_data_manger.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "foundation/data/common_keys.hpp"
#include "foundation/data/data_file_stream.hpp"
#include "platform/core/file_io.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using foundation::data::CommonKeys;
using foundation::data::DataFileFormatError;
using foundation::data::EncodeDataFileStream;
using foundation::data::LocalDataManger;
using platform::core::LogLevel;
using platform::core::ReadFile;
using platform::prefs::PlayerPrefs;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;

class DataLocalDataManger : public testing_support::EngineTest {
 protected:
  fs::path Folder() const { return engine->App().persistent_data_path; }
  std::string PathOf(const std::string& name) const {
    return engine->App().persistent_data_path + "/" + name + ".dat";
  }
  void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  ScopedPlayerPrefs prefs{Folder()};
};

TEST_F(DataLocalDataManger, SaveWritesTheStreamAndLoadReadsItBack) {
  EXPECT_FALSE(LocalDataManger::IsDataExist("user_progress"));
  LocalDataManger::Save("user_progress", "abc", false);
  // Seen at once, before the writer has written it.
  EXPECT_TRUE(LocalDataManger::IsDataExist("user_progress"));
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "abc");
  Flush();
  EXPECT_EQ(ReadFile(PathOf("user_progress")), EncodeDataFileStream("abc"));
  EXPECT_EQ(fs::file_size(PathOf("user_progress")), 27u);
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "abc");
}

TEST_F(DataLocalDataManger, ShorterTextLeavesOnlyTheNewStream) {
  LocalDataManger::Save("remote_config_data", std::string(5000, 'L'));
  Flush();
  LocalDataManger::Save("remote_config_data", "");
  Flush();
  EXPECT_EQ(fs::file_size(PathOf("remote_config_data")), 24u);
  EXPECT_EQ(LocalDataManger::Load("remote_config_data"), "");
}

TEST_F(DataLocalDataManger, MissingFileLogsItsFullPathAndGivesNone) {
  EXPECT_EQ(LocalDataManger::Load("user_progress"), std::nullopt);
  EXPECT_EQ(log->Messages(LogLevel::Error),
            std::vector<std::string>{"File doesn't exist " + PathOf("user_progress")});
}

TEST_F(DataLocalDataManger, ExtraBytesAfterTheStreamStillLoad) {
  WriteRaw(PathOf("p"), EncodeDataFileStream("{\"level\":3}") + std::string(100, '\0'));
  EXPECT_EQ(LocalDataManger::Load("p"), "{\"level\":3}");
}

TEST_F(DataLocalDataManger, NullRootLoadsAsNone) {
  std::string null_stream = EncodeDataFileStream("").substr(0, 17) + "\x0A\x0B";
  WriteRaw(PathOf("p"), null_stream);
  EXPECT_EQ(LocalDataManger::Load("p"), std::nullopt);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(DataLocalDataManger, MalformedFileThrowsNamingTheFile) {
  std::string stream = EncodeDataFileStream("abcdef");
  WriteRaw(PathOf("p"), stream.substr(0, stream.size() - 3));
  try {
    LocalDataManger::Load("p");
    FAIL() << "a cut file should not load";
  } catch (const DataFileFormatError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(PathOf("p")), std::string::npos) << what;
    EXPECT_NE(what.find("runs past the end of the file"), std::string::npos) << what;
  }
}

TEST_F(DataLocalDataManger, SaveFailingHalfWayLeavesTheOldFileReadable) {
  LocalDataManger::Save("user_progress", "{\"level\":12}");
  Flush();
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Root ignores permissions, not the file size limit: the write stops after
  // 1 KiB of the 64 KiB text.
  limit.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  // The limit is the process's, so it binds the writer's thread too.
  EXPECT_NO_THROW(LocalDataManger::Save("user_progress", std::string(64 * 1024, 'x')));
  Flush();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not save " + PathOf("user_progress") + ": "));
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "{\"level\":12}");
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename());
  // No temporary file is left beside it.
  EXPECT_EQ(names, std::vector<std::string>{"user_progress.dat"});
}

TEST_F(DataLocalDataManger, SaveOverAFolderIsLoggedAndLeavesTheFolder) {
  fs::create_directories(PathOf("blocked") + "/inside");
  EXPECT_NO_THROW(LocalDataManger::Save("blocked", "x"));
  Flush();
  EXPECT_EQ(log->Messages(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not save " + PathOf("blocked") + ": "));
  EXPECT_TRUE(fs::is_directory(PathOf("blocked") + "/inside"));
}

TEST_F(DataLocalDataManger, SavingIntoResourcesIsRefused) {
  EXPECT_THROW(LocalDataManger::Save("user_progress", "x", true), std::logic_error);
  EXPECT_FALSE(LocalDataManger::IsDataExist("user_progress"));
}

TEST_F(DataLocalDataManger, DeleteDataRemovesOnlyThatFile) {
  LocalDataManger::Save("a", "1");
  LocalDataManger::Save("b", "2");
  LocalDataManger::DeleteData("a");
  LocalDataManger::DeleteData("never_saved");
  EXPECT_FALSE(LocalDataManger::IsDataExist("a"));
  EXPECT_EQ(LocalDataManger::Load("b"), "2");
}

// Only what the game writes goes: a file the player put in the folder, and
// anything a link there points to, stays.
TEST_F(DataLocalDataManger, DeleteAllWipesPreferencesAndTheGamesOwnFilesOnly) {
  testing_support::TempDir elsewhere;
  WriteRaw(elsewhere.Path() / "photo.dat", "the player's");
  WriteRaw(elsewhere.Path() / "letter.txt", "the player's");
  PlayerPrefs::SetInt(CommonKeys::LAST_LEVEL_POS, 41);
  PlayerPrefs::SetString("ads_removed_hint", "x");
  PlayerPrefs::Save();
  LocalDataManger::Save("user_progress", "{}");
  LocalDataManger::Save("remote_config_data", "{}");
  Flush();
  WriteRaw(Folder() / "notes.txt", "other extension");
  WriteRaw(Folder() / "no_extension", "");
  WriteRaw(Folder() / ".dat", "no name");
  WriteRaw(Folder() / "data.corrupt", "not a copy of a data file");
  fs::create_directories(Folder() / "cache" / "deep");
  WriteRaw(Folder() / "cache" / "kept.dat", "sub");
  WriteRaw(Folder() / "cache" / "deep" / "kept.bin", "deeper");
  fs::create_symlink(elsewhere.Path() / "photo.dat", Folder() / "linked.dat");
  fs::create_symlink(elsewhere.Path(), Folder() / "linked_folder");
  // What saves killed after the start leave behind, and copies set aside.
  WriteRaw(Folder() / ".user_progress.dat.Ab12Cd.tmp", "half");
  WriteRaw(Folder() / "user_progress.dat.corrupt", "old");
  WriteRaw(Folder() / "user_progress.dat.corrupt.2", "older");
  WriteRaw(Folder() / "snapshot.png", "picture");
  WriteRaw(Folder() / "prefs" / ".player_prefs.json.Qw3Er4.tmp", "half");
  WriteRaw(Folder() / "prefs" / "player_prefs.json.corrupt", "{\"a\":");
  WriteRaw(Folder() / "prefs" / "notes.txt", "kept");

  LocalDataManger::DeleteAll();

  EXPECT_FALSE(PlayerPrefs::HasKey(CommonKeys::LAST_LEVEL_POS));
  // The emptied store reached the disk, so the keys do not come back.
  EXPECT_EQ(PreferencesStore::Open(Folder())->Count(), 0u);
  std::vector<std::string> left;
  for (auto& entry : fs::recursive_directory_iterator(Folder()))
    left.push_back(entry.path().lexically_relative(Folder()).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".dat", "cache", "cache/deep", "cache/deep/kept.bin",
                                            "cache/kept.dat", "data.corrupt", "linked.dat",
                                            "linked_folder", "no_extension", "notes.txt", "prefs",
                                            "prefs/notes.txt", "prefs/player_prefs.json"}));
  EXPECT_EQ(ReadFile(elsewhere.Path() / "photo.dat"), "the player's");
  EXPECT_EQ(ReadFile(elsewhere.Path() / "letter.txt"), "the player's");
}

// A data folder or "prefs" folder that is a link to another folder: nothing
// there is written or deleted.
TEST_F(DataLocalDataManger, NothingIsWrittenOrDeletedThroughALinkedFolder) {
  testing_support::TempDir elsewhere;
  const fs::path theirs = elsewhere.Path() / "theirs";
  fs::create_directories(theirs);
  WriteRaw(theirs / "user_progress.dat", EncodeDataFileStream("theirs"));
  WriteRaw(theirs / ".user_progress.dat.Ab12Cd.tmp", "theirs");
  WriteRaw(theirs / "player_prefs.json", "{}");
  WriteRaw(theirs / ".player_prefs.json.Qw3Er4.tmp", "theirs");
  auto listing = [&theirs] {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(theirs)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = listing();

  // The data folder is a link.
  const fs::path linked = elsewhere.Path() / "linked_data";
  fs::create_symlink(theirs, linked);
  engine->App().persistent_data_path = linked.string();
  {
    ScopedPlayerPrefs linked_prefs(linked);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Save();
    LocalDataManger::Save("user_progress", "mine");
    Flush();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not save " + PathOf("user_progress")));
    EXPECT_THROW(LocalDataManger::DeleteAll(), fs::filesystem_error);
    Flush();
  }
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(ReadFile(theirs / "user_progress.dat"), EncodeDataFileStream("theirs"));
  EXPECT_FALSE(fs::exists(theirs / "prefs"));

  // The data folder is real, its "prefs" folder a link.
  testing_support::TempDir real;
  fs::create_symlink(theirs, real.Path() / "prefs");
  engine->App().persistent_data_path = real.Str();
  log->Clear();
  {
    ScopedPlayerPrefs linked_prefs(real.Path());
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Save();
    LocalDataManger::Save("user_progress", "mine");
    Flush();
    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "Could not save " + (real.Path() / "prefs" / "player_prefs.json").string()));
    LocalDataManger::DeleteAll();
    Flush();
  }
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(ReadFile(theirs / "player_prefs.json"), "{}");
  // The game's own file in the real folder was written and deleted as usual.
  EXPECT_FALSE(fs::exists(real.Path() / "user_progress.dat"));
}

TEST_F(DataLocalDataManger, LeftoverTemporariesGoAtTheFirstUseOfTheFolder) {
  testing_support::TempDir other_run;
  engine->App().persistent_data_path = other_run.Str();
  WriteRaw(other_run.Path() / "user_progress.dat", EncodeDataFileStream("kept"));
  WriteRaw(other_run.Path() / ".user_progress.dat.Ab12Cd.tmp", "half");
  WriteRaw(other_run.Path() / ".remote_config_data.dat.x1Y2z3.tmp", "half");
  WriteRaw(other_run.Path() / "notes.tmp", "not the game's");

  EXPECT_TRUE(LocalDataManger::IsDataExist("user_progress"));

  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(other_run.Path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"notes.tmp", "user_progress.dat"}));
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "kept");
}

TEST_F(DataLocalDataManger, WritesShutOffUntilRestartSaveNothing) {
  LocalDataManger::Save("user_progress", "{\"level\":3}");
  Flush();
  std::string on_disk = ReadFile(PathOf("user_progress"));
  EXPECT_FALSE(LocalDataManger::WritesShutOff());

  LocalDataManger::ShutOffWritesUntilRestart();
  EXPECT_TRUE(LocalDataManger::WritesShutOff());
  LocalDataManger::Save("user_progress", "{\"level\":4}");
  LocalDataManger::Save("remote_config_data", "{}");
  Flush();

  EXPECT_EQ(ReadFile(PathOf("user_progress")), on_disk);
  EXPECT_FALSE(LocalDataManger::IsDataExist("remote_config_data"));
  // Reading and deleting still work.
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "{\"level\":3}");
  LocalDataManger::DeleteAll();
  EXPECT_FALSE(LocalDataManger::IsDataExist("user_progress"));
  LocalDataManger::Save("user_progress", "{\"level\":5}");
  EXPECT_FALSE(LocalDataManger::IsDataExist("user_progress"));
  Flush();
  EXPECT_FALSE(fs::exists(PathOf("user_progress")));
  // Resources are refused whether or not writes are on.
  EXPECT_THROW(LocalDataManger::Save("user_progress", "x", true), std::logic_error);
}

TEST_F(DataLocalDataManger, WritesShutOffKeepToTheirOwnFolder) {
  LocalDataManger::ShutOffWritesUntilRestart();
  testing_support::TempDir other_run;
  std::string shut_folder = engine->App().persistent_data_path;
  engine->App().persistent_data_path = other_run.Str();
  EXPECT_FALSE(LocalDataManger::WritesShutOff());
  LocalDataManger::Save("user_progress", "other");
  EXPECT_EQ(LocalDataManger::Load("user_progress"), "other");
  // On disk before the other run's folder goes, so that the writer does not
  // make it again after the test.
  Flush();
  EXPECT_TRUE(fs::exists(other_run.Path() / "user_progress.dat"));

  engine->App().persistent_data_path = shut_folder;
  EXPECT_TRUE(LocalDataManger::WritesShutOff());
}

TEST(DataCommonKeys, LastLevelPosition) {
  EXPECT_STREQ(CommonKeys::LAST_LEVEL_POS, "last_level_pos");
}

}  // namespace
