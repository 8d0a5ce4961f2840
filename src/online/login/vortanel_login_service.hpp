#pragma once
// The backend login of the device: learns this run's country, gathers the
// login parameters, sends them as a signed request and keeps the reply's login
// token and account records in memory for the run. Nothing of it is saved.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/backend/backend_service.hpp"
#include "online/login/country_info.hpp"
#include "platform/di/container.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"

namespace online::login {

// One account of a login reply. A member the reply lacks keeps 0 or null.
struct UserInfo {
  // Throws nlohmann's type_error when the value is no object or a member is
  // of the wrong kind, and its out_of_range when a number member is not a
  // whole number within 32 bits (1.5, 2^31, 1e100; 3.0 reads as 3).
  static UserInfo FromJson(const nlohmann::ordered_json& json);

  int32_t userId = 0;
  std::optional<std::string> platform;
  std::optional<std::string> version;
  int32_t levelsComplete = 0;
  int32_t rareLevelsComplete = 0;
  int32_t splitId = 0;
  std::optional<std::string> updatedAt;

  bool operator==(const UserInfo&) const = default;
};

class IVortanelLoginService {
 public:
  virtual ~IVortanelLoginService() = default;

  // Null until a login succeeds; the empty text after a success without one.
  virtual const std::optional<std::string>& LoginToken() const = 0;
  // Null until a successful reply carries an account list.
  virtual const std::optional<std::vector<UserInfo>>& Accounts() const = 0;
  // The first account, or the all-zero record when there is none.
  virtual UserInfo DefaultAccount() const = 0;
  // Forgets the token.
  virtual void Flush() = 0;
  // A failed login logs "Error while login " and its errors and keeps what
  // the service had. The task fails only when the reply could not be read,
  // an account of it included; the service then keeps what it had too.
  virtual platform::task::Task<void> Login(
      std::string external_analytics_id,
      platform::task::CancellationToken cancellation_token = {}) = 0;
  // The social-network login: the token travels in facebook_access_token, and
  // the reply nests its token and accounts one "data" deeper.
  virtual platform::task::Task<void> LoginFb(
      std::string facebook_token, std::string external_analytics_id,
      platform::task::CancellationToken cancellation_token = {}) = 0;
};

class VortanelLoginService final : public IVortanelLoginService,
                                   public std::enable_shared_from_this<VortanelLoginService> {
 public:
  using Interfaces = platform::di::Interfaces<IVortanelLoginService>;
  using UserInfo = online::login::UserInfo;

  // The editor-set record, read from "settings/vortanel_login_service.json".
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "vortanel_login_service.json";
    static constexpr const char* DEFAULT_ROUTE = "api/secure/login/device";
    static constexpr const char* DEFAULT_ROUTE_FB = "api/secure/login/facebook";
    // What a missing or unusable time-out becomes: the shipped value.
    static constexpr int DEFAULT_REQUEST_TIMEOUT_SECONDS = 10;

    Settings() = default;
    Settings(int request_timeout, int request_try_count, std::string route = DEFAULT_ROUTE,
             std::string route_fb = DEFAULT_ROUTE_FB, std::string get_country_uri = {})
        : _request_timeout(request_timeout),
          _request_try_count(request_try_count),
          _route(std::move(route)),
          _route_fb(std::move(route_fb)),
          _get_country_uri(std::move(get_country_uri)) {}

    static std::filesystem::path DefaultFile();
    // Members named like the fields, the country address as
    // "GET_COUNTRY_URI"; one that is missing or of the wrong kind keeps its
    // default. The time-out must be a whole number of seconds above 0, else
    // it is DEFAULT_REQUEST_TIMEOUT_SECONDS; an unreadable file gives every
    // default. The try count comes from the file alone (0 still means one
    // try).
    static Settings Load(const std::filesystem::path& file);
    static Settings FromJson(const nlohmann::json& json);

    // Seconds a try of the login request.
    int RequestTimeout() const { return _request_timeout; }
    int RequestTryCount() const { return _request_try_count; }
    const std::string& Route() const { return _route; }
    const std::string& RouteFb() const { return _route_fb; }
    // The IP-information service of the country lookup.
    const std::string& GetCountryUri() const { return _get_country_uri; }

   private:
    int _request_timeout = DEFAULT_REQUEST_TIMEOUT_SECONDS;
    int _request_try_count = 0;
    std::string _route = DEFAULT_ROUTE;
    std::string _route_fb = DEFAULT_ROUTE_FB;
    std::string _get_country_uri;
  };

  static std::shared_ptr<VortanelLoginService> Create(platform::di::Resolver& resolver);
  VortanelLoginService(Settings settings,
                       std::shared_ptr<backend::IBackendService> backend_service);
  // With a country lookup of its own, such as one with a shorter time-out.
  VortanelLoginService(Settings settings, std::shared_ptr<backend::IBackendService> backend_service,
                       CountryInfo country_info);

  const std::optional<std::string>& LoginToken() const override { return _token; }
  const std::optional<std::vector<UserInfo>>& Accounts() const override { return _accounts; }
  UserInfo DefaultAccount() const override;
  void Flush() override { _token.reset(); }
  platform::task::Task<void> Login(
      std::string external_analytics_id,
      platform::task::CancellationToken cancellation_token = {}) override;
  platform::task::Task<void> LoginFb(
      std::string facebook_token, std::string external_analytics_id,
      platform::task::CancellationToken cancellation_token = {}) override;

 private:
  // The coroutine owns the service, so a caller may drop it mid-login.
  static platform::task::Task<void> Run(std::shared_ptr<VortanelLoginService> self,
                                        std::string facebook_token,
                                        std::string external_analytics_id, bool social_login,
                                        platform::task::CancellationToken cancellation_token);
  void TakeReply(const nlohmann::ordered_json& data);

  Settings _settings;
  std::shared_ptr<backend::IBackendService> _backend_service;
  CountryInfo _country_info;
  std::optional<std::string> _token;
  std::optional<std::vector<UserInfo>> _accounts;
};

}  // namespace online::login
