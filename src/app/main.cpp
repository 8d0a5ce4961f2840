// The game's executable: builds the game on the desktop's display and runs
// its frame loop until the player closes the window.

#include <cstdio>
#include <string>

#include "app/game.hpp"

int main(int, char**) {
  std::string error;
  auto game = app::BuildGame({}, &error);
  if (!game) {
    std::fprintf(stderr, "morvassel: %s\n", error.c_str());
    return 1;
  }
  return game->Run();
}
