// The game's executable: builds the game on the desktop's display and runs
// its frame loop until the player closes the window. --recording-hand shows a
// pointing hand at every press, for screen recordings.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "app/game.hpp"

int main(int argc, char** argv) {
  app::GameOptions options;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--recording-hand") options.recording_hand = true;
  std::string error;
  auto game = app::BuildGame(std::move(options), &error);
  if (!game) {
    std::fprintf(stderr, "morvassel: %s\n", error.c_str());
    return 1;
  }
  return game->Run();
}
