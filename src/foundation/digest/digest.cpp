#include "foundation/digest/digest.hpp"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace foundation::digest {

std::vector<uint8_t> ComputeDigest(DigestKind kind, std::span<const uint8_t> data) {
  const EVP_MD* md = kind == DigestKind::Md5 ? EVP_md5() : EVP_sha1();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!md || !context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
    throw std::runtime_error("The digest could not be computed");
  digest.resize(length);
  return digest;
}

std::vector<uint8_t> ComputeDigest(DigestKind kind, std::string_view data) {
  return ComputeDigest(
      kind, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

std::string ToHex(std::span<const uint8_t> bytes, bool upper_case) {
  const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
  }
  return text;
}

}  // namespace foundation::digest
