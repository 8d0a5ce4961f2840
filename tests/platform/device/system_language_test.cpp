// The system's locale texts as the game's language names, and the order in
// which the preferred locales are read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/system_language.hpp"
#include "support/scoped_environment.hpp"

namespace {

using platform::device::LanguageNameOfLocale;
using platform::device::LanguageNameOfLocales;

TEST(DeviceSystemLanguage, LocaleTextsMapToTheGamesLanguageNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // The rows fix which parts of a locale count. Letter case does not matter, "-" separates as well
  // as "_", and an encoding after "." or a modifier after "@" changes nothing. Only Chinese looks
  // past the language code: "zh" alone is simplified, while TW, HK or the script Hant make it
  // traditional. The whole code must match, so "english" is not read as "en". An empty name means
  // no match.
  const Case cases[] = {
      {"ru", "Russian"},
      {"ru_RU.UTF-8", "Russian"},
      {"RU_ru", "Russian"},
      {"en_US.UTF-8", "English"},
      {"en_GB", "English"},
      {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"iw_IL", "Hebrew"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hu_HU", "Hungarian"},
      {"uk_UA.KOI8-U", "Ukrainian"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"zh_HK.Big5", "ChineseTraditional"},
      // No language, or one the game has no name for.
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"tlh_XX", ""},
      {"english", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageNameOfLocale(c.locale), c.name) << c.locale;
}

// A locale without a name is skipped, not taken as the answer: "C" gives way to "ru_RU.UTF-8", and
// "en_US" after it no longer matters. "Unknown" stands for a whole list without a match, an empty
// one included; a single locale gives an empty text instead.
TEST(DeviceSystemLanguage, TheFirstLocaleThatNamesALanguageWinsElseUnknown) {
  EXPECT_EQ(LanguageNameOfLocales({"C", "ru_RU.UTF-8", "en_US"}), "Russian");
  EXPECT_EQ(LanguageNameOfLocales({"fr_FR", "ru_RU"}), "French");
  EXPECT_EQ(LanguageNameOfLocales({"C", "POSIX"}), "Unknown");
  EXPECT_EQ(LanguageNameOfLocales({}), "Unknown");
}

using testing_support::ScopedEnvironment;

TEST(DeviceSystemLanguage, TheSystemsLanguageComesFromTheLocaleSettings) {
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* name;
  };
  // Each row gives a value to at most one variable, so the table shows that each is read, not
  // which wins over another.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "Russian"},
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, "German"},
      {nullptr, "fr_FR.UTF-8", nullptr, nullptr, "French"},
      // The list of preferred languages, most preferred first.
      {"uk_UA:ru_RU", nullptr, nullptr, nullptr, "Ukrainian"},
      {"C:ru_RU", nullptr, nullptr, nullptr, "Russian"},
      {nullptr, nullptr, nullptr, "C", "Unknown"},
      {nullptr, nullptr, nullptr, nullptr, "Unknown"},
  };
  for (const auto& c : cases) {
    ScopedEnvironment environment;
    // All four are set for every row, nulls too, since a locale left from the machine running the
    // test could decide the result, above all in the "Unknown" rows.
    environment.Set("LANGUAGE", c.language);
    environment.Set("LC_ALL", c.lc_all);
    environment.Set("LC_MESSAGES", c.lc_messages);
    environment.Set("LANG", c.lang);
    EXPECT_EQ(platform::device::SystemLanguage(), c.name)
        << (c.lang ? c.lang : "") << (c.lc_all ? c.lc_all : "");
  }
}

}  // namespace
