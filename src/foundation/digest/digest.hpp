#pragma once
// Message digests through OpenSSL's EVP interface, for the MD5 signer and the
// name-based GUIDs.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation::digest {

enum class DigestKind { Md5, Sha1 };

std::vector<uint8_t> ComputeDigest(DigestKind kind, std::span<const uint8_t> data);
std::vector<uint8_t> ComputeDigest(DigestKind kind, std::string_view data);

// Two hexadecimal digits a byte, no separators.
std::string ToHex(std::span<const uint8_t> bytes, bool upper_case);

}  // namespace foundation::digest
