#include "foundation/digest/custom_md5_encryptor.hpp"

#include <stdexcept>

#include "foundation/digest/digest.hpp"
#include "foundation/digest/md5_salt_settings.hpp"

namespace foundation::digest {

std::string CustomMD5Encryptor::GetMD5Hash(std::string_view data, std::string_view secret_key) {
  std::string joined;
  joined.reserve(secret_key.size() + data.size());
  joined.append(secret_key).append(data);
  return ToHex(ComputeDigest(DigestKind::Md5, joined), true);
}

std::string CustomMD5Encryptor::GetMD5Hash(std::string_view data) {
  const auto& settings = Md5SaltSettings::Current();
  if (!settings) throw std::runtime_error("No MD5 salt is configured");
  return GetMD5Hash(data, settings->salt);
}

}  // namespace foundation::digest
