// The backend client against the fake backend: signed bodies, addresses and
// secrets per build, token requests, offline play, replies over the wire,
// cancellation and time-outs, the reply record, and the settings.

#include "online/backend/backend_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "online/backend/backend_service_installer.hpp"
#include "platform/net/web_request.hpp"
#include "support/engine_fixture.hpp"
#include "support/fake_backend.hpp"
#include "support/loopback_server.hpp"

namespace {

using nlohmann::ordered_json;
using online::backend::BackendRequestParams;
using online::backend::BackendService;
using online::backend::BackendServiceInstaller;
using online::backend::IBackendService;
using online::backend::ResponseData;
using platform::core::LogLevel;
using platform::task::CancellationTokenSource;
using platform::task::Task;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::FakeBackend;
using testing_support::LoopbackReply;
using namespace std::chrono_literals;

// The game name becomes a path segment between the base address and the route, as in
// "/morvassel/api/config". The client's settings and both fakes take it from here, so the paths
// that the fakes count match the paths the client asks for.
constexpr const char* kGame = "morvassel";
// The two secrets must differ: a request signed with the wrong one is then refused by the fake
// that receives it, and a mix-up of address and secret cannot pass unnoticed.
constexpr const char* kDevSecret = "dev-secret-7f3a";
constexpr const char* kProdSecret = "prod-secret-91c2";

// The shape of the configuration request: one member of its own before ts.
class VersionParams : public BackendRequestParams {
 public:
  std::string version = "1.4.0";

 protected:
  // Adds only the version. The base class supplies ts and places it after the members added here,
  // which gives {"version":...,"ts":...}. The signature covers that text, so a change of order
  // changes the signature too.
  void AddOwnMembers(ordered_json& json) const override { json["version"] = version; }
};

using Reply = std::optional<ResponseData>;

// Holds two fake backends, one per secret, and a clock that stands still until a test advances it.
// Tests build a client from SettingsFor, send a request, and let Run step the engine until the
// reply is there.
class BackendServiceTest : public testing_support::EngineTest {
 protected:
  // A debug build makes the client choose the development side unless force_prod is set. The clock
  // is pinned before a test creates parameters, because they take their ts when they are
  // constructed; otherwise the exact bodies and signatures expected below could not be written
  // down.
  BackendServiceTest() {
    engine->App().is_debug_build = true;
    // 2023-11-14 22:13:20.123 UTC.
    engine->ManualWall()->Set(platform::core::WallTime(1'700'000'000'123ms));
  }

  // Addresses and secrets are both given in the order development, production. With force_prod
  // false and the fixture's debug build, requests go to dev.
  BackendService::Settings SettingsFor(bool force_prod = false) const {
    return BackendService::Settings(dev.BaseUrl(), prod.BaseUrl(), kGame, kDevSecret, kProdSecret,
                                    force_prod);
  }

  // Steps engine frames until the task ends, then returns its result. If it does not end, the test
  // is marked as failed and T{} comes back, which is an empty optional for a Reply. A faulted task
  // throws its exception out of Result(), so a test that expects a fault must step the frames
  // itself.
  template <class T>
  T Run(const Task<T>& task) {
    if (!platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); })) {
      ADD_FAILURE() << "the request did not end";
      return T{};
    }
    return task.Result();
  }

  // Each fake checks signatures against its own secret and notes what it refuses in Problems(), so
  // a test can tell which side was addressed and whether the request was well formed.
  FakeBackend dev{kGame, kDevSecret};
  FakeBackend prod{kGame, kProdSecret};
};

TEST(FakeBackendMd5, MatchesTheReferenceDigests) {
  // RFC 1321's test suite; the long ones cross the padding boundaries.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The rest of the suite trusts this digest when it computes the signatures it expects, so it is
  // checked on its own first. The input text is printed when a digest differs.
  for (const auto& [text, digest] : cases) EXPECT_EQ(FakeBackend::Md5Hex(text), digest) << text;
}

