#include "platform/core/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/disk_writer.hpp"
#include "platform/core/log.hpp"

namespace platform::core {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Reads errno before anything else can change it.
[[noreturn]] void FailWithErrno(const char* what, const fs::path& path) {
  int error = errno;
  Fail(what, path, error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Removes the temporary file unless the write got as far as the rename.
class RemoveUnlessKept {
 public:
  explicit RemoveUnlessKept(fs::path path) : path_(std::move(path)) {}
  ~RemoveUnlessKept() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  RemoveUnlessKept(const RemoveUnlessKept&) = delete;
  RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;

  void Keep() { path_.clear(); }

 private:
  fs::path path_;
};

void WriteAll(int fd, std::string_view bytes, const fs::path& temp) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno("Could not write", temp);
    }
    done += static_cast<size_t>(n);
  }
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (::fsync(fd) != 0) error = errno;
    ::close(fd);
  }
  // Some file systems cannot sync a folder. The new file is complete and in
  // place by now, so this only costs durability of the rename after a power
  // cut; it is reported but is not a failed save.
  if (error != 0 && error != EINVAL && error != ENOTSUP) {
    Log::Warning("Could not sync folder " + folder.string() + ": " +
                 std::generic_category().message(error));
  }
}

// The codes of FileErrorCategory.
constexpr int kNotARegularFile = 1;
constexpr int kSymlinkedFolder = 2;

// The temporary file is hidden and has its own suffix, so nothing that loads
// the target can mistake a leftover one for it: "." + target name + "." +
// six letters or digits that mkostemps picks + ".tmp".
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporaryRandom = ".XXXXXX";
constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

bool IsTemporaryFileName(std::string_view name) {
  const size_t fixed = kTemporaryPrefix.size() + kTemporaryRandom.size() + kTemporarySuffix.size();
  if (name.size() <= fixed || !name.starts_with(kTemporaryPrefix) ||
      !name.ends_with(kTemporarySuffix))
    return false;
  std::string_view random = name.substr(
      name.size() - kTemporarySuffix.size() - kTemporaryRandom.size(), kTemporaryRandom.size());
  if (random[0] != '.') return false;
  for (char c : random.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string_view SavedFileNameOf(std::string_view name) {
  if (IsTemporaryFileName(name))
    return name.substr(
        kTemporaryPrefix.size(),
        name.size() - kTemporaryPrefix.size() - kTemporaryRandom.size() - kTemporarySuffix.size());
  constexpr std::string_view kCorrupt = ".corrupt";
  if (name.ends_with(kCorrupt) && name.size() > kCorrupt.size())
    return name.substr(0, name.size() - kCorrupt.size());
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return name;
  for (char c : name.substr(dot + 1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return name;
  std::string_view copy = name.substr(0, dot);
  if (copy.ends_with(kCorrupt) && copy.size() > kCorrupt.size())
    return copy.substr(0, copy.size() - kCorrupt.size());
  return name;
}

size_t RemoveLeftoverTemporaries(const fs::path& folder) {
  // A write under way has a temporary file of that form too.
  FlushSavedFiles();
  // Not through a link: the files there are not the game's to remove.
  if (IsSymlink(folder)) return 0;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory)
      Log::Warning("Could not look for leftover temporary files in " + folder.string() + ": " +
                   ec.message());
    return 0;
  }
  std::vector<fs::path> leftovers;
  for (const auto& entry : it) {
    std::error_code type_error;
    if (entry.is_regular_file(type_error) && IsTemporaryFileName(entry.path().filename().string()))
      leftovers.push_back(entry.path());
  }
  size_t removed = 0;
  for (const auto& path : leftovers) {
    if (fs::remove(path, ec)) {
      ++removed;
    } else if (ec) {
      Log::Warning("Could not remove the leftover temporary file " + path.string() + ": " +
                   ec.message());
    }
  }
  return removed;
}

void WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string hidden_name(kTemporaryPrefix);
  hidden_name += path.filename().string();
  hidden_name += kTemporaryRandom;
  hidden_name += kTemporarySuffix;
  std::string pattern = (folder / hidden_name).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor file(::mkostemps(name.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC));
  if (file.Get() < 0) FailWithErrno("Could not create a temporary file for", path);
  const fs::path temp(name.data());
  RemoveUnlessKept cleanup(temp);

  WriteAll(file.Get(), bytes, temp);
  if (::fsync(file.Get()) != 0) FailWithErrno("Could not flush", temp);
  if (file.Close() != 0) FailWithErrno("Could not close", temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) FailWithErrno("Could not replace", path);
  cleanup.Keep();
  SyncFolder(folder);
}

static const std::error_category& FileErrorCategory() {
  class Category final : public std::error_category {
   public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int code) const override {
      if (code == kSymlinkedFolder) return "a symbolic link, which saves do not follow";
      return "not a regular file (a named pipe, a device or a socket)";
    }
  };
  static const Category category;
  return category;
}

