#include "foundation/data/data_file_stream.hpp"

#include <cstdint>
#include <limits>

namespace foundation::data {
namespace {

constexpr uint8_t kSerializedStreamHeader = 0;
constexpr uint8_t kBinaryObjectString = 6;
constexpr uint8_t kObjectNull = 10;
constexpr uint8_t kMessageEnd = 11;

constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

void PutInt32(std::string& out, int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

[[noreturn]] void Malformed(const std::string& why) {
  throw DataFileFormatError("Malformed data file stream: " + why);
}

// Reads forward through the bytes, failing instead of running past the end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return bytes_.size() - pos_; }

  uint8_t Byte(const char* what) {
    if (Left() < 1) Malformed(std::string("the stream ends before ") + what);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }

  int32_t Int32(const char* what) {
    if (Left() < 4) Malformed(std::string("the stream ends inside ") + what);
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(bits);
  }

  // The 7-bit length prefix: at most five bytes, in its shortest form, and no
  // more than the largest 32-bit signed value.
  size_t Length() {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
      uint8_t b = Byte("the end of the text length");
      if (i == 4 && (b & 0x80)) Malformed("the text length is longer than five bytes");
      if (i == 4 && b > 0x07) Malformed("the text length overflows a 32-bit signed value");
      value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        if (i > 0 && b == 0) Malformed("the text length is not in its shortest form");
        return value;
      }
    }
    // Unreachable: the fifth byte either ends the prefix or was rejected.
    Malformed("the text length is longer than five bytes");
  }

  std::string_view Take(size_t count) {
    if (count > Left())
      Malformed("the text of " + std::to_string(count) + " bytes runs past the end of the file (" +
                std::to_string(Left()) + " bytes left)");
    auto view = bytes_.substr(pos_, count);
    pos_ += count;
    return view;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::string EncodeDataFileStream(std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("A data file text cannot be longer than 2^31 - 1 bytes");
  std::string out;
  out.reserve(text.size() + 29);
  out.push_back(static_cast<char>(kSerializedStreamHeader));
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(static_cast<char>(kBinaryObjectString));
  PutInt32(out, kRootId);
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    out.push_back(static_cast<char>((length & 0x7F) | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<char>(length));
  out.append(text);
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

std::optional<std::string> DecodeDataFileStream(std::string_view bytes) {
  Cursor in(bytes);
  if (in.Byte("the header") != kSerializedStreamHeader)
    Malformed("it does not start with a serialization header");
  int32_t root_id = in.Int32("the header");
  int32_t header_id = in.Int32("the header");
  int32_t major = in.Int32("the header");
  int32_t minor = in.Int32("the header");
  if (header_id != kHeaderId) Malformed("the header id is " + std::to_string(header_id));
  if (major != kMajorVersion || minor != kMinorVersion)
    Malformed("unsupported version " + std::to_string(major) + "." + std::to_string(minor));

  std::optional<std::string> root;
  uint8_t record = in.Byte("the root record");
  if (record == kBinaryObjectString) {
    int32_t object_id = in.Int32("the string record");
    if (object_id <= 0 || object_id != root_id)
      Malformed("the string record has id " + std::to_string(object_id) + " but the root is " +
                std::to_string(root_id));
    // The writer gives its one object the id 1; any other root id is some
    // other stream that merely has the same record layout.
    if (root_id != kRootId)
      Malformed("the root id is " + std::to_string(root_id) + " where only 1 is written");
    size_t length = in.Length();
    root.emplace(in.Take(length));
  } else if (record != kObjectNull) {
    Malformed("record type " + std::to_string(record) + " at offset " +
              std::to_string(in.Offset() - 1) + " where the root string was expected");
  }
  uint8_t end = in.Byte("the end record");
  if (end != kMessageEnd)
    Malformed("record type " + std::to_string(end) + " at offset " +
              std::to_string(in.Offset() - 1) + " where the end record was expected");
  return root;
}

}  // namespace foundation::data
