#pragma once
// The consent check as the start-up chain awaits it. The consent module
// itself comes with the shell's screens; until then the composition root
// binds a check that is settled at once.

#include "platform/task/task.hpp"

namespace monetization::consent {

class IGdprService {
 public:
  virtual ~IGdprService() = default;
  // Completes once consent is given or not needed.
  virtual platform::task::Task<void> InitAsync() = 0;
};

}  // namespace monetization::consent
