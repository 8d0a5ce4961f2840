#pragma once
// The country lookup: a GET of a public IP-information service whose JSON
// answer names the device's current country. Any failure gives "Empty".

#include <optional>
#include <string>

#include "platform/task/task.hpp"

namespace online::login {

class CountryInfo {
 public:
  // The lookup's fixed time-out; tests may give a shorter one.
  static constexpr int DEFAULT_TIMEOUT_SECONDS = 5;
  // The country of a lookup that failed.
  static constexpr const char* EMPTY_COUNTRY = "Empty";

  // The service's answer, as far as the login reads it.
  struct IpApiData {
    // None when the text is no JSON object with a text member "country".
    static std::optional<IpApiData> CreateFromJson(const std::string& json_string);
    std::string country;
  };

  explicit CountryInfo(std::string get_country_uri, int timeout_seconds = DEFAULT_TIMEOUT_SECONDS)
      : GET_COUNTRY_URI(std::move(get_country_uri)), _timeout_seconds(timeout_seconds) {}

  // One try, no cancellation. Without an address nothing is sent.
  platform::task::Task<std::string> GetCountry() const;

  // The country that an answer of the service names: "Empty" when the answer
  // holds "Error", "timeout" or "request_cancelled" anywhere, or is no JSON
  // object with a text member "country".
  static std::string CountryFromAnswer(const std::string& answer);

  // The address of the IP-information service, a setting of the module.
  const std::string GET_COUNTRY_URI;

 private:
  static platform::task::Task<std::string> Lookup(std::string uri, int timeout_seconds);

  int _timeout_seconds;
};

}  // namespace online::login
