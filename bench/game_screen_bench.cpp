// Cost of one frame of the game screen's full widget tree (header, clue panel with its three
// cards, twelve solved words, the answer panel with its caret, the keyboard's 26 keys and the
// booster), headless and through the software renderer; and of one key press through a key
// to the signal bus.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/factories/template_instantiation.hpp"
#include "foundation/input/input_core_installer.hpp"
#include "foundation/ui_core/ui_core.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/widgets/booster_clue.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
#include "game_screen/widgets/game_input_panel.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "game_screen/widgets/words_container.hpp"
#include "platform/assets/assets.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/screen.hpp"
#include "support/game_screen/fakes.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace game_screen;
using platform::core::GameObject;

class Texts final : public widgets::ILocalizedTexts {
 public:
  std::string GetTextByPlace(std::string_view, std::string_view id) const override {
    return std::string(id);
  }
};

class Boosters final : public game::user_progress::IBoosterSettingsSource {
 public:
  game::user_progress::BoosterSettings GetBoosterSettings() override { return {3, 2}; }
};

// The widgets of one game screen, made from their templates through a container.
class GameScreenTree {
 public:
  explicit GameScreenTree(platform::core::Engine& engine)
      : engine_(engine), prefs_(folder_.Path()), catalog_(platform::assets::FindContentFolder()) {
    engine.App().persistent_data_path = folder_.Path().string();
    auto load = widgets::WidgetSprites::LoadAsync();
    engine.StepUntil([&] { return load.IsCompleted(); }, 20);
    auto sprites = load.Result();
    widgets::RegisterPictureSprites(catalog_);
    widgets::RegisterWidgetTemplates(catalog_, sprites);
    keyboard::RegisterKeyboardTemplate(catalog_, sprites);

    level_->SetLevel(game_screen_testing::MakeLevel(
        game::levels::LevelType::quote,
        "<q>Benjamin Franklin</q><s0>Well done</s0> <s1>is better</s1> <s2>than well said.</s2>",
        {{{"well", "The opposite of badly"}, {"done", "Finished"}}, {{"said", "Spoken"}}}));
    progress_ =
        std::make_shared<game::user_progress::UserProgressService>(std::make_shared<Boosters>());
    progress_->Init();

    container_ = platform::di::Container::CreateRoot();
    platform::di::SignalBusInstaller::Install(*container_);
    bus_ = container_->Resolve<platform::di::SignalBus>();
    game::signals::DeclareGameplaySignals(*bus_);
    foundation::input::InputCoreInstaller().InstallBindings(*container_);
    foundation::ui_core::UICoreInstaller().InstallBindings(*container_);
    container_->BindInstance(std::make_shared<game::dark_mode::DarkModeService>());
    container_->BindInstance<widgets::ILocalizedTexts>(std::make_shared<Texts>());
    container_->BindInstance<game::progress::ILevelProgressService>(level_);
    container_->BindInstance<game::progress::IGameProgressService>(game_);
    container_->BindInstance<game::data::IDataProvider>(
        std::make_shared<game::data::DataProvider>());
    container_->BindInstance<game::user_progress::IUserProgressService>(progress_);
    container_->BindInstance<game::services::IGameAnalyticsService>(
        std::make_shared<game_screen_testing::RecordingAnalytics>());
    container_->BindInstance<game::services::IGameAdsService>(
        std::make_shared<game_screen_testing::ScriptedAds>());
    container_->Start();

    auto ui = container_->Resolve<foundation::ui_core::IUiService>();
    root_ = platform::ui::CreateUiObject("GameScreen", ui->UIRoot()->Owner());
    platform::ui::RectOf(root_)->Stretch();
    root_->SetSiblingIndex(1);

    auto header =
        Make(widgets::kLevelHeaderTemplateGuid)->GetComponent<widgets::LevelInfoSetterKeyboard>();
    screen_ = std::make_shared<game_screen_testing::FakeGamePanelScreen>(level_, game_);
    header->_gamePanelScreen = screen_;
    header->Owner()->SetActive(false);
    header->Owner()->SetActive(true);
    Make(widgets::kCluePanelTemplateGuid);
    auto words = Make(widgets::kWordsListTemplateGuid)->GetComponent<widgets::WordsContainer>();
    auto panel = Make(widgets::kAnswerPanelTemplateGuid)->GetComponent<widgets::GameInputPanel>();
    keyboard_ = Make(keyboard::kKeyboardTemplateGuid)->GetComponent<keyboard::Keyboard>();
    Make(widgets::kBoosterTemplateGuid);
    engine.StepFrame();
    level_->FireStartStage();
    for (int i = 0; i < 12; ++i) words->AddWord("WORD" + std::to_string(i), 5, true);
    panel->inputFieldCaretPosition->SetText("WEL");
    panel->inputFieldCaretPosition->SetStringPosition(3);
    panel->UpdateCustomCaretPosition();
    // Past every slide and fade, so the frames measured are those of a screen at rest.
    engine.StepSeconds(2);
  }
  ~GameScreenTree() {
    GameObject::Destroy(root_);
    container_->Dispose();
  }

