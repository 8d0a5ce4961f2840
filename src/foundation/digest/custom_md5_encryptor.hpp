#pragma once
// The MD5 signature of backend requests.

#include <string>
#include <string_view>

namespace foundation::digest {

class CustomMD5Encryptor {
 public:
  // MD5 of the UTF-8 text secret_key followed by data, as 32 upper-case
  // hexadecimal digits.
  static std::string GetMD5Hash(std::string_view data, std::string_view secret_key);
  // The same with the configured salt (Md5SaltSettings) in place of the key.
  // Throws std::runtime_error when no usable salt is configured, rather than
  // sign with an empty one.
  static std::string GetMD5Hash(std::string_view data);
};

}  // namespace foundation::digest
