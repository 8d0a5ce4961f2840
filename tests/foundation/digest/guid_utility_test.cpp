#include "foundation/digest/guid_utility.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using foundation::digest::Guid;
using foundation::digest::GuidUtility;

TEST(GuidUtility, MatchesTheNameBasedVectorsOfRfc9562) {
  struct Case {
    const char* name;
    int version;
    const char* guid;
  };
  // RFC 9562 appendix A.2 and A.4, and the corrected version 3 example of
  // RFC 4122 (its printed value is a known erratum).
  for (auto c : std::vector<Case>{{"www.example.com", 3, "5df41881-3aed-3515-88a7-2f4a814cf09e"},
                                  {"www.example.com", 5, "2ed6657d-e927-568b-95e1-2665a8aea6a2"},
                                  {"www.widgets.com", 3, "3d813cbb-47fb-32ba-91df-831e1593ac29"}}) {
    SCOPED_TRACE(c.guid);
    Guid guid = GuidUtility::Create(GuidUtility::DnsNamespace, c.name, c.version);
    EXPECT_EQ(guid.ToString(), c.guid);
    EXPECT_EQ(guid.Version(), c.version);
  }
}

TEST(GuidUtility, TextBytesAndDefaultVersionAgree) {
  const std::string name = "www.example.com";
  const std::vector<uint8_t> bytes(name.begin(), name.end());
  Guid from_text = GuidUtility::Create(GuidUtility::DnsNamespace, name);
  EXPECT_EQ(from_text.Version(), 5);
  EXPECT_EQ(GuidUtility::Create(GuidUtility::DnsNamespace, bytes), from_text);
  EXPECT_EQ(GuidUtility::Create(GuidUtility::DnsNamespace, bytes, 3),
            GuidUtility::Create(GuidUtility::DnsNamespace, name, 3));
  // The namespace is part of the hash.
  EXPECT_NE(GuidUtility::Create(GuidUtility::UrlNamespace, name), from_text);
  // Text names are hashed as UTF-8.
  const std::vector<uint8_t> utf8 = {0x63, 0x61, 0x66, 0xC3, 0xA9};
  EXPECT_EQ(GuidUtility::Create(GuidUtility::DnsNamespace, "caf\u00e9"),
            GuidUtility::Create(GuidUtility::DnsNamespace, utf8));
}

TEST(GuidUtility, RejectsANullNameAndOtherVersions) {
  const char* none = nullptr;
  try {
    GuidUtility::Create(GuidUtility::DnsNamespace, none);
    ADD_FAILURE() << "a null name was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "name");
  }
  for (int version : {0, 1, 2, 4, 6, 8}) {
    SCOPED_TRACE(version);
    try {
      GuidUtility::Create(GuidUtility::DnsNamespace, "x", version);
      ADD_FAILURE() << "version accepted";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "version must be either 3 or 5.");
    }
  }
}

TEST(GuidUtility, RandomGuidsAreVersion4InTheLowerCaseForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    Guid guid = Guid::NewGuid();
    std::string text = guid.ToString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(guid.Version(), 4);
    EXPECT_EQ(guid.ToBytes()[8] & 0xC0, 0x80) << text;
    for (size_t k = 0; k < text.size(); ++k) {
      bool hyphen = k == 8 || k == 13 || k == 18 || k == 23;
      EXPECT_TRUE(hyphen ? text[k] == '-' : std::isxdigit(text[k]) && !std::isupper(text[k]))
          << text;
    }
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(GuidUtility, ParsesTheTextFormInEitherCase) {
  // RFC 9562 appendix A.3, the version 4 example.
  auto guid = Guid::Parse("919108F7-52D1-4320-9BAC-F847DB4148A8");
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->ToString(), "919108f7-52d1-4320-9bac-f847db4148a8");
  EXPECT_EQ(guid->Version(), 4);
  EXPECT_EQ(Guid::Parse(GuidUtility::DnsNamespace.ToString()), GuidUtility::DnsNamespace);
  EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  for (const char* bad :
       {"", "919108f7-52d1-4320-9bac-f847db4148a", "919108f7-52d1-4320-9bac-f847db4148a80",
        "919108f7x52d1-4320-9bac-f847db4148a8", "919108f7-52d1-4320-9bac-f847db4148ag",
        "{919108f7-52d1-4320-9bac-f847db4148}", "919108f752d143209bacf847db4148a8"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Guid::Parse(bad));
  }
}

}  // namespace
