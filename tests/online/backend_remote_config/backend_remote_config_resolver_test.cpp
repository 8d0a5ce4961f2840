// The backend resolver against the fake backend on 127.0.0.1: the online
// road with its cache file, every road that falls back to the cache or to the
// defaults, the remote values answering from each, the step log, and the
// wiring of the module's installer with the shipped settings.

#include "online/backend_remote_config/backend_remote_config_resolver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/data_file_stream.hpp"
#include "foundation/data/local_data_manger.hpp"
#include "online/backend/backend_service_installer.hpp"
#include "online/backend_remote_config/backend_remote_config_resolver_installer.hpp"
#include "online/login/vortanel_login_service_installer.hpp"
#include "online/remote_config/remote_config_fields_installer.hpp"
#include "online/remote_config/remote_fields_service.hpp"
#include "online/remote_config/remote_value.hpp"
#include "platform/core/disk_writer.hpp"
#include "platform/core/file_io.hpp"
#include "platform/net/web_request.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/denied_reads.hpp"
#include "support/engine_fixture.hpp"
#include "support/fake_backend.hpp"
#include "support/loopback_server.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;
using online::backend::BackendService;
using online::backend::BackendServiceInstaller;
using online::backend_remote_config::BackendRemoteConfigResolver;
using online::backend_remote_config::BackendRemoteConfigResolverInstaller;
using online::login::CountryInfo;
using online::login::VortanelLoginService;
using online::login::VortanelLoginServiceInstaller;
using online::remote_config::IPriority;
using online::remote_config::IRemoteConfigResolver;
using online::remote_config::IRemoteFieldsService;
using online::remote_config::RemoteConfigFieldsInstaller;
using online::remote_config::RemoteConfigService;
using online::remote_config::RemoteInt;
using online::remote_config::RemoteString;
using platform::core::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing_support::FakeBackend;
using testing_support::LoopbackReply;
using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

// The same two strings go to FakeBackend and to the client's settings, so the two ends agree.
// Change them here and not in one of those places.
constexpr const char* kGame = "morvassel";
constexpr const char* kSecret = "dev-secret-71c4";
// Only the client is given this one; the fake knows nothing but kSecret. It is a separate value so
// that the log test can search for each of the two on its own.
constexpr const char* kProdSecret = "prod-secret-a9e2";
// The name LocalDataManger takes, without folder or extension. CacheFile() spells out the file it
// ends up in, so the two have to change together.
constexpr const char* kCacheName = "remote_config_data";
// Logged once for each value read while there is neither a connection nor a cache. Tests compare
// the whole line, and the number of copies they expect is the number of reads before the check.
constexpr const char* kNoConfig =
    "Remote value cannot be taken HasConnection False is local cache use False";

// The state of the service in one comparable value, so that a test checks all three answers at
// once. The tests expect three combinations: {true, true, false} after a good reply, {true, false,
// true} on the cache and {true, false, false} on the defaults.
struct Flags {
  bool inited;
  bool connection;
  bool cache;
  // Compares member by member. EXPECT_EQ needs it, and a field added later takes part by itself.
  bool operator==(const Flags&) const = default;
};

// GoogleTest picks this up to print a mismatch. Without it a failed comparison would show the raw
// bytes of the struct. The flags print as 1 and 0.
std::ostream& operator<<(std::ostream& out, const Flags& flags) {
  return out << "{inited " << flags.inited << ", connection " << flags.connection << ", cache "
             << flags.cache << "}";
}

// The braces fill Flags by position, so the order of the getters here must follow the order of the
// fields.
Flags FlagsOf(const IRemoteFieldsService& service) {
  return {service.IsInited(), service.HasConnection(), service.IsLocalCacheUse()};
}

// Builds the exact line of a verbose step. The tests compare complete lines, so the prefix and the
// colour tag count as much as the step's text.
std::string Green(const std::string& step) {
  return "<color=green>BRCR: " + step + "</color>";
}

