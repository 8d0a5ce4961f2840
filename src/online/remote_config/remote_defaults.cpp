#include "online/remote_config/remote_defaults.hpp"

#include <cstdlib>
#include <system_error>

#include "online/remote_config/json_conversion.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"

namespace online::remote_config {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::core::Log;

template <class Field, class Convert>
bool Apply(const json& defaults, Field& field, const char* kind, Convert convert) {
  auto it = defaults.find(field.key);
  if (it == defaults.end()) return false;
  try {
    field.default_value = convert(*it);
    return true;
  } catch (const std::exception& error) {
    Log::Warning("Remote default of \"" + field.key + "\" cannot be read as " + kind + ": " +
                 error.what());
    return false;
  }
}

}  // namespace

fs::path RemoteDefaults::DefaultFile() {
  return platform::core::ContentFolder() / FILE_NAME;
}

std::optional<RemoteDefaults> RemoteDefaults::Load(const fs::path& file) {
  std::string text;
  try {
    // Read as the saved files are: a named pipe in its place fails at once
    // instead of holding the start.
    text = platform::core::ReadFile(file, platform::core::kMaxSavedFileBytes);
  } catch (const fs::filesystem_error& error) {
    Log::Warning("Remote defaults cannot be read: " + file.string() + " (" +
                 error.code().message() + ")");
    return std::nullopt;
  }
  auto defaults = Parse(text);
  if (!defaults) Log::Warning("Remote defaults are not used: " + file.string());
  return defaults;
}

std::optional<RemoteDefaults> RemoteDefaults::Parse(std::string_view text) {
  json defaults = json::parse(text, nullptr, false);
  if (!defaults.is_object()) {
    Log::Warning("Remote defaults are not a JSON object");
    return std::nullopt;
  }
  return RemoteDefaults(std::move(defaults));
}

std::vector<std::string> RemoteDefaults::Keys() const {
  std::vector<std::string> keys;
  for (auto& [key, value] : _defaults.items()) keys.push_back(key);
  return keys;
}

bool RemoteDefaults::ApplyTo(RemoteBool& field) const {
  return Apply(_defaults, field, "bool", JsonToBool);
}

bool RemoteDefaults::ApplyTo(RemoteFloat& field) const {
  return Apply(_defaults, field, "float", JsonToFloat);
}

bool RemoteDefaults::ApplyTo(RemoteInt& field) const {
  return Apply(_defaults, field, "int", JsonToInt32);
}

bool RemoteDefaults::ApplyTo(RemoteLong& field) const {
  return Apply(_defaults, field, "long", JsonToInt64);
}

bool RemoteDefaults::ApplyTo(RemoteString& field) const {
  return Apply(_defaults, field, "text", JsonToText);
}

}  // namespace online::remote_config
