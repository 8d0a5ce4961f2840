#pragma once
// GUIDs in the 36-character lower-case form: name-based ones (version 3 with
// MD5, version 5 with SHA-1, as RFC 4122 section 4.3 makes them) and random
// ones (version 4). Bytes are kept in network order.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace foundation::digest {

class Guid {
 public:
  using Bytes = std::array<uint8_t, 16>;

  // The nil GUID.
  constexpr Guid() = default;
  constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

  // A random GUID of version 4 from the system's secure generator.
  static Guid NewGuid();
  // The 36-character form with hyphens, in either case.
  static std::optional<Guid> Parse(std::string_view text);

  const Bytes& ToBytes() const { return bytes_; }
  // 36 characters, lower case, hyphens after 8, 12, 16 and 20 digits.
  std::string ToString() const;
  int Version() const { return bytes_[6] >> 4; }

  bool operator==(const Guid&) const = default;

 private:
  Bytes bytes_{};
};

class GuidUtility {
 public:
  // The namespaces RFC 4122 defines for names that are domain names, URLs and
  // ISO object identifiers.
  static constexpr Guid DnsNamespace{Guid::Bytes{0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                                 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8}};
  static constexpr Guid UrlNamespace{Guid::Bytes{0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                                 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8}};
  static constexpr Guid IsoOidNamespace{Guid::Bytes{0x6b, 0xa7, 0xb8, 0x12, 0x9d, 0xad, 0x11, 0xd1,
                                                    0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30,
                                                    0xc8}};

  // A text name is hashed as UTF-8; without a version the GUID is of version 5.
  // A null name throws std::invalid_argument("name"); a version other than 3
  // or 5 throws std::out_of_range.
  static Guid Create(const Guid& namespace_id, std::string_view name);
  static Guid Create(const Guid& namespace_id, std::string_view name, int version);
  static Guid Create(const Guid& namespace_id, const char* name);
  static Guid Create(const Guid& namespace_id, const char* name, int version);
  static Guid Create(const Guid& namespace_id, std::span<const uint8_t> name_bytes);
  static Guid Create(const Guid& namespace_id, std::span<const uint8_t> name_bytes, int version);
};

}  // namespace foundation::digest
