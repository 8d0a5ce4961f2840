#pragma once
// Starting the game's executable, or a display server, as a child process, for
// the tests and benchmarks that run the game as a player launches it.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// Starts argv[0] (looked up on PATH) with exactly the environment env; its
// standard output and error go to the file output when one is named. -1 when
// it cannot be started.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& output = {}) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// This process's environment for the game: its own display (none when not
// given) and data folder, no driver choices, and no leak report of what the X
// libraries keep when the game is stopped from outside.
inline std::vector<std::string> GameEnvironment(const std::optional<std::string>& display,
                                                const std::string& data) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                             "SDL_RENDER_DRIVER=", "XDG_DATA_HOME=", "ASAN_OPTIONS="})
      if (entry.rfind(drop, 0) == 0) entry.clear();
    if (!entry.empty()) env.push_back(entry);
  }
  if (display) env.push_back("DISPLAY=" + *display);
  env.push_back("XDG_DATA_HOME=" + data);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

}  // namespace testing_support
