#pragma once
// Version texts as the update prompt compares them: two to four parts
// separated by full stops (major, minor, build, revision), each a decimal
// integer from 0 to 2^31-1 that may carry white space around it and a leading
// sign. Versions compare part by part; an absent build or revision is lower
// than any present one, so 1.2 < 1.2.0 < 1.2.0.0.

#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace shell::update_prompt {

struct AppVersion {
  // Absent parts are -1.
  std::array<long long, 4> parts{-1, -1, -1, -1};

  // None for a text that is no version, including one with a part beyond the
  // 32-bit range.
  static std::optional<AppVersion> Parse(std::string_view text);

  auto operator<=>(const AppVersion&) const = default;
};

}  // namespace shell::update_prompt