TEST_F(BackendServiceTest, BodySplicesTheSignedRecordTextVerbatim) {
  BackendService service(SettingsFor());
  VersionParams params;
  // Quotes, a backslash and non-ASCII text must be signed as they are sent.
  params.version = "1.4.0 \"beta\" \\ é";
  // The time stamp is text, not a number: milliseconds since the Unix epoch, here 1'700'000'000
  // seconds and 123 ms.
  EXPECT_EQ(params.ts, "1700000000123");

  const std::string record = R"({"version":"1.4.0 \"beta\" \\ é","ts":"1700000000123"})";
  // The secret goes in front of the record and the MD5 digest of both together is the signature.
  // The secret itself does not appear in the body.
  const std::string sig = FakeBackend::Md5Hex(kDevSecret + record);
  // request_data holds the record as a JSON object, not as a quoted string, so the signed bytes
  // appear in the body unchanged.
  EXPECT_EQ(service.GetRequest(params).GetSerializedData(),
            R"({"request_data":)" + record + R"(,"sig":")" + sig + R"("})");
}

TEST_F(BackendServiceTest, SignatureFollowsTheParametersAndEveryMillisecond) {
  BackendService service(SettingsFor());
  VersionParams first;
  VersionParams same;
  // Moves the clock on between constructions. The signatures are computed only afterwards, yet
  // first and same still agree, which shows that ts is fixed when the parameters are made and not
  // when the request is built.
  engine->ManualWall()->Advance(1ms);
  VersionParams later;
  auto sig = [&](const BackendRequestParams& params) { return service.GetRequest(params).sig; };
  EXPECT_EQ(sig(first), sig(same));
  EXPECT_NE(sig(first), sig(later));
  EXPECT_THAT(sig(first), testing::MatchesRegex("[0-9a-f]{32}"));
}

TEST_F(BackendServiceTest, BuildKindAndForceProdChooseAddressAndSecretTogether) {
  struct Case {
    bool debug_build;
    bool force_prod;
    bool production;
  };
  // force_prod matters only in a debug build: debug without it goes to development, while the
  // other three combinations go to production.
  for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                        Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "debug " << c.debug_build << " force " << c.force_prod);
    // The build kind is set before the client is constructed, so a new client is made for each
    // case instead of switching one that already exists.
    engine->App().is_debug_build = c.debug_build;
    BackendService service(SettingsFor(c.force_prod));
    FakeBackend& chosen = c.production ? prod : dev;
    EXPECT_EQ(service.GetFullRoute("api/config"), chosen.BaseUrl() + "/morvassel/api/config");
    EXPECT_EQ(service.GetSecret(), c.production ? kProdSecret : kDevSecret);

    // The chosen backend accepts the signature, which only its secret makes.
    chosen.IssueToken("token-1");
    // A real request proves the pairing of address and secret: had the client taken one from each
    // side, the chosen fake would have refused the signature.
    Reply reply =
        Run(service.SendPostWithTokenAsync(1, 1, "api/config", "token-1", VersionParams()));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->success);
    EXPECT_THAT(chosen.Problems(), IsEmpty());
  }
  // The hits add up over the four cases, one for development and three for production. They also
  // show that no request reached the side that was not chosen.
  EXPECT_EQ(dev.Hits(dev.ConfigPath()), 1);
  EXPECT_EQ(prod.Hits(prod.ConfigPath()), 3);
}

TEST_F(BackendServiceTest, RouteIsJoinedAsPlainText) {
  BackendService service(
      BackendService::Settings("http://dev.example/", "", "game", "", "", false));
  EXPECT_EQ(service.GetFullRoute("api/config"), "http://dev.example//game/api/config");
}

