// Where the persistent data folder lies: under $XDG_DATA_HOME when that is an
// absolute path, else under ~/.local/share.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/core/engine.hpp"

namespace {

// Sets or unsets a variable for the test and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CoreDataFolder, OnlyAnAbsoluteXdgDataHomeIsUsed) {
  ScopedEnv home("HOME", "/home/player");
  struct Case {
    const char* xdg;
    const char* folder;
  };
  const Case cases[] = {
      {"/mnt/data", "/mnt/data/morvassel"},
      {nullptr, "/home/player/.local/share/morvassel"},
      {"", "/home/player/.local/share/morvassel"},
      // Relative values would put the saves under the working folder.
      {"data", "/home/player/.local/share/morvassel"},
      {"./share", "/home/player/.local/share/morvassel"},
      {"~/share", "/home/player/.local/share/morvassel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(platform::core::DefaultPersistentDataPath(), c.folder);
  }
}

}  // namespace
