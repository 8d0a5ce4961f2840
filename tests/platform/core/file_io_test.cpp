// Crash-safe writes: the old file survives every failure, and nothing but the
// target is left behind.

#include "platform/core/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;
using platform::core::ReadFile;
using platform::core::WriteFileAtomic;
using testing_support::TempDir;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Caps the size of files this process may write, so a write fails part-way
// even for root, who ignores permissions.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(CoreFileIo, WritesAndReadsBackExactBytes) {
  TempDir dir;
  auto path = dir.Path() / "blob.dat";
  std::string bytes("a\0b\xff\n", 5);
  WriteFileAtomic(path, bytes);
  EXPECT_EQ(ReadFile(path), bytes);
  WriteFileAtomic(path, "");
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"blob.dat"});
}

TEST(CoreFileIo, ShorterContentReplacesLongerWhole) {
  TempDir dir;
  auto path = dir.Path() / "f";
  WriteFileAtomic(path, std::string(10000, 'x'));
  WriteFileAtomic(path, "short");
  EXPECT_EQ(ReadFile(path), "short");
  EXPECT_EQ(fs::file_size(path), 5u);
}

TEST(CoreFileIo, WriteFailingHalfWayKeepsOldFileAndRemovesTemporary) {
  TempDir dir;
  auto path = dir.Path() / "progress.dat";
  WriteFileAtomic(path, "old content");
  std::string big(64 * 1024, 'n');
  try {
    FileSizeLimit limit(4096);
    WriteFileAtomic(path, big);
    FAIL() << "the write should have failed";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_too_large);
    EXPECT_NE(std::string(e.what()).find("Could not write"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(path), "old content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"progress.dat"});
}

TEST(CoreFileIo, RenameFailureKeepsTargetAndRemovesTemporary) {
  TempDir dir;
  // A folder that is not empty cannot be replaced by a file.
  auto path = dir.Path() / "taken";
  fs::create_directories(path / "inner");
  EXPECT_THROW(WriteFileAtomic(path, "data"), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(path / "inner"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
}

TEST(CoreFileIo, MissingFolderIsReportedWithThePath) {
  TempDir dir;
  auto path = dir.Path() / "absent" / "f.dat";
  try {
    WriteFileAtomic(path, "x");
    FAIL() << "the write should have failed";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(e.path1(), path);
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "absent"));
}

TEST(CoreFileIo, ReadingMissingFileOrFolderThrows) {
  TempDir dir;
  EXPECT_THROW(ReadFile(dir.Path() / "none"), fs::filesystem_error);
  try {
    ReadFile(dir.Path());
    FAIL() << "reading a folder should fail";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::is_a_directory);
  }
}

// A named pipe would hold a blocking open until someone writes to it; the
// read must fail at once instead, as it must for a device.
TEST(CoreFileIo, ReadingAPipeOrADeviceFailsAtOnce) {
  TempDir dir;
  auto pipe = dir.Path() / "player_prefs.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& path : {pipe, fs::path("/dev/zero")}) {
    SCOPED_TRACE(path.string());
    try {
      ReadFile(path, platform::core::kMaxSavedFileBytes);
      FAIL() << "only a regular file should be read";
    } catch (const fs::filesystem_error& e) {
      EXPECT_EQ(e.code(), platform::core::NotARegularFileError());
      EXPECT_EQ(e.path1(), path);
      EXPECT_FALSE(platform::core::IsAccessDenied(e.code()));
    }
  }
  // A symbolic link to a regular file is still read.
  WriteFileAtomic(dir.Path() / "real", "text");
  fs::create_symlink(dir.Path() / "real", dir.Path() / "link");
  EXPECT_EQ(ReadFile(dir.Path() / "link"), "text");
}

TEST(CoreFileIo, LeftoverTemporaryIsIgnoredAndLeftAlone) {
  TempDir dir;
  auto path = dir.Path() / "user_progress.dat";
  WriteFileAtomic(path, "good");
  // What a crash between creating and renaming the temporary file leaves.
  auto leftover = dir.Path() / ".user_progress.dat.Ab12Cd.tmp";
  std::ofstream(leftover) << "half";
  EXPECT_EQ(ReadFile(path), "good");
  WriteFileAtomic(path, "better");
  EXPECT_EQ(ReadFile(path), "better");
  EXPECT_EQ(ReadFile(leftover), "half");
}

}  // namespace

