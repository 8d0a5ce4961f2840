// The device login against the fake backend: first and later logins, the
// replies and failures, the country lookup, secrets kept out of the log, the
// social login, and the settings and installers.

#include "online/login/vortanel_login_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/backend/backend_service_installer.hpp"
#include "online/login/login_params.hpp"
#include "online/login/vortanel_login_service_installer.hpp"
#include "platform/net/web_request.hpp"
#include "platform/prefs/player_prefs.hpp"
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
using online::login::CountryInfo;
using online::login::IVortanelLoginService;
using online::login::UserInfo;
using online::login::VortanelLoginService;
using online::login::VortanelLoginServiceInstaller;
using platform::core::LogLevel;
using platform::prefs::PlayerPrefs;
using platform::task::Task;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::FakeBackend;
using testing_support::LoopbackReply;
using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

// Both values go to the fake backend and to the BackendService under test, so the two sides agree
// on them. The game name is also the first path segment of a request, as in
// "/morvassel/api/config", and part of the expected application_id. The social login tests spell
// that path out, so a change here must be made there too.
constexpr const char* kGame = "morvassel";
constexpr const char* kSecret = "dev-secret-5b9e";
// 2023-11-14 22:13:20 UTC.
constexpr int64_t kStartSeconds = 1'700'000'000;

// A minimal body for the calls to "api/config". Those tests look at the token and the log rather
// than at the body, so one member is enough.
class VersionParams : public BackendRequestParams {
 protected:
  void AddOwnMembers(ordered_json& json) const override { json["version"] = "1.4.0"; }
};

// Gives each test a clock that stands still, fixed device values, its own stored prefs, a fake
// backend and a login service wired to it. The exact JSON, dates and log lines expected below rest
// on these values.
class VortanelLoginServiceTest : public testing_support::EngineTest {
 protected:
  // The member initializers have run before this body, so the fake can already give its address.
  // The device values are set before the services are built and before any login reads them.
  VortanelLoginServiceTest() {
    auto& app = engine->App();
    app.is_debug_build = true;
    app.device_unique_identifier = "device-42";
    app.region_name = "DE";
    app.version = "1.4.0";
    // install_date and ts both come from this clock, and it moves only when a test advances it.
    // That is why the tests can compare them exactly.
    engine->ManualWall()->Set(platform::core::WallTime(std::chrono::seconds(kStartSeconds)));
    backend = std::make_shared<BackendService>(
        BackendService::Settings(fake.BaseUrl(), "", kGame, kSecret, "prod-secret-0000", false));
    login = MakeLogin(fake.CountryUrl());
  }

  // Builds a service on whatever backend points to at the time of the call. A test that replaces
  // backend must therefore call this again, or it would go on using the former service. The
  // one-second limit on the country lookup keeps failing lookups short.
  std::shared_ptr<VortanelLoginService> MakeLogin(const std::string& country_url) {
    return std::make_shared<VortanelLoginService>(
        VortanelLoginService::Settings(1, 1, "api/secure/login/device", "api/secure/login/facebook",
                                       country_url),
        backend, CountryInfo(country_url, 1));
  }

  // Steps frames until the task ends; false when it did not.
  template <class T>
  bool Await(const Task<T>& task) {
    return platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); });
  }

  // Result() rethrows what the login threw, so an exception fails the test here. Tests that expect
  // a throw start Login themselves. The ASSERT leaves only this helper, not the test that called
  // it.
  void LogIn() {
    auto task = login->Login("");
    ASSERT_TRUE(Await(task));
    task.Result();
  }

  // Gives the request_data of the newest login the fake accepted. With none accepted it is a null
  // value, so a check on one of its members fails as a mismatch instead of reading past the end of
  // an empty list.
  ordered_json LastLoginData() {
    auto accepted = fake.AcceptedRequestData(fake.LoginPath());
    return accepted.empty() ? ordered_json() : accepted.back();
  }

  // Members are built in this order and destroyed in reverse: the login and backend go first, then
  // the fake they talk to, and the prefs last.
  platform::prefs::ScopedPlayerPrefs prefs{engine->App().persistent_data_path};
  FakeBackend fake{kGame, kSecret};
  std::shared_ptr<BackendService> backend;
  std::shared_ptr<VortanelLoginService> login;
};