// Runs the real login, backend client and resolver against a fake HTTP backend, with frames
// stepped by hand. Each test scripts the fake, starts a service with StartService() and then looks
// at the flags, the remote values, the log and the cache file. Calling UseBackendAt() between two
// starts stands for a new run; leaving it out keeps the login and its token.
class BackendRemoteConfigResolverTest : public testing_support::EngineTest {
 protected:
  // The members below are built before this body runs, which is why fake can already be asked for
  // its address here.
  BackendRemoteConfigResolverTest() {
    auto& app = engine->App();
    app.is_debug_build = true;
    app.device_unique_identifier = "device-7";
    app.version = "2.3.1";
    // A fixed clock makes the request body predictable: 1,700,000,000 seconds become the "ts" text
    // 1700000000000 in milliseconds. The app version set above ends up in the same body.
    engine->ManualWall()->Set(platform::core::WallTime(std::chrono::seconds(1'700'000'000)));
    UseBackendAt(fake.BaseUrl());
  }

  // A fresh login and backend client, as a new run has them.
  void UseBackendAt(const std::string& base_url) {
    // Replaces both pointers. A resolver made earlier was handed the old pair, so call this before
    // MakeResolver() or StartService().
    backend = std::make_shared<BackendService>(
        BackendService::Settings(base_url, "", kGame, kSecret, kProdSecret, false));
    // Built after the backend because it is handed the new one. The country address is the fake's
    // even when base_url points elsewhere.
    login = std::make_shared<VortanelLoginService>(
        VortanelLoginService::Settings(2, 1, FakeBackend::LOGIN_ROUTE, "api/secure/login/facebook",
                                       fake.CountryUrl()),
        backend, CountryInfo(fake.CountryUrl(), 1));
  }

  // Takes the login and backend as they are at the moment of the call. Two resolvers made without
  // UseBackendAt() in between share one login, and so its token.
  std::shared_ptr<BackendRemoteConfigResolver> MakeResolver(bool verbose = false) {
    BackendRemoteConfigResolver::Settings settings;
    settings.verbose = verbose;
    // One second: the shortest time-out the HTTP client takes.
    return std::make_shared<BackendRemoteConfigResolver>(settings, login, backend, 1);
  }

  // Steps frames on the calling thread until the task is complete. The lambda refers to the
  // caller's task, which is fine because it is used only during this call. Callers check the
  // returned bool before they touch the result.
  template <class T>
  bool Await(const platform::task::Task<T>& task) {
    return platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); });
  }

  // The configuration service over the resolver, initialised to the end.
  std::shared_ptr<RemoteConfigService> StartService(
      const std::shared_ptr<BackendRemoteConfigResolver>& resolver) {
    // One resolver is the whole list, so each answer comes from it or from the caller's default.
    // RemoteInt and RemoteString are not told which service to ask, so tests that read them keep
    // the returned pointer in a local. The checks are EXPECT and not ASSERT because ASSERT cannot
    // be used in a function that returns a value.
    auto service =
        std::make_shared<RemoteConfigService>(RemoteConfigService::ResolverList{resolver});
    auto init = service->Init();
    EXPECT_TRUE(Await(init));
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    return service;
  }

  // Makes a new resolver for each call but keeps the current login. For a start that has to log in
  // again, call UseBackendAt() first.
  std::shared_ptr<RemoteConfigService> StartService(bool verbose = false) {
    return StartService(MakeResolver(verbose));
  }

  // Indents by 2 as the resolver does when it saves, and ordered_json keeps the keys in the order
  // written. Tests can therefore compare the cache as text.
  static void WriteCache(const ordered_json& data) {
    foundation::data::LocalDataManger::Save(kCacheName, data.dump(2));
  }
  // A missing cache reads as an empty text, so a comparison with the expected JSON fails instead
  // of throwing.
  static std::string CacheText() {
    return foundation::data::LocalDataManger::Load(kCacheName).value_or("");
  }
  // The file behind kCacheName, for tests that damage, block or look for it directly.
  fs::path CacheFile() const {
    return fs::path(engine->App().persistent_data_path) / "remote_config_data.dat";
  }

  // Declared first, so the preferences are open before the fake, the backend and the login are
  // built, and close after those are gone.
  platform::prefs::ScopedPlayerPrefs prefs{engine->App().persistent_data_path};
  FakeBackend fake{kGame, kSecret};
  std::shared_ptr<BackendService> backend;
  std::shared_ptr<VortanelLoginService> login;
};

