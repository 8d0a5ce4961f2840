// The loopback HTTP server of the tests: scripted replies by path, recorded
// requests and hits, gzip and slow replies, served on 127.0.0.1.

#include "support/loopback_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

namespace testing_support {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Fields the server library adds to a request's headers on its own.
bool IsPseudoHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

LoopbackRequest Capture(const httplib::Request& req) {
  LoopbackRequest request;
  request.method = req.method;
  request.path = req.path;
  auto question = req.target.find('?');
  if (question != std::string::npos) request.query = req.target.substr(question + 1);
  for (const auto& [name, value] : req.headers)
    if (!IsPseudoHeader(name)) request.headers.emplace_back(name, value);
  request.body = req.body;
  return request;
}

void Write(const LoopbackReply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  auto body =
      std::make_shared<std::string>(reply.gzip ? LoopbackServer::Gzip(reply.body) : reply.body);
  if (reply.gzip) res.set_header("Content-Encoding", "gzip");
  if (body->empty()) {
    res.set_content("", reply.content_type);
    return;
  }
  // A sized provider keeps the library from compressing the body on its own,
  // so what a test scripts is what goes on the wire.
  res.set_content_provider(body->size(), reply.content_type,
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

}  // namespace

std::optional<std::string> LoopbackRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

size_t LoopbackRequest::HeaderCount(std::string_view name) const {
  return static_cast<size_t>(std::count_if(headers.begin(), headers.end(), [name](const auto& h) {
    return EqualsIgnoreCase(h.first, name);
  }));
}

LoopbackReply LoopbackReply::Text(std::string body, int status) {
  LoopbackReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

LoopbackReply LoopbackReply::Json(std::string body, int status) {
  LoopbackReply reply = Text(std::move(body), status);
  reply.content_type = "application/json";
  return reply;
}

LoopbackReply LoopbackReply::Status(int status, std::string body) {
  return Text(std::move(body), status);
}

LoopbackReply LoopbackReply::Redirect(std::string location, int status) {
  return Status(status).WithHeader("Location", std::move(location));
}

LoopbackReply LoopbackReply::Delayed(std::chrono::milliseconds by) const {
  LoopbackReply reply = *this;
  reply.delay = by;
  return reply;
}

LoopbackReply LoopbackReply::Gzipped() const {
  LoopbackReply reply = *this;
  reply.gzip = true;
  return reply;
}

LoopbackReply LoopbackReply::WithHeader(std::string name, std::string value) const {
  LoopbackReply reply = *this;
  reply.headers.emplace_back(std::move(name), std::move(value));
  return reply;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  // One request a connection: an idle kept-alive connection would hold a
  // worker, and Stop() would wait out its keep-alive time.
  server_->set_keep_alive_max_count(1);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Write(Dispatch(Capture(req)), res);
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Patch(".*", handler);
  server_->Delete(".*", handler);
  server_->Options(".*", handler);

  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("The loopback server could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the accept loop runs would be lost and the join would hang.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
  std::string url = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path.front() != '/') url += '/';
  url += path;
  return url;
}

void LoopbackServer::Reply(const std::string& path, LoopbackReply reply) {
  Handle(path, [reply = std::move(reply)](const LoopbackRequest&) { return reply; });
}

void LoopbackServer::ReplySequence(const std::string& path, std::vector<LoopbackReply> replies) {
  if (replies.empty()) throw std::invalid_argument("A reply sequence needs at least one reply");
  struct Sequence {
    std::mutex mutex;
    std::vector<LoopbackReply> replies;
    size_t next = 0;
  };
  auto sequence = std::make_shared<Sequence>();
  sequence->replies = std::move(replies);
  Handle(path, [sequence](const LoopbackRequest&) {
    std::lock_guard lock(sequence->mutex);
    size_t index = std::min(sequence->next, sequence->replies.size() - 1);
    ++sequence->next;
    return sequence->replies[index];
  });
}

void LoopbackServer::Echo(const std::string& path) {
  Handle(path,
         [](const LoopbackRequest& request) { return LoopbackReply::Text(EchoText(request)); });
}

void LoopbackServer::Handle(const std::string& path, LoopbackHandler handler) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(handler);
}

int LoopbackServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : static_cast<int>(it->second.size());
}

int LoopbackServer::TotalHits() const {
  std::lock_guard lock(mutex_);
  return total_hits_;
}

std::vector<LoopbackRequest> LoopbackServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? std::vector<LoopbackRequest>{} : it->second;
}

std::optional<LoopbackRequest> LoopbackServer::LastRequest(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  if (it == requests_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::string LoopbackServer::Gzip(std::string_view data) {
  httplib::detail::gzip_compressor compressor;
  std::string out;
  bool ok =
      compressor.compress(data.data(), data.size(), true, [&out](const char* chunk, size_t n) {
        out.append(chunk, n);
        return true;
      });
  if (!ok) throw std::runtime_error("gzip encoding failed");
  return out;
}

std::string LoopbackServer::EchoText(const LoopbackRequest& request) {
  std::string text = request.method + " " + request.path + "\n";
  for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
  text += "\n";
  text += request.body;
  return text;
}

LoopbackReply LoopbackServer::Dispatch(const LoopbackRequest& request) {
  LoopbackHandler handler;
  {
    std::lock_guard lock(mutex_);
    requests_[request.path].push_back(request);
    ++total_hits_;
    auto it = routes_.find(request.path);
    if (it != routes_.end()) handler = it->second;
  }
  if (!handler) return LoopbackReply::Status(404, "No route for " + request.path);
  LoopbackReply reply;
  // Outside the lock, so that a handler may ask the server about its hits.
  try {
    reply = handler(request);
  } catch (const std::exception& error) {
    return LoopbackReply::Status(500, std::string("Handler failed: ") + error.what());
  }
  WaitFor(reply.delay);
  return reply;
}

void LoopbackServer::WaitFor(std::chrono::milliseconds delay) {
  if (delay <= std::chrono::milliseconds::zero()) return;
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::min(delay, kMaxDelay), [this] { return stopping_; });
}

}  // namespace testing_support
