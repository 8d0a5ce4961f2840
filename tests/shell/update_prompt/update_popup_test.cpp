// The update prompt: the mediator's decision from the versions, the once-a-day
// rule of the soft prompt, the stored showing, and the popup itself driven by
// the pointer through the software renderer.

#include "shell/update_prompt/update_popup.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/input/input_core_installer.hpp"
#include "foundation/ui_core/screen_resources_resolver.hpp"
#include "foundation/ui_core/ui_core_installer.hpp"
#include "foundation/ui_core/ui_service.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/image.hpp"
#include "shell/localization/vort_localization.hpp"
#include "shell/update_prompt/common_popup_mediator.hpp"
#include "shell/update_prompt/update_popup_save_data_model.hpp"
#include "shell/update_prompt/update_popup_template.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {
using namespace std::chrono;
using platform::core::LogLevel;
using platform::prefs::PlayerPrefs;
using platform::render::Pixel;
using shell::update_prompt::CommonPopupMediator;
using shell::update_prompt::UpdatePopup;
using Reason = CommonPopupMediator::ShowUpdatePopupReason;
using Settings = game::data::UpdatePopupSettings;

std::shared_ptr<const Settings> Versions(std::string hard, std::string soft) {
  return std::make_shared<Settings>(Settings{std::move(hard), std::move(soft)});
}