TEST_F(BackendRemoteConfigResolverTest, OnlineRunFetchesTheConfigurationAndCachesIt) {
  // Holds a number, a text and a nested object, to cover the three ways a value is read below.
  const ordered_json configs = {{"inter_timeout", 45},
                                {"title", "Spring"},
                                {"game_mode", {{"mode", "keyboard"}, {"levels", {1, 2}}}}};
  fake.ConfigSucceeds(configs);
  auto service = StartService();

  EXPECT_EQ(FlagsOf(*service), (Flags{true, true, false}));
  // 45 is the reply's value and 30 the default, so the result tells which of them answered. The
  // other tests choose their numbers in the same way.
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 45);
  EXPECT_EQ(RemoteString("title", "Winter").Value(), "Spring");
  // An object read as a string comes back as indented JSON. Converting to json sorts the keys, so
  // the expected text has "levels" before "mode" although the reply was written the other way
  // round.
  EXPECT_EQ(RemoteString("game_mode").Value(), json(configs["game_mode"]).dump(2));
  // A key the configuration lacks answers 0 or empty, not the default.
  EXPECT_EQ(RemoteInt("ad_minimum_level", 7).Value(), 0);
  EXPECT_EQ(RemoteString("missing", "x").Value(), "");
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);

  // The request went out as the backend wants it, with the issued token.
  EXPECT_THAT(fake.Problems(), IsEmpty());
  // The fake keeps the data of the requests it accepted. The size is asserted first because the
  // next check indexes the list.
  auto sent = fake.AcceptedRequestData(fake.ConfigPath());
  ASSERT_EQ(sent.size(), 1u);
  // Compared as text, so the order of the keys and "ts" being a string rather than a number are
  // checked too.
  EXPECT_EQ(sent[0].dump(), R"({"version":"2.3.1","ts":"1700000000000"})");
  EXPECT_EQ(fake.Server().LastRequest(fake.ConfigPath())->Header("X-API-KEY"), "fake-token-1");

  // The cache holds the reply's data object, indented, configs inside.
  const ordered_json reply_data = {{"configs", configs}};
  EXPECT_EQ(CacheText(), reply_data.dump(2));
}

TEST_F(BackendRemoteConfigResolverTest, NextRunOfflineAnswersFromTheCache) {
  fake.ConfigSucceeds({{"inter_timeout", 45}, {"title", "Spring"}});
  StartService();
  // Copied before the second start, to show at the end that an offline run leaves the cache as it
  // was.
  const std::string cached = CacheText();

  // The next run finds no backend.
  testing_support::LoopbackServer gone;
  // A server is started only to get a loopback port and is then stopped, so a connection to that
  // address finds nobody listening.
  std::string unreachable = gone.Url("/");
  gone.Stop();
  // Drops the final slash that came from Url("/"), leaving a plain base address.
  unreachable.pop_back();
  UseBackendAt(unreachable);
  log->Clear();
  auto service = StartService();

  EXPECT_EQ(FlagsOf(*service), (Flags{true, false, true}));
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 45);
  EXPECT_EQ(RemoteString("title", "Winter").Value(), "Spring");
  // Values found in the cache raise no warning; kNoConfig is for runs that have no configuration
  // at all.
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
  EXPECT_EQ(CacheText(), cached);
}

// Every road without a good configuration reply, once with a cache and once
// without.
TEST_F(BackendRemoteConfigResolverTest, RoadsWithoutAGoodReplyFallBackToCacheOrDefaults) {
  // Each source has its own number: 11 is the cache, 30 the default and 99 the late reply. A wrong
  // source shows up at once in the value.
  const ordered_json cached = {{"configs", {{"inter_timeout", 11}, {"title", "Cached"}}}};
  // A perfectly good reply, but sent after 2500 ms while the resolver waits for 1 second. Only its
  // lateness makes it a failure.
  const std::string late_success =
      R"({"data":{"configs":{"inter_timeout":99}},"error":[],"success":true})";
  // script spoils one thing in a backend that otherwise succeeds. The loop runs each case twice,
  // with and without a cache.
  struct Case {
    const char* name;
    std::function<void()> script;
    // Whether the configuration request reaches the backend.
    bool config_sent;
  };
  // The first four cases fail at the login, so the configuration is never requested. The other six
  // get past the login and fail on the configuration reply.
  const std::vector<Case> cases = {
      {"login fails", [&] { fake.LoginFails({"maintenance"}); }, false},
      {"login succeeds without a token", [&] { fake.LoginSucceedsWithoutToken(); }, false},
      {"login reply is no JSON",
       [&] { fake.LoginAnswers(LoopbackReply::Text("<html>Bad gateway</html>")); }, false},
      {"login reply has an account that does not read",
       [&] {
         fake.LoginSucceeds("fake-token-1", ordered_json::array({{{"splitId", "two"}}}));
       },
       false},
      {"configuration answers 500", [&] { fake.ConfigAnswers(LoopbackReply::Status(500)); }, true},
      {"configuration answers an HTML page with a success status",
       [&] { fake.ConfigAnswers(LoopbackReply::Text("<html><body>Hello</body></html>")); }, true},
      {"configuration answers a failure",
       [&] {
         fake.ConfigAnswers(
             LoopbackReply::Json(R"({"data":null,"error":["old_version"],"success":false})"));
       },
       true},
      {"configuration succeeds without data",
       [&] { fake.ConfigAnswers(LoopbackReply::Json(R"({"error":[],"success":true})")); }, true},
      {"configuration answers empty", [&] { fake.ConfigAnswers(LoopbackReply::Json("")); }, true},
      {"configuration answers past the time-out",
       [&] { fake.ConfigAnswers(LoopbackReply::Json(late_success).Delayed(2500ms)); }, true},
  };
  for (const Case& c : cases) {
    for (bool with_cache : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (with_cache ? ", with a cache" : ", without a cache"));
      // Puts both replies back to success before the script runs, so that nothing is left over
      // from the previous case.
      fake.LoginSucceeds("fake-token-1");
      fake.ConfigSucceeds(ordered_json::object());
      c.script();
      if (with_cache)
        WriteCache(cached);
      else
        foundation::data::LocalDataManger::DeleteData(kCacheName);
      // A new login has no token. Without this, a round could go on with the token of an earlier
      // one and never meet the login failure it is about.
      UseBackendAt(fake.BaseUrl());
      // The fake counts hits over the whole test, so only the difference across this start says
      // whether a request was sent.
      const int config_hits = fake.Hits(fake.ConfigPath());
      log->Clear();

      auto service = StartService();
      EXPECT_EQ(fake.Hits(fake.ConfigPath()) - config_hits, c.config_sent ? 1 : 0);
      if (with_cache) {
        EXPECT_EQ(FlagsOf(*service), (Flags{true, false, true}));
        EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 11);
        EXPECT_EQ(RemoteString("title", "Default").Value(), "Cached");
        // The cache has no such key. As in an online run, a configuration that is present but
        // lacks the key answers 0 and not the default 7.
        EXPECT_EQ(RemoteInt("ad_minimum_level", 7).Value(), 0);
        EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
        // The cache is read, never rewritten from a bad reply.
        EXPECT_EQ(CacheText(), cached.dump(2));
      } else {
        EXPECT_EQ(FlagsOf(*service), (Flags{true, false, false}));
        EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 30);
        EXPECT_EQ(RemoteString("title", "Default").Value(), "Default");
        // Two values were read above, hence two warnings. Another read added before this line
        // needs another kNoConfig here.
        EXPECT_EQ(log->Messages(LogLevel::Warning), (Lines{kNoConfig, kNoConfig}));
        // A reply that failed must not leave a cache behind, or the next offline start would run
        // on it.
        EXPECT_FALSE(foundation::data::LocalDataManger::IsDataExist(kCacheName));
      }
    }
  }
  EXPECT_THAT(fake.Problems(), IsEmpty());
}

