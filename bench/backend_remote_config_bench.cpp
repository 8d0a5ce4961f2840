// Cost of taking a 256 KiB configuration reply at start-up: the reply text
// read into a reply record, its configs object kept for the look-ups, and its
// data object written as indented JSON to the cache file with an fsync.
// Network time is left out: the backend stand-in answers at once. A reply of
// a given number of small keys is read too, beside a plain parse of the same
// text, so that the cost of keeping member order shows against the parse.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "online/backend/backend_service.hpp"
#include "online/backend_remote_config/backend_remote_config_resolver.hpp"
#include "online/login/vortanel_login_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace {

using nlohmann::ordered_json;
using online::backend::BackendRequestParams;
using online::backend::BackendService;
using online::backend::IBackendService;
using online::backend::ResponseData;
using online::backend_remote_config::BackendRemoteConfigResolver;
using platform::task::CancellationToken;
using platform::task::Task;

constexpr size_t kReplyBytes = 256 * 1024;

// A reply of about 256 KiB as the backend writes it. Shape 0 is the game's
// own: a few typed values and eight JSON records carried as text, one of them
// a long level map. Shape 1 spreads the same size over thousands of small
// keys, where the reply record's member order costs a search per key.
std::string MakeReply(int shape) {
  ordered_json configs = ordered_json::object();
  auto size = [&configs] { return ordered_json{{"data", {{"configs", configs}}}}.dump().size(); };
  if (shape == 0) {
    configs["inter_timeout"] = 45;
    configs["ad_minimum_level"] = 3;
    configs["banner_start_after_level"] = 5;
    for (const char* name : {"player_settings", "booster_settings", "ads_settings", "update_popup",
                             "rate_us_popup", "game_mode", "rare_level_settings"}) {
      ordered_json record = ordered_json::object();
      for (int i = 0; i < 40; ++i) record["field_" + std::to_string(i)] = i * 3;
      configs[name] = record.dump();
    }
    ordered_json level_ids = ordered_json::array();
    configs["level_map"] = "";
    for (int id = 1; size() < kReplyBytes; id += 64) {
      for (int i = id; i < id + 64; ++i) level_ids.push_back("level_" + std::to_string(i));
      configs["level_map"] = ordered_json{{"LevelIds", level_ids}}.dump();
    }
  } else {
    const std::string record =
        ordered_json{{"levels", {1, 2, 3, 5, 8, 13, 21}}, {"enabled", true}}.dump();
    for (int i = 0; size() < kReplyBytes; ++i) {
      std::string key = "key_" + std::to_string(i);
      if (i % 3 == 0)
        configs[key] = i * 7;
      else if (i % 3 == 1)
        configs[key] = 0.25 * i;
      else
        configs[key] = record;
    }
  }
  ordered_json reply = {
      {"data", {{"configs", configs}}}, {"error", ordered_json::array()}, {"success", true}};
  return reply.dump();
}

// A reply whose configs object holds keys small whole numbers.
std::string MakeKeyedReply(int64_t keys) {
  ordered_json configs = ordered_json::object();
  for (int64_t i = 0; i < keys; ++i) configs["key_" + std::to_string(i)] = i;
  ordered_json reply = {
      {"data", {{"configs", configs}}}, {"error", ordered_json::array()}, {"success", true}};
  return reply.dump();
}

// Answers every request with the reply text, read as the client reads it.
class InstantBackend final : public IBackendService {
 public:
  explicit InstantBackend(std::string reply) : _reply(std::move(reply)) {}

  Task<std::optional<ResponseData>> SendPostAsync(int, int, std::string,
                                                  const BackendRequestParams&,
                                                  CancellationToken) override {
    return Task<std::optional<ResponseData>>::FromResult(BackendService::ReadReply(_reply));
  }
  Task<std::optional<ResponseData>> SendPostWithTokenAsync(int, int, std::string, std::string,
                                                           const BackendRequestParams&,
                                                           CancellationToken) override {
    return Task<std::optional<ResponseData>>::FromResult(BackendService::ReadReply(_reply));
  }

 private:
  std::string _reply;
};

// Already logged in.
class LoggedIn final : public online::login::IVortanelLoginService {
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
  std::optional<std::string> _token = std::string("bench-token");
  std::optional<std::vector<online::login::UserInfo>> _accounts;
};

void BM_ReadConfigReply(benchmark::State& state) {
  const std::string reply = MakeReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto record = BackendService::ReadReply(reply);
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReadConfigReply)->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadConfigReplyOfKeys(benchmark::State& state) {
  const std::string reply = MakeKeyedReply(state.range(0));
  for (auto _ : state) {
    auto record = BackendService::ReadReply(reply);
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReadConfigReplyOfKeys)->ArgName("keys")->Arg(8000)->Unit(benchmark::kMillisecond);

// The floor: the same text parsed into the library's sorted document.
void BM_PlainParseOfKeys(benchmark::State& state) {
  const std::string reply = MakeKeyedReply(state.range(0));
  for (auto _ : state) {
    auto document = nlohmann::json::parse(reply);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_PlainParseOfKeys)->ArgName("keys")->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TakeAndCacheConfigReply(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  testing_support::TempDir folder{"morvassel-bench"};
  platform::core::Engine engine;
  engine.App().persistent_data_path = folder.Str();
  const std::string reply = MakeReply(static_cast<int>(state.range(0)));
  auto backend = std::make_shared<InstantBackend>(reply);
  auto login = std::make_shared<LoggedIn>();
  for (auto _ : state) {
    auto resolver = std::make_shared<BackendRemoteConfigResolver>(
        BackendRemoteConfigResolver::Settings(), login, backend);
    auto init = resolver->InitAsync();
    if (!resolver->HasConnection()) state.SkipWithError("the reply was not taken");
    benchmark::DoNotOptimize(init);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_TakeAndCacheConfigReply)
    ->ArgName("shape")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
