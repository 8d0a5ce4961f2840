#include "foundation/settings/settings_file.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/core/content_folder.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/json_numbers/json_numbers.hpp"

namespace foundation::settings {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json& EmptyObject() {
  static const json empty = json::object();
  return empty;
}

void WarnUnusableFile(std::string_view settings_type, const fs::path& file,
                      const std::string& reason) {
  platform::core::Log::Warning(std::string(settings_type) + ": the settings file " + file.string() +
                               " cannot be used (" + reason + "); every setting keeps its default");
}

}  // namespace

fs::path SettingsFile(std::string_view name) {
  return platform::core::SettingsFile(name);
}

std::optional<json> ReadSettingsObject(const fs::path& file, std::string_view settings_type) {
  std::string text;
  try {
    text = platform::core::ReadFile(file, kMaxSettingsFileBytes);
  } catch (const fs::filesystem_error& error) {
    // The system's reason alone: the message of the error repeats the path.
    WarnUnusableFile(settings_type, file,
                     error.code() == std::errc::file_too_large
                         ? "larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes"
                         : error.code().message());
    return std::nullopt;
  }
  auto object = ParseSettingsObject(text);
  // The parser's message is not used: it quotes the text, which may hold a secret.
  if (!object) WarnUnusableFile(settings_type, file, "it holds no JSON object");
  return object;
}

std::optional<json> ParseSettingsObject(std::string_view text) {
  json object = json::parse(text, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  return object;
}

SettingsFields::SettingsFields(const json& object, std::string settings_type)
    : SettingsFields(object.is_object() ? &object : &EmptyObject(), std::move(settings_type), "") {}

SettingsFields::SettingsFields(const json* object, std::string settings_type, std::string prefix)
    : object_(object), settings_type_(std::move(settings_type)), prefix_(std::move(prefix)) {}

const json* SettingsFields::Find(std::string_view field) const {
  auto it = object_->find(std::string(field));
  return it == object_->end() ? nullptr : &*it;
}

void SettingsFields::WarnWrongKind(std::string_view field, std::string_view kind) const {
  platform::core::Log::Warning(settings_type_ + ": setting \"" + prefix_ + std::string(field) +
                               "\" is not " + std::string(kind) + " and keeps its default");
}

bool SettingsFields::Read(std::string_view field, std::string& value) const {
  const json* found = Find(field);
  if (!found) return false;
  if (!found->is_string()) {
    WarnWrongKind(field, "a text");
    return false;
  }
  value = found->get<std::string>();
  return true;
}

bool SettingsFields::Read(std::string_view field, int& value) const {
  const json* found = Find(field);
  if (!found) return false;
  auto number = platform::json_numbers::IntegerAs<int>(*found);
  if (!number) {
    WarnWrongKind(field, "a whole number in the int range");
    return false;
  }
  value = *number;
  return true;
}

bool SettingsFields::Read(std::string_view field, bool& value) const {
  const json* found = Find(field);
  if (!found) return false;
  if (!found->is_boolean()) {
    WarnWrongKind(field, "true or false");
    return false;
  }
  value = found->get<bool>();
  return true;
}

bool SettingsFields::Read(std::string_view field, float& value) const {
  const json* found = Find(field);
  if (!found) return false;
  // Checked as a double first: a double beyond the float range has no float.
  double number = found->is_number() ? found->get<double>() : 0;
  if (!found->is_number() || !std::isfinite(number) ||
      std::fabs(number) > std::numeric_limits<float>::max()) {
    WarnWrongKind(field, "a number");
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

bool SettingsFields::ReadChoice(std::string_view field, int& index,
                                std::initializer_list<std::string_view> choices) const {
  const json* found = Find(field);
  if (!found) return false;
  int position = 0;
  for (std::string_view choice : choices) {
    bool named = found->is_string() && found->get_ref<const std::string&>() == choice;
    bool numbered = found->is_number_unsigned()
                        ? found->get<std::uint64_t>() == static_cast<std::uint64_t>(position)
                        : found->is_number_integer() && found->get<std::int64_t>() == position;
    if (named || numbered) {
      index = position;
      return true;
    }
    ++position;
  }
  std::string kinds = "one of";
  position = 0;
  for (std::string_view choice : choices) kinds += (position++ ? ", " : " ") + std::string(choice);
  WarnWrongKind(field, kinds + " or its number");
  return false;
}

SettingsFields SettingsFields::Section(std::string_view field) const {
  std::string prefix = prefix_ + std::string(field) + ".";
  const json* found = Find(field);
  if (found && !found->is_object()) WarnWrongKind(field, "an object");
  return SettingsFields(found && found->is_object() ? found : &EmptyObject(), settings_type_,
                        std::move(prefix));
}

}  // namespace foundation::settings
