// Feeds arbitrary bytes to the preferences file reader: it must either give
// the entries or throw its format error, and entries it accepts must be
// written back as a text that reads as the same entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/player_prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::prefs;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    PreferenceValues values = ParsePreferencesText(bytes);
    // Compared as texts, since NaN floats never equal themselves.
    std::string text = FormatPreferencesText(values);
    if (FormatPreferencesText(ParsePreferencesText(text)) != text) __builtin_trap();
  } catch (const PreferencesFormatError&) {
  }
  return 0;
}