TEST_F(BackendRemoteConfigResolverTest, UnreadableRepliesAreLoggedWithoutTheirSecrets) {
  // A login reply cut off inside its token: the parse error would quote it.
  fake.LoginAnswers(LoopbackReply::Json(R"({"data":{"token":"tok-cut-5f1e)"));
  StartService();
  // Comparing the whole list also shows that no second error line gives away the reply's text.
  EXPECT_EQ(log->Messages(LogLevel::Error),
            Lines{"Login ended in failure; the remote config goes on without it"});
  EXPECT_FALSE(log->Contains("tok-cut-5f1e"));

  // The second half treats the configuration reply in the same way: the login now succeeds and the
  // unreadable text comes one step later.
  log->Clear();
  fake.LoginSucceeds("fake-token-1");
  fake.ConfigAnswers(LoopbackReply::Text("<html>Hello</html>"));
  UseBackendAt(fake.BaseUrl());
  StartService();
  // In the expected start of the line the first bracket is the resolver's own. The second belongs
  // to the JSON library, whose exception texts begin with [json.exception.
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              StartsWith("Error while reading the remote config reply: [[json.exception"));
}

TEST_F(BackendRemoteConfigResolverTest, CacheFilesThatCannotServe) {
  // write puts one unusable thing where the cache file belongs. error is matched as the beginning
  // of the line, so cases whose reason comes from elsewhere stop at the opening bracket.
  struct Case {
    const char* name;
    std::function<void()> write;
    Flags flags;
    // Logged while loading the cache, if anything.
    std::string error;
  };
  // The first two cases write raw bytes to the file, so decoding it is what fails. Those that go
  // through LocalDataManger::Save produce a proper data file whose text is the trouble. The folder
  // and the pipe are no regular files at all.
  const std::vector<Case> cases = {
      {"bytes that are no data file",
       [&] { platform::core::WriteFileAtomic(CacheFile(), "{\"configs\":{}}"); },
       {true, false, false},
       "Error while loading the remote config from local storage: ["},
      {"a data file cut short",
       [&] {
         // Encodes a good configuration and then drops the last 6 bytes, so the file begins well
         // and ends too early.
         std::string bytes = foundation::data::EncodeDataFileStream(R"({"configs":{"a":1}})");
         platform::core::WriteFileAtomic(CacheFile(), bytes.substr(0, bytes.size() - 6));
       },
       {true, false, false},
       "Error while loading the remote config from local storage: ["},
      {"a text that is no JSON",
       [&] { foundation::data::LocalDataManger::Save(kCacheName, "configs: a=1"); },
       {true, false, false},
       "Error while loading the remote config from local storage: [the stored text is no JSON "
       "object]"},
      {"a JSON array",
       [&] { foundation::data::LocalDataManger::Save(kCacheName, "[1,2]"); },
       {true, false, false},
       "Error while loading the remote config from local storage: [the stored text is no JSON "
       "object]"},
      {"a folder in place of the file",
       [&] { fs::create_directories(CacheFile()); },
       {true, false, false},
       "Error while loading the remote config from local storage: ["},
      // Opening a named pipe for reading would wait for a writer for ever.
      {"a named pipe in place of the file",
       [&] { ASSERT_EQ(::mkfifo(CacheFile().c_str(), 0600), 0); },
       {true, false, false},
       "Error while loading the remote config from local storage: ["},
      // Without a configs object every value would read as 0 on every start.
      {"a JSON object without configs",
       [&] { foundation::data::LocalDataManger::Save(kCacheName, R"({"note":"x"})"); },
       {true, false, false},
       "Error while loading the remote config from local storage: [the stored text has no "
       "configs object]"},
      {"configs that are no object",
       [&] { foundation::data::LocalDataManger::Save(kCacheName, R"({"configs":[1,2]})"); },
       {true, false, false},
       "Error while loading the remote config from local storage: [the stored text has no "
       "configs object]"},
  };
  // Set once for all cases: with the login refused, each start has to turn to the cache.
  fake.LoginFails({"maintenance"});
  fs::path aside = CacheFile();
  // Appends to the file name without a separator, which gives remote_config_data.dat.corrupt in
  // the same folder.
  aside += ".corrupt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all because a case may leave a folder here. The set-aside copy has to go as well, or
    // the last check of the next case would pass on an old one.
    fs::remove_all(CacheFile());
    fs::remove_all(aside);
    c.write();
    UseBackendAt(fake.BaseUrl());
    // Cleared after the file is written and before the start, so the two errors counted below
    // belong to this start alone.
    log->Clear();
    auto service = StartService();
    EXPECT_EQ(FlagsOf(*service), c.flags);
    // Some of the damaged texts contain a value 1 for "a". Getting 7 shows that nothing was
    // salvaged from them.
    EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
    auto errors = log->Messages(LogLevel::Error);
    // One error from the login and one from the cache, in that order. The size is asserted because
    // both are then indexed.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Error while login maintenance");
    EXPECT_THAT(errors[1], StartsWith(c.error));
    // Set aside, so the next start does not stumble on it again and the bytes
    // can still be looked at.
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_TRUE(fs::exists(aside));
  }
}

