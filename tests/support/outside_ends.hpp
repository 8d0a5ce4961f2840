#pragma once
// The outside ends of the game's root services as tests and benchmarks stand
// them in: a recording analytics sink for the real fan-out, a scripted ads
// service, a recording connection-lost notice, a data asset of one record and
// the shipped level document. Needs no test framework.

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "game/data/data_holder.hpp"
#include "game/levels/level_document.hpp"
#include "game/services/connection_lost_notifier.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/analytics/analytics_element.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/task/task.hpp"

namespace testing_support {

// A sink of the fan-out that keeps every event it takes.
class RecordingSink final : public monetization::analytics::AnalyticsElement {
 public:
  struct Event {
    std::string name;
    monetization::analytics::EventParams params;
  };

  explicit RecordingSink(monetization::analytics::AnalyticsType type) : type_(type) {}
  monetization::analytics::AnalyticsType AnalyticsType() const override { return type_; }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
  }
  // The events with this name, oldest first.
  std::vector<Event> Named(const std::string& name) const {
    std::vector<Event> out;
    for (const auto& event : events)
      if (event.name == name) out.push_back(event);
    return out;
  }
  size_t Count(const std::string& name) const {
    size_t count = 0;
    for (const auto& event : events) count += event.name == name;
    return count;
  }

  std::vector<Event> events;

 protected:
  void InternalSendEvent(const std::string& event_name,
                         const monetization::analytics::EventParams& custom_params) override {
    events.push_back({event_name, custom_params});
  }

 private:
  monetization::analytics::AnalyticsType type_;
};

// The ads facade as the game's ad policy sees it: readiness set by the test,
// every call counted, and rewarded videos that finish when the test says.
class ScriptedAdsService final : public monetization::ads::IAdsService {
 public:
  bool BannerReady() const override { return false; }
  bool RewardedReady() const override { return rewardedReady; }
  bool InterReady() const override { return false; }
  void Init() override {}
  platform::task::Task<bool> ShowRewardedVideoAsync(std::string placement) override {
    rewardedPlacements.push_back(placement);
    pending = {};
    return pending.GetTask();
  }
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override {
    interstitialPlacements.push_back(placement);
    return platform::task::Task<bool>::FromResult(false);
  }
  void ShowBanner() override { ++bannerShows; }
  void HideBanner() override {}

  // Ends the last rewarded video.
  void FinishRewarded(bool rewarded) { pending.TrySetResult(rewarded); }

  bool rewardedReady = true;
  std::vector<std::string> rewardedPlacements;
  std::vector<std::string> interstitialPlacements;
  int bannerShows = 0;
  platform::task::TaskCompletionSource<bool> pending;
};

class RecordingConnectionLost final : public game::services::IConnectionLostNotifier {
 public:
  void ShowConnectionLost() override { ++shown; }
  int shown = 0;
};

// A data asset holding one record, as the editor's data assets do.
template <class T>
class RecordHolder final : public game::data::IDataHolder {
 public:
  explicit RecordHolder(std::shared_ptr<T> record) : record_(std::move(record)) {}
  std::any GetData() const override { return record_; }
  std::type_index GetDataType() const override { return typeid(T); }

 private:
  std::shared_ptr<T> record_;
};

inline std::string ReadContentFile(const std::filesystem::path& relative) {
  std::ifstream in(platform::core::ContentFolder() / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The level document of the content folder, as its data asset gives it.
inline std::shared_ptr<game::data::IDataHolder> ShippedLevelDocument() {
  auto document = game::levels::LevelDocument::FromText(ReadContentFile("levels/level_data.json"),
                                                        "levels/level_data.json");
  if (!document->Readable())
    throw std::runtime_error("The shipped level document does not read: " + document->Error());
  return std::make_shared<RecordHolder<game::levels::LevelDocument>>(document);
}

}  // namespace testing_support
