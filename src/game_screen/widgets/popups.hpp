#pragma once
// The popups the game screen's widgets open by type through the UI service. The UI service
// registers a screen under its exact type, so these are the screen classes themselves; the
// shell's templates carry one of them with the components that draw the popup and answer its
// buttons beside it.
//
// The screens of the shell that the game screen opens (the win screen, the rare-level skip
// question and the settings screen) are the shell's own classes, so the game screen reaches them
// through IShellScreens, which the shell binds to its UI service.

#include <vector>

#include "foundation/ui_core/ui_screen.hpp"
#include "game/levels/game_level.hpp"
#include "platform/core/event.hpp"
#include "platform/task/task.hpp"

namespace game_screen::widgets {

// The list of a riddle stage's hints, opened by the booster button.
class HintPopup final : public foundation::ui_core::UIScreen {
 public:
  // Shows the hints, the first numberOfActive of them open: the popup keeps them and tells its
  // view.
  void ReconstructView(const std::vector<game::levels::HintInfo>& hints, int numberOfActive);

  const std::vector<game::levels::HintInfo>& Hints() const { return _hints; }
  int NumberOfActive() const { return _numberOfActive; }
  // Raised after every ReconstructView, for the view that draws the list.
  platform::core::Event<>& OnReconstructed() { return _onReconstructed; }

 private:
  std::vector<game::levels::HintInfo> _hints;
  int _numberOfActive = 0;
  platform::core::Event<> _onReconstructed;
};

// The out-of-lives popup, opened by the level header when the level is lost.
class LosePopup final : public foundation::ui_core::UIScreen {};

// The settings screen's payload: which of its two level buttons it offers.
struct SettingsScreenData {
  bool showButtonMainMenu = true;
  bool showButtonRestart = true;
};

// The shell's screens as the game screen opens them.
class IShellScreens {
 public:
  virtual ~IShellScreens() = default;
  // Shows the win screen, animated; ends once it has been shown.
  virtual platform::task::Task<void> ShowWinScreenAsync() = 0;
  // Asks through the rare-level skip popup whether to skip the level being played; false when no
  // popup could be shown or it closed without an answer.
  virtual platform::task::Task<bool> AskRareLevelSkipAsync() = 0;
  // Opens the settings screen with the payload, animated, without waiting.
  virtual void ShowSettingsScreen(SettingsScreenData data) = 0;
};

}  // namespace game_screen::widgets
