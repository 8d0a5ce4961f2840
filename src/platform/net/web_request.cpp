// Web requests on libcurl's multi interface. Each engine gets one driver: a
// multi handle whose transfers a frame hook advances with curl_multi_perform.
// The hook owns the driver, so the driver and its connections go when the
// engine clears its hooks at destruction. Coroutines never hold the driver
// strongly; otherwise a pending transfer would keep it alive for ever.

#include "platform/net/web_request.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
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
  size_t limit = 0;
  size_t received = 0;
  bool over_limit = false;
  char error[CURL_ERROR_SIZE] = {};
  task::TaskCompletionSource<WebResponse> completion;
  core::DisposablePtr cancel_registration;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (!transfer->Take(bytes)) return 0;
  transfer->response.body.append(data, bytes);
  return bytes;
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
    return bytes;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return bytes;
  transfer->response.headers.push_back(
      {std::string(line.substr(0, colon)), std::string(TrimFront(line.substr(colon + 1)))});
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
    // Every encoding this libcurl decodes is offered and decoded.
    Set(easy, CURLOPT_ACCEPT_ENCODING, "");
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
    // Large bodies go at once instead of waiting for a 100 Continue.
    if (!request.RequestHeader("Expect")) lines.push_back("Expect:");
    for (const auto& line : lines) {
      curl_slist* grown = curl_slist_append(transfer.header_list, line.c_str());
      if (!grown) throw std::runtime_error("Out of memory while building request headers");
      transfer.header_list = grown;
    }
    Set(easy, CURLOPT_HTTPHEADER, transfer.header_list);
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
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(max_wall_seconds));
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    if (auto driver = FindDriver(engine)) driver->Wait(5);
    engine.StepFrame();
  }
  return true;
}

}  // namespace platform::net
