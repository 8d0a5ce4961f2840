// The consent check at start-up against a consent-region endpoint on
// 127.0.0.1: each branch of the decision, what it stores, and the popup
// driven by the pointer on its real template.

#include "monetization/consent/gdpr_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/input/input_core_installer.hpp"
#include "monetization/consent/gdpr_pop_up_template.hpp"
#include "monetization/consent/gdpr_service_installer.hpp"
#include "platform/di/container.hpp"
#include "platform/net/web_request.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"
#include "support/loopback_server.hpp"

namespace {
using monetization::consent::GdprPopUp;
using monetization::consent::GdprPopUpLook;
using monetization::consent::GdprService;
using monetization::consent::GdprServiceInstaller;
using platform::core::GameObject;
using platform::core::NetworkReachability;
using platform::task::Task;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;

constexpr const char* kPath = "/getconfig/pubvendors";
constexpr const char* kPrivacy = "https://pages.example/privacy";
constexpr const char* kTerms = "https://pages.example/terms";

class ConsentStart : public testing_support::EngineTest {
 protected:
  ConsentStart() : prefs(data_dir.Path()) {
    platform::ui::Screen::SetSize(1080, 1920);
    engine->App().open_url = [this](const std::string& url) { opened.push_back(url); };
  }
  ~ConsentStart() override {
    EndRun();
    engine.reset();
  }

  // One start of the game: a fresh root container over the same preferences.
  enum class PopUpTemplate { Real, None, WithoutPopUp };
  void StartRun(bool force = false, PopUpTemplate kind = PopUpTemplate::Real,
                std::optional<std::string> url = std::nullopt) {
    EndRun();
    container = platform::di::Container::CreateRoot();
    foundation::input::InputCoreInstaller().InstallBindings(*container);
    std::shared_ptr<platform::assets::Template> popup_template;
    if (kind == PopUpTemplate::Real) {
      popup_template = std::make_shared<platform::assets::Template>(
          monetization::consent::GdprPopUpTemplate([] { return GdprPopUpLook{}; }));
    } else if (kind == PopUpTemplate::WithoutPopUp) {
      popup_template = std::make_shared<platform::assets::Template>(
          "Empty", [](const std::shared_ptr<GameObject>& parent) {
            return platform::ui::CreateUiObject("Empty", parent);
          });
    }
    GdprServiceInstaller(
        GdprService::Settings(force, url ? *url : server.Url(kPath), popup_template),
        GdprPopUp::Settings(kPrivacy, kTerms))
        .InstallBindings(*container);
    container->Start();
    service = std::dynamic_pointer_cast<GdprService>(
        container->Resolve<monetization::consent::IGdprService>());
    init = service->InitAsync();
  }
  void EndRun() {
    service.reset();
    if (container) container->Dispose();
    container.reset();
  }

  // Runs frames until the check has completed or is waiting on the popup.
  void Settle() {
    platform::net::StepFramesUntil(*engine, [&] { return init.IsCompleted() || PopUp(); });
    Step(2);
  }

  std::shared_ptr<GdprPopUp> PopUp() const {
    auto popup = service ? service->PopUpInstance() : nullptr;
    return popup && popup->IsAlive() ? popup : nullptr;
  }

  // A press and release at the centre of the object, as the mouse does it.
  void Tap(const std::shared_ptr<GameObject>& object) {
    auto corners = platform::ui::RectOf(object)->GetWorldCorners();
    platform::core::Vector2 at{(corners[0].x + corners[2].x) / 2,
                               1920.0f - (corners[0].y + corners[2].y) / 2};
    engine->Pointer().position = at;
    engine->Pointer().primary_down = true;
    Step();
    engine->Pointer().primary_down = false;
    Step();
  }

  // The one warning of a failed check, naming the failure.
  void ExpectOneWarning(const std::string& failure) {
    auto warnings = log->Messages(platform::core::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "Consent check: " + failure + "; consent is settled for this run without asking");
  }

