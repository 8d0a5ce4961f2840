#include "foundation/digest/md5_salt_settings.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/core/content_folder.hpp"
#include "platform/core/log.hpp"

namespace foundation::digest {

using platform::core::Log;

namespace {

struct CurrentSalt {
  bool loaded = false;
  std::optional<Md5SaltSettings> settings;
};

CurrentSalt& SaltState() {
  static CurrentSalt current;
  return current;
}

// Counts code points, so that a salt written with letters beyond ASCII has
// the length a reader of the file sees.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

std::optional<Md5SaltSettings> Md5SaltSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Warning("MD5 salt settings not found: " + file.string());
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("MD5 salt settings do not parse: " + file.string());
    return std::nullopt;
  }
  auto salt = json.find("salt");
  if (salt == json.end() || !salt->is_string() ||
      CharacterCount(salt->get_ref<const std::string&>()) != kSaltLength) {
    Log::Warning("MD5 salt settings need a salt of " + std::to_string(kSaltLength) +
                 " characters: " + file.string());
    return std::nullopt;
  }
  return Md5SaltSettings{salt->get<std::string>()};
}

std::filesystem::path Md5SaltSettings::DefaultFile() {
  return platform::core::SettingsFile("custom_md5_encryptor.json");
}

const std::optional<Md5SaltSettings>& Md5SaltSettings::Current() {
  auto& current = SaltState();
  if (!current.loaded) {
    current.settings = Load(DefaultFile());
    current.loaded = true;
  }
  return current.settings;
}

void Md5SaltSettings::Use(std::optional<Md5SaltSettings> settings) {
  auto& current = SaltState();
  current.settings = std::move(settings);
  current.loaded = true;
}

}  // namespace foundation::digest
