#include "platform/device/network_reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace platform::device {
namespace {

constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::string ReadWhole(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ParseHex(const std::string& text, unsigned long long& value) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    value = std::stoull(text, &used, 16);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool HasIpv4DefaultRoute(std::string_view route_table) {
  std::istringstream lines{std::string(route_table)};
  std::string line;
  // The first line names the columns.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
      continue;
    unsigned long long dest = 1, flag = 0, netmask = 1;
    if (!ParseHex(destination, dest) || !ParseHex(flags, flag) || !ParseHex(mask, netmask))
      continue;
    if (dest == 0 && netmask == 0 && (flag & kRouteUp) && !(flag & kRouteReject) && iface != "lo")
      return true;
  }
  return false;
}

bool HasIpv6DefaultRoute(std::string_view route_table) {
  std::istringstream lines{std::string(route_table)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, source_prefix, next_hop, metric, refcnt, use, flags,
        iface;
    if (!(fields >> destination >> prefix >> source >> source_prefix >> next_hop >> metric >>
          refcnt >> use >> flags >> iface))
      continue;
    unsigned long long length = 1, flag = 0;
    if (!ParseHex(prefix, length) || !ParseHex(flags, flag)) continue;
    if (destination.find_first_not_of('0') != std::string::npos || length != 0) continue;
    if ((flag & kRouteUp) && !(flag & kRouteReject) && iface != "lo") return true;
  }
  return false;
}

bool HasInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    int family = entry->ifa_addr->sa_family;
    unsigned flags = entry->ifa_flags;
    up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
         !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

core::NetworkReachability MachineNetworkStatus::Reachability() {
  bool route = HasIpv4DefaultRoute(ReadWhole("/proc/net/route")) ||
               HasIpv6DefaultRoute(ReadWhole("/proc/net/ipv6_route"));
  return route && HasInterfaceUp() ? core::NetworkReachability::ReachableViaLocalAreaNetwork
                                   : core::NetworkReachability::NotReachable;
}

core::DisposablePtr FollowNetworkReachability(core::Engine& engine,
                                              std::shared_ptr<INetworkStatus> status) {
  engine.App().internet_reachability = status->Reachability();
  core::Engine* owner = &engine;
  return engine.OnFocusChanged().Subscribe([owner, status = std::move(status)](bool focused) {
    if (focused) owner->App().internet_reachability = status->Reachability();
  });
}

}  // namespace platform::device
