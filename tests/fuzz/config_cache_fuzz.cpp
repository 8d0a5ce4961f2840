// Feeds arbitrary bytes as the configuration cache file of an offline start.
// The first byte chooses the form: even, the rest is the text the file holds
// (written in the data-file format, so the fuzzer reaches the JSON); odd, the
// rest is the file's raw bytes. The start must end initialised and offline,
// either serving the cache, whose look-ups then answer without an error, or
// having set the file aside as unreadable.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/data/data_file_stream.hpp"
#include "fuzz_engine.hpp"
#include "online/backend/backend_service.hpp"
#include "online/backend_remote_config/backend_remote_config_resolver.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/core/log.hpp"

namespace {

namespace fs = std::filesystem;
using online::backend::BackendRequestParams;
using online::backend::IBackendService;
using online::backend::ResponseData;
using online::backend_remote_config::BackendRemoteConfigResolver;
using platform::task::CancellationToken;
using platform::task::Task;

// A device that never gets a token: the resolver goes straight to its cache.
class LoggedOut final : public online::login::IVortanelLoginService {
 public:
  const std::optional<std::string>& LoginToken() const override { return _token; }
  const std::optional<std::vector<online::login::UserInfo>>& Accounts() const override {
    return _accounts;
  }
  online::login::UserInfo DefaultAccount() const override { return {}; }
  void Flush() override {}
  Task<void> Login(std::string, CancellationToken) override {
    return platform::task::CompletedTask();
  }
  Task<void> LoginFb(std::string, std::string, CancellationToken) override {
    return platform::task::CompletedTask();
  }

 private:
  std::optional<std::string> _token;
  std::optional<std::vector<online::login::UserInfo>> _accounts;
};

// Nothing may be sent on this road.
class NoBackend final : public IBackendService {
 public:
  Task<std::optional<ResponseData>> SendPostAsync(int, int, std::string,
                                                  const BackendRequestParams&,
                                                  CancellationToken) override {
    __builtin_trap();
  }
  Task<std::optional<ResponseData>> SendPostWithTokenAsync(int, int, std::string, std::string,
                                                           const BackendRequestParams&,
                                                           CancellationToken) override {
    __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto& engine = fuzz_support::Engine();
  const fs::path file =
      engine.DataFolder() /
      (std::string(BackendRemoteConfigResolver::REMOTE_CONFIG_DATA_LOCAL_INSTANCE_NAME) + ".dat");
  fs::path aside = file;
  aside += ".corrupt";
  std::error_code ignored;
  fs::remove_all(aside, ignored);

  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes = data[0] % 2 == 0 ? foundation::data::EncodeDataFileStream(rest) : rest;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  auto resolver = std::make_shared<BackendRemoteConfigResolver>(
      BackendRemoteConfigResolver::Settings(), std::make_shared<LoggedOut>(),
      std::make_shared<NoBackend>());
  auto init = resolver->InitAsync();
  if (!init.IsCompletedSuccessfully()) __builtin_trap();
  if (!resolver->IsInited() || resolver->HasConnection()) __builtin_trap();

  if (resolver->IsLocalCacheUse()) {
    platform::core::ScopedLogCapture log;
    resolver->GetStringValue("inter_timeout");
    resolver->GetIntValue("ad_minimum_level");
    if (log->Count(platform::core::LogLevel::Error) != 0) __builtin_trap();
    if (!fs::exists(file)) __builtin_trap();
  } else if (fs::exists(file) || !fs::exists(aside)) {
    __builtin_trap();
  }
  fs::remove_all(file, ignored);
  return 0;
}
