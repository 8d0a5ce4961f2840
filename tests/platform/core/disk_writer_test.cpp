// The disk writer over a real temporary folder: saves leave the frame loop at
// the frame's end, a frame writes each file once, reads see what is still
// waiting, failures are logged on the main thread, and losing focus, quitting
// and the engine's end wait for the disk.

#include "platform/core/disk_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "support/engine_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using platform::core::DiskWriter;
using platform::core::LogLevel;
using platform::core::ReadFile;

class CoreDiskWriter : public testing_support::EngineTest {
 protected:
  fs::path Folder() const { return data_dir.Path(); }
  DiskWriter& Writer() { return engine->Disk(); }
};

TEST_F(CoreDiskWriter, AFrameWritesEachFileOnceWithItsNewestBytes) {
  fs::path progress = Folder() / "deep" / "user_progress.dat";
  fs::path prefs = Folder() / "player_prefs.json";
  for (int i = 0; i < 50; ++i) Writer().Save(progress, "step " + std::to_string(i));
  Writer().Save(prefs, "{}");
  // Nothing leaves before the frame ends.
  EXPECT_EQ(Writer().Counts(progress), (DiskWriter::FileCounts{50, 0}));
  EXPECT_FALSE(fs::exists(progress));

  Step();
  Flush();
  EXPECT_EQ(Writer().Counts(progress), (DiskWriter::FileCounts{50, 1}));
  EXPECT_EQ(Writer().Counts(prefs), (DiskWriter::FileCounts{1, 1}));
  // The missing folder is made.
  EXPECT_EQ(ReadFile(progress), "step 49");
  EXPECT_EQ(ReadFile(prefs), "{}");
  EXPECT_TRUE(Writer().Idle());

  // Frames that save nothing write nothing.
  Step(3);
  Flush();
  EXPECT_EQ(Writer().Counts(progress).writes, 1u);
}

TEST_F(CoreDiskWriter, ReadsSeeTheNewestBytesWhereverTheyWait) {
  fs::path path = Folder() / "f.dat";
  std::ofstream(path) << "stale";
  // Whether a snapshot is still in the frame, queued, being written or
  // written, a read gives it and never the older content.
  for (int frame = 0; frame < 40; ++frame) {
    std::string bytes = "frame " + std::to_string(frame);
    Writer().Save(path, bytes);
    ASSERT_EQ(Writer().Read(path), bytes);
    ASSERT_TRUE(Writer().Exists(path));
    Step();
    ASSERT_EQ(Writer().Read(path), bytes);
    ASSERT_EQ(Writer().Read(Folder() / "." / "f.dat"), bytes);
  }
  Flush();
  EXPECT_EQ(ReadFile(path), "frame 39");
  // A frame writes a file at most once, and a newer snapshot may replace a
  // queued one before it is written.
  auto counts = Writer().Counts(path);
  EXPECT_EQ(counts.saves, 40u);
  EXPECT_GE(counts.writes, 1u);
  EXPECT_LE(counts.writes, 40u);

  // Waiting bytes past the cap read as a file past it.
  Writer().Save(path, "12345");
  EXPECT_THROW(Writer().Read(path, 4), fs::filesystem_error);
  EXPECT_FALSE(Writer().Exists(Folder() / "never_saved"));
}

// Notes the thread of every error line.
class ThreadNotingSink : public platform::core::LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    if (level != LogLevel::Error) return;
    std::lock_guard lock(mutex);
    lines.emplace_back(message);
    threads.push_back(std::this_thread::get_id());
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
};

TEST_F(CoreDiskWriter, AFailedWriteIsLoggedOnTheMainThreadAndTheOldFileStays) {
  auto sink = std::make_shared<ThreadNotingSink>();
  platform::core::Log::AddSink(sink);
  fs::path blocked = Folder() / "blocked.dat";
  fs::create_directories(blocked / "inside");
  fs::path fine = Folder() / "fine.dat";

  EXPECT_NO_THROW(Writer().Save(blocked, "x"));
  Writer().Save(fine, "ok");
  Step();
  Flush();
  platform::core::Log::RemoveSink(sink);

  ASSERT_EQ(sink->lines.size(), 1u);
  EXPECT_EQ(sink->lines[0].rfind("Could not save " + blocked.string() + ": ", 0), 0u)
      << sink->lines[0];
  EXPECT_EQ(sink->threads[0], std::this_thread::get_id());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // The other file of the frame is written all the same.
  EXPECT_EQ(ReadFile(fine), "ok");
  // A failed write is no longer waiting: the disk answers again.
  EXPECT_THROW(Writer().Read(blocked), fs::filesystem_error);
}

TEST_F(CoreDiskWriter, RemoveDropsTheWaitingSnapshotAndTheFile) {
  fs::path waiting = Folder() / "waiting.dat";
  Writer().Save(waiting, "never written");
  Writer().Remove(waiting);
  EXPECT_FALSE(Writer().Exists(waiting));

  fs::path written = Folder() / "written.dat";
  Writer().Save(written, "old");
  Step();
  // Queued or being written: either way it does not come back.
  Writer().Save(written, "newer");
  Step();
  Writer().Remove(written);
  Flush();
  EXPECT_FALSE(fs::exists(waiting));
  EXPECT_FALSE(fs::exists(written));
  EXPECT_NO_THROW(Writer().Remove(Folder() / "never_saved"));
}

TEST_F(CoreDiskWriter, LosingFocusAndQuittingWaitForTheDisk) {
  fs::path path = Folder() / "f.dat";
  // Saved by the focus handler itself, as the game's services do.
  engine->OnFocusChanged().Subscribe([&](bool) { Writer().Save(path, "at focus loss"); });
  engine->SetFocus(false);
  EXPECT_EQ(ReadFile(path), "at focus loss");

  engine->OnQuitting().Subscribe([&] { Writer().Save(path, "at quit"); });
  engine->Quit();
  EXPECT_EQ(ReadFile(path), "at quit");
}

TEST_F(CoreDiskWriter, TheEnginesEndWaitsForTheDisk) {
  fs::path path = Folder() / "f.dat";
  platform::core::SaveFile(path, "last words");
  engine.reset();
  EXPECT_EQ(ReadFile(path), "last words");
  // With no engine the save is written at once, and its failure thrown.
  platform::core::SaveFile(path, "no engine");
  EXPECT_EQ(platform::core::ReadSavedFile(path), "no engine");
  EXPECT_EQ(ReadFile(path), "no engine");
  fs::create_directories(Folder() / "blocked" / "inside");
  EXPECT_THROW(platform::core::SaveFile(Folder() / "blocked", "x"), fs::filesystem_error);
}

}  // namespace
