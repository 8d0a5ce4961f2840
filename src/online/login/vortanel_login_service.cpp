#include "online/login/vortanel_login_service.hpp"

#include "foundation/settings/settings_file.hpp"
#include "online/login/login_params.hpp"
#include "platform/core/log.hpp"
#include "platform/json_numbers/json_numbers.hpp"

namespace online::login {

using backend::IBackendService;
using backend::ResponseData;
using nlohmann::ordered_json;
using platform::core::Log;
using platform::task::CancellationToken;
using platform::task::Task;

namespace {

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "VortanelLoginService::Settings";

// The member when it is there and not null.
const ordered_json* Member(const ordered_json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it != object.end() && !it->is_null() ? &*it : nullptr;
}

// An account number: a whole number within the 32-bit range (3 or 3.0).
// Anything else fails the reply with the JSON library's error, as a member of
// the wrong kind does: a cast of 1e100 or 2^31 to int would be undefined, and
// 1.5 would be cut silently.
void ReadMember(const ordered_json& object, const char* name, int32_t& value) {
  auto* member = Member(object, name);
  if (!member) return;
  if (!member->is_number())
    throw ordered_json::type_error::create(
        302, std::string(name) + ": type must be number, but is " + member->type_name(), member);
  auto number = platform::json_numbers::WholeNumberAs<int32_t>(*member);
  if (!number)
    throw ordered_json::out_of_range::create(
        406, std::string(name) + ": " + member->dump() + " is not a whole number in the int range",
        member);
  value = *number;
}

void ReadMember(const ordered_json& object, const char* name, std::optional<std::string>& value) {
  if (auto* member = Member(object, name)) value = member->get<std::string>();
}

}  // namespace

UserInfo UserInfo::FromJson(const ordered_json& json) {
  json.get_ref<const ordered_json::object_t&>();
  UserInfo info;
  ReadMember(json, "userId", info.userId);
  ReadMember(json, "platform", info.platform);
  ReadMember(json, "version", info.version);
  ReadMember(json, "levelsComplete", info.levelsComplete);
  ReadMember(json, "rareLevelsComplete", info.rareLevelsComplete);
  ReadMember(json, "splitId", info.splitId);
  ReadMember(json, "updatedAt", info.updatedAt);
  return info;
}

std::filesystem::path VortanelLoginService::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

VortanelLoginService::Settings VortanelLoginService::Settings::Load(
    const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  return json ? FromJson(*json) : Settings();
}

VortanelLoginService::Settings VortanelLoginService::Settings::FromJson(
    const nlohmann::json& json) {
  Settings settings;
  foundation::settings::SettingsFields fields(json, kSettingsType);
  fields.Read("_request_timeout", settings._request_timeout);
  if (settings._request_timeout <= 0) {
    Log::Warning("Setting \"_request_timeout\" is not above 0 seconds; " +
                 std::to_string(DEFAULT_REQUEST_TIMEOUT_SECONDS) + " seconds are used");
    settings._request_timeout = DEFAULT_REQUEST_TIMEOUT_SECONDS;
  }
  fields.Read("_request_try_count", settings._request_try_count);
  fields.Read("_route", settings._route);
  fields.Read("_route_fb", settings._route_fb);
  fields.Read("GET_COUNTRY_URI", settings._get_country_uri);
  return settings;
}

std::shared_ptr<VortanelLoginService> VortanelLoginService::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<VortanelLoginService>(*resolver.Resolve<Settings>(),
                                                resolver.Resolve<IBackendService>());
}

VortanelLoginService::VortanelLoginService(Settings settings,
                                           std::shared_ptr<IBackendService> backend_service)
    : VortanelLoginService(settings, std::move(backend_service),
                           CountryInfo(settings.GetCountryUri())) {}

VortanelLoginService::VortanelLoginService(Settings settings,
                                           std::shared_ptr<IBackendService> backend_service,
                                           CountryInfo country_info)
    : _settings(std::move(settings)),
      _backend_service(std::move(backend_service)),
      _country_info(std::move(country_info)) {}

UserInfo VortanelLoginService::DefaultAccount() const {
  if (!_accounts || _accounts->empty()) return UserInfo{};
  return _accounts->front();
}

Task<void> VortanelLoginService::Login(std::string external_analytics_id,
                                       CancellationToken cancellation_token) {
  return Run(shared_from_this(), {}, std::move(external_analytics_id), false,
             std::move(cancellation_token));
}

Task<void> VortanelLoginService::LoginFb(std::string facebook_token,
                                         std::string external_analytics_id,
                                         CancellationToken cancellation_token) {
  return Run(shared_from_this(), std::move(facebook_token), std::move(external_analytics_id), true,
             std::move(cancellation_token));
}

Task<void> VortanelLoginService::Run(std::shared_ptr<VortanelLoginService> self,
                                     std::string facebook_token, std::string external_analytics_id,
                                     bool social_login, CancellationToken cancellation_token) {
  std::string country = co_await self->_country_info.GetCountry();
  // The install values are stored here, before the request goes out.
  LoginParams params =
      RequestLoginData::GetLoginParams(country, external_analytics_id, facebook_token);
  const Settings& settings = self->_settings;
  std::optional<ResponseData> reply = co_await self->_backend_service->SendPostAsync(
      settings.RequestTimeout(), settings.RequestTryCount(),
      social_login ? settings.RouteFb() : settings.Route(), params, std::move(cancellation_token));

  if (reply && reply->success) {
    const ordered_json* data = &reply->data;
    if (social_login) data = Member(reply->data, "data");
    self->TakeReply(data ? *data : ordered_json());
    co_return;
  }
  std::string errors;
  if (reply && reply->error) {
    for (const auto& error : *reply->error) {
      if (!errors.empty()) errors += ',';
      errors += error;
    }
  }
  Log::Error("Error while login " + errors);
}

void VortanelLoginService::TakeReply(const ordered_json& data) {
  // The whole reply is read before anything is taken: a reply with an account
  // that does not read leaves the service without its token too.
  const bool has_accounts = data.is_object() && data.contains("accounts");
  std::optional<std::vector<UserInfo>> list;
  if (has_accounts) {
    const ordered_json& accounts = *data.find("accounts");
    if (!accounts.is_null()) {
      list.emplace();
      for (const auto& account : accounts.get_ref<const ordered_json::array_t&>())
        list->push_back(UserInfo::FromJson(account));
    }
  }
  const ordered_json* token = Member(data, "token");
  _token = token && token->is_string() ? token->get<std::string>() : std::string();
  if (has_accounts) _accounts = std::move(list);
}

}  // namespace online::login
