// Web requests on libcurl's multi interface. Each engine gets one driver: a
// multi handle whose transfers a frame hook advances with curl_multi_perform.
// The hook owns the driver, so the driver and its connections go when the
// engine clears its hooks at destruction. Coroutines never hold the driver
// strongly; otherwise a pending transfer would keep it alive for ever.
//
// Bodies arrive as sent and are decoded here with zlib rather than by
// libcurl, because libcurl takes a compressed stream that stops short for a
// complete one.

#include "platform/net/web_request.hpp"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace platform::net {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> FindHeader(const std::vector<HttpHeader>& headers,
                                      std::string_view name) {
  for (const auto& header : headers)
    if (EqualsIgnoreCase(header.name, name)) return header.value;
  return std::nullopt;
}

bool IsTokenChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Rejects what would let a header smuggle another header or a second request.
// The message names the header, never its value.
void ValidateHeader(const HttpHeader& header) {
  if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), IsTokenChar))
    throw std::invalid_argument("Invalid request header name \"" + header.name + "\"");
  if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    throw std::invalid_argument("Invalid value for request header \"" + header.name + "\"");
}

void ValidateUrl(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed) throw std::runtime_error("Out of memory while parsing an address");
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    throw std::invalid_argument("Cannot parse the address \"" + url + "\"");
  char* scheme = nullptr;
  bool web = false;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
    web = EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https");
    curl_free(scheme);
  }
  if (!web) throw std::invalid_argument("Not an http or https address: \"" + url + "\"");
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Scheme, host and port of an address, with the scheme's default port filled
// in; what a redirect must keep for a request to stay with its server.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

// The origin of location read against base, as a browser resolves a
// Location header; none when it does not parse.
std::optional<Origin> ResolveOrigin(const std::string& base, std::string_view location) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  if (!location.empty() &&
      curl_url_set(parsed.get(), CURLUPART_URL, std::string(location).c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto part = [&parsed](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(parsed.get(), which, &value, flags) != CURLUE_OK || !value)
      return std::nullopt;
    std::string text = ToLower(value);
    curl_free(value);
    return text;
  };
  auto scheme = part(CURLUPART_SCHEME, 0);
  auto host = part(CURLUPART_HOST, 0);
  auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return Origin{*scheme, *host, *port};
}

void EnsureCurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) throw std::runtime_error("libcurl could not be initialised");
}

