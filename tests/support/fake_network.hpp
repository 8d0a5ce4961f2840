#pragma once
// The machine's network as a test or benchmark sets it, in place of the
// machine's own: reachable until told otherwise, so that a run does not
// depend on the network of the machine it runs on.

#include "platform/core/engine.hpp"
#include "platform/device/network_reachability.hpp"

namespace testing_support {

class FakeNetwork final : public platform::device::INetworkStatus {
 public:
  platform::core::NetworkReachability Reachability() override { return state; }

  platform::core::NetworkReachability state =
      platform::core::NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace testing_support
