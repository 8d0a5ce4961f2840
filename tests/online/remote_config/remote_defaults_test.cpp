#include "online/remote_config/remote_defaults.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/content_folder.hpp"
#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace online::remote_config;
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;

TEST(RemoteDefaults, TheContentFolderComesFromTheEnvironment) {
  const char* configured = std::getenv("MORVASSEL_CONTENT_DIR");
  ASSERT_NE(configured, nullptr);
  EXPECT_EQ(platform::core::ContentFolder(), std::filesystem::path(configured));
  EXPECT_EQ(RemoteDefaults::DefaultFile(),
            std::filesystem::path(configured) / "remote_defaults.json");
}

TEST(RemoteDefaults, TheShippedFileGivesTheAdValues) {
  ScopedLogCapture log;
  auto defaults = RemoteDefaults::Load(RemoteDefaults::DefaultFile());
  ASSERT_TRUE(defaults.has_value());
  RemoteFloat inter_timeout("inter_timeout", -1.0f);
  RemoteInt ad_minimum_level("ad_minimum_level", -1);
  RemoteInt banner_start_after_level("banner_start_after_level", -1);
  EXPECT_TRUE(defaults->ApplyTo(inter_timeout));
  EXPECT_TRUE(defaults->ApplyTo(ad_minimum_level));
  EXPECT_TRUE(defaults->ApplyTo(banner_start_after_level));
  EXPECT_GT(inter_timeout.default_value, 0.0f);
  EXPECT_GE(ad_minimum_level.default_value, 0);
  EXPECT_GE(banner_start_after_level.default_value, 0);
  EXPECT_EQ(log->AllText(), "");
}

TEST(RemoteDefaults, EachKindTakesItsEntryAndAWrongKindKeepsTheCodeDefault) {
  ScopedLogCapture log;
  auto defaults = RemoteDefaults::Parse(R"({
    "i": 4, "l": 5000000000, "f": 0.5, "b": true, "s": "text", "obj": {"a": [1]},
    "bad_int": "four", "bad_bool": 1
  })");
  ASSERT_TRUE(defaults.has_value());

  RemoteInt i("i", 0);
  RemoteLong l("l", 0);
  RemoteFloat f("f", 0);
  RemoteBool b("b", false);
  RemoteString s("s", "");
  RemoteString obj("obj", "");
  RemoteString missing("missing", "kept");
  EXPECT_TRUE(defaults->ApplyTo(i));
  EXPECT_TRUE(defaults->ApplyTo(l));
  EXPECT_TRUE(defaults->ApplyTo(f));
  EXPECT_TRUE(defaults->ApplyTo(b));
  EXPECT_TRUE(defaults->ApplyTo(s));
  EXPECT_TRUE(defaults->ApplyTo(obj));
  EXPECT_FALSE(defaults->ApplyTo(missing));
  EXPECT_EQ(i.default_value, 4);
  EXPECT_EQ(l.default_value, 5000000000LL);
  EXPECT_FLOAT_EQ(f.default_value, 0.5f);
  EXPECT_TRUE(b.default_value);
  EXPECT_EQ(s.default_value, "text");
  EXPECT_EQ(nlohmann::json::parse(obj.default_value), (nlohmann::json{{"a", {1}}}));
  EXPECT_EQ(missing.default_value, "kept");
  EXPECT_EQ(log->AllText(), "");

  RemoteInt bad_int("bad_int", 9);
  RemoteBool bad_bool("bad_bool", false);
  EXPECT_FALSE(defaults->ApplyTo(bad_int));
  EXPECT_FALSE(defaults->ApplyTo(bad_bool));
  EXPECT_EQ(bad_int.default_value, 9);
  EXPECT_FALSE(bad_bool.default_value);
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "Remote default of \"bad_int\" cannot be read as int"));
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "Remote default of \"bad_bool\" cannot be read as bool"));
}

TEST(RemoteDefaults, AnUnreadableFileGivesNoneWithAWarning) {
  ScopedLogCapture log;
  testing_support::TempDir folder;
  EXPECT_FALSE(RemoteDefaults::Load(folder.Path() / "absent.json").has_value());

  for (const char* text : {"", "not json", "[1, 2]", "null"}) {
    auto file = folder.Path() / "defaults.json";
    std::ofstream(file) << text;
    EXPECT_FALSE(RemoteDefaults::Load(file).has_value()) << text;
  }
  EXPECT_EQ(log->Count(LogLevel::Warning), 9u);
}

}  // namespace
