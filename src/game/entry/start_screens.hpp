#pragma once
// The two screens the game can open with, which live in later layers: the
// shell binds an IStartScreens that shows `GameScreenKeyboardInput` or
// `LobbyScreen` through the UI service, animated, without waiting.

namespace game::entry {

class IStartScreens {
 public:
  virtual ~IStartScreens() = default;
  virtual void ShowGameScreen() = 0;
  virtual void ShowLobbyScreen() = 0;
};

}  // namespace game::entry
