// The one-argument MD5 digest with its configured salt, and the salt's
// settings record.

#include "foundation/digest/md5_salt_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/digest/custom_md5_encryptor.hpp"
#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {
using foundation::digest::CustomMD5Encryptor;
using foundation::digest::Md5SaltSettings;

// Puts the settings in use back after each test.
class Md5Salt : public ::testing::Test {
 protected:
  Md5Salt() : saved_(Md5SaltSettings::Current()) {}
  ~Md5Salt() override { Md5SaltSettings::Use(saved_); }

  std::filesystem::path Write(const std::string& text) {
    auto file = dir.Path() / "custom_md5_encryptor.json";
    std::ofstream(file) << text;
    return file;
  }

  platform::core::ScopedLogCapture log;
  testing_support::TempDir dir;

 private:
  std::optional<Md5SaltSettings> saved_;
};

TEST_F(Md5Salt, HashesTheSaltFollowedByTheData) {
  // RFC 1321's last test input, cut after its 32nd character.
  const std::string salt = "12345678901234567890123456789012";
  Md5SaltSettings::Use(Md5SaltSettings{salt});
  EXPECT_EQ(CustomMD5Encryptor::GetMD5Hash("345678901234567890123456789012345678901234567890"),
            "57EDF4A22BE3C955AC49DA2E2107B67A");
  EXPECT_EQ(CustomMD5Encryptor::GetMD5Hash("payload"),
            CustomMD5Encryptor::GetMD5Hash("payload", salt));
}

TEST_F(Md5Salt, RefusesToSignWithoutASalt) {
  Md5SaltSettings::Use(std::nullopt);
  EXPECT_THROW(CustomMD5Encryptor::GetMD5Hash("payload"), std::runtime_error);
}

TEST_F(Md5Salt, LoadsOnlyASaltOfThirtyTwoCharacters) {
  const std::string salt = "abcdefghijklmnopqrstuvwxyz012345";
  auto loaded = Md5SaltSettings::Load(Write(R"({"salt": ")" + salt + R"("})"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->salt, salt);
  // Characters, not bytes: "é" takes two bytes in UTF-8.
  auto accented = Md5SaltSettings::Load(Write(R"({"salt": "é)" + salt.substr(1) + R"("})"));
  ASSERT_TRUE(accented);
  EXPECT_EQ(accented->salt.size(), 33u);

  const std::string short_salt = salt.substr(1);
  for (const std::string& text :
       {std::string(R"({"salt": ")") + short_salt + R"("})",
        std::string(R"({"salt": ")") + salt + "6\"}", std::string(R"({"salt": 5})"),
        std::string("{}"), std::string("[]"), std::string("not json"), std::string()}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Md5SaltSettings::Load(Write(text)));
  }
  EXPECT_FALSE(Md5SaltSettings::Load(dir.Path() / "missing.json"));
  // The refusal names the file, never the salt it holds.
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning, "custom_md5_encryptor.json"));
  EXPECT_FALSE(log->Contains(short_salt));
}

TEST_F(Md5Salt, ShippedSettingsHoldAUsableSalt) {
  auto file = Md5SaltSettings::DefaultFile();
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no content folder at " << file;
  auto shipped = Md5SaltSettings::Load(file);
  ASSERT_TRUE(shipped);
  Md5SaltSettings::Use(shipped);
  EXPECT_EQ(CustomMD5Encryptor::GetMD5Hash("payload"),
            CustomMD5Encryptor::GetMD5Hash("payload", shipped->salt));
}

}  // namespace
