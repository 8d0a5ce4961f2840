#include "app/stand_ins.hpp"

#include "platform/core/log.hpp"

namespace app {

void LoggedStartScreens::ShowGameScreen() {
  ++gameScreenShows;
  platform::core::Log::Info("First screen: the game screen");
}

void LoggedStartScreens::ShowLobbyScreen() {
  ++lobbyShows;
  platform::core::Log::Info("First screen: the lobby");
}

}  // namespace app