// Not damaged, so it is neither set aside nor replaced in this run, even by
// a good reply.
TEST_F(BackendRemoteConfigResolverTest, ACacheThatMayNotBeOpenedIsLeftAsItIs) {
  WriteCache({{"configs", {{"a", 1}}}});
  // A saved file waits in the disk writer first. It must be on disk before its bytes are read here
  // and before reading is denied.
  Flush();
  const std::string bytes = platform::core::ReadFile(CacheFile());
  {
    // Reading is denied until the end of this block. The final comparison reads the file itself
    // and therefore stands outside.
    testing_support::DeniedReads denied(CacheFile(), data_dir.Path());
    // If the denial had no effect the cache would load normally and the rest would prove nothing,
    // so the test stops here.
    ASSERT_TRUE(denied.Works());
    fake.LoginFails({"maintenance"});
    UseBackendAt(fake.BaseUrl());
    log->Clear();
    auto offline = StartService();
    EXPECT_EQ(FlagsOf(*offline), (Flags{true, false, false}));
    EXPECT_EQ(RemoteInt("a", 7).Value(), 7);
    auto errors = log->Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[1],
                StartsWith("Error while loading the remote config from local storage: ["));
    EXPECT_THAT(errors[1], HasSubstr("Permission denied"));

    // A second start under the same denial, this time with a good reply. The reply says 2 and the
    // file 1, so the value read below shows that the reply was used.
    fake.LoginSucceeds("tok");
    fake.ConfigSucceeds({{"a", 2}});
    UseBackendAt(fake.BaseUrl());
    auto online = StartService();
    EXPECT_EQ(FlagsOf(*online), (Flags{true, true, false}));
    EXPECT_EQ(RemoteInt("a", 7).Value(), 2);
    // Pushes out any waiting save before the bytes are compared. Without it a replaced cache could
    // go unnoticed.
    Flush();
  }
  EXPECT_EQ(platform::core::ReadFile(CacheFile()), bytes);
  EXPECT_FALSE(fs::exists(CacheFile().string() + ".corrupt"));
}