TEST_F(VortanelLoginServiceTest, FirstLoginStoresInstallValuesBeforeSending) {
  fake.CountryIs("FR");
  // The delay opens a window in which the request has arrived but the login is still running.
  // Checking the prefs inside it proves they were written before the reply, so a player who quits
  // while waiting still has the install values.
  fake.SetReplyDelay(300ms);
  auto task = login->Login("");
  // The request has arrived and its reply is not back yet.
  ASSERT_TRUE(
      platform::net::StepFramesUntil(*engine, [&] { return fake.Hits(fake.LoginPath()) == 1; }));
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(PlayerPrefs::GetString("install_country"), "FR");
  EXPECT_EQ(PlayerPrefs::GetString("install_region"), "DE");
  EXPECT_EQ(PlayerPrefs::GetString("install_date"), "1700000000");
  ASSERT_TRUE(Await(task));
  task.Result();

  EXPECT_THAT(fake.Problems(), IsEmpty());
  // Comparing the whole dump pins the order of the members as well as their values, since
  // ordered_json keeps insertion order. The two times differ in form: install_date is a number of
  // seconds, 1700000000, while ts is a text in milliseconds, "1700000000000".
  EXPECT_EQ(LastLoginData().dump(),
            R"({"facebook_access_token":"","device_id":"device-42",)"
            R"("application_id":"com.vortanelgames.morvassel","appsflyer_id":"","version":"1.4.0",)"
            R"("language":"English","platform":"LinuxPlayer","current_region":"DE",)"
            R"("install_region":"DE","current_country":"FR","install_country":"FR",)"
            R"("install_date":1700000000,"ts":"1700000000000"})");
  EXPECT_EQ(login->LoginToken(), "fake-token-1");
}

TEST_F(VortanelLoginServiceTest, SecondLoginSendsTheStoredValues) {
  fake.CountryIs("FR");
  LogIn();
  // A later run: another place, another day.
  engine->App().region_name = "AT";
  // Three days are 259200 seconds, so the second request must carry ts "1700259200000" while
  // install_date stays at 1700000000.
  engine->ManualWall()->Advance(std::chrono::hours(24 * 3));
  fake.CountryIs("IT");
  LogIn();

  ordered_json sent = LastLoginData();
  EXPECT_EQ(sent["install_country"], "FR");
  EXPECT_EQ(sent["install_region"], "DE");
  EXPECT_EQ(sent["install_date"], kStartSeconds);
  // The same service object answers with the new country, so the lookup is made afresh at each
  // login and not remembered from the first.
  EXPECT_EQ(sent["current_country"], "IT");
  EXPECT_EQ(sent["current_region"], "AT");
  EXPECT_EQ(sent["ts"], std::to_string((kStartSeconds + 3 * 86400) * 1000));
  EXPECT_EQ(PlayerPrefs::GetString("install_country"), "FR");
  EXPECT_EQ(PlayerPrefs::GetString("install_region"), "DE");
  EXPECT_THAT(fake.Problems(), IsEmpty());
}

