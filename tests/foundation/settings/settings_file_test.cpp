// The settings helper: the one failure rule for files and fields, on real
// files in a temporary folder.

#include "foundation/settings/settings_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using foundation::settings::ParseSettingsObject;
using foundation::settings::ReadSettingsObject;
using foundation::settings::SettingsFields;
using nlohmann::json;
using platform::core::LogLevel;
using Lines = std::vector<std::string>;

class SettingsFile : public ::testing::Test {
 protected:
  SettingsFile() { platform::core::Log::SetConsoleEnabled(false); }

  fs::path Write(const std::string& text) {
    auto file = dir.Path() / "module.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  platform::core::ScopedLogCapture log;
  testing_support::TempDir dir;
};

TEST_F(SettingsFile, AFileThatCannotServeLogsOneWarningNamingTheTypeAndTheFile) {
  struct Case {
    const char* name;
    std::function<fs::path()> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing", [&] { return dir.Path() / "missing.json"; }, "No such file or directory"},
      {"a folder",
       [&] {
         fs::create_directories(dir.Path() / "folder.json");
         return dir.Path() / "folder.json";
       },
       "Is a directory"},
      {"empty", [&] { return Write(""); }, "it holds no JSON object"},
      {"not JSON", [&] { return Write(R"({"secret": "s3cr3t-value",)"); },
       "it holds no JSON object"},
      {"an array", [&] { return Write("[1, 2]"); }, "it holds no JSON object"},
      {"a text", [&] { return Write(R"("just text")"); }, "it holds no JSON object"},
      // Sparse, so it takes no disk.
      {"too large",
       [&] {
         auto file = Write("{}");
         fs::resize_file(file, foundation::settings::kMaxSettingsFileBytes + 1);
         return file;
       },
       "larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    fs::path file = c.make();
    EXPECT_FALSE(ReadSettingsObject(file, "ModuleSettings"));
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              Lines{"ModuleSettings: the settings file " + file.string() + " cannot be used (" +
                    c.reason + "); every setting keeps its default"});
    EXPECT_FALSE(log->Contains("s3cr3t-value"));
  }
}

TEST_F(SettingsFile, AnObjectIsReadAsItIs) {
  auto object = ReadSettingsObject(Write(R"({"route": "api/x", "tries": 2})"), "ModuleSettings");
  ASSERT_TRUE(object);
  EXPECT_EQ(*object, (json{{"route", "api/x"}, {"tries", 2}}));
  EXPECT_EQ(log->AllText(), "");
  EXPECT_EQ(ParseSettingsObject(R"({"a": true})"), (json{{"a", true}}));
  EXPECT_FALSE(ParseSettingsObject("[true]"));
  EXPECT_FALSE(ParseSettingsObject("{"));
}

TEST_F(SettingsFile, FieldsOfTheRightKindAreTakenAndMissingOnesKeepTheirDefaultsSilently) {
  const json object = {
      {"text", "abc"}, {"whole", -12}, {"flag", true}, {"ratio", 2.5}, {"count_as_number", 7}};
  SettingsFields fields(object, "ModuleSettings");
  std::string text = "default";
  int whole = 1;
  bool flag = false;
  float ratio = 1, from_whole = 0;
  EXPECT_TRUE(fields.Read("text", text));
  EXPECT_TRUE(fields.Read("whole", whole));
  EXPECT_TRUE(fields.Read("flag", flag));
  EXPECT_TRUE(fields.Read("ratio", ratio));
  EXPECT_TRUE(fields.Read("count_as_number", from_whole));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(whole, -12);
  EXPECT_TRUE(flag);
  EXPECT_FLOAT_EQ(ratio, 2.5f);
  EXPECT_FLOAT_EQ(from_whole, 7.0f);

  std::string absent_text = "kept";
  int absent_whole = 3;
  EXPECT_FALSE(fields.Read("absent", absent_text));
  EXPECT_FALSE(fields.Read("absent", absent_whole));
  EXPECT_EQ(absent_text, "kept");
  EXPECT_EQ(absent_whole, 3);
  EXPECT_EQ(log->AllText(), "");
}

TEST_F(SettingsFile, FieldsOfTheWrongKindWarnWithoutTheirValueAndKeepTheirDefaults) {
  const json object = {
      {"text", 41414141},           {"whole", "secret-whole"},       {"fraction", 2.5},
      {"too_big", 4'000'000'000LL}, {"too_small", -4'000'000'000LL}, {"flag", "secret-flag"},
      {"ratio", "secret-ratio"},    {"beyond_float", 1e300},         {"null_text", nullptr}};
  SettingsFields fields(object, "ModuleSettings");
  std::string text = "default";
  int whole = 1, fraction = 2, too_big = 3, too_small = 4;
  bool flag = true;
  float ratio = 0.5f, beyond_float = 0.25f;
  std::string null_text = "kept";
  EXPECT_FALSE(fields.Read("text", text));
  EXPECT_FALSE(fields.Read("whole", whole));
  EXPECT_FALSE(fields.Read("fraction", fraction));
  EXPECT_FALSE(fields.Read("too_big", too_big));
  EXPECT_FALSE(fields.Read("too_small", too_small));
  EXPECT_FALSE(fields.Read("flag", flag));
  EXPECT_FALSE(fields.Read("ratio", ratio));
  EXPECT_FALSE(fields.Read("beyond_float", beyond_float));
  EXPECT_FALSE(fields.Read("null_text", null_text));
  EXPECT_EQ(text, "default");
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(fraction, 2);
  EXPECT_EQ(too_big, 3);
  EXPECT_EQ(too_small, 4);
  EXPECT_TRUE(flag);
  EXPECT_FLOAT_EQ(ratio, 0.5f);
  EXPECT_FLOAT_EQ(beyond_float, 0.25f);
  EXPECT_EQ(null_text, "kept");
  const std::string tail = " and keeps its default";
  EXPECT_EQ(
      log->Messages(LogLevel::Warning),
      (Lines{"ModuleSettings: setting \"text\" is not a text" + tail,
             "ModuleSettings: setting \"whole\" is not a whole number in the int range" + tail,
             "ModuleSettings: setting \"fraction\" is not a whole number in the int range" + tail,
             "ModuleSettings: setting \"too_big\" is not a whole number in the int range" + tail,
             "ModuleSettings: setting \"too_small\" is not a whole number in the int range" + tail,
             "ModuleSettings: setting \"flag\" is not true or false" + tail,
             "ModuleSettings: setting \"ratio\" is not a number" + tail,
             "ModuleSettings: setting \"beyond_float\" is not a number" + tail,
             "ModuleSettings: setting \"null_text\" is not a text" + tail}));
  for (const char* value :
       {"41414141", "secret-whole", "secret-flag", "secret-ratio", "4000000000"})
    EXPECT_FALSE(log->Contains(value)) << value;
}

TEST_F(SettingsFile, SectionsNameTheirFieldsUnderTheirOwnName) {
  const json object = {{"service", {{"key", "k"}, {"timeout", "soon"}}}, {"banner", 5}};
  SettingsFields fields(object, "AdsSettings");
  std::string key;
  int timeout = 60;
  EXPECT_TRUE(fields.Section("service").Read("key", key));
  EXPECT_FALSE(fields.Section("service").Read("timeout", timeout));
  EXPECT_EQ(key, "k");
  EXPECT_EQ(timeout, 60);

  // A section that is not an object says so once and reads as empty; a
  // missing one reads as empty silently.
  std::string id = "none";
  EXPECT_FALSE(fields.Section("banner").Read("id", id));
  EXPECT_FALSE(fields.Section("absent").Section("deeper").Read("id", id));
  EXPECT_EQ(id, "none");
  EXPECT_EQ(log->Messages(LogLevel::Warning),
            (Lines{"AdsSettings: setting \"service.timeout\" is not a whole number in the int "
                   "range and keeps its default",
                   "AdsSettings: setting \"banner\" is not an object and keeps its default"}));
}

TEST_F(SettingsFile, AChoiceIsTakenByNameOrByNumber) {
  const json object = {{"by_name", "Bottom"}, {"by_number", 0},    {"unknown_name", "Middle"},
                       {"out_of_range", 2},   {"negative", -1},    {"wrong_kind", true},
                       {"fraction", 0.0},     {"huge", 1ULL << 63}};
  SettingsFields fields(object, "BannerSettings");
  int by_name = 0, by_number = 1;
  EXPECT_TRUE(fields.ReadChoice("by_name", by_name, {"Top", "Bottom"}));
  EXPECT_TRUE(fields.ReadChoice("by_number", by_number, {"Top", "Bottom"}));
  EXPECT_EQ(by_name, 1);
  EXPECT_EQ(by_number, 0);
  for (const char* field :
       {"unknown_name", "out_of_range", "negative", "wrong_kind", "fraction", "huge"}) {
    SCOPED_TRACE(field);
    log->Clear();
    int index = 1;
    EXPECT_FALSE(fields.ReadChoice(field, index, {"Top", "Bottom"}));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              Lines{std::string("BannerSettings: setting \"") + field +
                    "\" is not one of Top, Bottom or its number and keeps its default"});
  }
  int absent = 1;
  log->Clear();
  EXPECT_FALSE(fields.ReadChoice("absent", absent, {"Top", "Bottom"}));
  EXPECT_EQ(log->AllText(), "");
}

}  // namespace
