#include "platform/core/disk_writer.hpp"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace platform::core {
namespace {

namespace fs = std::filesystem;

void WriteWithFolder(const fs::path& path, const std::string& bytes, const fs::path& root) {
  if (!root.empty()) {
    MakeSaveFolders(path, root);
  } else if (fs::path folder = path.parent_path(); !folder.empty()) {
    fs::create_directories(folder);
  }
  WriteFileAtomic(path, bytes);
}

}  // namespace

DiskWriter::DiskWriter() = default;

DiskWriter::~DiskWriter() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string DiskWriter::Key(const fs::path& path) {
  // One file saved as "a/b" and read as "a/./b" is one snapshot.
  return path.lexically_normal().native();
}

void DiskWriter::Save(const fs::path& path, std::string bytes, fs::path root) {
  auto snapshot = std::make_shared<const Snapshot>(Snapshot{std::move(bytes), std::move(root)});
  std::string key = Key(path);
  std::lock_guard lock(mutex_);
  ++counts_[key].saves;
  staged_.insert_or_assign(std::move(key), std::move(snapshot));
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
}

DiskWriter::Bytes DiskWriter::PendingLocked(const std::string& key) const {
  if (auto it = staged_.find(key); it != staged_.end()) return it->second;
  if (auto it = queued_.find(key); it != queued_.end()) return it->second;
  if (writing_ == key) return writing_bytes_;
  return nullptr;
}

std::string DiskWriter::Read(const fs::path& path, std::uintmax_t max_bytes) const {
  Bytes pending;
  {
    std::lock_guard lock(mutex_);
    pending = PendingLocked(Key(path));
  }
  // Only the main thread adds snapshots, so with none waiting the disk holds
  // the newest content, and it stays so while it is read.
  if (!pending) return ReadFile(path, max_bytes);
  if (pending->bytes.size() > max_bytes)
    throw fs::filesystem_error("Could not read", path,
                               std::make_error_code(std::errc::file_too_large));
  return pending->bytes;
}

bool DiskWriter::Exists(const fs::path& path) const {
  {
    std::lock_guard lock(mutex_);
    if (PendingLocked(Key(path))) return true;
  }
  std::error_code ec;
  return fs::exists(path, ec);
}

void DiskWriter::Remove(const fs::path& path) {
  std::string key = Key(path);
  {
    std::unique_lock lock(mutex_);
    staged_.erase(key);
    queued_.erase(key);
    // A write under way would put the file back after the deletion.
    work_done_.wait(lock, [&] { return writing_ != key; });
  }
  fs::remove(path);
}

void DiskWriter::HandOverLocked() {
  if (staged_.empty()) return;
  // A newer snapshot replaces one the worker has not started on.
  for (auto& [key, bytes] : staged_) queued_.insert_or_assign(key, std::move(bytes));
  staged_.clear();
  work_ready_.notify_one();
}

void DiskWriter::LogErrors(std::vector<std::string> errors) {
  for (const auto& error : errors) Log::Error(error);
}

void DiskWriter::EndFrame() {
  std::vector<std::string> errors;
  {
    std::lock_guard lock(mutex_);
    errors.swap(errors_);
    HandOverLocked();
  }
  LogErrors(std::move(errors));
}

void DiskWriter::Flush() {
  std::vector<std::string> errors;
  {
    std::unique_lock lock(mutex_);
    HandOverLocked();
    work_done_.wait(lock, [&] { return queued_.empty() && writing_.empty(); });
    errors.swap(errors_);
  }
  LogErrors(std::move(errors));
}

bool DiskWriter::Idle() const {
  std::lock_guard lock(mutex_);
  return staged_.empty() && queued_.empty() && writing_.empty();
}

DiskWriter::FileCounts DiskWriter::Counts(const fs::path& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(Key(path));
  return it == counts_.end() ? FileCounts{} : it->second;
}

void DiskWriter::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    work_ready_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
    if (queued_.empty()) return;
    // One file at a time, so that a newer snapshot of a file still queued
    // replaces the older one instead of following it.
    auto next = queued_.extract(queued_.begin());
    writing_ = std::move(next.key());
    writing_bytes_ = std::move(next.mapped());
    const std::string path = writing_;
    const Bytes bytes = writing_bytes_;
    lock.unlock();

    std::string error;
    try {
      WriteWithFolder(path, bytes->bytes, bytes->root);
    } catch (const std::exception& e) {
      error = "Could not save " + path + ": " + e.what();
    }

    lock.lock();
    ++counts_[path].writes;
    if (!error.empty()) errors_.push_back(std::move(error));
    writing_.clear();
    writing_bytes_.reset();
    work_done_.notify_all();
  }
}

DiskWriter* CurrentDiskWriter() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->Disk() : nullptr;
}

void SaveFile(const fs::path& path, std::string bytes, fs::path root) {
  if (DiskWriter* writer = CurrentDiskWriter()) {
    writer->Save(path, std::move(bytes), std::move(root));
    return;
  }
  WriteWithFolder(path, bytes, root);
}

std::string ReadSavedFile(const fs::path& path) {
  if (DiskWriter* writer = CurrentDiskWriter()) return writer->Read(path);
  return ReadFile(path, kMaxSavedFileBytes);
}

bool SavedFileExists(const fs::path& path) {
  if (DiskWriter* writer = CurrentDiskWriter()) return writer->Exists(path);
  std::error_code ec;
  return fs::exists(path, ec);
}

void RemoveSavedFile(const fs::path& path) {
  if (DiskWriter* writer = CurrentDiskWriter()) {
    writer->Remove(path);
    return;
  }
  fs::remove(path);
}

void FlushSavedFiles() {
  if (DiskWriter* writer = CurrentDiskWriter()) writer->Flush();
}

}  // namespace platform::core
