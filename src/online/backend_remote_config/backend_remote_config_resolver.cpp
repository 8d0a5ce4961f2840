#include "online/backend_remote_config/backend_remote_config_resolver.hpp"

#include <algorithm>
#include <exception>

#include "foundation/data/local_data_manger.hpp"
#include "foundation/settings/settings_file.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_name.hpp"

namespace online::backend_remote_config {

using backend::ResponseData;
using foundation::data::LocalDataManger;
using nlohmann::json;
using nlohmann::ordered_json;
// The engine's log; the resolver's own Log writes its verbose steps.
using EngineLog = platform::core::Log;
using platform::task::Task;

namespace {

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "BackendRemoteConfigResolver::Settings";

// The indentation of the cache file's text.
constexpr int kCacheIndent = 2;

// Where LocalDataManger keeps the cache: "<name>.dat" in the persistent data
// folder.
std::filesystem::path CacheFile() {
  return std::filesystem::path(platform::core::Application::persistentDataPath()) /
         (std::string(BackendRemoteConfigResolver::REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME) +
          ".dat");
}

// Moves a file that cannot be read out of the way, so the next start does not
// read it again and its bytes are kept for a look. The platform's set-aside
// waits for the disk writer first, so that a cache saved this frame is on the
// disk when it moves, and it keeps a bounded number of older copies.
void SetAsideCorruptFile(const std::filesystem::path& file) {
  try {
    auto aside = platform::core::SetAsideCorruptFile(file);
    EngineLog::Info("The unreadable file " + file.string() + " is kept as " + aside.string());
  } catch (const std::exception& error) {
    EngineLog::Error("Could not set aside " + file.string() + ": " + error.what());
  }
}

}  // namespace

void RequestConfigsData::RequestConfigsParams::AddOwnMembers(ordered_json& json) const {
  json["version"] = version;
}

RequestConfigsData::RequestConfigsParams RequestConfigsData::GetParams() {
  RequestConfigsParams params;
  if (auto* engine = platform::core::Engine::TryCurrent()) params.version = engine->App().version;
  return params;
}

std::filesystem::path BackendRemoteConfigResolver::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

BackendRemoteConfigResolver::Settings BackendRemoteConfigResolver::Settings::Load(
    const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  return json ? FromJson(*json) : Settings();
}

BackendRemoteConfigResolver::Settings BackendRemoteConfigResolver::Settings::FromJson(
    const nlohmann::json& json) {
  Settings settings;
  foundation::settings::SettingsFields fields(json, kSettingsType);
  fields.Read("verbose", settings.verbose);
  fields.Read("config_route", settings.config_route);
  return settings;
}

std::shared_ptr<BackendRemoteConfigResolver> BackendRemoteConfigResolver::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<BackendRemoteConfigResolver>(
      *resolver.Resolve<Settings>(), resolver.Resolve<login::IVortanelLoginService>(),
      resolver.Resolve<backend::IBackendService>());
}

BackendRemoteConfigResolver::BackendRemoteConfigResolver(
    Settings settings, std::shared_ptr<login::IVortanelLoginService> login_service,
    std::shared_ptr<backend::IBackendService> backend_service, int config_timeout_seconds)
    : _settings(std::move(settings)),
      _login_service(std::move(login_service)),
      _backend_service(std::move(backend_service)),
      _config_timeout_seconds(config_timeout_seconds) {}

Task<void> BackendRemoteConfigResolver::InitAsync() {
  return Run(shared_from_this());
}

