#include "foundation/digest/md5_salt_settings.hpp"

#include "foundation/settings/settings_file.hpp"
#include "platform/core/log.hpp"

namespace foundation::digest {

using platform::core::Log;

namespace {

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "Md5SaltSettings";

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
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  std::string salt;
  // Without a salt (missing, or of the wrong kind, which the reader reports)
  // there is nothing to sign with.
  if (!foundation::settings::SettingsFields(*json, kSettingsType).Read("salt", salt))
    return std::nullopt;
  if (CharacterCount(salt) != kSaltLength) {
    Log::Warning(std::string(kSettingsType) + ": the salt in " + file.string() + " is not " +
                 std::to_string(kSaltLength) + " characters long and is not used");
    return std::nullopt;
  }
  return Md5SaltSettings{std::move(salt)};
}

std::filesystem::path Md5SaltSettings::DefaultFile() {
  return foundation::settings::SettingsFile("custom_md5_encryptor.json");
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
