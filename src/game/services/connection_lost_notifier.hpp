#pragma once
// How the game ad policy tells the player that a rewarded video cannot come
// because the device is offline. The popup lives in the shell, which binds an
// IConnectionLostNotifier that shows `ConnectionLostPopup` (animated, without
// waiting) into the root container. Until one is bound the policy uses
// UnboundConnectionLostNotice, which only logs.

namespace game::services {

class IConnectionLostNotifier {
 public:
  virtual ~IConnectionLostNotifier() = default;
  // Starts showing the notice and returns at once.
  virtual void ShowConnectionLost() = 0;
};

class UnboundConnectionLostNotice final : public IConnectionLostNotifier {
 public:
  // Logs a warning that no connection-lost popup is bound.
  void ShowConnectionLost() override;
};

}  // namespace game::services
