#include "foundation/digest/custom_md5_encryptor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using foundation::digest::CustomMD5Encryptor;

struct Vector {
  std::string input;
  std::string md5;
};

// The test suite of RFC 1321, appendix A.5, in the upper case the signer writes.
const std::vector<Vector> kRfc1321 = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

TEST(CustomMD5Encryptor, MatchesTheRfc1321TestSuite) {
  for (const auto& v : kRfc1321) {
    SCOPED_TRACE(v.input);
    EXPECT_EQ(CustomMD5Encryptor::GetMD5Hash(v.input, ""), v.md5);
  }
}

TEST(CustomMD5Encryptor, HashesTheKeyFollowedByTheData) {
  // Every split of a suite input between key and data gives that input's digest.
  const auto& v = kRfc1321[3];
  for (size_t split = 0; split <= v.input.size(); ++split) {
    SCOPED_TRACE(split);
    EXPECT_EQ(CustomMD5Encryptor::GetMD5Hash(v.input.substr(split), v.input.substr(0, split)),
              v.md5);
  }
  EXPECT_NE(CustomMD5Encryptor::GetMD5Hash("bc", "a"), CustomMD5Encryptor::GetMD5Hash("a", "bc"));
}

}  // namespace
