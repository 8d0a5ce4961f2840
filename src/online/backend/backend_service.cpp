#include "online/backend/backend_service.hpp"

#include <algorithm>
#include <cctype>

#include "foundation/digest/custom_md5_encryptor.hpp"
#include "foundation/settings/settings_file.hpp"
#include "foundation/web_request/custom_web_request.hpp"
#include "online/backend/ordered_json.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace online::backend {

using foundation::web_request::CustomWebRequest;
using foundation::web_request::CustomWebRequestErrors;
using foundation::web_request::HeaderFields;
using nlohmann::ordered_json;
using platform::core::Log;
using platform::task::CancellationToken;
using platform::task::Task;

namespace {

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "BackendService::Settings";

}  // namespace

ResponseData ResponseData::Failure(std::string error_text) {
  ResponseData record;
  record.error = std::vector<std::string>{std::move(error_text)};
  return record;
}

ResponseData ResponseData::FromJson(const ordered_json& json) {
  // Throws type_error for anything but an object.
  json.get_ref<const ordered_json::object_t&>();
  ResponseData record;
  auto present = [&json](const char* member) {
    auto it = json.find(member);
    return it != json.end() && !it->is_null() ? &*it : nullptr;
  };
  if (auto* data = present("data")) {
    data->get_ref<const ordered_json::object_t&>();
    record.data = *data;
  }
  if (auto* error = present("error")) record.error = error->get<std::vector<std::string>>();
  if (auto* sig = present("sig")) record.sig = sig->get<std::string>();
  if (auto* success = present("success")) record.success = success->get<bool>();
  return record;
}

std::filesystem::path BackendService::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

BackendService::Settings BackendService::Settings::Load(const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  return json ? FromJson(*json) : Settings();
}

BackendService::Settings BackendService::Settings::FromJson(const nlohmann::json& json) {
  Settings settings;
  foundation::settings::SettingsFields fields(json, kSettingsType);
  fields.Read("_dev_server_uri", settings._dev_server_uri);
  fields.Read("_prod_server_uri", settings._prod_server_uri);
  fields.Read("_game", settings._game);
  fields.Read("_dev_secret", settings._dev_secret);
  fields.Read("_prod_secret", settings._prod_secret);
  fields.Read("_force_prod", settings._force_prod);
  return settings;
}

std::shared_ptr<BackendService> BackendService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<BackendService>(*resolver.Resolve<Settings>());
}

bool BackendService::UsesProduction() const {
  if (_settings.ForceProd()) return true;
  auto* engine = platform::core::Engine::TryCurrent();
  return !(engine && engine->App().is_debug_build);
}

const std::string& BackendService::BaseUri() const {
  return UsesProduction() ? _settings.ProdServerUri() : _settings.DevServerUri();
}

std::string BackendService::GetFullRoute(const std::string& route) const {
  return BaseUri() + "/" + _settings.Game() + "/" + route;
}

const std::string& BackendService::GetSecret() const {
  return UsesProduction() ? _settings.ProdSecret() : _settings.DevSecret();
}

std::string BackendService::GetRequestSignature(const std::string& data) const {
  std::string signature = foundation::digest::CustomMD5Encryptor::GetMD5Hash(data, GetSecret());
  std::transform(signature.begin(), signature.end(), signature.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return signature;
}

BackendRequestObject BackendService::GetRequest(const BackendRequestParams& params) const {
  // Written once: the signed text and the text in the body are the same bytes.
  std::string request_data = params.ToJson().dump();
  std::string sig = GetRequestSignature(request_data);
  return BackendRequestObject(std::move(request_data), std::move(sig));
}

int BackendService::TimeoutOrFallback(int request_timeout) const {
  // The HTTP layer reads 0 or less as "no time-out".
  return request_timeout > 0 ? request_timeout : _fallback_timeout_seconds;
}

std::optional<ResponseData> BackendService::RefuseWithoutBase(const std::string& route) const {
  if (!BaseUri().empty()) return std::nullopt;
  // The shipped settings name no backend, so a new game plays offline at once.
  Log::Info("Backend address is not set: nothing is sent to \"" + route +
            "\" and the game plays offline");
  return ResponseData::Failure(std::string(CustomWebRequestErrors::TIMEOUT));
}

Task<std::optional<ResponseData>> BackendService::SendPostAsync(
    int request_timeout, int request_try_count, std::string route,
    const BackendRequestParams& params, CancellationToken cancellation_token) {
  if (auto refused = RefuseWithoutBase(route))
    return Task<std::optional<ResponseData>>::FromResult(std::move(refused));
  // Built here, before anything suspends, so the caller's record may go away.
  std::string body = GetRequest(params).GetSerializedData();
  return Post(TimeoutOrFallback(request_timeout), request_try_count, GetFullRoute(route),
              std::move(body), {}, std::move(cancellation_token));
}

Task<std::optional<ResponseData>> BackendService::SendPostWithTokenAsync(
    int request_timeout, int request_try_count, std::string route, std::string token,
    const BackendRequestParams& params, CancellationToken cancellation_token) {
  if (token.empty()) {
    return Task<std::optional<ResponseData>>::FromResult(
        ResponseData::Failure(std::string(CustomWebRequestErrors::TOKEN_EMPTY)));
  }
  if (auto refused = RefuseWithoutBase(route))
    return Task<std::optional<ResponseData>>::FromResult(std::move(refused));
  std::string body = GetRequest(params).GetSerializedData();
  return Post(TimeoutOrFallback(request_timeout), request_try_count, GetFullRoute(route),
              std::move(body), std::move(token), std::move(cancellation_token));
}

Task<std::optional<ResponseData>> BackendService::Post(int request_timeout, int request_try_count,
                                                       std::string url, std::string body,
                                                       std::string token,
                                                       CancellationToken cancellation_token) {
  auto request = CustomWebRequest::Request();
  std::string reply;
  if (token.empty()) {
    reply = co_await request->SendPostAsync(request_timeout, request_try_count, std::move(url),
                                            std::move(body), std::move(cancellation_token));
  } else {
    HeaderFields headers{{"X-API-KEY", std::move(token)}, {"accept-encoding", "gzip"}};
    reply = co_await request->SendPostWithSpecificHeaderAsync(
        request_timeout, request_try_count, std::move(url), std::move(body), std::move(headers),
        std::move(cancellation_token));
  }
  co_return ReadReply(std::move(reply));
}

std::optional<ResponseData> BackendService::ReadReply(std::string text) {
  if (text == CustomWebRequestErrors::TIMEOUT || text == CustomWebRequestErrors::CANCELLED)
    return ResponseData::Failure(std::move(text));
  // The peer may indent its reply; these characters go even inside strings.
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  if (text.find_first_not_of(" \f\v") == std::string::npos) return std::nullopt;
  // Member order is kept for the cache file, in time linear in the reply.
  return ResponseData::FromJson(ParseOrderedJson(text));
}

}  // namespace online::backend
