#pragma once
// The client of the maker's game backend: a parameter record becomes a signed
// JSON request, is posted through the game's HTTP client to an address built
// from the settings, and the reply text becomes a reply record. Nothing is
// kept between calls but the settings; every call takes a fresh HTTP client.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/backend/backend_request.hpp"
#include "platform/di/container.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"

namespace online::backend {

// A reply of the backend. A member the reply lacks (or sends as null) stays
// empty: null, or false for success. sig is carried as received and checked
// by nobody.
struct ResponseData {
  // The reply of a request that did not get through: error holds the failure
  // text of the HTTP client, or "token_empty".
  static ResponseData Failure(std::string error_text);
  // Reads a parsed reply; throws nlohmann's type_error when it is no object or
  // a member is of the wrong kind.
  static ResponseData FromJson(const nlohmann::ordered_json& json);

  // Null or an object.
  nlohmann::ordered_json data;
  std::optional<std::vector<std::string>> error;
  std::optional<std::string> sig;
  bool success = false;
};

class IBackendService {
 public:
  virtual ~IBackendService() = default;

  // Posts the signed record to route below the game's segment. A failure of
  // the HTTP client comes back as a failure record. The task fails with the
  // JSON reader's error when the reply is no JSON or does not fit the record,
  // and yields no record when the reply is empty. request_timeout (seconds a
  // try) and request_try_count go unchanged to the HTTP client, except that
  // a time-out of 0 or less becomes the client's fallback (10 seconds).
  virtual platform::task::Task<std::optional<ResponseData>> SendPostAsync(
      int request_timeout, int request_try_count, std::string route,
      const BackendRequestParams& params,
      platform::task::CancellationToken cancellation_token = {}) = 0;

  // As SendPostAsync, with the login token in "X-API-KEY" and gzip asked
  // for. Without a token the answer is a "token_empty" failure record, and
  // nothing is sent.
  virtual platform::task::Task<std::optional<ResponseData>> SendPostWithTokenAsync(
      int request_timeout, int request_try_count, std::string route, std::string token,
      const BackendRequestParams& params,
      platform::task::CancellationToken cancellation_token = {}) = 0;
};

class BackendService final : public IBackendService {
 public:
  using Interfaces = platform::di::Interfaces<IBackendService>;
  using ResponseData = online::backend::ResponseData;

  // The editor-set record, read from "settings/backend_service.json".
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "backend_service.json";

    Settings() = default;
    Settings(std::string dev_server_uri, std::string prod_server_uri, std::string game,
             std::string dev_secret, std::string prod_secret, bool force_prod)
        : _dev_server_uri(std::move(dev_server_uri)),
          _prod_server_uri(std::move(prod_server_uri)),
          _game(std::move(game)),
          _dev_secret(std::move(dev_secret)),
          _prod_secret(std::move(prod_secret)),
          _force_prod(force_prod) {}

    static std::filesystem::path DefaultFile();
    // Members named like the fields; one that is missing or of the wrong kind
    // keeps its empty value. An unreadable file gives the empty record, which
    // keeps the game offline.
    static Settings Load(const std::filesystem::path& file);
    static Settings FromJson(const nlohmann::json& json);

    const std::string& DevServerUri() const { return _dev_server_uri; }
    const std::string& ProdServerUri() const { return _prod_server_uri; }
    const std::string& Game() const { return _game; }
    const std::string& DevSecret() const { return _dev_secret; }
    const std::string& ProdSecret() const { return _prod_secret; }
    bool ForceProd() const { return _force_prod; }

   private:
    std::string _dev_server_uri;
    std::string _prod_server_uri;
    std::string _game;
    std::string _dev_secret;
    std::string _prod_secret;
    bool _force_prod = false;
  };

  static std::shared_ptr<BackendService> Create(platform::di::Resolver& resolver);
  // The time-out a try takes when the caller gives none (0 or less), so that
  // a backend request never waits for ever.
  static constexpr int DEFAULT_REQUEST_TIMEOUT_SECONDS = 10;

  // Tests may give a shorter fallback time-out.
  explicit BackendService(Settings settings,
                          int fallback_timeout_seconds = DEFAULT_REQUEST_TIMEOUT_SECONDS)
      : _settings(std::move(settings)), _fallback_timeout_seconds(fallback_timeout_seconds) {}

  platform::task::Task<std::optional<ResponseData>> SendPostAsync(
      int request_timeout, int request_try_count, std::string route,
      const BackendRequestParams& params,
      platform::task::CancellationToken cancellation_token = {}) override;

  platform::task::Task<std::optional<ResponseData>> SendPostWithTokenAsync(
      int request_timeout, int request_try_count, std::string route, std::string token,
      const BackendRequestParams& params,
      platform::task::CancellationToken cancellation_token = {}) override;

  // Base + "/" + game + "/" + route, as plain text. The base is production's
  // when ForceProd is set or the build is a release build.
  std::string GetFullRoute(const std::string& route) const;
  // The secret of the same backend as the address.
  const std::string& GetSecret() const;
  // MD5 of secret + data, 32 lower-case hexadecimal digits.
  std::string GetRequestSignature(const std::string& data) const;
  // The record written compactly, signed, and wrapped in the body object.
  BackendRequestObject GetRequest(const BackendRequestParams& params) const;

  // Reads a reply text as SendPostAsync does: failure texts become failure
  // records; tabs and line breaks go anywhere they stand; an empty text gives
  // no record; anything else must be a JSON reply or this throws.
  static std::optional<ResponseData> ReadReply(std::string text);

  const Settings& GetSettings() const { return _settings; }

 private:
  bool UsesProduction() const;
  const std::string& BaseUri() const;
  int TimeoutOrFallback(int request_timeout) const;
  // None when the request may go out; otherwise the record to answer with.
  std::optional<ResponseData> RefuseWithoutBase(const std::string& route) const;

  static platform::task::Task<std::optional<ResponseData>> Post(
      int request_timeout, int request_try_count, std::string url, std::string body,
      std::string token, platform::task::CancellationToken cancellation_token);

  Settings _settings;
  int _fallback_timeout_seconds;
};

}  // namespace online::backend