TEST_F(BackendServiceTest, TokenRequestCarriesTheKeyAndAsksForGzip) {
  BackendService service(SettingsFor());
  dev.IssueToken("token-xyz");
  dev.ConfigSucceeds({{"inter_timeout", "30"}});
  Reply reply =
      Run(service.SendPostWithTokenAsync(1, 1, "api/config", "token-xyz", VersionParams()));

  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->success);
  EXPECT_EQ(reply->data, (ordered_json{{"configs", {{"inter_timeout", "30"}}}}));
  // The fake sends an empty error list and the record keeps it as an empty list. A reply without
  // the member leaves error unset instead, so code reading it has to tell the two apart.
  EXPECT_EQ(reply->error, std::vector<std::string>{});
  EXPECT_TRUE(reply->sig.has_value());
  EXPECT_THAT(dev.Problems(), IsEmpty());

  auto seen = dev.Server().LastRequest(dev.ConfigPath());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->Header("Content-Type"), "application/json");
  EXPECT_EQ(seen->Header("X-API-KEY"), "token-xyz");
  // The count is checked besides the value, since a header sent twice would still show "gzip" as
  // its value.
  EXPECT_EQ(seen->HeaderCount("accept-encoding"), 1u);
  EXPECT_EQ(seen->Header("accept-encoding"), "gzip");
  EXPECT_THAT(dev.AcceptedRequestData(dev.ConfigPath()),
              ElementsAre(ordered_json{{"version", "1.4.0"}, {"ts", "1700000000123"}}));
}

TEST_F(BackendServiceTest, PlainRequestSendsNoKey) {
  BackendService service(SettingsFor());
  testing_support::LoopbackServer& server = dev.Server();
  // This route is scripted on the server itself, because the fake's own configuration route
  // expects a token and this request carries none.
  server.Reply("/morvassel/api/echo", LoopbackReply::Json(R"({"success":true})"));
  EXPECT_TRUE(Run(service.SendPostAsync(1, 1, "api/echo", VersionParams()))->success);
  auto seen = server.LastRequest("/morvassel/api/echo");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->HeaderCount("X-API-KEY"), 0u);
}

TEST_F(BackendServiceTest, EmptyTokenIsAnsweredAtOnceWithoutTraffic) {
  BackendService service(SettingsFor());
  auto task = service.SendPostWithTokenAsync(1, 1, "api/config", "", VersionParams());
  // Finished before a single frame is stepped: the client answers an empty token itself. The
  // record has the shape of a failed reply, so callers need no separate path for it.
  ASSERT_TRUE(task.IsCompleted());
  Reply reply = task.Result();
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->success);
  EXPECT_EQ(reply->error, std::vector<std::string>{"token_empty"});
  EXPECT_TRUE(reply->data.is_null());
  EXPECT_FALSE(reply->sig);
  EXPECT_EQ(dev.Server().TotalHits(), 0);
  EXPECT_EQ(log->AllText(), "");
}

TEST_F(BackendServiceTest, EmptyBaseAddressPlaysOfflineWithoutARequest) {
  BackendService service(BackendService::Settings("", "", kGame, kDevSecret, kProdSecret, false));
  dev.IssueToken("token-1");
  // The second request carries a token that is not empty, so "token_empty" cannot be what ends it;
  // both requests stop at the missing address. The answer is "timeout", the same as for a backend
  // that does not reply, so callers handle offline play in one place.
  for (auto task :
       {service.SendPostAsync(5, 3, "api/secure/login/device", VersionParams()),
        service.SendPostWithTokenAsync(5, 3, "api/config", "token-1", VersionParams())}) {
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result()->error, std::vector<std::string>{"timeout"});
  }
  // One information line per request, naming the route, and not one line per client.
  EXPECT_EQ(log->Messages(LogLevel::Info),
            (std::vector<std::string>{
                "Backend address is not set: nothing is sent to \"api/secure/login/device\" and "
                "the game plays offline",
                "Backend address is not set: nothing is sent to \"api/config\" and the game plays "
                "offline"}));
}

