#include "platform/sdk/advertising_id.hpp"

#include <stdexcept>

namespace platform::sdk {

AdvertisingIdSdk& AdvertisingIdSdk::Instance() {
  static AdvertisingIdSdk sdk;
  return sdk;
}

AdvertisingIdInfo AdvertisingIdSdk::GetAdvertisingIdInfo() {
  ++queries_;
  if (!answer_) throw std::runtime_error("No advertising-id service on this platform");
  return *answer_;
}

}  // namespace platform::sdk