  const std::shared_ptr<keyboard::Keyboard>& Keyboard() const { return keyboard_; }
  platform::di::SignalBus& Bus() { return *bus_; }

 private:
  std::shared_ptr<GameObject> Make(const char* guid) {
    auto handle = catalog_.LoadAssetAsync<platform::assets::Template>(guid);
    engine_.StepUntil([&] { return handle.IsDone(); }, 10);
    auto made = foundation::factories::InstantiateTemplate(*container_, *handle.Result(), root_);
    handle.Release();
    return made;
  }

  platform::core::Engine& engine_;
  testing_support::TempDir folder_{"morvassel-bench"};
  platform::prefs::ScopedPlayerPrefs prefs_;
  platform::assets::AssetCatalog catalog_;
  std::shared_ptr<game_screen_testing::FakeLevelProgress> level_ =
      std::make_shared<game_screen_testing::FakeLevelProgress>();
  std::shared_ptr<game_screen_testing::FakeGameProgress> game_ =
      std::make_shared<game_screen_testing::FakeGameProgress>();
  std::shared_ptr<game::user_progress::UserProgressService> progress_;
  std::shared_ptr<game_screen_testing::FakeGamePanelScreen> screen_;
  std::shared_ptr<platform::di::Container> container_;
  std::shared_ptr<platform::di::SignalBus> bus_;
  std::shared_ptr<GameObject> root_;
  std::shared_ptr<keyboard::Keyboard> keyboard_;
};

void BM_GameScreenFrameHeadless(benchmark::State& state) {
  platform::core::Engine engine;
  platform::ui::Screen::SetSize(540, 960);
  GameScreenTree tree(engine);
  auto renderer = std::make_shared<platform::render::HeadlessRenderer>();
  auto hook = platform::render::AttachToFrameLoop(engine, renderer);
  for (auto _ : state) engine.StepFrame();
  hook->Dispose();
}
BENCHMARK(BM_GameScreenFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFrameSoftwareRenderer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  platform::core::Engine engine;
  platform::render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  auto window = platform::render::Window::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  window->SyncScreen();
  GameScreenTree tree(engine);
  auto hook = platform::render::AttachToFrameLoop(engine, window->Renderer());
  engine.StepFrame();
  for (auto _ : state) engine.StepFrame();
  state.counters["glyphs"] = window->Renderer()->LastFrame().glyphs;
  state.counters["quads"] = window->Renderer()->LastFrame().quads;
  hook->Dispose();
}
BENCHMARK(BM_GameScreenFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// A press and a release on one key, as the event system hands them over, to the letter's
// signal on the bus.
void BM_KeyPressToSignalBus(benchmark::State& state) {
  platform::core::Engine engine;
  platform::ui::Screen::SetSize(540, 960);
  GameScreenTree tree(engine);
  std::shared_ptr<keyboard::KeyboardCharButton> key;
  for (const auto& candidate : tree.Keyboard()->keyboardButtons)
    if (candidate->Character() == 'K') key = candidate;
  int typed = 0;
  auto subscription =
      tree.Bus().Subscribe<game::signals::GameplaySignals::KeyboardCharButtonPressed>(
          [&typed](const game::signals::GameplaySignals::KeyboardCharButtonPressed&) { ++typed; });
  platform::ui::PointerEventData data;
  data.click_count = 1;
  data.pointer_current_raycast.game_object = key->background->Owner();
  for (auto _ : state) {
    key->OnPointerDown(data);
    key->OnPointerUp(data);
  }
  if (typed != static_cast<int>(state.iterations())) state.SkipWithError("a press was lost");
  subscription->Dispose();
}
BENCHMARK(BM_KeyPressToSignalBus);

}  // namespace
