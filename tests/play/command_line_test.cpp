// The executable's command line: --help lists the options and exits, an
// unknown option is named with the list and exit status 2. Neither needs a
// display: the game is not built.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

extern char** environ;

namespace {

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The executable with the arguments, its standard output and error kept in
// files of a temporary folder.
Run RunGame(const std::vector<std::string>& arguments) {
  testing_support::TempDir dir;
  auto out = (dir.Path() / "out").string();
  auto err = (dir.Path() / "err").string();
  std::vector<std::string> argv{MORVASSEL_EXECUTABLE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

TEST(CommandLine, HelpListsTheOptionsAndExits) {
  auto run = RunGame({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--console"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--recording-hand"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--help"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, AnUnknownOptionIsNamedAndExitsWithStatusTwo) {
  for (std::string unknown : {"--consol", "-x", "console", "--console=1", "%s%n"}) {
    SCOPED_TRACE(unknown);
    auto run = RunGame({"--console", unknown});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown option '" + unknown + "'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--console"), std::string::npos) << "the list follows";
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