TEST_F(BackendRemoteConfigResolverTest, ReplyWithoutConfigsCountsAsOnlineAndIsCachedSo) {
  fake.ConfigAnswers(
      LoopbackReply::Json(R"({"data":{"note":"no configs today"},"error":[],"success":true})"));
  auto service = StartService();
  EXPECT_EQ(FlagsOf(*service), (Flags{true, true, false}));
  // The data object is saved as it came, without a check for configs; the check is made when the
  // cache is loaded.
  EXPECT_EQ(CacheText(), ordered_json({{"note", "no configs today"}}).dump(2));
  // No configuration object: look-ups log their error instead of answering
  // the defaults.
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 0);
  EXPECT_EQ(RemoteString("title", "Default").Value(), "");
  // The errors come in the order of the two reads. The line for an int does not name its key,
  // while the one for a string does.
  EXPECT_THAT(log->Messages(LogLevel::Error),
              ElementsAre(StartsWith("Error while trying to get int value: ["),
                          StartsWith("Error while trying to get [title] string value: [")));

  // Offline, such a cache cannot serve: it is set aside and the defaults
  // answer.
  fake.LoginFails({"maintenance"});
  UseBackendAt(fake.BaseUrl());
  log->Clear();
  service = StartService();
  EXPECT_EQ(FlagsOf(*service), (Flags{true, false, false}));
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 30);
  // One warning for the one value read in this run.
  EXPECT_EQ(log->Messages(LogLevel::Warning), Lines{kNoConfig});
  EXPECT_FALSE(fs::exists(CacheFile()));
}

// A full disk or read-only folder must cost only the next offline start its
// copy: this run keeps the configuration it was sent.
TEST_F(BackendRemoteConfigResolverTest, FailedCacheSaveKeepsTheOnlineConfiguration) {
  // A folder on the cache's path makes the save fail. An online start does not load the cache, so
  // the folder causes no trouble before that.
  fs::create_directories(CacheFile());
  fake.ConfigSucceeds({{"inter_timeout", 45}});
  auto service = StartService();

  EXPECT_EQ(FlagsOf(*service), (Flags{true, true, false}));
  // RemoteInt is given no service, so this confirms that the instance in force is the one just
  // started.
  ASSERT_EQ(RemoteConfigService::Instance(), service.get());
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 45);
  // The disk writer writes the cache after the frame and logs the failure.
  Flush();
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Could not save " + CacheFile().string() + ": "));
  EXPECT_TRUE(fs::is_directory(CacheFile()));
}

TEST_F(BackendRemoteConfigResolverTest, VerboseLogsEachStepInGreen) {
  // Keeps only the resolver's own lines, in the order logged, so that messages of other modules do
  // not disturb the comparison.
  auto steps = [this] {
    Lines lines;
    for (const std::string& line : log->Messages(LogLevel::Info))
      if (line.find("BRCR") != std::string::npos) lines.push_back(line);
    return lines;
  };
  fake.ConfigSucceeds({{"a", 1}});
  StartService(true);
  EXPECT_EQ(steps(), (Lines{Green("Init"), Green("Start Login"), Green("Start loading data"),
                            Green("Loading complete : ResponseData"), Green("ParseData"),
                            Green("Loading complete"), Green("Save data to local storage")}));

  // With a token in hand the login is not asked again.
  log->Clear();
  StartService(true);
  EXPECT_EQ(fake.Hits(fake.LoginPath()), 1);
  EXPECT_EQ(steps(), (Lines{Green("Init"), Green("Start loading data"),
                            Green("Loading complete : ResponseData"), Green("ParseData"),
                            Green("Loading complete"), Green("Save data to local storage")}));

  // Offline on the cache, then offline without one.
  fake.LoginFails({"maintenance"});
  // The new login has no token, so the login is asked again and now fails.
  UseBackendAt(fake.BaseUrl());
  log->Clear();
  StartService(true);
  EXPECT_EQ(steps(), (Lines{Green("Init"), Green("Start Login"),
                            Green("=== Load data from local storage ==="), Green("ParseData"),
                            Green("Loading complete")}));
  // With no cache left, the run ends after the login without even logging that it loads from local
  // storage.
  foundation::data::LocalDataManger::DeleteData(kCacheName);
  UseBackendAt(fake.BaseUrl());
  log->Clear();
  StartService(true);
  EXPECT_EQ(steps(), (Lines{Green("Init"), Green("Start Login")}));
}

// Covers a good run and one that falls back to the cache, since each logs different steps when
// verbose.
TEST_F(BackendRemoteConfigResolverTest, QuietWithoutVerbose) {
  fake.ConfigSucceeds({{"a", 1}});
  StartService();
  fake.ConfigAnswers(LoopbackReply::Status(500));
  UseBackendAt(fake.BaseUrl());
  StartService();
  EXPECT_FALSE(log->Contains("BRCR"));
}