  static bool Stored(const char* key) { return platform::prefs::PlayerPrefs::HasKey(key); }
  static int Flag(const char* key) { return platform::prefs::PlayerPrefs::GetInt(key, -1); }

  platform::prefs::ScopedPlayerPrefs prefs;
  LoopbackServer server;
  std::vector<std::string> opened;
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<GdprService> service;
  Task<void> init;
};

TEST_F(ConsentStart, RegionOutsideStoresAcceptedWithoutPopupAndAsksAgainNextStart) {
  server.Reply(kPath, LoopbackReply::Json(R"({"is_request_in_eea_or_unknown": false})"));
  StartRun();
  Settle();
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(PopUp(), nullptr);
  EXPECT_EQ(Flag(GdprService::IS_GDPR_ACCEPTED_KEY), 1);
  EXPECT_FALSE(Stored(GdprService::IS_GDPR_SHOWN_KEY));

  StartRun();
  Settle();
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(server.Hits(kPath), 2);
}

TEST_F(ConsentStart, RegionInsideShowsThePopupUntilTheAcceptButtonIsPressed) {
  server.Reply(kPath, LoopbackReply::Json(R"({"x":1,"is_request_in_eea_or_unknown":true})"));
  StartRun();
  Settle();
  auto popup = PopUp();
  ASSERT_NE(popup, nullptr);
  // Shown is stored before the player answers; accepted is not.
  EXPECT_EQ(Flag(GdprService::IS_GDPR_SHOWN_KEY), 1);
  EXPECT_FALSE(Stored(GdprService::IS_GDPR_ACCEPTED_KEY));
  Step(30);
  EXPECT_FALSE(init.IsCompleted());

  // The page buttons open their addresses and leave the popup up.
  Tap(popup->_privacyPolicyButton->Owner());
  Tap(popup->_termsOFServiceButton->Owner());
  EXPECT_EQ(opened, (std::vector<std::string>{kPrivacy, kTerms}));
  EXPECT_TRUE(popup->IsAlive());
  EXPECT_FALSE(init.IsCompleted());

  Tap(popup->_acceptButton->Owner());
  Step();
  EXPECT_FALSE(popup->IsAlive());
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(Flag(GdprService::IS_GDPR_ACCEPTED_KEY), 1);

  // Accepted and shown: the next start asks nobody.
  StartRun();
  EXPECT_TRUE(init.IsCompleted() || (Step(), init.IsCompleted()));
  EXPECT_EQ(server.Hits(kPath), 1);
  EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(ConsentStart, AnswersWithoutTheRegionFlagSettleForThisRunAndStoreNothing) {
  struct Case {
    const char* what;
    LoopbackReply reply;
    const char* warning;
  };
  const Case cases[] = {
      {"empty answer", LoopbackReply::Text(""), "the consent-region query answered nothing"},
      {"no marker", LoopbackReply::Text("<html>consent service</html>"),
       "the consent-region answer has no region flag"},
      {"server error", LoopbackReply::Status(503, "unavailable"),
       "the consent-region query failed (timeout)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Reply(kPath, c.reply);
    log->Clear();
    StartRun();
    Settle();
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_ACCEPTED_KEY));
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_SHOWN_KEY));
    ExpectOneWarning(c.warning);
  }
}

// A missing or unreadable settings file leaves the address empty: the check
// must not fail with the request, or start-up waits on the loader for ever.
TEST_F(ConsentStart, AnAddressThatCannotBeAskedSettlesWithOneWarning) {
  struct Case {
    std::string url;
    const char* warning;
  };
  const Case cases[] = {
      {"", "the consent-region address is empty"},
      {"ftp://127.0.0.1/getconfig/pubvendors",
       "the consent-region address is not an http or https address"},
      {"consent.example/getconfig/pubvendors",
       "the consent-region address is not an http or https address"},
      {"http://[::1/getconfig/pubvendors", "the consent-region address cannot be parsed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    log->Clear();
    StartRun(false, PopUpTemplate::Real, c.url);
    Settle();
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_FALSE(init.IsFaulted());
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_ACCEPTED_KEY));
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_SHOWN_KEY));
    ExpectOneWarning(c.warning);
  }
}

