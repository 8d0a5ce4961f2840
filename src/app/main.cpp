// The game's executable: reads the command line, builds the game on the
// desktop's display and runs its frame loop until the player closes the
// window. --recording-hand shows a pointing hand at every press, for screen
// recordings.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/game.hpp"

namespace {

// One command-line option: its name, what --help says of it, and what it
// sets in the game's options.
struct CommandLineOption {
  std::string_view name;
  std::string_view help;
  void (*apply)(app::GameOptions&);
};

constexpr CommandLineOption kOptions[] = {
    {"--console", "let F12 open the debug console (a debug build always does)",
     [](app::GameOptions& options) { options.console = true; }},
    {"--recording-hand", "show a pointing hand at every press, for screen recordings",
     [](app::GameOptions& options) { options.recording_hand = true; }},
};

void PrintHelp(std::FILE* to) {
  std::fprintf(to, "Usage: morvassel [option...]\n\nOptions:\n");
  for (const auto& option : kOptions)
    std::fprintf(to, "  %-18.*s %.*s\n", static_cast<int>(option.name.size()), option.name.data(),
                 static_cast<int>(option.help.size()), option.help.data());
  std::fprintf(to, "  %-18s %s\n", "--help", "show this list and exit");
}

}  // namespace

int main(int argc, char** argv) {
  app::GameOptions options;
  // The executable shows its stand-in ads as a test-ad card that the player
  // closes.
  options.test_ad_card = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintHelp(stdout);
      return 0;
    }
    const CommandLineOption* known = nullptr;
    for (const auto& option : kOptions)
      if (option.name == argument) known = &option;
    if (!known) {
      // The argument is printed as a string, never used as a format.
      std::fprintf(stderr, "morvassel: unknown option '%s'\n", argv[i]);
      PrintHelp(stderr);
      return 2;
    }
    known->apply(options);
  }

  std::string error;
  auto game = app::BuildGame(std::move(options), &error);
  if (!game) {
    std::fprintf(stderr, "morvassel: %s\n", error.c_str());
    return 1;
  }
  return game->Run();
}