TEST_F(BackendRemoteConfigResolverTest, NoLogLineHoldsTheTokenASecretOrAHeader) {
  // An unusual text, so a match in the log can only come from the token itself.
  const std::string token = "tok-3c8e0a6b51";
  fake.LoginSucceeds(token);
  fake.ConfigSucceeds({{"a", 1}});
  // Verbose, to get as many lines as possible. The log is not cleared between the two starts, so
  // the search covers both.
  auto resolver = MakeResolver(true);
  StartService(resolver);
  // A refused request too, so the client's error line is in the log.
  fake.ConfigAnswers(LoopbackReply::Status(500));
  StartService(resolver);
  EXPECT_THAT(fake.Problems(), IsEmpty());
  // Makes sure the client's error line is really there. Otherwise finding nothing in the log would
  // say little.
  ASSERT_TRUE(log->Contains(LogLevel::Error, "Error while receiving data from "));

  const std::string text = log->AllText();
  for (const std::string& secret : {token, std::string(kSecret), std::string(kProdSecret)})
    EXPECT_EQ(text.find(secret), std::string::npos) << "the log holds " << secret;
  for (const char* header : {"X-API-KEY", "accept-encoding", "application/json"})
    EXPECT_EQ(text.find(header), std::string::npos) << "the log holds " << header;
}

TEST_F(BackendRemoteConfigResolverTest, FetchDataForgetsTokenAndCacheAndFetchesAgain) {
  fake.ConfigSucceeds({{"a", 1}});
  auto resolver = MakeResolver();
  StartService(resolver);
  // The first start used the fake's default token, fake-token-1. A different one shows whether the
  // login was asked again.
  fake.LoginSucceeds("fake-token-2");
  fake.ConfigSucceeds({{"a", 2}});
  // Called on the resolver directly, without another Init() of the service. The login object is
  // also the same, so the second login request can only come from the token being dropped.
  auto fetch = resolver->FetchData();
  ASSERT_TRUE(Await(fetch));
  fetch.Result();
  EXPECT_EQ(fake.Hits(fake.LoginPath()), 2);
  EXPECT_EQ(fake.Server().LastRequest(fake.ConfigPath())->Header("X-API-KEY"), "fake-token-2");
  EXPECT_EQ(resolver->GetIntValue("a"), 2);
  // The file must hold the new value: a fetch replaces the cache saved by the first start.
  EXPECT_EQ(CacheText(), ordered_json({{"configs", {{"a", 2}}}}).dump(2));
}

// Looks for the text inside each error: "token" is found within "bad_token_given". An empty list
// contains nothing.
TEST(BackendRemoteConfigResolver, IsErrorContains) {
  EXPECT_FALSE(BackendRemoteConfigResolver::IsErrorContains({}, "token"));
  EXPECT_TRUE(BackendRemoteConfigResolver::IsErrorContains({"x", "bad_token_given"}, "token"));
  EXPECT_FALSE(BackendRemoteConfigResolver::IsErrorContains({"x", "timeout"}, "token"));
}

// Runs the installers as they are shipped, with no fake backend. Start-up has to come to an end
// without stepping a frame.
class BackendRemoteConfigResolverInstallerTest : public testing_support::EngineTest {
 protected:
  // The root installers of the online modules, each with its shipped settings.
  std::shared_ptr<platform::di::Container> ShippedContainer() {
    // All four modules are bound before Start(). Tests that use the container call Dispose() on it
    // when they are done.
    auto container = platform::di::Container::CreateRoot();
    BackendServiceInstaller().InstallBindings(*container);
    VortanelLoginServiceInstaller().InstallBindings(*container);
    BackendRemoteConfigResolverInstaller().InstallBindings(*container);
    RemoteConfigFieldsInstaller().InstallBindings(*container);
    container->Start();
    return container;
  }

  platform::prefs::ScopedPlayerPrefs prefs{engine->App().persistent_data_path};
};

TEST_F(BackendRemoteConfigResolverInstallerTest, ShippedSettings) {
  auto settings = BackendRemoteConfigResolver::Settings::Load(
      BackendRemoteConfigResolver::Settings::DefaultFile());
  EXPECT_FALSE(settings.verbose);
  EXPECT_EQ(settings.config_route, "api/config");
  // Reading the shipped file must be silent: a field that could not be read would otherwise hide
  // behind a default of the same value.
  EXPECT_EQ(log->AllText(), "");
  EXPECT_EQ(BackendRemoteConfigResolver::DEFAULT_CONFIG_TIMEOUT_SECONDS, 10);
  EXPECT_EQ(BackendRemoteConfigResolver::CONFIG_TRY_COUNT, 1);

  BackendRemoteConfigResolverInstaller installer(settings);
  EXPECT_EQ(installer.Order(), 1);
  EXPECT_TRUE(installer.IsInstallOnAppContext());
}

