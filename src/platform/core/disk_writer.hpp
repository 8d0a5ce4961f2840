#pragma once
// The disk writer: saved files are written off the frame loop, by one worker
// thread. A save hands the writer the file's newest bytes (a snapshot) and
// returns; at the end of the frame the frame's snapshots go to the worker,
// which writes each with WriteFileAtomic (temporary file, fsync, rename,
// folder sync), so a kill at any moment leaves the old file or the new one.
// Only the newest snapshot of a file is kept: a file is written at most once
// per frame however often the frame saved it, and not at all for a frame whose
// snapshot a newer one replaced before the worker got to it.
//
// Reads go through the writer: a file whose snapshot still waits reads as
// those bytes, and exists. A failed write is never thrown on the worker; it is
// logged on the main thread at the end of a later frame, or by Flush.
//
// Flush waits until every snapshot is on disk. The engine owns one writer and
// flushes it when focus is lost, when the game quits and when the engine is
// destroyed; a test flushes it before it looks at the disk.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/file_io.hpp"

namespace platform::core {

class DiskWriter {
 public:
  DiskWriter();
  // Flushes, then stops the worker.
  ~DiskWriter();
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Keeps the bytes as the file's newest content, to be written after the
  // frame; the file's folder is made if it is missing. With a root (the
  // persistent data folder of a store), the write goes through no symbolic
  // link from the root down to the file's folder (MakeSaveFolders); one there
  // fails the write. Never throws for the disk. Main thread only, like every
  // member but the worker's own.
  void Save(const std::filesystem::path& path, std::string bytes, std::filesystem::path root = {});

  // The file's newest content: its waiting snapshot, or else what the disk
  // holds. Throws std::filesystem::filesystem_error as ReadFile does, past
  // max_bytes too.
  std::string Read(const std::filesystem::path& path,
                   std::uintmax_t max_bytes = kMaxSavedFileBytes) const;
  // Whether the file has a waiting snapshot or is on disk.
  bool Exists(const std::filesystem::path& path) const;
  // Drops the file's waiting snapshot, waits for a write of it that is under
  // way, and deletes the file. Throws std::filesystem::filesystem_error when
  // the deletion fails; a missing file is no error.
  void Remove(const std::filesystem::path& path);

  // The end of a frame: logs the write errors reported since the last time,
  // then hands the frame's snapshots to the worker.
  void EndFrame();
  // Hands over every snapshot, waits until all are written, and logs the
  // write errors.
  void Flush();
  // Whether no snapshot waits or is being written.
  bool Idle() const;

  // How often a file was saved (snapshots taken) and written (by the worker,
  // failed writes too) since the writer was made.
  struct FileCounts {
    size_t saves = 0;
    size_t writes = 0;
    bool operator==(const FileCounts&) const = default;
  };
  FileCounts Counts(const std::filesystem::path& path) const;

 private:
  struct Snapshot {
    std::string bytes;
    std::filesystem::path root;
  };
  using Bytes = std::shared_ptr<const Snapshot>;

  static std::string Key(const std::filesystem::path& path);
  // The waiting snapshot of the file, or null; the lock is held.
  Bytes PendingLocked(const std::string& key) const;
  void HandOverLocked();
  void LogErrors(std::vector<std::string> errors);
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  // Saves of the frame under way, by file.
  std::unordered_map<std::string, Bytes> staged_;
  // Handed over, not yet started, by file.
  std::unordered_map<std::string, Bytes> queued_;
  // The file the worker is writing, and its bytes.
  std::string writing_;
  Bytes writing_bytes_;
  std::vector<std::string> errors_;
  std::unordered_map<std::string, FileCounts> counts_;
  bool stopping_ = false;
  // Started at the first save.
  std::thread worker_;
};

// The current engine's writer, or null when no engine runs.
DiskWriter* CurrentDiskWriter();

// Saved files as every module reaches them: through the current engine's
// writer, or, when no engine runs (a tool, a benchmark), straight to the disk
// at once, with errors thrown.
void SaveFile(const std::filesystem::path& path, std::string bytes,
              std::filesystem::path root = {});
std::string ReadSavedFile(const std::filesystem::path& path);
bool SavedFileExists(const std::filesystem::path& path);
void RemoveSavedFile(const std::filesystem::path& path);
// Waits for the current engine's writer, if there is one.
void FlushSavedFiles();

}  // namespace platform::core