class UpdatePrompt : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    if (old) saved_tz_ = old;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // 2024-01-15 10:00 local (UTC+1).
    engine->ManualWall()->Set(sys_days{2024y / 1 / 15} + 9h);
    engine->App().version = "1.0.7";
    engine->App().open_url = [this](const std::string& url) { opened.push_back(url); };
  }
  void TearDown() override {
    if (container) container->Dispose();
    container.reset();
    engine.reset();
    window.reset();
    if (saved_tz_)
      setenv("TZ", saved_tz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // The UI core over a software window, with the prompt's template and
  // settings; without a template the prompt cannot be shown.
  void Start(bool with_template = true) {
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
    auto load = game_screen::widgets::WidgetSprites::LoadAsync();
    engine->StepUntil([&] { return load.IsCompleted(); }, 20);
    if (with_template) shell::update_prompt::RegisterUpdatePopupTemplate(catalog, load.Result());
    container = platform::di::Container::CreateRoot();
    container->BindInterfacesAndSelfTo<game::dark_mode::DarkModeService>().AsSingle();
    foundation::input::InputCoreInstaller().InstallBindings(*container);
    foundation::ui_core::UICoreInstaller().InstallBindings(*container);
    foundation::ui_core::ScreenTable table{"Prompt", {}};
    table.Add<UpdatePopup>(shell::update_prompt::kUpdatePopupGuid);
    foundation::ui_core::BindScreenTable(*container, table);
    container->BindInstance(std::make_shared<shell::update_prompt::UpdatePopupSettings>(
        shell::update_prompt::UpdatePopupSettings{"https://play.example.com/"}));
    container->BindInterfacesAndSelfTo<CommonPopupMediator>().AsSingle();
    container->Start();
    mediator = container->Resolve<CommonPopupMediator>();
  }

  // Decides and asks to show; runs frames until the prompt is up.
  bool Ask(std::shared_ptr<const Settings> settings) {
    mediator->InitUpdatePopupData(std::move(settings));
    bool shown = mediator->TryShowUpdatePopup([this] { ++closes; });
    engine->StepUntil([&] { return Popup() != nullptr; }, 30);
    Step(20);
    return shown;
  }

  std::shared_ptr<UpdatePopup> Popup() {
    auto ui = container->Resolve<foundation::ui_core::IUiService>();
    auto* shown = ui->ShownScreens().Find(typeid(UpdatePopup));
    return shown ? std::dynamic_pointer_cast<UpdatePopup>(*shown) : nullptr;
  }
  std::shared_ptr<platform::core::GameObject> Part(const std::string& path) {
    return Popup()->Owner()->Find(path);
  }
  void StoreLastShowing(sys_time<milliseconds> instant) {
    PlayerPrefs::SetString(CommonPopupMediator::KeySaveModel,
                           shell::update_prompt::UpdatePopupSaveDataModel{instant}.ToJson());
  }
  platform::render::Screenshot Shot(const std::string& name) {
    Step();
    auto shot = window->Renderer()->Capture();
    testing_support::SaveScreenshot(shot, "update_prompt", name);
    return shot;
  }

  std::optional<std::string> saved_tz_;
  platform::prefs::ScopedPlayerPrefs prefs{engine->App().persistent_data_path};
  std::shared_ptr<shell::localization::VortLocalization> texts =
      shell::localization::VortLocalization::LoadFromContent();
  platform::assets::AssetCatalog catalog;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<CommonPopupMediator> mediator;
  std::vector<std::string> opened;
  int closes = 0;
};

TEST_F(UpdatePrompt, VersionsDecideHardSoftOrNone) {
  Start();
  struct Case {
    const char* hard;
    const char* soft;
    const char* app;
    Reason reason;
  };
  for (Case c : {Case{"1.0.5", "1.0.9", "1.0.7", Reason::ShowSoft},
                 Case{"1.0.7", "0.1", "1.0.7", Reason::ShowHard},
                 Case{"1.0.5", "1.0.7", "1.0.7", Reason::ShowSoft},
                 Case{"1.0", "1.0", "1.0.0", Reason::DontShow},
                 Case{"0.0", "0.0", "1.0.7", Reason::DontShow}}) {
    engine->App().version = c.app;
    mediator->InitUpdatePopupData(Versions(c.hard, c.soft));
    EXPECT_EQ(mediator->Reason(), c.reason) << c.hard << " " << c.soft << " " << c.app;
  }
}

TEST_F(UpdatePrompt, BadVersionsAndAMissingRecordKeepTheReasonAndShowNothing) {
  Start();
  EXPECT_FALSE(Ask(nullptr));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No update prompt settings"));

  mediator->InitUpdatePopupData(Versions("1.0.5", "1.0.9"));
  ASSERT_EQ(mediator->Reason(), Reason::ShowSoft);
  for (auto [hard, soft] :
       {std::pair{"abc", "1.0.9"}, std::pair{"9.0", ""}, std::pair{"1.2147483648", "9.0"}}) {
    log->Clear();
    mediator->InitUpdatePopupData(Versions(hard, soft));
    EXPECT_EQ(log->Messages(LogLevel::Info),
              std::vector<std::string>{std::string("Incorrect version configuration ") + hard +
                                       ", " + soft});
    EXPECT_EQ(mediator->Reason(), Reason::ShowSoft);
  }

  // A first decision from bad texts leaves no prompt.
  CommonPopupMediator first(container->Resolve<foundation::ui_core::IUiService>());
  first.InitUpdatePopupData(Versions("1.99999999999999", "9.0"));
  EXPECT_EQ(first.Reason(), Reason::DontShow);
  EXPECT_FALSE(first.TryShowUpdatePopup([] {}));
}

TEST_F(UpdatePrompt, ASoftPromptShowsAtMostOncePerCalendarDay) {
  Start();
  struct Case {
    const char* what;
    sys_time<milliseconds> last;
    sys_time<milliseconds> now;
    bool shown;
  };
  // Local time is UTC+1 in January.
  auto at = [](year_month_day day, hours h, minutes m = 0min) {
    return sys_time<milliseconds>(sys_days{day} + h + m - 1h);
  };
  for (Case c :
       {Case{"yesterday 23:00, now 08:00", at(2024y / 1 / 14, 23h), at(2024y / 1 / 15, 8h), true},
        Case{"today 00:30, now 23:59", at(2024y / 1 / 15, 0h, 30min),
             at(2024y / 1 / 15, 23h, 59min), false},
        Case{"today 00:30, now midnight", at(2024y / 1 / 15, 0h, 30min), at(2024y / 1 / 16, 0h),
             true},
        Case{"today, clock set back a day", at(2024y / 1 / 15, 10h), at(2024y / 1 / 14, 12h),
             false},
        Case{"a week ago", at(2024y / 1 / 8, 10h), at(2024y / 1 / 15, 9h), true}}) {
    StoreLastShowing(c.last);
    engine->ManualWall()->Set(c.now);
    mediator->InitUpdatePopupData(Versions("0.1", "9.0"));
    bool shown = mediator->TryShowUpdatePopup([] {});
    EXPECT_EQ(shown, c.shown) << c.what;
    Step(30);
    if (auto popup = Popup()) {
      popup->Hide(false);
      Step();
    }
  }
}

// Only a showing rewrites the stored date, so a stored text that does not
// read must not keep the soft prompt away: it counts as no showing at all.
TEST_F(UpdatePrompt, AStoredShowingThatCannotBeReadCountsAsNone) {
  Start();
  for (const char* stored : {"not json", "null", "{}", "{\"Last Date Showed Update Popup\": 5}",
                             "{\"Last Date Showed Update Popup\": \"soon\"}",
                             "{\"Last Date Showed Update Popup\": \"2024-02-30T10:00:00\"}"}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetString(CommonPopupMediator::KeySaveModel, stored);
    log->Clear();
    EXPECT_TRUE(Ask(Versions("0.1", "9.0")));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning,
                              "The update prompt's last showing cannot be read"));
    // The showing stored a readable date, so the rule of one a day holds
    // again from here on.
    EXPECT_TRUE(shell::update_prompt::UpdatePopupSaveDataModel::ReadLastShowing(
        PlayerPrefs::GetString(CommonPopupMediator::KeySaveModel)));
    Popup()->Hide(false);
    Step();
    EXPECT_FALSE(Ask(Versions("0.1", "9.0")));
  }
}