TEST_F(ConsentStart, AnEndpointThatNeverAnswersSettlesAfterItsTwoTries) {
  server.Stop();
  StartRun();
  Settle();
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(PopUp(), nullptr);
  EXPECT_FALSE(Stored(GdprService::IS_GDPR_ACCEPTED_KEY));
  EXPECT_FALSE(Stored(GdprService::IS_GDPR_SHOWN_KEY));
  ExpectOneWarning("the consent-region query failed (timeout)");
}

TEST_F(ConsentStart, OfflineStartsAskUntilThePopupHasBeenShownOnce) {
  engine->App().internet_reachability = NetworkReachability::NotReachable;
  // Accepted by an earlier region answer, but never shown: the popup comes.
  platform::prefs::PlayerPrefs::SetInt(GdprService::IS_GDPR_ACCEPTED_KEY, 1);
  StartRun();
  Settle();
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_FALSE(init.IsCompleted());
  EXPECT_EQ(Flag(GdprService::IS_GDPR_SHOWN_KEY), 1);

  // Closed without accepting: shown is stored, so the next offline start
  // settles without asking.
  StartRun();
  Settle();
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(PopUp(), nullptr);
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(ConsentStart, TheForceSwitchShowsThePopupWhateverIsStored) {
  platform::prefs::PlayerPrefs::SetInt(GdprService::IS_GDPR_ACCEPTED_KEY, 1);
  platform::prefs::PlayerPrefs::SetInt(GdprService::IS_GDPR_SHOWN_KEY, 1);
  StartRun(/*force=*/true);
  Settle();
  auto popup = PopUp();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(server.TotalHits(), 0);
  Tap(popup->_acceptButton->Owner());
  Step();
  EXPECT_TRUE(init.IsCompleted());
}

TEST_F(ConsentStart, APopUpThatCannotBeMadeSettlesConsentWithAnError) {
  for (auto kind : {PopUpTemplate::None, PopUpTemplate::WithoutPopUp}) {
    SCOPED_TRACE(kind == PopUpTemplate::None ? "no template" : "a template without the popup");
    platform::prefs::PlayerPrefs::DeleteAll();
    log->Clear();
    StartRun(/*force=*/true, kind);
    Settle();
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 1u) << log->AllText();
    // Nothing was shown or accepted, so the next start asks again.
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_SHOWN_KEY));
    EXPECT_FALSE(Stored(GdprService::IS_GDPR_ACCEPTED_KEY));
  }
}

}  // namespace

namespace {

TEST(ConsentSettings, ShippedFilesNameWebPagesAndMissingFieldsKeepTheirDefaults) {
  using monetization::consent::GdprPopUp;
  using monetization::consent::GdprService;
  auto service = GdprService::Settings::Load(GdprService::Settings::DefaultFile());
  ASSERT_TRUE(service);
  EXPECT_FALSE(service->ForceShowGdpr());
  EXPECT_TRUE(platform::core::IsWebAddress(service->EuQueryUrl()));
  EXPECT_TRUE(service->EuQueryUrl().ends_with("/getconfig/pubvendors"));
  auto pages = GdprPopUp::Settings::Load(GdprPopUp::Settings::DefaultFile());
  ASSERT_TRUE(pages);
  EXPECT_TRUE(platform::core::IsWebAddress(pages->PrivacyPolicyURL()));
  EXPECT_TRUE(platform::core::IsWebAddress(pages->TermsOfServiceURL()));

  auto bare = GdprService::Settings::Parse("{}");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->ForceShowGdpr());
  EXPECT_TRUE(bare->EuQueryUrl().empty());
  EXPECT_FALSE(GdprPopUp::Settings::Parse("[1, 2]"));
}

}  // namespace
