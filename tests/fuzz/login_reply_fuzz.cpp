// Feeds arbitrary bytes as the backend's answer to a login, the device login
// and the social one, through the real login service: the login must end,
// in failure only with the JSON library's error, and a login that fails
// keeps no token and no accounts. A token is taken only from a success.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_engine.hpp"
#include "online/backend/backend_service.hpp"
#include "online/login/country_info.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace {

using online::backend::BackendRequestParams;
using online::backend::BackendService;
using online::backend::IBackendService;
using online::backend::ResponseData;
using platform::task::CancellationToken;
using platform::task::Task;

// Answers every request at once with the reply text, read as the client
// reads it.
class FixedReplyBackend final : public IBackendService {
 public:
  explicit FixedReplyBackend(std::string reply) : _reply(std::move(reply)) {}

  Task<std::optional<ResponseData>> SendPostAsync(int, int, std::string,
                                                  const BackendRequestParams&,
                                                  CancellationToken) override {
    return Answer();
  }
  Task<std::optional<ResponseData>> SendPostWithTokenAsync(int, int, std::string, std::string,
                                                           const BackendRequestParams&,
                                                           CancellationToken) override {
    return Answer();
  }

 private:
  Task<std::optional<ResponseData>> Answer() const {
    try {
      return Task<std::optional<ResponseData>>::FromResult(BackendService::ReadReply(_reply));
    } catch (...) {
      return Task<std::optional<ResponseData>>::FromException(std::current_exception());
    }
  }

  std::string _reply;
};

void LogInOnce(const std::string& reply, bool social) {
  auto backend = std::make_shared<FixedReplyBackend>(reply);
  // No country address: the lookup answers "Empty" without sending anything.
  auto login = std::make_shared<online::login::VortanelLoginService>(
      online::login::VortanelLoginService::Settings(1, 1), backend, online::login::CountryInfo(""));
  auto task = social ? login->LoginFb("fb-token", "") : login->Login("");
  if (!task.IsCompleted()) __builtin_trap();
  if (task.IsFaulted()) {
    try {
      std::rethrow_exception(task.Exception());
    } catch (const nlohmann::json::exception&) {
    }
    if (login->LoginToken() || login->Accounts()) __builtin_trap();
    return;
  }
  std::optional<ResponseData> read;
  try {
    read = BackendService::ReadReply(reply);
  } catch (const nlohmann::json::exception&) {
    __builtin_trap();
  }
  bool succeeded = read && read->success;
  if (login->LoginToken().has_value() != succeeded) __builtin_trap();
  if (!succeeded && login->Accounts()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& engine = fuzz_support::Engine();
  // Each input starts from no stored install values, as a first run does.
  platform::prefs::ScopedPlayerPrefs prefs(engine.DataFolder());
  const std::string reply(reinterpret_cast<const char*>(data), size);
  LogInOnce(reply, false);
  LogInOnce(reply, true);
  return 0;
}
