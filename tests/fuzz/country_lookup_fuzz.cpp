// Feeds arbitrary bytes as the IP-information service's answer: the lookup
// must name a country or "Empty" and never throw, and a country it names must
// be the text member "country" of an answer that holds no failure word.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "online/login/country_info.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using online::login::CountryInfo;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  std::string country = CountryInfo::CountryFromAnswer(answer);
  if (country == CountryInfo::EMPTY_COUNTRY) return 0;
  for (const char* failure : {"Error", "timeout", "request_cancelled"})
    if (answer.find(failure) != std::string::npos) __builtin_trap();
  auto json = nlohmann::json::parse(answer, nullptr, false);
  if (!json.is_object() || !json.contains("country") || json["country"] != country)
    __builtin_trap();
  return 0;
}
