// The machine's reachability from its routing tables, and the engine's flag
// set at start and again each time the game regains focus.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/device/network_reachability.hpp"

namespace {

using platform::core::NetworkReachability;
using platform::device::HasIpv4DefaultRoute;
using platform::device::HasIpv6DefaultRoute;

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(DeviceNetworkReachability, AnIpv4DefaultRouteMustBeUpAndLeaveByARealInterface) {
  struct Case {
    const char* rows;
    bool default_route;
  };
  const Case cases[] = {
      {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
      {"wlp2s0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
       "wlp2s0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
       true},
      // Only the local network.
      {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
      // A default route that is down, rejecting, or through loopback.
      {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      // No routes, and rows that do not parse.
      {"", false},
      {"eth0\tzz\t010200C0\t0003\t0\t0\t0\t00000000\n", false},
      {"eth0\t00000000\n", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HasIpv4DefaultRoute(std::string(kIpv4Header) + c.rows), c.default_route) << c.rows;
  // The header alone is no route, nor a table without one.
  EXPECT_FALSE(HasIpv4DefaultRoute(kIpv4Header));
  EXPECT_FALSE(HasIpv4DefaultRoute(""));
}

TEST(DeviceNetworkReachability, AnIpv6DefaultRouteMustBeUpNotRejectingAndNotLoopback) {
  const std::string zero(32, '0');
  auto row = [&](const std::string& destination, const char* prefix, const char* flags,
                 const char* iface) {
    return destination + " " + prefix + " " + zero + " 00 " + zero + " 00000400 00000001 " +
           "00000000 " + flags + " " + iface + "\n";
  };
  struct Case {
    std::string table;
    bool default_route;
  };
  const Case cases[] = {
      {row(zero, "00", "00450003", "eth0"), true},
      {row("fd000000000000000000000000000000", "40", "00000001", "eth0"), false},
      // The kernel's own unreachable default on loopback.
      {row(zero, "00", "00200200", "lo"), false},
      {row(zero, "00", "00000200", "eth0"), false},
      {row(zero, "00", "00000002", "eth0"), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasIpv6DefaultRoute(c.table), c.default_route) << c.table;
}

class FakeNetwork final : public platform::device::INetworkStatus {
 public:
  NetworkReachability Reachability() override {
    ++reads;
    return state;
  }
  NetworkReachability state = NetworkReachability::NotReachable;
  int reads = 0;
};

TEST(DeviceNetworkReachability, TheFlagIsSetAtStartAndReadAgainWhenFocusComesBack) {
  platform::core::Engine engine;
  auto network = std::make_shared<FakeNetwork>();
  auto follow = platform::device::FollowNetworkReachability(engine, network);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::NotReachable);

  // The network comes back while the game is in the background: the flag
  // follows when the game is in front again, not before.
  network->state = NetworkReachability::ReachableViaLocalAreaNetwork;
  engine.SetFocus(false);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::NotReachable);
  engine.SetFocus(true);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(network->reads, 2);

  // Once the subscription is gone the flag stays.
  follow->Dispose();
  network->state = NetworkReachability::NotReachable;
  engine.SetFocus(false);
  engine.SetFocus(true);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
