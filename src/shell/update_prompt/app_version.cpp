/*
 * Turns a version text into four comparable numbers. Parse cuts the text at its full stops and
 * gives each piece to ParsePart; one bad piece makes the whole text no version, so a caller never
 * sees a half-read result.
 */
#include "shell/update_prompt/app_version.hpp"

#include <limits>
#include <vector>

namespace shell::update_prompt {
namespace {

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// One part: optional white space, an optional sign, digits, optional white
// space. A value beyond the 32-bit range is no part.
std::optional<long long> ParsePart(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsWhite(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits_start = i;
  long long value = 0;
  constexpr long long kMax = std::numeric_limits<int>::max();
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    // The limit is tested after each digit, so value stays far below what a long long holds
    // however long the text is. 2147483648 still passes here and falls to the range test below.
    if (value > kMax + 1) return std::nullopt;
    ++i;
  }
  if (i == digits_start) return std::nullopt;
  while (i < text.size() && IsWhite(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  // A minus sign is accepted in form, but only -0 survives this test.
  if (value < 0 || value > kMax) return std::nullopt;
  return value;
}

}  // namespace

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    // An empty piece is kept, so "1..2" and "1.2." fail in ParsePart instead of losing a part
    // unnoticed.
    pieces.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (pieces.size() < 2 || pieces.size() > 4) return std::nullopt;
  AppVersion version;
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto part = ParsePart(pieces[i]);
    if (!part) return std::nullopt;
    // Parts not reached stay -1: "1.2" gives 1, 2, -1, -1.
    version.parts[i] = *part;
  }
  return version;
}

}  // namespace shell::update_prompt