TEST_F(VortanelLoginServiceTest, LoginReplies) {
  // Only the first account is filled in; the second has just two members, which shows that the
  // others may be missing. The default account is expected to be the first of the list, userId 7.
  const ordered_json two_accounts = ordered_json::array({{{"userId", 7},
                                                          {"platform", "Android"},
                                                          {"version", "1.3.9"},
                                                          {"levelsComplete", 120},
                                                          {"rareLevelsComplete", 4},
                                                          {"splitId", 3},
                                                          {"updatedAt", "2023-11-01T10:00:00Z"}},
                                                         {{"userId", 8}, {"splitId", 1}}});
  UserInfo first;
  first.userId = 7;
  first.platform = "Android";
  first.version = "1.3.9";
  first.levelsComplete = 120;
  first.rareLevelsComplete = 4;
  first.splitId = 3;
  first.updatedAt = "2023-11-01T10:00:00Z";

  struct Case {
    const char* name;
    std::function<void(FakeBackend&)> script;
    // No value means the service never took a token; an empty text means a login that succeeded
    // but brought none.
    std::optional<std::string> token;
    size_t accounts;  // 0: no list received
    // Tells a list that was received empty from one that was never received. Both have a count of
    // 0.
    bool has_list;
    UserInfo default_account;
    Lines errors;
  };
  // The failure cases show how the error line is made: the errors are joined by commas after
  // "Error while login ", and with no errors, or an empty reply, nothing follows. A refused
  // request gives two lines, first the backend's own with the address and status, then the login's
  // "timeout".
  const std::vector<Case> cases = {
      {"success with accounts",
       [&](FakeBackend& f) { f.LoginSucceeds("tok-A", two_accounts); },
       "tok-A",
       2,
       true,
       first,
       {}},
      {"success with an empty account list",
       [](FakeBackend& f) { f.LoginSucceeds("tok-B", ordered_json::array()); },
       "tok-B",
       0,
       true,
       UserInfo{},
       {}},
      {"success without accounts",
       [](FakeBackend& f) { f.LoginSucceeds("tok-C"); },
       "tok-C",
       0,
       false,
       UserInfo{},
       {}},
      {"success without a token",
       [](FakeBackend& f) { f.LoginSucceedsWithoutToken(); },
       "",
       0,
       false,
       UserInfo{},
       {}},
      {"failure",
       [](FakeBackend& f) {
         f.LoginFails({"device_banned", "old_version"});
       },
       std::nullopt,
       0,
       false,
       UserInfo{},
       {"Error while login device_banned,old_version"}},
      {"failure without errors",
       [](FakeBackend& f) { f.LoginFails({}); },
       std::nullopt,
       0,
       false,
       UserInfo{},
       {"Error while login "}},
      {"tab- and newline-indented",
       [](FakeBackend& f) { f.LoginSucceedsIndented("tok-I"); },
       "tok-I",
       0,
       false,
       UserInfo{},
       {}},
      {"empty",
       [](FakeBackend& f) { f.LoginAnswersEmpty(); },
       std::nullopt,
       0,
       false,
       UserInfo{},
       {"Error while login "}},
      {"refused by the server",
       [](FakeBackend& f) { f.LoginAnswers(LoopbackReply::Status(503)); },
       std::nullopt,
       0,
       false,
       UserInfo{},
       {"Error while receiving data from " + fake.BaseUrl() + fake.LoginPath() +
            " trace HTTP/1.1 503 Service Unavailable",
        "Error while login timeout"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is cleared and the service rebuilt for each case, because a service keeps its token
    // and list across logins and would carry them into the next case. The stored prefs are shared
    // by all rounds.
    log->Clear();
    login = MakeLogin(fake.CountryUrl());
    c.script(fake);
    LogIn();
    EXPECT_EQ(login->LoginToken(), c.token);
    EXPECT_EQ(login->Accounts().has_value(), c.has_list);
    if (login->Accounts()) {
      EXPECT_EQ(login->Accounts()->size(), c.accounts);
    }
    EXPECT_EQ(login->DefaultAccount(), c.default_account);
    EXPECT_EQ(log->Messages(LogLevel::Error), c.errors);
  }
  EXPECT_THAT(fake.Problems(), IsEmpty());
}

TEST_F(VortanelLoginServiceTest, FailedLoginKeepsWhatTheServiceHad) {
  fake.LoginSucceeds("tok-A", ordered_json::array({{{"userId", 5}}}));
  LogIn();
  fake.LoginFails({"maintenance"});
  LogIn();
  // A failed login reports its error but leaves the token and accounts of the last good one in
  // place.
  EXPECT_EQ(login->LoginToken(), "tok-A");
  ASSERT_TRUE(login->Accounts());
  EXPECT_EQ(login->DefaultAccount().userId, 5);
  // A later success without accounts keeps the list too.
  fake.LoginSucceeds("tok-B");
  LogIn();
  // Token and list are taken separately: this reply replaces tok-A with tok-B, while userId 5
  // remains from the first login because the reply had no list to put in its place.
  EXPECT_EQ(login->LoginToken(), "tok-B");
  EXPECT_EQ(login->DefaultAccount().userId, 5);
  login->Flush();
  EXPECT_FALSE(login->LoginToken());
}

TEST_F(VortanelLoginServiceTest, UnreadableRepliesEndTheLoginInFailure) {
  fake.LoginSucceeds("tok-A");
  LogIn();

  fake.LoginAnswers(LoopbackReply::Text("<html>Bad gateway</html>"));
  // A body that is not JSON does not become an ordinary failed login: the parser's exception
  // leaves through the task. LogIn would rethrow it, so the task is awaited and read here.
  auto garbage = login->Login("");
  ASSERT_TRUE(Await(garbage));
  EXPECT_THROW(garbage.Result(), nlohmann::json::parse_error);
  EXPECT_EQ(login->LoginToken(), "tok-A");

  // An account that is no account: the reply does not read whole, so
  // neither its token nor its list is taken.
  fake.LoginSucceeds("tok-B", ordered_json::array({{{"userId", "seven"}}}));
  auto bad_account = login->Login("");
  ASSERT_TRUE(Await(bad_account));
  EXPECT_THROW(bad_account.Result(), nlohmann::json::type_error);
  EXPECT_EQ(login->LoginToken(), "tok-A");
  // The first login brought no accounts, so a list here could only have come from the bad reply.
  EXPECT_FALSE(login->Accounts());

  // Nor is one taken from a list that is no list.
  login = MakeLogin(fake.CountryUrl());
  // An object stands where an array is expected. The service is new, so any token found afterwards
  // would have been taken from this reply.
  fake.LoginSucceeds("tok-C", ordered_json{{"userId", 1}});
  auto no_list = login->Login("");
  ASSERT_TRUE(Await(no_list));
  EXPECT_THROW(no_list.Result(), nlohmann::json::type_error);
  EXPECT_FALSE(login->LoginToken());
}

// A cast of such a number to int would be undefined behaviour; the reply is
// a failed one instead, and the service keeps what it had.
TEST_F(VortanelLoginServiceTest, AccountNumbersBeyondAnIntFailTheReply) {
  fake.LoginSucceeds("tok-A", ordered_json::array({{{"userId", 5}, {"splitId", 2}}}));
  LogIn();
  const ordered_json bad_numbers[] = {
      1e100, -1e300, 2147483648u, -2147483649LL, 1.5, -0.5, 18446744073709551615u,
  };
  for (const char* member : {"userId", "levelsComplete", "rareLevelsComplete", "splitId"}) {
    for (const ordered_json& number : bad_numbers) {
      SCOPED_TRACE(std::string(member) + " " + number.dump());
      fake.LoginSucceeds("tok-B", ordered_json::array({{{member, number}}}));
      auto task = login->Login("");
      ASSERT_TRUE(Await(task));
      EXPECT_THROW(task.Result(), nlohmann::json::out_of_range);
      EXPECT_EQ(login->LoginToken(), "tok-A");
      EXPECT_EQ(login->DefaultAccount().userId, 5);
      EXPECT_EQ(login->DefaultAccount().splitId, 2);
    }
  }
  // The ends of the range still read, and so does a whole number written
  // with a fraction.
  fake.LoginSucceeds("tok-C", ordered_json::array({{{"userId", 2147483647},
                                                    {"levelsComplete", -2147483648LL},
                                                    {"rareLevelsComplete", 0},
                                                    {"splitId", 1.0}}}));
  LogIn();
  EXPECT_EQ(login->LoginToken(), "tok-C");
  EXPECT_EQ(login->DefaultAccount().userId, 2147483647);
  EXPECT_EQ(login->DefaultAccount().levelsComplete, -2147483648LL);
  EXPECT_EQ(login->DefaultAccount().splitId, 1);
}

TEST_F(VortanelLoginServiceTest, OfflineFirstRunStoresNoCountryUntilOneIsLearned) {
  // Starting a server and stopping it yields a local address at which nothing answers any more, so
  // both the login and the lookup fail.
  testing_support::LoopbackServer gone;
  const std::string unreachable = gone.Url("/");
  gone.Stop();
  // The backend is given its base address without the closing slash, so the last character of
  // Url("/") is cut off.
  backend = std::make_shared<BackendService>(BackendService::Settings(
      unreachable.substr(0, unreachable.size() - 1), "", kGame, kSecret, "", false));
  login = MakeLogin(gone.Url("/country"));
  // An unreachable backend does not throw: the login ends normally, without a token and with the
  // "timeout" error line.
  LogIn();
  EXPECT_FALSE(login->LoginToken());
  EXPECT_THAT(log->Messages(LogLevel::Error), testing::Contains("Error while login timeout"));
  // The lookup failed, so there is no install country yet; the rest is stored.
  EXPECT_FALSE(PlayerPrefs::HasKey("install_country"));
  EXPECT_EQ(PlayerPrefs::GetString("install_region"), "DE");
  EXPECT_EQ(PlayerPrefs::GetString("install_date"), "1700000000");

  // The next run is online and learns the country.
  backend = std::make_shared<BackendService>(
      BackendService::Settings(fake.BaseUrl(), "", kGame, kSecret, "", false));
  // Needed because the service made above was built on the unreachable backend. The stored prefs
  // carry over, as they would between two runs.
  login = MakeLogin(fake.CountryUrl());
  fake.CountryIs("PT");
  LogIn();
  // The install country is filled in by the first login that learns one, even when the install
  // date and region were stored in an earlier run.
  EXPECT_EQ(PlayerPrefs::GetString("install_country"), "PT");
  EXPECT_EQ(LastLoginData()["install_country"], "PT");
  EXPECT_EQ(LastLoginData()["current_country"], "PT");
}

TEST_F(VortanelLoginServiceTest, FailedLookupIsSentAsEmptyButNotStored) {
  fake.CountryAnswers(LoopbackReply::Status(500));
  LogIn();
  // "Empty" is the word sent for an unknown country. It must stay out of the prefs: once stored it
  // would count as the install country, and a later successful lookup could no longer fill it in.
  EXPECT_EQ(LastLoginData()["current_country"], "Empty");
  EXPECT_EQ(LastLoginData()["install_country"], "Empty");
  EXPECT_FALSE(PlayerPrefs::HasKey("install_country"));
}

TEST_F(VortanelLoginServiceTest, InstallDateThatIsNoNumberIsReplaced) {
  PlayerPrefs::SetString("install_date", "last tuesday");
  LogIn();
  EXPECT_EQ(log->Messages(LogLevel::Warning),
            Lines{"Stored \"install_date\" is not a number; a fresh install date is stored"});
  EXPECT_EQ(PlayerPrefs::GetString("install_date"), "1700000000");
  EXPECT_EQ(LastLoginData()["install_date"], kStartSeconds);
  EXPECT_EQ(login->LoginToken(), "fake-token-1");

  log->Clear();
  // An hour later the date sent is still the first replacement and no warning appears, so the
  // repair was stored and is not repeated at each login.
  engine->ManualWall()->Advance(std::chrono::hours(1));
  LogIn();
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
  EXPECT_EQ(LastLoginData()["install_date"], kStartSeconds);
}

TEST_F(VortanelLoginServiceTest, NoTokenMeansTokenEmptyWithoutARequest) {
  // value_or turns "no token yet" into an empty text, so the state before a login and a login
  // without a token reach the backend the same way.
  auto send = [&] {
    return backend->SendPostWithTokenAsync(1, 1, "api/config", login->LoginToken().value_or(""),
                                           VersionParams());
  };
  auto before_login = send();
  // Completed without a single frame being stepped: the backend answers by itself, with
  // token_empty in the error list. The hit count at the end confirms that the server saw nothing.
  ASSERT_TRUE(before_login.IsCompleted());
  EXPECT_EQ(before_login.Result()->error, Lines{"token_empty"});

  fake.LoginSucceedsWithoutToken();
  LogIn();
  ASSERT_EQ(login->LoginToken(), "");
  auto without_token = send();
  ASSERT_TRUE(without_token.IsCompleted());
  EXPECT_EQ(without_token.Result()->error, Lines{"token_empty"});
  EXPECT_EQ(fake.Hits(fake.ConfigPath()), 0);
}

TEST_F(VortanelLoginServiceTest, NothingSecretReachesTheLog) {
  const std::string token = "tok-9d1f0c2e77";
  fake.LoginSucceeds(token);
  LogIn();
  auto config =
      backend->SendPostWithTokenAsync(1, 1, "api/config", *login->LoginToken(), VersionParams());
  ASSERT_TRUE(Await(config));
  ASSERT_TRUE(config.Result()->success);
  // One request the backend refuses, so that its error line is logged too.
  fake.ConfigAnswers(LoopbackReply::Status(500));
  auto refused = backend->SendPostWithTokenAsync(1, 1, "api/config", token, VersionParams());
  ASSERT_TRUE(Await(refused));
  EXPECT_THAT(fake.Problems(), IsEmpty());

  // Taken after both requests, so it covers the lines of a successful call as well as those of a
  // refused one.
  const std::string text = log->AllText();
  // These two checks show that the requests really were logged. Without them the searches below
  // would also pass on an empty log.
  EXPECT_TRUE(log->Contains("Request to " + fake.BaseUrl() + "/morvassel/api/config"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Error while receiving data from "));
  for (const std::string& secret : {token, std::string(kSecret), std::string("prod-secret-0000")})
    EXPECT_EQ(text.find(secret), std::string::npos) << "the log holds " << secret;
  // The header names must be absent too, not just their values, which shows that the request
  // headers are left out of the log altogether.
  for (const char* header : {"X-API-KEY", "accept-encoding", "application/json"})
    EXPECT_EQ(text.find(header), std::string::npos) << "the log holds " << header;
}

TEST_F(VortanelLoginServiceTest, SocialLoginReadsTheNestedReply) {
  // The social login posts to its own route but uses the same request_data members as the device
  // login. Token and accounts lie two levels deep in the reply, under data and again data.
  fake.Server().Handle("/morvassel/api/secure/login/facebook", [](const auto& request) {
    auto body = ordered_json::parse(request.body);
    EXPECT_EQ(body["request_data"]["facebook_access_token"], "fb-abc");
    EXPECT_EQ(body["request_data"]["appsflyer_id"], "af-1");
    return LoopbackReply::Json(
        R"({"success":true,"data":{"data":{"token":"tok-F","accounts":[{"userId":3}]}}})");
  });
  auto task = login->LoginFb("fb-abc", "af-1");
  ASSERT_TRUE(Await(task));
  task.Result();
  EXPECT_EQ(login->LoginToken(), "tok-F");
  EXPECT_EQ(login->DefaultAccount().userId, 3);
}

TEST_F(VortanelLoginServiceTest, SocialAccessTokenIsMaskedInTheRequestLog) {
  const std::string access_token = "fb-access-6c2e90d4";
  std::string received;
  // The handler writes to a local of this test, which is read only after the task has ended.
  fake.Server().Handle("/morvassel/api/secure/login/facebook", [&received](const auto& request) {
    received = ordered_json::parse(request.body)["request_data"]["facebook_access_token"];
    return LoopbackReply::Json(R"({"success":true,"data":{"data":{"token":"tok-F"}}})");
  });
  auto task = login->LoginFb(access_token, "af-1");
  ASSERT_TRUE(Await(task));
  task.Result();
  // The backend gets the token; the log only its place.
  EXPECT_EQ(received, access_token);
  EXPECT_FALSE(log->Contains(access_token));
  Lines data_lines;
  for (const std::string& line : log->Messages(LogLevel::Info))
    if (line.starts_with("--With Data  ")) data_lines.push_back(line);
  // Exactly one data line is expected, so the checks below cannot miss a second copy of the body.
  // The search of the whole log above covers the other lines.
  ASSERT_EQ(data_lines.size(), 1u);
  const std::string& line = data_lines[0];
  EXPECT_NE(line.find(R"("facebook_access_token":"***")"), std::string::npos) << line;
  // Everything else of the body is logged as it was sent.
  EXPECT_NE(line.find(R"("device_id":"device-42","application_id":)"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("appsflyer_id":"af-1")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"(,"sig":")"), std::string::npos) << line;
}

TEST_F(VortanelLoginServiceTest, LoginOutlivesTheCallersReference) {
  auto task = login->Login("");
  // Drops the test's reference while the login is still under way. The running login has to keep
  // the service alive by itself, or the steps that follow the country lookup would work on a
  // destroyed object.
  login.reset();
  ASSERT_TRUE(Await(task));
  task.Result();
  EXPECT_EQ(fake.Hits(fake.LoginPath()), 1);
}

class CountryInfoTest : public testing_support::EngineTest {
 protected:
  // "?" stands for a lookup that never ended. No case expects it, so a hang cannot be mistaken for
  // the answer "Empty".
  std::string Lookup(const CountryInfo& info) {
    auto task = info.GetCountry();
    if (!platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); })) return "?";
    return task.Result();
  }
  testing_support::LoopbackServer server;
};

// A country counts only when it is a text member of a JSON object in a successful reply. The words
// error and timeout spoil a reply wherever they stand: "Errorland" is refused as a country, and a
// note saying "timeout soon" turns a valid "SE" into "Empty". A status of 500 does so as well,
// whatever the body says.
TEST_F(CountryInfoTest, AnswersTheCountryOrEmpty) {
  const std::vector<std::pair<LoopbackReply, std::string>> cases = {
      {LoopbackReply::Json(R"({"ip":"203.0.113.7","country":"SE"})"), "SE"},
      {LoopbackReply::Json(R"({"country":"SE"})").Gzipped(), "SE"},
      {LoopbackReply::Json(R"({"country":"Errorland"})"), "Empty"},
      {LoopbackReply::Json(R"({"note":"timeout soon","country":"SE"})"), "Empty"},
      {LoopbackReply::Json(R"({"ip":"203.0.113.7"})"), "Empty"},
      {LoopbackReply::Json(R"({"country":46})"), "Empty"},
      {LoopbackReply::Json(R"(["SE"])"), "Empty"},
      {LoopbackReply::Text("<html>SE</html>"), "Empty"},
      {LoopbackReply::Status(500, R"({"country":"SE"})"), "Empty"},
  };
  for (const auto& [reply, country] : cases) {
    SCOPED_TRACE(reply.body);
    // Replaces the reply of the round before, so one server and one path serve all the cases.
    server.Reply("/json", reply);
    EXPECT_EQ(Lookup(CountryInfo(server.Url("/json"))), country);
  }
  // The lookup logs nothing of its own.
  EXPECT_EQ(log->AllText(), "");
}

TEST_F(CountryInfoTest, SlowAnswerIsEmptyAfterTheTimeOut) {
  EXPECT_EQ(CountryInfo::DEFAULT_TIMEOUT_SECONDS, 5);
  // The reply is held for three seconds against a limit of one, so the lookup gives up first. The
  // single hit shows that it does not try again.
  server.Reply("/json", LoopbackReply::Json(R"({"country":"SE"})").Delayed(3s));
  EXPECT_EQ(Lookup(CountryInfo(server.Url("/json"), 1)), "Empty");
  EXPECT_EQ(server.Hits("/json"), 1);
}

TEST_F(CountryInfoTest, WithoutAnAddressNothingIsSent) {
  auto task = CountryInfo("").GetCountry();
  // No frame is stepped before this check, so a lookup without an address ends on the spot and
  // leaves one info line saying why.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), "Empty");
  EXPECT_EQ(log->Messages(LogLevel::Info),
            Lines{"Country lookup address is not set: the country stays unknown"});
  // An address that is set but is not a web address also ends as "Empty" rather than as an
  // exception.
  EXPECT_EQ(Lookup(CountryInfo("ftp://example.org/")), "Empty");
}

class VortanelLoginServiceSettingsTest : public testing_support::EngineTest {};

TEST_F(VortanelLoginServiceSettingsTest, ShippedSettingsLookUpNothing) {
  auto settings =
      VortanelLoginService::Settings::Load(VortanelLoginService::Settings::DefaultFile());
  EXPECT_GT(settings.RequestTimeout(), 0);
  EXPECT_GT(settings.RequestTryCount(), 0);
  EXPECT_EQ(settings.Route(), "api/secure/login/device");
  EXPECT_EQ(settings.RouteFb(), "api/secure/login/facebook");
  // With an empty address the country lookup sends nothing, so the country is unknown until an
  // address is configured.
  EXPECT_EQ(settings.GetCountryUri(), "");
  EXPECT_EQ(log->AllText(), "");
}

// A time-out of 0 would let the login wait for ever, so a setting that is
// missing or unusable takes the default of 10 seconds.
TEST_F(VortanelLoginServiceSettingsTest, UnusableTimeOutTakesTheDefault) {
  struct Case {
    const char* name;
    // None: no file at all.
    std::optional<std::string> text;
    int timeout;
  };
  // Only a whole number above zero is used as it stands. The text "10" and the fraction 10.0 are
  // not converted, and a broken or absent file makes Load fall back instead of throwing.
  const std::vector<Case> cases = {
      {"usable", R"({"_request_timeout":4,"_request_try_count":2})", 4},
      {"missing", R"({"_request_try_count":2})", 10},
      {"a text", R"({"_request_timeout":"10"})", 10},
      {"a fraction", R"({"_request_timeout":10.0})", 10},
      {"zero", R"({"_request_timeout":0})", 10},
      {"negative", R"({"_request_timeout":-3})", 10},
      {"null", R"({"_request_timeout":null})", 10},
      {"not JSON", "_request_timeout = 10", 10},
      {"absent file", std::nullopt, 10},
  };
  const auto file = data_dir.Path() / "vortanel_login_service.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the file of the round before; otherwise the absent-file case would read the text
    // of the case ahead of it.
    std::filesystem::remove(file);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Load opens the file.
    if (c.text) std::ofstream(file) << *c.text;
    EXPECT_EQ(VortanelLoginService::Settings::Load(file).RequestTimeout(), c.timeout);
  }
  // Settings built in code, without any file, have the same default.
  EXPECT_EQ(VortanelLoginService::Settings().RequestTimeout(), 10);
}

TEST_F(VortanelLoginServiceSettingsTest, InstallersWireTheLoginToTheBackend) {
  VortanelLoginServiceInstaller installer(VortanelLoginService::Settings(3, 2));
  EXPECT_EQ(installer.Order(), 1);
  EXPECT_TRUE(installer.IsInstallOnAppContext());
  auto container = platform::di::Container::CreateRoot();
  // The login service is built on the backend service, so the container needs bindings from both
  // installers before the login can be resolved.
  BackendServiceInstaller(BackendService::Settings()).InstallBindings(*container);
  installer.InstallBindings(*container);
  auto service = container->Resolve<IVortanelLoginService>();
  ASSERT_TRUE(service);
  // Resolving twice gives the same object, so all users of the container share one token and one
  // account list.
  EXPECT_EQ(container->Resolve<IVortanelLoginService>(), service);
  // The settings stay private to the installer: they reach the service but cannot be resolved from
  // the container.
  EXPECT_FALSE(container->TryResolve<VortanelLoginService::Settings>());

  // With the shipped offline settings the login ends at once, without a request.
  platform::prefs::ScopedPlayerPrefs prefs(engine->App().persistent_data_path);
  auto task = service->Login("");
  // Neither a country address nor a usable backend is set, so nothing has to be waited for and the
  // login is over before Login returns. It still ends as an ordinary failure, with no token and
  // one error line.
  ASSERT_TRUE(task.IsCompleted());
  task.Result();
  EXPECT_FALSE(service->LoginToken());
  EXPECT_EQ(log->Messages(LogLevel::Error), Lines{"Error while login timeout"});
  container->Dispose();
}

}  // namespace