TEST(CoreFileIo, ReadingPastTheCapIsRefused) {
  TempDir dir;
  auto path = dir.Path() / "f";
  WriteFileAtomic(path, "12345");
  EXPECT_EQ(ReadFile(path, 5), "12345");
  try {
    ReadFile(path, 4);
    FAIL() << "a file past the cap should not be read";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_too_large);
    EXPECT_EQ(e.path1(), path);
  }
  // A saved file one byte past the cap for saved files; sparse, so it costs
  // no disk.
  auto huge = dir.Path() / "huge.dat";
  std::ofstream(huge).close();
  fs::resize_file(huge, platform::core::kMaxSavedFileBytes + 1);
  EXPECT_THROW(ReadFile(huge, platform::core::kMaxSavedFileBytes), fs::filesystem_error);
}

TEST(CoreFileIo, EachSetAsideCopyKeepsItsOwnNameUpToTheBound) {
  TempDir dir;
  auto path = dir.Path() / "player_prefs.json";
  auto aside = [&](const char* suffix) {
    return dir.Path() / ("player_prefs.json" + std::string(suffix));
  };
  for (const char* content : {"first", "second", "third", "fourth"}) {
    WriteFileAtomic(path, content);
    EXPECT_EQ(platform::core::SetAsideCorruptFile(path), aside(".corrupt"));
    EXPECT_FALSE(fs::exists(path));
  }
  // The newest under the plain name, older ones numbered; the oldest is gone.
  EXPECT_EQ(ReadFile(aside(".corrupt")), "fourth");
  EXPECT_EQ(ReadFile(aside(".corrupt.1")), "third");
  EXPECT_EQ(ReadFile(aside(".corrupt.2")), "second");
  EXPECT_EQ(Names(dir.Path()),
            (std::vector<std::string>{"player_prefs.json.corrupt", "player_prefs.json.corrupt.1",
                                      "player_prefs.json.corrupt.2"}));

  // A gap is filled without dropping anything; a folder in the file's place
  // is set aside like a file.
  fs::remove(aside(".corrupt.1"));
  fs::create_directories(path / "inside");
  platform::core::SetAsideCorruptFile(path);
  EXPECT_TRUE(fs::is_directory(aside(".corrupt") / "inside"));
  EXPECT_EQ(ReadFile(aside(".corrupt.1")), "fourth");
  EXPECT_EQ(ReadFile(aside(".corrupt.2")), "second");
}

TEST(CoreFileIo, SetAsideThatCannotMakeRoomLeavesEverythingInPlace) {
  TempDir dir;
  auto path = dir.Path() / "user_progress.dat";
  // Folders with content in every kept name: the oldest cannot be dropped,
  // since a tree is never deleted to make room.
  for (const char* suffix : {".corrupt", ".corrupt.1", ".corrupt.2"})
    fs::create_directories(dir.Path() / ("user_progress.dat" + std::string(suffix)) / "x");
  WriteFileAtomic(path, "bad");
  EXPECT_THROW(platform::core::SetAsideCorruptFile(path), fs::filesystem_error);
  EXPECT_EQ(ReadFile(path), "bad");
  for (const char* suffix : {".corrupt", ".corrupt.1", ".corrupt.2"})
    EXPECT_TRUE(fs::is_directory(dir.Path() / ("user_progress.dat" + std::string(suffix)) / "x"));
  // Nothing to set aside is an error too.
  EXPECT_THROW(platform::core::SetAsideCorruptFile(dir.Path() / "absent"), fs::filesystem_error);
}

TEST(CoreFileIo, OnlyTheGamesOwnLeftoverTemporariesAreRemoved) {
  TempDir dir;
  WriteFileAtomic(dir.Path() / "user_progress.dat", "good");
  const std::vector<std::string> leftovers = {".user_progress.dat.Ab12Cd.tmp",
                                              ".player_prefs.json.zzzzzz.tmp", ".a.000000.tmp"};
  // Names that merely look alike, and a folder with the pattern's name.
  const std::vector<std::string> others = {".user_progress.dat.tmp",
                                           ".user_progress.dat.Ab12C.tmp",
                                           ".user_progress.dat.Ab12Cd-.tmp",
                                           "user_progress.dat.Ab12Cd.tmp",
                                           ".user_progress.dat.Ab12Cd.tmp.bak",
                                           "..Ab12Cd.tmp",
                                           ".x.Ab_2Cd.tmp",
                                           "notes.tmp"};
  for (const auto& name : leftovers) std::ofstream(dir.Path() / name) << "half";
  for (const auto& name : others) std::ofstream(dir.Path() / name) << "theirs";
  fs::create_directories(dir.Path() / ".folder.Ab12Cd.tmp" / "inside");

  EXPECT_EQ(platform::core::RemoveLeftoverTemporaries(dir.Path()), leftovers.size());

  std::vector<std::string> expected = others;
  expected.push_back(".folder.Ab12Cd.tmp");
  expected.push_back("user_progress.dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
  // A missing folder has nothing to remove.
  EXPECT_EQ(platform::core::RemoveLeftoverTemporaries(dir.Path() / "absent"), 0u);
}