TEST_F(BackendServiceTest, TheFakeRefusesAKeyItNeverIssued) {
  BackendService service(SettingsFor());
  dev.IssueToken("token-1");
  Reply reply = Run(service.SendPostWithTokenAsync(1, 1, "api/config", "forged", VersionParams()));
  ASSERT_TRUE(reply);
  // The client reports the refusal as "timeout", as it does other failed requests. Only the fake's
  // own notes tell why it refused.
  EXPECT_EQ(reply->error, std::vector<std::string>{"timeout"});
  EXPECT_THAT(dev.Problems(),
              ElementsAre("/morvassel/api/config: X-API-KEY is not a token this backend issued"));
}

TEST_F(BackendServiceTest, TheFakeRefusesTheOtherBackendsSignature) {
  // Production's secret, sent to the development backend.
  BackendService service(
      BackendService::Settings("", dev.BaseUrl(), kGame, kDevSecret, kProdSecret, true));
  dev.IssueToken("token-1");
  // The reply is dropped on purpose, since the test is about what the fake noted. force_prod makes
  // the client sign with production's secret, and the production address given above is really the
  // development fake.
  Run(service.SendPostWithTokenAsync(1, 1, "api/config", "token-1", VersionParams())).reset();
  EXPECT_THAT(dev.Problems(),
              ElementsAre("/morvassel/api/config: the signature does not match request_data"));
}

TEST_F(BackendServiceTest, RepliesOverTheWire) {
  BackendService service(SettingsFor());
  dev.IssueToken("t");
  auto send = [&] {
    return service.SendPostWithTokenAsync(1, 1, "api/config", "t", VersionParams());
  };

  // Line breaks and tabs between the members must not matter. This reply also leaves out error and
  // sig, which then stay unset.
  dev.ConfigAnswers(
      LoopbackReply::Json("{\n\t\"success\": true,\r\n\t\"data\": {\n\t\t\"configs\": {}\n\t}\n}"));
  Reply indented = Run(send());
  ASSERT_TRUE(indented);
  EXPECT_TRUE(indented->success);
  EXPECT_EQ(indented->data, (ordered_json{{"configs", ordered_json::object()}}));
  EXPECT_FALSE(indented->error);
  EXPECT_FALSE(indented->sig);

  // The status outweighs the body: the text claims success, but a 500 still ends as the failure
  // record "timeout".
  dev.ConfigAnswers(LoopbackReply::Status(500, "{\"success\":true}"));
  EXPECT_EQ(Run(send())->error, std::vector<std::string>{"timeout"});

  // An empty body with a success status gives no record at all, which differs from a record that
  // says failure. Callers must check the optional before they read it.
  dev.ConfigAnswers(LoopbackReply::Json(""));
  EXPECT_FALSE(Run(send()));

  dev.ConfigAnswers(LoopbackReply::Text("<html><body>Welcome</body></html>"));
  // Run cannot be used here, because it would throw the parse error out of the test. A page that
  // is no JSON faults the task instead of giving a failure record, so callers have to expect an
  // exception as well.
  auto garbage = send();
  ASSERT_TRUE(platform::net::StepFramesUntil(*engine, [&] { return garbage.IsCompleted(); }));
  EXPECT_TRUE(garbage.IsFaulted());
  EXPECT_THROW(garbage.Result(), nlohmann::json::parse_error);
  EXPECT_THAT(dev.Problems(), IsEmpty());
}

TEST_F(BackendServiceTest, CancellationComesBackAsAFailureRecord) {
  BackendService service(SettingsFor());
  dev.IssueToken("t");
  dev.SetReplyDelay(5s);
  CancellationTokenSource source;
  auto task =
      service.SendPostWithTokenAsync(5, 1, "api/config", "t", VersionParams(), source.Token());
  // Waits until the fake has counted the request, so that the cancellation strikes one that is
  // under way. The five-second delay keeps the reply from arriving first.
  ASSERT_TRUE(
      platform::net::StepFramesUntil(*engine, [&] { return dev.Hits(dev.ConfigPath()) == 1; }));
  source.Cancel();
  // Cancellation has its own error text, so a caller can tell it from a time-out. It comes back as
  // a normal result and the task does not throw.
  EXPECT_EQ(Run(task)->error, std::vector<std::string>{"request_cancelled"});
}