std::string_view TrimLine(std::string_view line) {
  while (!line.empty() &&
         (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

std::string_view TrimFront(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

WebResponse AbortedResponse() {
  WebResponse response;
  response.result = WebRequestResult::Aborted;
  response.error = "Request aborted";
  return response;
}

// Undoes the body's content coding as it arrives: identity, gzip or deflate.
class BodyDecoder {
 public:
  BodyDecoder() = default;
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;
  ~BodyDecoder() {
    if (inflating_) inflateEnd(&stream_);
  }

  // Chooses the decoding from the response's Content-Encoding; false, with
  // the reason in error, for a coding this client does not undo.
  bool Start(std::optional<std::string> coding, std::string& error) {
    std::string name = ToLower(TrimFront(TrimLine(coding.value_or(""))));
    if (name.empty() || name == "identity") return true;
    if (name != "gzip" && name != "x-gzip" && name != "deflate") {
      error = "Unsupported content encoding \"" + name + "\"";
      return false;
    }
    // 32 on top of the window size reads a gzip or a zlib header, whichever
    // comes.
    if (inflateInit2(&stream_, MAX_WBITS + 32) != Z_OK) {
      error = "The body decoder could not start";
      return false;
    }
    inflating_ = true;
    return true;
  }

  // Hands each decoded piece to sink, which answers false to stop; false when
  // the bytes are no valid stream or sink stopped.
  template <class Sink>
  bool Feed(const char* data, size_t size, std::string& error, Sink&& sink) {
    if (!inflating_) return sink(data, size);
    // Bytes after the end of the stream are ignored.
    if (ended_) return true;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(size);
    char out[16 * 1024];
    while (stream_.avail_in > 0 && !ended_) {
      stream_.next_out = reinterpret_cast<Bytef*>(out);
      stream_.avail_out = sizeof(out);
      int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        error = "The compressed body is damaged";
        return false;
      }
      size_t produced = sizeof(out) - stream_.avail_out;
      if (produced > 0 && !sink(out, produced)) return false;
      if (status == Z_BUF_ERROR && produced == 0) break;
    }
    return true;
  }

  // A compressed body that began and did not reach its end marker.
  bool Unfinished() const { return inflating_ && !ended_; }

 private:
  z_stream stream_{};
  bool inflating_ = false;
  bool ended_ = false;
};

struct Transfer {
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (cancel_registration) cancel_registration->Dispose();
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(header_list);
  }

  // Counts bytes against the cap; false once the response is too large.
  bool Take(size_t bytes) {
    if (bytes > limit - received) {
      over_limit = true;
      return false;
    }
    received += bytes;
    return true;
  }

  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  // Owns the body that libcurl sends from.
  WebRequest request;
  WebResponse response;
  std::string status_line;
  long status = 0;
  size_t limit = 0;
  size_t received = 0;
  bool over_limit = false;
  // Set for a request with headers of its own: redirects may not leave it.
  std::optional<Origin> origin;
  bool redirect_refused = false;
  std::optional<BodyDecoder> decoder;
  std::string decode_error;
  char error[CURL_ERROR_SIZE] = {};
  task::TaskCompletionSource<WebResponse> completion;
  core::DisposablePtr cancel_registration;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (bytes == 0) return 0;
  if (!transfer->decoder) {
    // The first bytes of the final response's body: its headers are in.
    transfer->decoder.emplace();
    if (!transfer->decoder->Start(transfer->response.Header("Content-Encoding"),
                                  transfer->decode_error))
      return 0;
  }
  // The cap counts decoded bytes, so a small bomb cannot fill the memory.
  bool fed = transfer->decoder->Feed(data, bytes, transfer->decode_error,
                                     [transfer](const char* piece, size_t length) {
                                       if (!transfer->Take(length)) return false;
                                       transfer->response.body.append(piece, length);
                                       return true;
                                     });
  return fed ? bytes : 0;
}

long StatusOf(std::string_view status_line) {
  auto space = status_line.find(' ');
  if (space == std::string_view::npos) return 0;
  long status = 0;
  for (char c : status_line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (!transfer->Take(bytes)) return 0;
  std::string_view line = TrimLine(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new response begins (after a redirect or an interim reply): only the
    // final one's headers are kept.
    transfer->response.headers.clear();
    transfer->status_line = std::string(line);
    transfer->status = StatusOf(line);
    return bytes;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return bytes;
  std::string_view name = line.substr(0, colon);
  std::string_view value = TrimFront(line.substr(colon + 1));
  // Checked as the header arrives, before libcurl can follow it anywhere.
  if (transfer->origin && transfer->status >= 300 && transfer->status < 400 &&
      EqualsIgnoreCase(name, "Location") &&
      ResolveOrigin(transfer->request.url, value) != transfer->origin) {
    transfer->redirect_refused = true;
    return 0;
  }
  transfer->response.headers.push_back({std::string(name), std::string(value)});
  return bytes;
}

class Driver : public std::enable_shared_from_this<Driver> {
 public:
  Driver() : multi_(curl_multi_init()) {
    if (!multi_) throw std::runtime_error("libcurl could not make a multi handle");
  }

  ~Driver() {
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& [easy, transfer] : transfers) curl_multi_remove_handle(multi_, easy);
    // Dropping the transfers abandons their tasks; their awaiters go with them.
    transfers.clear();
    curl_multi_cleanup(multi_);
  }

  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  task::Task<WebResponse> Start(WebRequest request, const task::CancellationToken& token) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->limit = transfer->request.max_response_bytes;
    Configure(*transfer);
    CURL* easy = transfer->easy;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
      throw std::runtime_error("libcurl refused a transfer");
    auto task = transfer->completion.GetTask();
    Transfer& added = *transfer;
    transfers_.emplace(easy, std::move(transfer));
    added.cancel_registration = token.Register([weak = weak_from_this(), easy] {
      if (auto driver = weak.lock()) driver->Abort(easy);
    });
    return task;
  }

  void Tick() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Finished transfers leave the multi handle before anyone hears of them, so
    // a continuation may start, abort or finish others freely.
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      CURLcode code = message->data.result;
      auto it = transfers_.find(easy);
      if (it == transfers_.end()) continue;
      auto transfer = std::move(it->second);
      transfers_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      Conclude(*transfer, code);
      finished.push_back(std::move(transfer));
    }
    for (auto& transfer : finished) Finish(std::move(transfer));
  }

  void Abort(CURL* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    auto transfer = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    transfer->response = AbortedResponse();
    Finish(std::move(transfer));
  }

  void Wait(int max_ms) {
    if (transfers_.empty() || max_ms <= 0) return;
    curl_multi_poll(multi_, nullptr, 0, max_ms, nullptr);
  }

  size_t Pending() const { return transfers_.size(); }

  // One transfer on its own handle, run to its end on the calling thread.
  static WebResponse Perform(WebRequest request) {
    Transfer transfer;
    transfer.request = std::move(request);
    transfer.limit = transfer.request.max_response_bytes;
    Configure(transfer);
    CURLcode code = curl_easy_perform(transfer.easy);
    Conclude(transfer, code);
    return std::move(transfer.response);
  }

 private:
  template <class T>
  static void Set(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK)
      throw std::runtime_error("libcurl refused option " + std::to_string(option));
  }

  static void Configure(Transfer& transfer) {
    transfer.easy = curl_easy_init();
    if (!transfer.easy) throw std::runtime_error("libcurl could not make a transfer");
    CURL* easy = transfer.easy;
    const WebRequest& request = transfer.request;

    Set(easy, CURLOPT_URL, request.url.c_str());
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.max_redirects)));
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The body comes as sent; OnBody decodes it.
    Set(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    if (request.timeout_seconds > 0)
      Set(easy, CURLOPT_TIMEOUT_MS,
          static_cast<long>(std::max(1.0, request.timeout_seconds * 1000.0)));
    Set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limit));
    Set(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    Set(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    Set(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    Set(easy, CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    Set(easy, CURLOPT_ERRORBUFFER, transfer.error);

    if (request.method == HttpMethod::Post) {
      Set(easy, CURLOPT_POST, 1L);
      Set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      Set(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else {
      Set(easy, CURLOPT_HTTPGET, 1L);
    }

    std::vector<std::string> lines;
    for (const auto& header : request.headers) {
      // "Name;" is libcurl's way of sending a header with an empty value.
      lines.push_back(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    if (request.method == HttpMethod::Post && !request.RequestHeader("Content-Type"))
      lines.push_back("Content-Type: application/octet-stream");
    // The codings BodyDecoder undoes.
    if (!request.RequestHeader("Accept-Encoding"))
      lines.push_back("Accept-Encoding: gzip, deflate");
    // Large bodies go at once instead of waiting for a 100 Continue.
    if (!request.RequestHeader("Expect")) lines.push_back("Expect:");
    for (const auto& line : lines) {
      curl_slist* grown = curl_slist_append(transfer.header_list, line.c_str());
      if (!grown) throw std::runtime_error("Out of memory while building request headers");
      transfer.header_list = grown;
    }
    Set(easy, CURLOPT_HTTPHEADER, transfer.header_list);
    // A request's own headers may hold a login token, so whatever they hold
    // stays with the server the request was meant for; an origin that cannot
    // be read matches no redirect at all.
    if (!request.headers.empty())
      transfer.origin = ResolveOrigin(request.url, {}).value_or(Origin{});
  }

  static void Conclude(Transfer& transfer, CURLcode code) {
    WebResponse& response = transfer.response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status_code = status;
    if (transfer.over_limit || code == CURLE_FILESIZE_EXCEEDED) {
      response.result = WebRequestResult::DataProcessingError;
      response.error = "Response is larger than " + std::to_string(transfer.limit) + " bytes";
      response.body.clear();
      response.body.shrink_to_fit();
      return;
    }
    if (transfer.redirect_refused) {
      response.result = WebRequestResult::ConnectionError;
      response.error = "Refused a redirect to another server";
      response.body.clear();
      return;
    }
    bool cut_short = code == CURLE_OK && transfer.decoder && transfer.decoder->Unfinished();
    if (!transfer.decode_error.empty() || cut_short) {
      response.result = WebRequestResult::DataProcessingError;
      response.error =
          cut_short ? "The compressed body ended before its end of stream" : transfer.decode_error;
      response.body.clear();
      response.body.shrink_to_fit();
      return;
    }
    if (code == CURLE_OK) {
      if (status >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error =
            transfer.status_line.empty() ? "HTTP " + std::to_string(status) : transfer.status_line;
      } else {
        response.result = WebRequestResult::Success;
      }
      return;
    }
    response.result = code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR
                          ? WebRequestResult::DataProcessingError
                          : WebRequestResult::ConnectionError;
    response.error = transfer.error[0] ? std::string(transfer.error) : curl_easy_strerror(code);
  }

  // The transfer's handle is released before its task completes.
  static void Finish(std::unique_ptr<Transfer> transfer) {
    auto completion = transfer->completion;
    WebResponse response = std::move(transfer->response);
    transfer.reset();
    completion.TrySetResult(std::move(response));
  }

  CURLM* multi_;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

struct DriverEntry {
  core::Engine* engine;
  std::weak_ptr<Driver> driver;
};

std::vector<DriverEntry>& Drivers() {
  static std::vector<DriverEntry> drivers;
  return drivers;
}

std::shared_ptr<Driver> FindDriver(core::Engine& engine) {
  auto& drivers = Drivers();
  std::erase_if(drivers, [](const DriverEntry& entry) { return entry.driver.expired(); });
  for (auto& entry : drivers)
    if (entry.engine == &engine) return entry.driver.lock();
  return nullptr;
}

std::shared_ptr<Driver> DriverFor(core::Engine& engine) {
  if (auto driver = FindDriver(engine)) return driver;
  auto driver = std::make_shared<Driver>();
  // The hook's copy is the only strong one: the engine's hooks own the driver.
  engine.AddHook(core::FramePhase::Update, [driver] { driver->Tick(); });
  Drivers().push_back({&engine, driver});
  return driver;
}

}  // namespace

WebRequest WebRequest::Get(std::string url) {
  WebRequest request;
  request.method = HttpMethod::Get;
  request.url = std::move(url);
  return request;
}

WebRequest WebRequest::Post(std::string url, std::string body) {
  WebRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  for (auto& header : headers) {
    if (EqualsIgnoreCase(header.name, name)) {
      header.value = std::move(value);
      return;
    }
  }
  headers.push_back({std::move(name), std::move(value)});
}

std::optional<std::string> WebRequest::RequestHeader(std::string_view name) const {
  return FindHeader(headers, name);
}

std::optional<std::string> WebResponse::Header(std::string_view name) const {
  return FindHeader(headers, name);
}

task::Task<WebResponse> Send(WebRequest request, task::CancellationToken token) {
  try {
    auto& engine = core::Engine::Current();
    ValidateUrl(request.url);
    for (const auto& header : request.headers) ValidateHeader(header);
    EnsureCurlReady();
    if (token.IsCancellationRequested())
      return task::Task<WebResponse>::FromResult(AbortedResponse());
    return DriverFor(engine)->Start(std::move(request), token);
  } catch (...) {
    return task::Task<WebResponse>::FromException(std::current_exception());
  }
}

WebResponse SendBlocking(WebRequest request) {
  ValidateUrl(request.url);
  for (const auto& header : request.headers) ValidateHeader(header);
  EnsureCurlReady();
  return Driver::Perform(std::move(request));
}

size_t PendingRequestCount() {
  auto* engine = core::Engine::TryCurrent();
  if (!engine) return 0;
  auto driver = FindDriver(*engine);
  return driver ? driver->Pending() : 0;
}

void WaitForNetworkActivity(int max_ms) {
  auto* engine = core::Engine::TryCurrent();
  if (!engine) return;
  if (auto driver = FindDriver(*engine)) driver->Wait(max_ms);
}

bool StepFramesUntil(core::Engine& engine, const std::function<bool()>& done,
                     double max_wall_seconds) {
  // The transfers run on the system's time, not on the engine's clock, which a
  // test steps by hand; the limit is measured on the system's steady clock.
  const core::SteadyClock clock;
  const double deadline = clock.Seconds() + max_wall_seconds;
  while (!done()) {
    if (clock.Seconds() >= deadline) return false;
    if (auto driver = FindDriver(engine)) driver->Wait(5);
    engine.StepFrame();
  }
  return true;
}

}  // namespace platform::net
