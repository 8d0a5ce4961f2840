// The fake game backend: a reference MD5 of its own, signature checks,
// scripted logins, configs and failures, and the country lookup, served by a
// loopback server.

#include "support/fake_backend.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace testing_support {
namespace {

using nlohmann::ordered_json;

// MD5 as RFC 1321 gives it, written out here so that the fake never shares a
// fault with the client's signer.
class Md5 {
 public:
  void Update(std::string_view data) {
    for (unsigned char byte : data) {
      block_[fill_++] = byte;
      if (fill_ == 64) {
        Transform();
        fill_ = 0;
      }
    }
    length_ += data.size();
  }

  std::array<uint8_t, 16> Finish() {
    uint64_t bits = length_ * 8;
    std::string padding(1, static_cast<char>(0x80));
    size_t fill_after = (fill_ + 1) % 64;
    padding.append(fill_after <= 56 ? 56 - fill_after : 120 - fill_after, '\0');
    for (int i = 0; i < 8; ++i) padding.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    uint64_t length = length_;
    Update(padding);
    length_ = length;
    std::array<uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i)
      for (int b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<uint8_t>(state_[i] >> (8 * b));
    return digest;
  }

 private:
  static uint32_t Rotate(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

  void Transform() {
    static constexpr std::array<int, 64> kShift = {
        7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
        14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
        4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
    static constexpr std::array<uint32_t, 64> kSine = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
        0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
        0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
        0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
        0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
        0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
        0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
        0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
        0xeb86d391};
    std::array<uint32_t, 16> words{};
    for (int i = 0; i < 16; ++i)
      for (int b = 0; b < 4; ++b) words[i] |= static_cast<uint32_t>(block_[i * 4 + b]) << (8 * b);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      uint32_t next = b + Rotate(a + f + kSine[i] + words[g], kShift[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<uint8_t, 64> block_{};
  size_t fill_ = 0;
  uint64_t length_ = 0;
};

enum class Kind { Text, Integer, Digits };
using Members = std::vector<std::pair<const char*, Kind>>;

const Members& LoginMembers() {
  static const Members members = {{"facebook_access_token", Kind::Text},
                                  {"device_id", Kind::Text},
                                  {"application_id", Kind::Text},
                                  {"appsflyer_id", Kind::Text},
                                  {"version", Kind::Text},
                                  {"language", Kind::Text},
                                  {"platform", Kind::Text},
                                  {"current_region", Kind::Text},
                                  {"install_region", Kind::Text},
                                  {"current_country", Kind::Text},
                                  {"install_country", Kind::Text},
                                  {"install_date", Kind::Integer},
                                  {"ts", Kind::Digits}};
  return members;
}

const Members& ConfigMembers() {
  static const Members members = {{"version", Kind::Text}, {"ts", Kind::Digits}};
  return members;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> CheckMembers(const ordered_json& data, const Members& members) {
  if (!data.is_object()) return "request_data is not an object";
  std::vector<std::string> names;
  for (const auto& [name, value] : data.items()) names.push_back(name);
  std::vector<std::string> expected;
  for (const auto& [name, kind] : members) expected.push_back(name);
  if (names != expected) {
    std::string got;
    for (const auto& name : names) got += (got.empty() ? "" : ",") + name;
    return "request_data members are not in the expected order: " + got;
  }
  for (const auto& [name, kind] : members) {
    const auto& value = data.at(name);
    bool fits = kind == Kind::Integer ? value.is_number_integer()
                                      : value.is_string() && (kind == Kind::Text ||
                                                              IsDigits(value.get<std::string>()));
    if (!fits) return std::string("request_data member ") + name + " is of the wrong kind";
  }
  return std::nullopt;
}

bool ListsGzip(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return value.find("gzip") != std::string::npos;
}

ordered_json ReplyBody(bool success, ordered_json data, ordered_json error,
                       const std::string& secret) {
  ordered_json reply = ordered_json::object();
  reply["data"] = std::move(data);
  reply["error"] = std::move(error);
  // The peer's own signature of its reply; the client carries it unchecked.
  reply["sig"] = FakeBackend::Md5Hex(secret + reply["data"].dump());
  reply["success"] = success;
  return reply;
}

}  // namespace

std::string FakeBackend::Md5Hex(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : md5.Finish()) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xf]);
  }
  return hex;
}

FakeBackend::FakeBackend(std::string game, std::string secret)
    : game_(std::move(game)), secret_(std::move(secret)) {
  LoginSucceeds("fake-token-1");
  ConfigSucceeds(ordered_json::object());
  CountryIs("NL");
  server_.Handle(LoginPath(),
                 [this](const LoopbackRequest& request) { return Serve(Route::Login, request); });
  server_.Handle(ConfigPath(),
                 [this](const LoopbackRequest& request) { return Serve(Route::Config, request); });
}

std::string FakeBackend::BaseUrl() const {
  std::string url = server_.Url("/");
  url.pop_back();
  return url;
}

void FakeBackend::LoginSucceeds(std::string token, std::optional<ordered_json> accounts) {
  ordered_json data = {{"token", token}};
  if (accounts) data["accounts"] = *accounts;
  std::lock_guard lock(mutex_);
  login_ = Script{
      LoopbackReply::Json(ReplyBody(true, std::move(data), ordered_json::array(), secret_).dump()),
      std::move(token)};
}

void FakeBackend::LoginSucceedsWithoutToken() {
  std::lock_guard lock(mutex_);
  login_ =
      Script{LoopbackReply::Json(
                 ReplyBody(true, ordered_json::object(), ordered_json::array(), secret_).dump()),
             std::nullopt};
}

void FakeBackend::LoginFails(std::vector<std::string> errors) {
  std::lock_guard lock(mutex_);
  login_ =
      Script{LoopbackReply::Json(ReplyBody(false, nullptr, ordered_json(errors), secret_).dump()),
             std::nullopt};
}

void FakeBackend::LoginSucceedsIndented(std::string token) {
  std::string text =
      ReplyBody(true, {{"token", token}}, ordered_json::array(), secret_).dump(1, '\t');
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::lock_guard lock(mutex_);
  login_ = Script{LoopbackReply::Json(crlf + "\r\n"), std::move(token)};
}

void FakeBackend::LoginAnswersEmpty() {
  LoginAnswers(LoopbackReply::Json(""));
}

void FakeBackend::LoginAnswers(LoopbackReply reply) {
  std::lock_guard lock(mutex_);
  login_ = Script{std::move(reply), std::nullopt};
}

void FakeBackend::ConfigSucceeds(ordered_json configs) {
  ordered_json data = {{"configs", std::move(configs)}};
  ConfigAnswers(
      LoopbackReply::Json(ReplyBody(true, std::move(data), ordered_json::array(), secret_).dump()));
}

void FakeBackend::ConfigAnswers(LoopbackReply reply) {
  std::lock_guard lock(mutex_);
  config_ = Script{std::move(reply), std::nullopt};
}

void FakeBackend::IssueToken(std::string token) {
  std::lock_guard lock(mutex_);
  issued_tokens_.push_back(std::move(token));
}

void FakeBackend::SetReplyDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

void FakeBackend::CountryIs(const std::string& country) {
  CountryAnswers(
      LoopbackReply::Json(ordered_json{{"ip", "203.0.113.7"}, {"country", country}}.dump()));
}

void FakeBackend::CountryAnswers(LoopbackReply reply) {
  server_.Reply(COUNTRY_PATH, std::move(reply));
}

std::vector<std::string> FakeBackend::Problems() const {
  std::lock_guard lock(mutex_);
  return problems_;
}

std::vector<std::string> FakeBackend::IssuedTokens() const {
  std::lock_guard lock(mutex_);
  return issued_tokens_;
}

std::vector<ordered_json> FakeBackend::AcceptedRequestData(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = accepted_.find(path);
  return it == accepted_.end() ? std::vector<ordered_json>{} : it->second;
}

LoopbackReply FakeBackend::Serve(Route route, const LoopbackRequest& request) {
  ordered_json request_data;
  std::optional<std::string> problem = Check(route, request, request_data);
  std::lock_guard lock(mutex_);
  if (problem) {
    problems_.push_back(request.path + ": " + *problem);
    return LoopbackReply::Json(
               ReplyBody(false, nullptr, ordered_json::array({*problem}), secret_).dump(), 400)
        .Gzipped();
  }
  accepted_[request.path].push_back(std::move(request_data));
  const Script& script = route == Route::Login ? login_ : config_;
  if (script.token) issued_tokens_.push_back(*script.token);
  LoopbackReply reply = script.reply.Gzipped();
  if (delay_ > std::chrono::milliseconds::zero()) reply = reply.Delayed(delay_);
  return reply;
}

std::optional<std::string> FakeBackend::Check(Route route, const LoopbackRequest& request,
                                              ordered_json& request_data) const {
  if (request.method != "POST") return "not a POST";
  if (request.Header("Content-Type").value_or("").rfind("application/json", 0) != 0)
    return "the content type is not application/json";
  if (!ListsGzip(request.Header("Accept-Encoding").value_or("")))
    return "gzip is not among the accepted encodings";

  // The compact body: the record's text sits between these two fixed parts.
  const std::string& body = request.body;
  static constexpr std::string_view kHead = "{\"request_data\":";
  static constexpr std::string_view kSigHead = ",\"sig\":\"";
  static constexpr size_t kTail = kSigHead.size() + 32 + 2;
  if (body.size() < kHead.size() + kTail || body.compare(0, kHead.size(), kHead) != 0)
    return "the body does not open with request_data";
  std::string_view tail = std::string_view(body).substr(body.size() - kTail);
  std::string_view sig = tail.substr(kSigHead.size(), 32);
  if (tail.substr(0, kSigHead.size()) != kSigHead || tail.substr(kSigHead.size() + 32) != "\"}" ||
      !IsLowerHex(sig))
    return "the body does not close with a sig of 32 lower-case hex digits";
  std::string text = body.substr(kHead.size(), body.size() - kHead.size() - kTail);

  auto whole = ordered_json::parse(body, nullptr, false);
  if (whole.is_discarded() || !whole.is_object() || whole.size() != 2)
    return "the body is not an object of request_data and sig";
  request_data = ordered_json::parse(text, nullptr, false);
  if (request_data.is_discarded()) return "request_data is not JSON";
  if (request_data.dump() != text) return "request_data is not written compactly";
  if (Md5Hex(secret_ + text) != sig) return "the signature does not match request_data";
  if (auto problem =
          CheckMembers(request_data, route == Route::Login ? LoginMembers() : ConfigMembers()))
    return problem;

  if (route == Route::Config) {
    if (request.HeaderCount("X-API-KEY") != 1) return "X-API-KEY is missing or repeated";
    std::string key = *request.Header("X-API-KEY");
    std::lock_guard lock(mutex_);
    if (std::find(issued_tokens_.begin(), issued_tokens_.end(), key) == issued_tokens_.end())
      return "X-API-KEY is not a token this backend issued";
  }
  return std::nullopt;
}

}  // namespace testing_support