// The HTTP layer waits for ever on a time-out of 0; a backend request never
// does, and takes the client's fallback time-out instead.
TEST_F(BackendServiceTest, TimeOutOfZeroOrLessIsNotForEver) {
  // One second, so that the test need not wait out the real ten.
  BackendService service(SettingsFor(), 1);
  dev.IssueToken("t");
  // The reply comes after three seconds and the fallback is one. If 0 or -1 meant waiting for
  // ever, the reply would arrive and count as a success, and the expectations below would fail.
  dev.SetReplyDelay(3s);
  for (int timeout : {0, -1}) {
    SCOPED_TRACE(timeout);
    Reply reply =
        Run(service.SendPostWithTokenAsync(timeout, 1, "api/config", "t", VersionParams()));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->success);
    EXPECT_EQ(reply->error, std::vector<std::string>{"timeout"});
  }
}

TEST(BackendServiceReadReply, ReadsTheReplyRecord) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const std::optional<ResponseData>&)> check;
  };
  auto none = [](const std::optional<ResponseData>& reply) { EXPECT_FALSE(reply); };
  // "timeout" and "request_cancelled" are bare words, not JSON, and become failure records before
  // any parsing. Blank text gives no record. In real JSON an unknown member such as extra is
  // ignored, and a null counts as a missing member. Tabs are removed from the whole text first,
  // even inside strings, so "a", tab, "b" reads as "ab" where a JSON parser would reject the raw
  // tab.
  const std::vector<Case> cases = {
      {"failure text", "timeout",
       [](auto& reply) {
         ASSERT_TRUE(reply);
         EXPECT_FALSE(reply->success);
         EXPECT_EQ(reply->error, std::vector<std::string>{"timeout"});
       }},
      {"cancelled text", "request_cancelled",
       [](auto& reply) { EXPECT_EQ(reply->error, std::vector<std::string>{"request_cancelled"}); }},
      {"empty", "", none},
      {"white space only", " \t\r\n  \n", none},
      {"all members",
       R"({"data":{"token":"a","n":1},"error":["x","y"],"sig":"abc","success":true,"extra":5})",
       [](auto& reply) {
         ASSERT_TRUE(reply);
         EXPECT_EQ(reply->data.dump(), R"({"token":"a","n":1})");
         EXPECT_EQ(reply->error, (std::vector<std::string>{"x", "y"}));
         EXPECT_EQ(reply->sig, "abc");
         EXPECT_TRUE(reply->success);
       }},
      {"nulls are missing members", R"({"data":null,"error":null,"sig":null,"success":null})",
       [](auto& reply) {
         ASSERT_TRUE(reply);
         EXPECT_TRUE(reply->data.is_null());
         EXPECT_FALSE(reply->error);
         EXPECT_FALSE(reply->sig);
         EXPECT_FALSE(reply->success);
       }},
      {"tabs inside strings go too", "{\"data\":{\"token\":\"a\tb\"},\"success\":true}",
       [](auto& reply) { EXPECT_EQ(reply->data["token"], "ab"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(BackendService::ReadReply(c.text));
  }
}

TEST(BackendServiceReadReply, RejectsWhatDoesNotFitTheRecord) {
  // The first two are broken JSON; the rest parse but have the wrong type: data must be an object,
  // error a list of strings, sig a string and success a boolean. The base exception class is
  // expected because the two kinds throw different types.
  for (const char* text :
       {"<html>", "{\"success\":tru", "[1,2]", "\"text\"", R"({"data":[1]})", R"({"data":"x"})",
        R"({"error":"x"})", R"({"error":[1]})", R"({"sig":5})", R"({"success":"yes"})"}) {
    EXPECT_THROW(BackendService::ReadReply(text), nlohmann::json::exception) << text;
  }
}

// Needs no fake backend, since these tests load or bind settings and send nothing.
class BackendServiceSettingsTest : public testing_support::EngineTest {};

TEST_F(BackendServiceSettingsTest, ShippedSettingsNameNoBackend) {
  auto settings = BackendService::Settings::Load(BackendService::Settings::DefaultFile());
  EXPECT_EQ(settings.DevServerUri(), "");
  EXPECT_EQ(settings.ProdServerUri(), "");
  EXPECT_EQ(settings.DevSecret(), "");
  EXPECT_EQ(settings.ProdSecret(), "");
  EXPECT_EQ(settings.Game(), "morvassel");
  EXPECT_FALSE(settings.ForceProd());
  // An unreadable settings file would leave a warning, so the empty log shows that the empty
  // addresses come from a file that was really read.
  EXPECT_EQ(log->AllText(), "");
}

TEST_F(BackendServiceSettingsTest, MembersOfTheWrongKindAreNamedButNeverShown) {
  auto file = data_dir.Path() / "backend_service.json";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before Load opens it. It has no "_prod_server_uri".
  std::ofstream(file)
      << R"({"_dev_server_uri":"http://dev.example","_game":"g",)"
         R"("_dev_secret":987654321,"_prod_secret":"p-secret","_force_prod":"yes"})";
  auto settings = BackendService::Settings::Load(file);
  EXPECT_EQ(settings.DevServerUri(), "http://dev.example");
  EXPECT_EQ(settings.Game(), "g");
  EXPECT_EQ(settings.DevSecret(), "");
  EXPECT_EQ(settings.ProdSecret(), "p-secret");
  EXPECT_FALSE(settings.ForceProd());
  // Exactly two warnings: a member of the wrong kind is reported, while the absent production
  // address takes its default in silence. One bad member does not spoil the others.
  EXPECT_EQ(
      log->Messages(LogLevel::Warning),
      (std::vector<std::string>{
          "BackendService::Settings: setting \"_dev_secret\" is not a text and keeps its default",
          "BackendService::Settings: setting \"_force_prod\" is not true or false and keeps its "
          "default"}));
  // The warning names the member but not its value, because a secret written as a number by
  // mistake is still a secret.
  EXPECT_FALSE(log->Contains("987654321"));
}

TEST_F(BackendServiceSettingsTest, UnreadableFileLeavesTheGameOffline) {
  auto settings = BackendService::Settings::Load(data_dir.Path() / "missing.json");
  EXPECT_EQ(settings.ProdServerUri(), "");
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "BackendService::Settings: the settings file " +
                                                   (data_dir.Path() / "missing.json").string() +
                                                   " cannot be used"));
}

TEST_F(BackendServiceSettingsTest, InstallerBindsTheClientWithItsOwnSettings) {
  BackendServiceInstaller installer(
      BackendService::Settings("http://dev.example", "", "g", "s", "", false));
  EXPECT_EQ(installer.Order(), 2);
  EXPECT_TRUE(installer.IsInstallOnAppContext());
  auto container = platform::di::Container::CreateRoot();
  installer.InstallBindings(*container);
  auto service = std::dynamic_pointer_cast<BackendService>(container->Resolve<IBackendService>());
  ASSERT_TRUE(service);
  EXPECT_EQ(service->GetSettings().DevServerUri(), "http://dev.example");
  // Resolving again gives the same object, so the users of one container share one client.
  EXPECT_EQ(container->Resolve<IBackendService>(), service);
  // The settings record serves the client alone.
  EXPECT_FALSE(container->TryResolve<BackendService::Settings>());
  container->Dispose();
}

}  // namespace
