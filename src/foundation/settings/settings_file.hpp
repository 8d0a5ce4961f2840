#pragma once
// A module's editor-made settings: one JSON object in a file under "settings/"
// of the content folder, read field by field into a record whose members hold
// their defaults. Every settings type follows one failure rule:
// - a file that is missing or unreadable, is larger than kMaxSettingsFileBytes,
//   is not JSON or holds no JSON object logs one warning naming the settings
//   type and the file, and every field keeps its default;
// - a field of the wrong kind logs a warning naming the settings type and the
//   field, never its value (some settings are secrets), and keeps its default;
// - a missing field keeps its default silently.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace foundation::settings {

// No settings file comes near this; a larger one is not one of them.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1024u * 1024u;

// "settings/<name>" in the content folder ($MORVASSEL_CONTENT_DIR when set,
// else "content" next to the executable, else the source tree's).
std::filesystem::path SettingsFile(std::string_view name);

// The file's JSON object; none, after the one warning, when the file cannot
// serve (see above).
std::optional<nlohmann::json> ReadSettingsObject(const std::filesystem::path& file,
                                                 std::string_view settings_type);
// The text's JSON object; none, without a warning, when the text is no JSON
// or holds no object.
std::optional<nlohmann::json> ParseSettingsObject(std::string_view text);

// The fields of one settings object. Each Read leaves the value as it is when
// the field is missing or of the wrong kind, and says whether it took the
// field. The object must outlive the reader.
class SettingsFields {
 public:
  SettingsFields(const nlohmann::json& object, std::string settings_type);

  bool Read(std::string_view field, std::string& value) const;
  // A whole number in the int range.
  bool Read(std::string_view field, int& value) const;
  bool Read(std::string_view field, bool& value) const;
  // Any number that a float holds as a finite value.
  bool Read(std::string_view field, float& value) const;
  // One of the choices, given by its name or by its position in the list;
  // index is that position.
  bool ReadChoice(std::string_view field, int& index,
                  std::initializer_list<std::string_view> choices) const;

  // The fields of a nested object. A missing field reads as an object without
  // fields, and so does one of another kind, after its warning. Warnings of
  // the section name its fields as "<field>.<member>".
  SettingsFields Section(std::string_view field) const;

 private:
  SettingsFields(const nlohmann::json* object, std::string settings_type, std::string prefix);
  // The field, when the object has it.
  const nlohmann::json* Find(std::string_view field) const;
  void WarnWrongKind(std::string_view field, std::string_view kind) const;

  const nlohmann::json* object_;
  std::string settings_type_;
  std::string prefix_;
};

}  // namespace foundation::settings