// Each field is judged on its own. A text where a bool belongs and a number where a text belongs
// both leave the default in place, and nothing is thrown.
TEST_F(BackendRemoteConfigResolverInstallerTest, SettingsOfTheWrongKindKeepTheirDefaults) {
  auto settings = BackendRemoteConfigResolver::Settings::FromJson(
      json{{"verbose", "yes"}, {"config_route", 5}});
  EXPECT_FALSE(settings.verbose);
  EXPECT_EQ(settings.config_route, "api/config");
  // Both values differ from the defaults, which shows that fields of the right kind are taken
  // over.
  settings = BackendRemoteConfigResolver::Settings::FromJson(
      json{{"verbose", true}, {"config_route", "api/v2/config"}});
  EXPECT_TRUE(settings.verbose);
  EXPECT_EQ(settings.config_route, "api/v2/config");
}

TEST_F(BackendRemoteConfigResolverInstallerTest, ShippedStartUpCompletesAtOnceOffline) {
  auto container = ShippedContainer();
  auto resolver = container->Resolve<IRemoteConfigResolver>();
  ASSERT_TRUE(resolver);
  EXPECT_EQ(container->Resolve<IPriority>()->Priority(), 0);
  EXPECT_TRUE(container->Resolve<BackendRemoteConfigResolver::Settings>());

  auto service = container->Resolve<IRemoteFieldsService>();
  auto init = service->Init();
  // No frame stepped: nothing was sent anywhere.
  ASSERT_TRUE(init.IsCompletedSuccessfully());
  // The list of resolvers belongs to the concrete class, so the interface is cast down. This
  // relies on the installer binding RemoteConfigService.
  auto& resolvers = static_cast<RemoteConfigService&>(*service).Resolvers();
  ASSERT_EQ(resolvers.size(), 1u);
  // The same object and not merely an equal one: the service and the container share a single
  // resolver.
  EXPECT_EQ(resolvers[0], resolver);
  EXPECT_EQ(FlagsOf(*service), (Flags{true, false, false}));
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 30);
  EXPECT_EQ(log->Messages(LogLevel::Warning), Lines{kNoConfig});
  container->Dispose();
}

// The cache is saved in the same frame as the start-up reads it, so its bytes
// still wait in the disk writer when it is found unreadable: what is set aside
// is those bytes, not whatever the disk held before.
TEST_F(BackendRemoteConfigResolverInstallerTest, UnreadableCacheStillInTheWriterIsSetAside) {
  // Deliberately not followed by Flush(), so that the bytes are still waiting when Init() reads
  // them.
  foundation::data::LocalDataManger::Save(kCacheName, "[1,2]");
  auto container = ShippedContainer();
  auto service = container->Resolve<IRemoteFieldsService>();
  auto init = service->Init();
  ASSERT_TRUE(init.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(*service), (Flags{true, false, false}));
  EXPECT_FALSE(log->Contains(LogLevel::Error, "Could not set aside"));
  const fs::path cache = fs::path(engine->App().persistent_data_path) / "remote_config_data.dat";
  fs::path aside = cache;
  aside += ".corrupt";
  EXPECT_FALSE(platform::core::SavedFileExists(cache));
  // There is no flush here either: the set-aside file has to be on disk by the time Init() has
  // completed.
  ASSERT_TRUE(fs::exists(aside));
  // Decoded and not compared raw, because the file holds the encoded form. Bytes that do not
  // decode give an empty text and fail the check.
  EXPECT_EQ(foundation::data::DecodeDataFileStream(platform::core::ReadFile(aside)).value_or(""),
            "[1,2]");
  container->Dispose();
}

TEST_F(BackendRemoteConfigResolverInstallerTest, ShippedStartUpUsesTheCacheAtOnce) {
  // Saved and read back in the same frame, so the load has to see a save that has not been
  // flushed.
  foundation::data::LocalDataManger::Save(kCacheName, R"({"configs":{"inter_timeout":12}})");
  auto container = ShippedContainer();
  auto service = container->Resolve<IRemoteFieldsService>();
  auto init = service->Init();
  ASSERT_TRUE(init.IsCompletedSuccessfully());
  EXPECT_EQ(FlagsOf(*service), (Flags{true, false, true}));
  // 12 from the cache and not the default 30, with no frame stepped.
  EXPECT_EQ(RemoteInt("inter_timeout", 30).Value(), 12);
  container->Dispose();
}

}  // namespace
