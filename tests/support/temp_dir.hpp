#pragma once
// A fresh folder under the system's temporary directory, removed with all it
// holds when the object goes: the one temporary folder of the tests, the
// benchmarks and the fuzz targets. Header-only, so that a benchmark or a fuzz
// target needs no test library for it.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class TempDir {
 public:
  // The folder's name is the prefix and six random characters; mkdtemp makes
  // it, so two folders never share a name, in one process or across several.
  explicit TempDir(std::string_view prefix = "morvassel-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::system_error(errno, std::generic_category(), "No temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