TEST_F(UpdatePrompt, TheSoftPromptClosesByItsButtonAndTheStoreButtonOpensTheStorePage) {
  Start();
  ASSERT_TRUE(Ask(Versions("1.0.5", "1.0.9")));
  ASSERT_NE(Popup(), nullptr);
  // Shown and stored at once, flushed to the preferences file.
  EXPECT_EQ(PlayerPrefs::GetString(CommonPopupMediator::KeySaveModel),
            "{\n  \"Last Date Showed Update Popup\": \"2024-01-15T10:00:00+01:00\"\n}");
  auto stored = platform::prefs::PreferencesStore::Open(engine->App().persistent_data_path);
  EXPECT_TRUE(stored->HasKey(CommonPopupMediator::KeySaveModel));

  auto shot = Shot("soft_prompt");
  auto store = Part("Dimmer/Card/StoreButton");
  auto close = Part("Dimmer/Card/CloseButton");
  ASSERT_TRUE(close->ActiveInHierarchy());
  auto [sx, sy] = testing_support::CentreOf(store);
  auto [cx, cy] = testing_support::CentreOf(close);
  auto card = Part("Dimmer/Card");
  auto [kx, ky] = testing_support::CentreOf(card);
  EXPECT_TRUE(testing_support::Near(shot.At(sx - 180, sy), {0x1C, 0x73, 0xFF, 255}))
      << "the store button is the accent pill";
  EXPECT_TRUE(testing_support::Near(shot.At(cx - 180, cy), {0xD9, 0xD3, 0xC7, 255}))
      << "the close button is the card-shadow pill";
  EXPECT_TRUE(testing_support::Near(shot.At(kx - 200, ky - 60), {255, 255, 255, 255}))
      << "the card is white";
  // The dimmer darkens the camera's background at 55%.
  EXPECT_TRUE(testing_support::Near(shot.At(10, 10), {110, 109, 105, 255}, 8));

  testing_support::TapOn(*engine, store);
  EXPECT_EQ(opened,
            std::vector<std::string>{
                "https://play.example.com/store/apps/details?id=com.vortanelgames.morvassel"});
  EXPECT_NE(Popup(), nullptr) << "the store button leaves the prompt up";
  EXPECT_EQ(closes, 0);

  testing_support::TapOn(*engine, close);
  EXPECT_EQ(closes, 1);
  Step(40);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(UpdatePrompt, InTheDarkLookTheCardAndTheButtonsTakeTheDarkPalette) {
  PlayerPrefs::SetInt(game::dark_mode::DarkModeService::kUserToggleKey, 1);
  Start();
  ASSERT_TRUE(Ask(Versions("1.0.5", "1.0.9")));
  auto shot = Shot("soft_prompt_dark");
  auto [sx, sy] = testing_support::CentreOf(Part("Dimmer/Card/StoreButton"));
  auto [cx, cy] = testing_support::CentreOf(Part("Dimmer/Card/CloseButton"));
  auto [kx, ky] = testing_support::CentreOf(Part("Dimmer/Card"));
  EXPECT_TRUE(testing_support::Near(shot.At(sx - 180, sy), {0x4C, 0x8D, 0xFF, 255}));
  EXPECT_TRUE(testing_support::Near(shot.At(cx - 180, cy), {0x0C, 0x0E, 0x14, 255}));
  EXPECT_TRUE(testing_support::Near(shot.At(kx - 200, ky - 60), {0x23, 0x29, 0x38, 255}));
}

TEST_F(UpdatePrompt, TheHardPromptHasNoCloseAndStaysWhateverThePlayerDoes) {
  Start();
  engine->ManualWall()->Set(sys_days{2024y / 5 / 1} + 21h + 250ms);
  ASSERT_TRUE(Ask(Versions("1.0.7", "0.1")));
  auto close = Part("Dimmer/Card/CloseButton");
  EXPECT_FALSE(close->ActiveInHierarchy());
  EXPECT_EQ(PlayerPrefs::GetString(CommonPopupMediator::KeySaveModel),
            "{\n  \"Last Date Showed Update Popup\": \"2024-05-01T23:00:00.25+02:00\"\n}");
  auto shot = Shot("hard_prompt");
  auto [cx, cy] = testing_support::CentreOf(close);
  // The card closes up over the missing button: its place is the dimmer's.
  EXPECT_TRUE(testing_support::Near(shot.At(cx - 180, cy), {110, 109, 105, 255}, 8))
      << "no close button and no empty band where the soft prompt has one";
  auto [sx, sy] = testing_support::CentreOf(Part("Dimmer/Card/StoreButton"));
  EXPECT_TRUE(testing_support::Near(shot.At(sx - 180, sy + 60), {255, 255, 255, 255}))
      << "the card still holds the store button";

  testing_support::Tap(*engine, cx, cy);
  testing_support::Tap(*engine, 10, 10);
  for (int i = 0; i < 3; ++i) testing_support::TapOn(*engine, Part("Dimmer/Card/StoreButton"));
  EXPECT_EQ(opened.size(), 3u);
  Step(60);
  EXPECT_NE(Popup(), nullptr);
  EXPECT_EQ(closes, 0);

  // Asked again in the same run, a hard prompt is due again.
  EXPECT_TRUE(mediator->TryShowUpdatePopup([] {}));
}

TEST_F(UpdatePrompt, ASoftPromptThatCannotBeShownCountsAsClosedAndAHardOneDoesNot) {
  Start(/*with_template=*/false);
  EXPECT_TRUE(Ask(Versions("1.0.5", "1.0.9")));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "The update prompt could not be shown"));

  log->Clear();
  EXPECT_TRUE(Ask(Versions("1.0.7", "0.1")));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "The update prompt could not be shown"));
}

}  // namespace
