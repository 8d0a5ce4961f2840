#pragma once
// The notice that a rewarded video cannot come because the device is offline;
// its one button closes it.

#include "foundation/ui_core/ui_core.hpp"

namespace shell::popups {

class ConnectionLostPopup : public foundation::ui_core::UIScreen {
 public:
  void Close() { Hide(true); }

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

}  // namespace shell::popups
