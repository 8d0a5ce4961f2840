#include "platform/device/system_language.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform::device {
namespace {

struct Language {
  std::string_view code;
  std::string_view name;
};

// Two- and three-letter language codes (ISO 639) and the names the game uses
// for them. Chinese depends on the script or region and is handled apart.
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Traditional characters for Taiwan, Hong Kong, Macau and the Hant script;
// simplified ones everywhere else.
std::string ChineseOf(const std::string& rest) {
  for (std::string_view traditional : {"tw", "hk", "mo", "hant"}) {
    for (size_t at = rest.find(traditional); at != std::string::npos;
         at = rest.find(traditional, at + 1)) {
      bool starts = at == 0 || rest[at - 1] == '_' || rest[at - 1] == '-';
      size_t end = at + traditional.size();
      bool ends = end == rest.size() || rest[end] == '_' || rest[end] == '-';
      if (starts && ends) return "ChineseTraditional";
    }
  }
  return "ChineseSimplified";
}

}  // namespace

std::string LanguageNameOfLocale(std::string_view locale) {
  // "ll_CC.encoding@modifier": the encoding and the modifier say nothing of
  // the language.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  std::string lower = Lower(locale);
  size_t split = lower.find_first_of("_-");
  std::string code = lower.substr(0, split);
  std::string rest = split == std::string::npos ? std::string() : lower.substr(split + 1);
  if (code == "zh") return ChineseOf(rest);
  for (const auto& language : kLanguages)
    if (language.code == code) return std::string(language.name);
  return {};
}

std::string LanguageNameOfLocales(const std::vector<std::string>& preferred) {
  for (const auto& locale : preferred)
    if (auto name = LanguageNameOfLocale(locale); !name.empty()) return name;
  return std::string(kUnknownLanguage);
}

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* entry = list; entry->language; ++entry) {
      std::string locale = entry->language;
      if (entry->country) locale += std::string("_") + entry->country;
      locales.push_back(std::move(locale));
    }
    SDL_free(list);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) locales.emplace_back(value);
  }
  return locales;
}

std::string SystemLanguage() {
  return LanguageNameOfLocales(PreferredLocales());
}

}  // namespace platform::device
