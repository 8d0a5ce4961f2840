#include "online/backend/backend_request.hpp"

#include <chrono>

#include "platform/core/engine.hpp"

namespace online::backend {

int64_t UnixTimeMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(platform::core::WallNow().time_since_epoch()).count();
}

int64_t UnixTimeSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(platform::core::WallNow().time_since_epoch()).count();
}

BackendRequestParams::BackendRequestParams() : ts(std::to_string(UnixTimeMilliseconds())) {}

nlohmann::ordered_json BackendRequestParams::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  AddOwnMembers(json);
  json["ts"] = ts;
  return json;
}

void BackendRequestParams::AddOwnMembers(nlohmann::ordered_json&) const {}

std::string BackendRequestObject::GetSerializedData() const {
  std::string body;
  body.reserve(request_data.size() + sig.size() + 32);
  body += "{\"request_data\":";
  body += request_data;
  body += ",\"sig\":";
  body += nlohmann::ordered_json(sig).dump();
  body += '}';
  return body;
}

}  // namespace online::backend
