#pragma once
// Makes a file that is there impossible to open for reading, as a file of
// another user is: its mode becomes 000, and, since root opens any file
// whatever its mode, a test running as root also takes an unprivileged
// file-system identity on the calling thread (setfsuid, which drops root's
// right to override file permissions for that thread only) while the object
// lives. The folders from the given one down to the file's are opened up for
// that user to look in, so that the file is seen but not opened.
// Header-only, like the temporary folder.

#include <sys/fsuid.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <filesystem>

namespace testing_support {

class DeniedReads {
 public:
  DeniedReads(const std::filesystem::path& file, const std::filesystem::path& within)
      : file_(file) {
    namespace fs = std::filesystem;
    fs::permissions(file_, fs::perms::none);
    if (::geteuid() != 0) return;
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    for (fs::path folder = file_.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      fs::permissions(folder, open);
      if (folder == within || folder == folder.root_path()) break;
    }
    ::setfsuid(kUnprivilegedUser);
    dropped_ = true;
  }
  ~DeniedReads() {
    if (dropped_) ::setfsuid(0);
    std::error_code ignored;
    std::filesystem::permissions(
        file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
  }
  DeniedReads(const DeniedReads&) = delete;
  DeniedReads& operator=(const DeniedReads&) = delete;

  // Whether an open for reading now fails with "permission denied"; a test
  // checks this first, so that it does not pass for a reason of its own.
  bool Works() const {
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int error = errno;
    if (fd >= 0) ::close(fd);
    return fd < 0 && error == EACCES;
  }

 private:
  // The customary "nobody".
  static constexpr uid_t kUnprivilegedUser = 65534;

  std::filesystem::path file_;
  bool dropped_ = false;
};

}  // namespace testing_support
