#pragma once
// The backend's configuration source: logs the device in, asks the backend
// for the remote configuration with the login token, keeps its "configs"
// object and saves the reply's data object to a local cache file, which
// stands in when there is no token or no good reply. Its initialisation never
// fails: without any configuration the remote values keep their defaults. A
// cache that cannot serve (unreadable, no JSON object, or without a configs
// object) is set aside as "remote_config_data.dat.corrupt".

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/backend/backend_request.hpp"
#include "online/backend/backend_service.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "online/remote_config/remote_config_resolver.hpp"
#include "platform/core/disposable.hpp"
#include "platform/di/container.hpp"
#include "platform/task/task.hpp"

namespace online::backend_remote_config {

// The parameters of the configuration request.
class RequestConfigsData {
 public:
  // Members go on the wire in this order, then ts.
  class RequestConfigsParams : public backend::BackendRequestParams {
   public:
    // The application's version text.
    std::string version;

   protected:
    void AddOwnMembers(nlohmann::ordered_json& json) const override;
  };

  // Takes the version of the running application.
  static RequestConfigsParams GetParams();
};

class BackendRemoteConfigResolver final
    : public remote_config::AbstractJsonResolver,
      public std::enable_shared_from_this<BackendRemoteConfigResolver> {
 public:
  using Interfaces =
      platform::di::Interfaces<remote_config::IRemoteConfigResolver, remote_config::IPriority,
                               platform::core::IDisposable>;

  // The cache file's name in the persistent data folder, without ".dat".
  static constexpr const char* REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME = "remote_config_data";
  // The configuration request's fixed time-out and try count; tests may give
  // a shorter time-out.
  static constexpr int DEFAULT_CONFIG_TIMEOUT_SECONDS = 10;
  static constexpr int CONFIG_TRY_COUNT = 1;

  // The editor-set record, read from "settings/backend_remote_config_resolver.json".
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "backend_remote_config_resolver.json";
    static constexpr const char* DEFAULT_CONFIG_ROUTE = "api/config";

    static std::filesystem::path DefaultFile();
    // Members named like the fields; one that is missing or of the wrong kind
    // keeps its default, and so does everything when the file is unreadable.
    static Settings Load(const std::filesystem::path& file);
    static Settings FromJson(const nlohmann::json& json);

    // Writes each step of the resolver to the log.
    bool verbose = false;
    std::string config_route = DEFAULT_CONFIG_ROUTE;
  };

  static std::shared_ptr<BackendRemoteConfigResolver> Create(platform::di::Resolver& resolver);
  BackendRemoteConfigResolver(Settings settings,
                              std::shared_ptr<login::IVortanelLoginService> login_service,
                              std::shared_ptr<backend::IBackendService> backend_service,
                              int config_timeout_seconds = DEFAULT_CONFIG_TIMEOUT_SECONDS);

  int32_t Priority() const override { return 0; }
  bool IsInited() const override { return _is_inited; }
  void SetIsInited(bool value) override { _is_inited = value; }
  bool HasConnection() const override { return _has_connection; }
  void SetHasConnection(bool value) override { _has_connection = value; }
  bool IsLocalCacheUse() const override { return _is_local_cache_use; }
  void SetIsLocalCacheUse(bool value) override { _is_local_cache_use = value; }

  // Login, then the configuration request, else the cache. Always completes
  // normally. The resolver must be owned by a shared pointer.
  platform::task::Task<void> InitAsync() override;
  // Forgets the token and the cache, then initialises again.
  platform::task::Task<void> FetchData() override;
  void FlushLocalData() override;

  // Whether one of the texts contains error.
  static bool IsErrorContains(const std::vector<std::string>& error_list, const std::string& error);

 private:
  // The coroutine owns the resolver, so nothing it touches goes away mid-flow.
  static platform::task::Task<void> Run(std::shared_ptr<BackendRemoteConfigResolver> self);
  static platform::task::Task<void> Refetch(std::shared_ptr<BackendRemoteConfigResolver> self);

  // Takes the reply's data object, then saves it to the cache file.
  void TakeOnlineData(const nlohmann::ordered_json& reply_data);
  void LoadLocalData();
  void ParseData(const nlohmann::json& object);
  void Log(const std::string& info) const;

  Settings _settings;
  std::shared_ptr<login::IVortanelLoginService> _login_service;
  std::shared_ptr<backend::IBackendService> _backend_service;
  int _config_timeout_seconds;
  std::string _token;
  std::optional<backend::ResponseData> _configs_response;
  bool _is_inited = false;
  bool _has_connection = false;
  bool _is_local_cache_use = false;
};

}  // namespace online::backend_remote_config
