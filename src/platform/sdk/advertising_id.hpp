#pragma once
// Stand-in of the phone's advertising-id service: the query for the device's
// advertising id and whether the player limited ad tracking. The desktop has
// no such service, so the query throws, as it does on a phone without the
// service or without a current activity; tests script an answer. Main thread
// only.

#include <optional>
#include <string>

namespace platform::sdk {

struct AdvertisingIdInfo {
  std::string id;
  bool limitAdTracking = false;
};

class AdvertisingIdSdk {
 public:
  static AdvertisingIdSdk& Instance();

  // The scripted answer; throws std::runtime_error when none is scripted.
  AdvertisingIdInfo GetAdvertisingIdInfo();
  int Queries() const { return queries_; }

  // The next queries answer this (none: they throw).
  void Script(std::optional<AdvertisingIdInfo> answer) { answer_ = std::move(answer); }
  void Reset() {
    answer_.reset();
    queries_ = 0;
  }

 private:
  std::optional<AdvertisingIdInfo> answer_;
  int queries_ = 0;
};

}  // namespace platform::sdk
