#include "foundation/digest/guid_utility.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "foundation/digest/digest.hpp"

namespace foundation::digest {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHyphenPosition(size_t index) {
  return index == 8 || index == 13 || index == 18 || index == 23;
}

// Stamps the version into the high four bits of byte 6 and the variant of
// RFC 4122 (binary 10) into the top two bits of byte 8.
void Stamp(Guid::Bytes& bytes, int version) {
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | (version << 4));
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
}

}  // namespace

Guid Guid::NewGuid() {
  Bytes bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("The secure random generator failed");
  Stamp(bytes, 4);
  return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  size_t digit = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    int value = HexValue(text[i]);
    if (value < 0) return std::nullopt;
    bytes[digit / 2] = static_cast<uint8_t>(bytes[digit / 2] | (digit % 2 ? value : value << 4));
    ++digit;
  }
  return Guid(bytes);
}

std::string Guid::ToString() const {
  std::string hex = ToHex(bytes_, false);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

Guid GuidUtility::Create(const Guid& namespace_id, std::string_view name) {
  return Create(namespace_id, name, 5);
}

Guid GuidUtility::Create(const Guid& namespace_id, std::string_view name, int version) {
  return Create(
      namespace_id,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(name.data()), name.size()),
      version);
}

Guid GuidUtility::Create(const Guid& namespace_id, const char* name) {
  return Create(namespace_id, name, 5);
}

Guid GuidUtility::Create(const Guid& namespace_id, const char* name, int version) {
  if (!name) throw std::invalid_argument("name");
  return Create(namespace_id, std::string_view(name), version);
}

Guid GuidUtility::Create(const Guid& namespace_id, std::span<const uint8_t> name_bytes) {
  return Create(namespace_id, name_bytes, 5);
}

Guid GuidUtility::Create(const Guid& namespace_id, std::span<const uint8_t> name_bytes,
                         int version) {
  if (version != 3 && version != 5) throw std::out_of_range("version must be either 3 or 5.");
  std::vector<uint8_t> input(namespace_id.ToBytes().begin(), namespace_id.ToBytes().end());
  input.insert(input.end(), name_bytes.begin(), name_bytes.end());
  auto hash = ComputeDigest(version == 3 ? DigestKind::Md5 : DigestKind::Sha1, input);
  Guid::Bytes bytes{};
  std::copy_n(hash.begin(), bytes.size(), bytes.begin());
  Stamp(bytes, version);
  return Guid(bytes);
}

}  // namespace foundation::digest
