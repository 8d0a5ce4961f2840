#pragma once
// The mediation adapter's per-element settings records: one ad unit id per
// mobile platform, and the banner's position. They are read from the
// installer's settings file and never logged.

#include <string>
#include <utility>

#include "foundation/settings/settings_file.hpp"

namespace monetization::ads_adapter {

// One ad unit id per mobile platform.
class PlatformID {
 public:
  PlatformID() = default;
  PlatformID(std::string android_id, std::string ios_id)
      : _android_id(std::move(android_id)), _ios_id(std::move(ios_id)) {}

  // The iOS id on an iPhone, the Android id on every other platform.
  const std::string& GetId() const;

  // {"_android_id": ..., "_ios_id": ...}; a missing id stays empty.
  static PlatformID FromSettings(const foundation::settings::SettingsFields& fields);

 private:
  std::string _android_id;
  std::string _ios_id;
};

enum class BannerPosition { Top = 0, Bottom = 1 };

class ApplovinAdElementSettings {
 public:
  ApplovinAdElementSettings() = default;
  explicit ApplovinAdElementSettings(PlatformID element_id) : _element_id(std::move(element_id)) {}
  virtual ~ApplovinAdElementSettings() = default;

  const PlatformID& ElementId() const { return _element_id; }

  // {"_element_id": {...}}.
  static ApplovinAdElementSettings FromSettings(const foundation::settings::SettingsFields& fields);

 private:
  PlatformID _element_id;
};

class ApplovinBannerAdSettings : public ApplovinAdElementSettings {
 public:
  ApplovinBannerAdSettings() = default;
  ApplovinBannerAdSettings(PlatformID element_id, BannerPosition position)
      : ApplovinAdElementSettings(std::move(element_id)), _banner_position(position) {}

  ads_adapter::BannerPosition BannerPosition() const { return _banner_position; }

  // {"_element_id": {...}, "_banner_position": 0 or 1, or "Top" or "Bottom"};
  // a missing or unknown position is Bottom.
  static ApplovinBannerAdSettings FromSettings(const foundation::settings::SettingsFields& fields);

 private:
  ads_adapter::BannerPosition _banner_position = ads_adapter::BannerPosition::Bottom;
};

}  // namespace monetization::ads_adapter
