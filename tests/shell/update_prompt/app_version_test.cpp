// Version texts: what parses, how versions order, and the dates the update
// prompt stores.

#include "shell/update_prompt/app_version.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "shell/update_prompt/update_popup_save_data_model.hpp"

namespace {
using shell::update_prompt::AppVersion;

TEST(UpdatePromptVersion, ParsesTwoToFourDecimalPartsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (Case c :
       {Case{"1.0", true}, Case{"1.0.7", true}, Case{"1.2.3.4", true}, Case{" 1 . +2 .\t3 ", true},
        Case{"-0.1", true}, Case{"2147483647.0", true}, Case{"1", false}, Case{"1.2.3.4.5", false},
        Case{"", false}, Case{"abc", false}, Case{"1..2", false}, Case{"1.-2", false},
        Case{"1.2a", false}, Case{"1.2147483648", false}, Case{"1.99999999999999999999", false},
        Case{"1.+", false}, Case{"1. 2 3", false}})
    EXPECT_EQ(AppVersion::Parse(c.text).has_value(), c.valid) << '"' << c.text << '"';
}

TEST(UpdatePromptVersion, AnAbsentPartIsLowerThanAnyPresentOne) {
  auto v = [](const char* text) { return *AppVersion::Parse(text); };
  EXPECT_LT(v("1.2"), v("1.2.0"));
  EXPECT_LT(v("1.2.0"), v("1.2.0.0"));
  EXPECT_LT(v("1.0.5"), v("1.0.7"));
  EXPECT_LT(v("1.9.9"), v("1.10"));
  EXPECT_EQ(v(" 1.0.7"), v("1.0.7 "));
}

class UpdatePromptDates : public ::testing::Test {
 protected:
  // Central European time without the tz database: UTC+1, summer UTC+2.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    if (old) saved_ = old;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(UpdatePromptDates, WritesLocalTimeWithItsOffsetAndReadsItBackAsLocal) {
  using namespace std::chrono;
  using shell::update_prompt::FormatLocalIso8601;
  using shell::update_prompt::ParseIso8601AsLocal;
  using shell::update_prompt::UpdatePopupSaveDataModel;
  // 2024-05-01 21:00:00.25 UTC is 23:00:00.25 in summer time.
  auto summer = sys_days{2024y / 5 / 1} + 21h + 250ms;
  EXPECT_EQ(FormatLocalIso8601(summer), "2024-05-01T23:00:00.25+02:00");
  auto winter = sys_days{2024y / 1 / 15} + 7h;
  EXPECT_EQ(FormatLocalIso8601(winter), "2024-01-15T08:00:00+01:00");
  auto fine = sys_days{2024y / 1 / 15} + 7h + nanoseconds(1234567800);
  EXPECT_EQ(FormatLocalIso8601(fine), "2024-01-15T08:00:01.2345678+01:00");

  EXPECT_EQ(UpdatePopupSaveDataModel{summer}.ToJson(),
            "{\n  \"Last Date Showed Update Popup\": \"2024-05-01T23:00:00.25+02:00\"\n}");

  // Written elsewhere in UTC, read here in local time.
  auto read = ParseIso8601AsLocal("2024-05-01T21:00:00.25Z");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, shell::update_prompt::LocalDateTime::FromWallTime(summer));
  for (const char* bad : {"2024-02-30T10:00:00", "2024-05-01 10:00:00", "2024-05-01T25:00:00",
                          "2024-05-01T10:00:00+2", "yesterday"})
    EXPECT_FALSE(ParseIso8601AsLocal(bad)) << bad;
}

}  // namespace
