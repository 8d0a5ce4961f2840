#pragma once
// The consent check of the start-up: the first start-up step awaits it before
// anything else runs.

#include "platform/task/task.hpp"

namespace monetization::consent {

class IGdprService {
 public:
  virtual ~IGdprService() = default;
  // Completes once consent is given or not needed; shows the consent popup
  // when the player must accept the privacy terms.
  virtual platform::task::Task<void> InitAsync() = 0;
};

}  // namespace monetization::consent
