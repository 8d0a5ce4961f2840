#pragma once
// The system's preferred language as the game names languages ("English",
// "Russian", ..., "Unknown"): what the phone reports as its system language,
// read on the desktop from the locale settings.

#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

inline constexpr std::string_view kUnknownLanguage = "Unknown";

// The language of a locale text such as "ru", "ru_RU.UTF-8", "pt-BR" or
// "zh_TW"; empty for one that names no language ("C", "POSIX", "") or a
// language the game has no name for.
std::string LanguageNameOfLocale(std::string_view locale);

// The first of the locales, most preferred first, that names a language; else
// "Unknown".
std::string LanguageNameOfLocales(const std::vector<std::string>& preferred);

// The locales the system prefers, most preferred first: SDL's list, then
// LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> PreferredLocales();

// LanguageNameOfLocales(PreferredLocales()).
std::string SystemLanguage();

}  // namespace platform::device