std::error_code NotARegularFileError() {
  return std::error_code(kNotARegularFile, FileErrorCategory());
}

std::error_code SymlinkedFolderError() {
  return std::error_code(kSymlinkedFolder, FileErrorCategory());
}

bool IsSymlink(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(fs::symlink_status(path, ignored));
}

void MakeSaveFolders(const fs::path& file, const fs::path& root) {
  const fs::path folder = file.parent_path().lexically_normal();
  const fs::path base = root.lexically_normal();
  fs::path below = folder.lexically_relative(base);
  if (below.empty() || *below.begin() == "..")
    Fail("Will not save outside its folder", file, EXDEV);
  if (fs::path above = base.parent_path(); !above.empty()) fs::create_directories(above);
  fs::path at = base;
  auto check = [&at]() {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT) FailWithErrno("Could not make the folder", at);
      // Made by someone else in between is as good as made here.
      if (::mkdir(at.c_str(), 0777) != 0 && errno != EEXIST)
        FailWithErrno("Could not make the folder", at);
      if (::lstat(at.c_str(), &info) != 0) FailWithErrno("Could not make the folder", at);
    }
    if (S_ISLNK(info.st_mode))
      throw fs::filesystem_error("Will not save through", at, SymlinkedFolderError());
    if (!S_ISDIR(info.st_mode)) Fail("Could not make the folder", at, ENOTDIR);
  };
  check();
  for (const auto& part : below) {
    if (part == ".") continue;
    at /= part;
    check();
  }
}

bool IsAccessDenied(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
}

std::string ReadFile(const fs::path& path, std::uintmax_t max_bytes) {
  // A named pipe or a device blocks an open for reading until someone writes
  // to it, perhaps for ever: its type is checked before the open, and the open
  // itself does not wait, in case the path changed in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) FailWithErrno("Could not open", path);
  if (S_ISDIR(info.st_mode)) Fail("Could not read", path, EISDIR);
  if (!S_ISREG(info.st_mode))
    throw fs::filesystem_error("Could not read", path, NotARegularFileError());
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) FailWithErrno("Could not open", path);
  if (::fstat(file.Get(), &info) != 0) FailWithErrno("Could not read", path);
  if (S_ISDIR(info.st_mode)) Fail("Could not read", path, EISDIR);
  if (!S_ISREG(info.st_mode))
    throw fs::filesystem_error("Could not read", path, NotARegularFileError());
  if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    Fail("Could not read", path, EFBIG);
  std::string out;
  if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  while (true) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno("Could not read", path);
    }
    if (n == 0) break;
    // The size seen at the start does not bind a file that is still growing.
    if (static_cast<std::uintmax_t>(n) > max_bytes - out.size())
      Fail("Could not read", path, EFBIG);
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

fs::path SetAsideCorruptFile(const fs::path& path) {
  // The file moved is then the newest, and no write lands on it afterwards.
  FlushSavedFiles();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) {
    Fail("Could not set aside", path, ec ? ec.value() : ENOENT);
  }
  auto slot = [&path](int index) {
    fs::path name = path;
    name += index == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(index);
    return name;
  };
  auto taken = [](const fs::path& name) {
    std::error_code status_error;
    auto status = fs::symlink_status(name, status_error);
    if (status_error && status_error != std::errc::no_such_file_or_directory)
      throw fs::filesystem_error("Could not set aside", name, status_error);
    return fs::exists(status);
  };
  // The copies shift up to the first free name; with none free, the oldest
  // makes room. Every rename then lands on a name that is free, so no copy is
  // ever overwritten.
  int free_slot = 0;
  while (free_slot < kKeptCorruptCopies && taken(slot(free_slot))) ++free_slot;
  if (free_slot == kKeptCorruptCopies) {
    free_slot = kKeptCorruptCopies - 1;
    // Not remove_all: a folder with content stays, and the error says why.
    fs::remove(slot(free_slot));
  }
  for (int index = free_slot; index > 0; --index) fs::rename(slot(index - 1), slot(index));
  fs::rename(path, slot(0));
  return slot(0);
}

}  // namespace platform::core
