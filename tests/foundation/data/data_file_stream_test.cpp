// The data-file stream byte for byte, and the reader's refusal of anything that
// is not exactly that stream.

#include "foundation/data/data_file_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using foundation::data::DataFileFormatError;
using foundation::data::DecodeDataFileStream;
using foundation::data::EncodeDataFileStream;

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

const std::string kHeader =
    Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
const std::string kStringRecord = Bytes({0x06, 1, 0, 0, 0});
const std::string kNullRecord = Bytes({0x0A});
const std::string kEnd = Bytes({0x0B});

TEST(DataFileStream, EmptyTextIsTwentyFourBytes) {
  std::string stream = EncodeDataFileStream("");
  EXPECT_EQ(stream.size(), 24u);
  EXPECT_EQ(stream, kHeader + kStringRecord + Bytes({0}) + kEnd);
  EXPECT_EQ(DecodeDataFileStream(stream), "");
}

TEST(DataFileStream, AbcMatchesTheStreamOfThePhoneBuild) {
  // As the phone build writes the text "abc".
  const std::string phone =
      Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0x0B});
  EXPECT_EQ(phone.size(), 27u);
  EXPECT_EQ(EncodeDataFileStream("abc"), phone);
  EXPECT_EQ(DecodeDataFileStream(phone), "abc");
}

TEST(DataFileStream, LengthPrefixGrowsBySevenBitGroups) {
  struct Case {
    size_t length;
    std::string prefix;
  };
  const Case cases[] = {
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},
      {200, Bytes({0xC8, 0x01})},
      {16383, Bytes({0xFF, 0x7F})},
      {16384, Bytes({0x80, 0x80, 0x01})},
      {65536, Bytes({0x80, 0x80, 0x04})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'w');
    std::string stream = EncodeDataFileStream(text);
    EXPECT_EQ(stream, kHeader + kStringRecord + c.prefix + text + kEnd);
    EXPECT_EQ(DecodeDataFileStream(stream), text);
  }
}

TEST(DataFileStream, LengthCountsUtf8BytesNotCharacters) {
  std::string text = "\u00e9t\u00e9 \u2713";  // 3 characters of 2 bytes, 1 of 3, 1 of 1
  std::string stream = EncodeDataFileStream(text);
  EXPECT_EQ(static_cast<uint8_t>(stream[22]), text.size());
  EXPECT_EQ(DecodeDataFileStream(stream), text);
}

TEST(DataFileStream, TrailingBytesAfterTheEndRecordAreIgnored) {
  std::string stream = EncodeDataFileStream("kept") + "garbage\x06\x00\xff";
  EXPECT_EQ(DecodeDataFileStream(stream), "kept");
}

TEST(DataFileStream, NullRootReadsAsNone) {
  EXPECT_EQ(DecodeDataFileStream(kHeader + kNullRecord + kEnd), std::nullopt);
  // A null root carries no object id, so the header's root id is not checked.
  std::string zero_root = kHeader;
  zero_root[1] = 0;
  EXPECT_EQ(DecodeDataFileStream(zero_root + kNullRecord + kEnd), std::nullopt);
}

TEST(DataFileStream, MalformedStreamsAreRejectedWithAReason) {
  std::string wrong_header_id = kHeader;
  wrong_header_id[5] = 0;
  std::string version_two = kHeader;
  version_two[9] = 2;
  std::string minor_one = kHeader;
  minor_one[13] = 1;
  const std::string string_start = kHeader + kStringRecord;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty file", "", "ends before the header"},
      {"cut in the header", kHeader.substr(0, 9), "ends inside the header"},
      {"not a header", Bytes({0x01}) + kHeader.substr(1), "does not start with"},
      {"header id", wrong_header_id + kStringRecord + Bytes({0}) + kEnd, "header id"},
      {"major version", version_two + kNullRecord + kEnd, "unsupported version 2.0"},
      {"minor version", minor_one + kNullRecord + kEnd, "unsupported version 1.1"},
      {"no root record", kHeader, "ends before the root record"},
      {"other record", kHeader + Bytes({0x05}) + kEnd, "record type 5 at offset 17"},
      {"string id is not the root", kHeader + Bytes({0x06, 2, 0, 0, 0, 0}) + kEnd, "has id 2"},
      {"string id zero",
       Bytes({0, 0, 0, 0, 0}) + kHeader.substr(5) + Bytes({0x06, 0, 0, 0, 0, 0}) + kEnd,
       "has id 0"},
      {"root and string id both 5",
       Bytes({0, 5, 0, 0, 0}) + kHeader.substr(5) + Bytes({0x06, 5, 0, 0, 0, 0}) + kEnd,
       "the root id is 5"},
      {"cut in the string id", kHeader + Bytes({0x06, 1, 0}), "ends inside the string record"},
      {"no length", string_start, "ends before the end of the text length"},
      {"cut length", string_start + Bytes({0x80}), "ends before the end of the text length"},
      {"six-byte length", string_start + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}),
       "longer than five bytes"},
      {"overflowing length", string_start + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "overflows"},
      {"length above 2^31-1", string_start + Bytes({0x80, 0x80, 0x80, 0x80, 0x08}), "overflows"},
      {"padded length", string_start + Bytes({0x83, 0x00}) + "abc" + kEnd, "shortest form"},
      {"length past the end", string_start + Bytes({10}) + "abc" + kEnd,
       "text of 10 bytes runs past the end of the file (4 bytes left)"},
      {"largest length past the end", string_start + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "x",
       "text of 2147483647 bytes runs past the end"},
      {"no end record", string_start + Bytes({3}) + "abc", "ends before the end record"},
      {"wrong end record", string_start + Bytes({3}) + "abc" + Bytes({0x0C}),
       "record type 12 at offset 26 where the end record was expected"},
      {"two roots", kHeader + kNullRecord + kNullRecord + kEnd, "record type 10 at offset 18"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeDataFileStream(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const DataFileFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(DataFileStream, EveryCutOfAValidStreamIsRejected) {
  std::string stream = EncodeDataFileStream(std::string(200, 'z'));
  for (size_t size = 0; size < stream.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(DecodeDataFileStream(std::string_view(stream).substr(0, size)),
                 DataFileFormatError);
  }
}

}  // namespace