Task<void> BackendRemoteConfigResolver::Run(std::shared_ptr<BackendRemoteConfigResolver> self) {
  self->Log("Init");
  auto has_token = [&self] {
    const auto& token = self->_login_service->LoginToken();
    return token && !token->empty();
  };
  if (!has_token()) {
    self->Log("Start Login");
    if (!has_token()) {
      bool login_failed = false;
      try {
        co_await self->_login_service->Login("");
      } catch (const std::exception&) {
        login_failed = true;
      }
      // The failure's text may quote the reply, and with it the token.
      if (login_failed)
        EngineLog::Error("Login ended in failure; the remote config goes on without it");
    }
  }
  self->_token = self->_login_service->LoginToken().value_or("");

  if (self->_token.empty()) {
    self->LoadLocalData();
    co_return;
  }

  self->Log("Start loading data");
  RequestConfigsData::RequestConfigsParams params = RequestConfigsData::GetParams();
  std::optional<std::string> request_error;
  try {
    self->_configs_response = co_await self->_backend_service->SendPostWithTokenAsync(
        self->_config_timeout_seconds, CONFIG_TRY_COUNT, self->_settings.config_route, self->_token,
        params);
  } catch (const std::exception& error) {
    self->_configs_response.reset();
    request_error = error.what();
  }
  if (request_error)
    EngineLog::Error("Error while reading the remote config reply: [" + *request_error + "]");

  const auto& reply = self->_configs_response;
  if (reply && reply->success && reply->data.is_object()) {
    self->TakeOnlineData(reply->data);
    co_return;
  }
  self->LoadLocalData();
}

void BackendRemoteConfigResolver::TakeOnlineData(const ordered_json& reply_data) {
  SetHasConnection(true);
  // A cache read by an earlier initialisation of this run no longer applies.
  SetIsLocalCacheUse(false);
  Log("Loading complete : " + platform::core::SimpleTypeName<ResponseData>());
  ParseData(json(reply_data));
  Log("Save data to local storage");
  // A full or read-only disk costs the next offline start its copy, not this
  // run its configuration.
  try {
    LocalDataManger::Save(REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME, reply_data.dump(kCacheIndent));
  } catch (const std::exception& error) {
    EngineLog::Error(std::string("Error while saving the remote config to local storage: [") +
                     error.what() + "]");
  }
}

void BackendRemoteConfigResolver::LoadLocalData() {
  if (LocalDataManger::IsDataExist(REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME)) {
    Log("=== Load data from local storage ===");
    SetIsLocalCacheUse(true);
    SetHasConnection(false);
    json cached;
    std::string problem;
    // A cache that may not be opened is not damaged; it stays where it is.
    bool set_aside = true;
    try {
      std::optional<std::string> text =
          LocalDataManger::Load(REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME);
      if (text) cached = json::parse(*text, nullptr, false);
      if (!cached.is_object()) {
        problem = "the stored text is no JSON object";
      } else if (auto configs = cached.find("configs");
                 configs == cached.end() || !configs->is_object()) {
        // Such a copy would answer 0, false or nothing for every value.
        problem = "the stored text has no configs object";
      }
    } catch (const foundation::data::DataFileAccessError& error) {
      problem = error.what();
      set_aside = false;
    } catch (const std::exception& error) {
      problem = error.what();
    }
    if (problem.empty()) {
      ParseData(cached);
      return;
    }
    EngineLog::Error("Error while loading the remote config from local storage: [" + problem + "]");
    if (set_aside) SetAsideCorruptFile(CacheFile());
  }
  SetHasConnection(false);
  SetIsLocalCacheUse(false);
  SetIsInited(true);
}

void BackendRemoteConfigResolver::ParseData(const json& object) {
  Log("ParseData");
  auto configs = object.find("configs");
  data = configs != object.end() && configs->is_object() ? *configs : json();
  SetIsInited(true);
  Log("Loading complete");
}

Task<void> BackendRemoteConfigResolver::FetchData() {
  return Refetch(shared_from_this());
}

Task<void> BackendRemoteConfigResolver::Refetch(std::shared_ptr<BackendRemoteConfigResolver> self) {
  self->Log("Fetch data");
  self->FlushLocalData();
  co_await self->InitAsync();
}

void BackendRemoteConfigResolver::FlushLocalData() {
  Log("Flush local data");
  _token.clear();
  _login_service->Flush();
  LocalDataManger::DeleteData(REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME);
}

bool BackendRemoteConfigResolver::IsErrorContains(const std::vector<std::string>& error_list,
                                                  const std::string& error) {
  return std::any_of(error_list.begin(), error_list.end(), [&error](const std::string& text) {
    return text.find(error) != std::string::npos;
  });
}

void BackendRemoteConfigResolver::Log(const std::string& info) const {
  if (_settings.verbose) EngineLog::Info("<color=green>BRCR: " + info + "</color>");
}

}  // namespace online::backend_remote_config
