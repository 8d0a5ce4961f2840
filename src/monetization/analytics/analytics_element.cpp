#include "monetization/analytics/analytics_element.hpp"

#include <cctype>

#include "platform/core/log.hpp"

namespace monetization::analytics {

void AnalyticsElement::SendEvent(const std::string& event_name, const EventParams& custom_params,
                                 analytics::AnalyticsType analytics_type) {
  if (!SinkTakes(AnalyticsType(), analytics_type)) return;
  // The line costs more than the rest of the event; it is built only for a
  // reader.
  if (platform::core::Log::Listens(platform::core::LogLevel::Info))
    platform::core::Log::Info(LogLine(event_name, custom_params));
  InternalSendEvent(event_name, custom_params);
}

std::string AnalyticsElement::LogLine(const std::string& event_name,
                                      const EventParams& custom_params) const {
  std::string type = AnalyticsTypeName(AnalyticsType());
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string params;
  for (const auto& [key, value] : custom_params) {
    params += " [" + key + "] : " + value.Text().value_or("") + "\n";
  }
  return "-- [event_" + type + "] " + event_name + " -- \nParams:\n " + params;
}

}  // namespace monetization::analytics
