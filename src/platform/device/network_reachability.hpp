#pragma once
// Whether the machine can reach the internet, as the phone's reachability flag
// says it: reachable through the local network when an interface other than
// loopback is up and a default route leads out of one; not reachable
// otherwise. Read from the kernel's routing tables and interface list; no
// traffic is sent. The engine's flag is set at start and again each time the
// game regains focus.

#include <memory>
#include <string_view>

#include "platform/core/disposable.hpp"
#include "platform/core/engine.hpp"

namespace platform::device {

// Where the reachability comes from; tests put a fake in its place.
class INetworkStatus {
 public:
  virtual ~INetworkStatus() = default;
  virtual core::NetworkReachability Reachability() = 0;
};

// The machine's own state.
class MachineNetworkStatus final : public INetworkStatus {
 public:
  core::NetworkReachability Reachability() override;
};

// A table of /proc/net/route holds an IPv4 default route that is up and
// leaves through an interface other than loopback.
bool HasIpv4DefaultRoute(std::string_view route_table);
// A table of /proc/net/ipv6_route holds an IPv6 default route that is up, not
// a rejecting one, and leaves through an interface other than loopback.
bool HasIpv6DefaultRoute(std::string_view route_table);
// An interface other than loopback is up and running with an address.
bool HasInterfaceUp();

// Sets the engine's reachability from the status now and whenever the game
// regains focus, until the returned subscription is disposed.
core::DisposablePtr FollowNetworkReachability(core::Engine& engine,
                                              std::shared_ptr<INetworkStatus> status);

}  // namespace platform::device
