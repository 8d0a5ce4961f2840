#include "online/login/country_info.hpp"

#include <nlohmann/json.hpp>

#include <exception>

#include "foundation/web_request/custom_web_request.hpp"
#include "platform/core/log.hpp"

namespace online::login {

using foundation::web_request::CustomWebRequest;
using platform::core::Log;
using platform::task::Task;

namespace {
constexpr int kLookupTries = 1;
}

std::optional<CountryInfo::IpApiData> CountryInfo::IpApiData::CreateFromJson(
    const std::string& json_string) {
  auto json = nlohmann::json::parse(json_string, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto it = json.find("country");
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return IpApiData{it->get<std::string>()};
}

Task<std::string> CountryInfo::GetCountry() const {
  return Lookup(GET_COUNTRY_URI, _timeout_seconds);
}

Task<std::string> CountryInfo::Lookup(std::string uri, int timeout_seconds) {
  if (uri.empty()) {
    Log::Info("Country lookup address is not set: the country stays unknown");
    co_return EMPTY_COUNTRY;
  }
  std::string answer;
  try {
    answer = co_await CustomWebRequest::Request()->SendGetAsync(timeout_seconds, kLookupTries, uri);
  } catch (const std::exception& error) {
    // An address the HTTP layer refuses is a failed lookup like any other.
    Log::Warning(std::string("Country lookup could not be sent: ") + error.what());
    co_return EMPTY_COUNTRY;
  }
  co_return CountryFromAnswer(answer);
}

std::string CountryInfo::CountryFromAnswer(const std::string& answer) {
  for (const char* failure : {"Error", "timeout", "request_cancelled"})
    if (answer.find(failure) != std::string::npos) return EMPTY_COUNTRY;
  auto data = IpApiData::CreateFromJson(answer);
  return data ? data->country : std::string(EMPTY_COUNTRY);
}

}  // namespace online::login
