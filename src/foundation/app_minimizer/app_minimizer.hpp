#pragma once
// Sends the game to the background on Android, the way the phone's back
// button at the root of an app does.

namespace foundation::app_minimizer {

class AppMinimizer {
 public:
  // On Android, asks the current activity to move its task to the background;
  // elsewhere does nothing.
  static void Minimize();
};

}  // namespace foundation::app_minimizer
