#pragma once
// The salt of the one-argument MD5 digest: a 32-character setting read from
// "settings/custom_md5_encryptor.json" in the content folder. The salt signs
// requests, so no message ever shows it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace foundation::digest {

struct Md5SaltSettings {
  static constexpr std::size_t kSaltLength = 32;

  // Reads the JSON record; nothing when the file is missing or does not parse,
  // when it has no "salt" text, or when that text is not of 32 characters,
  // each but a missing salt with a warning.
  static std::optional<Md5SaltSettings> Load(const std::filesystem::path& file);
  // The settings file in the content folder.
  static std::filesystem::path DefaultFile();

  // The settings in use, read from the content folder on first use; nothing
  // when that file is unusable.
  static const std::optional<Md5SaltSettings>& Current();
  // Replaces the settings in use (the composition root or a test); nothing
  // leaves the one-argument digest without a salt.
  static void Use(std::optional<Md5SaltSettings> settings);

  std::string salt;
};

}  // namespace foundation::digest
