#pragma once
// Test support for playing levels in logic: level documents written by the tests, the game's
// play services built through a DI container the way the game wires them, the answer-field
// half of the game screen that reacts to the keyboard mode, and a log of event names.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/levels/level_document.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/i_lose_popup_closer.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/rx/composite_disposable.hpp"

namespace play_test {

using game::signals::GameplaySignals;

// ---- Level documents ----

struct StepPlan {
  StepPlan(const char* answer, const char* text = "") : answer(answer), text(text) {}
  std::string answer;
  // Mark-up of the first step of a riddle stage; empty elsewhere.
  std::string text;
};

struct LevelPlan {
  int balance = 1;
  // "quote", "decode", "brain_riddle", ...
  std::string clueType = "quote";
  std::string introAnswer;
  std::string introText;
  // The play stages, 1 to n - 1; the intro is made from the fields above.
  std::vector<std::vector<StepPlan>> stages;
};

inline nlohmann::json LevelJson(const LevelPlan& plan) {
  nlohmann::json stages = nlohmann::json::array();
  int clue = 1;
  stages.push_back({{"stage",
                     {{{"stage", 0},
                       {"clueNumber", clue++},
                       {"clueType", plan.clueType},
                       {"answer", plan.introAnswer},
                       {"text", plan.introText}}}}});
  for (size_t s = 0; s < plan.stages.size(); ++s) {
    nlohmann::json steps = nlohmann::json::array();
    for (const auto& step : plan.stages[s]) {
      steps.push_back({{"stage", static_cast<int>(s + 1)},
                       {"clueNumber", clue++},
                       {"answer", step.answer},
                       {"text", step.text}});
    }
    stages.push_back({{"stage", steps}});
  }
  return {{"balance", plan.balance}, {"orderNum", plan.balance}, {"stages", stages}};
}

inline std::string DocumentText(const std::vector<LevelPlan>& levels,
                                const std::string& locale = "EN") {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& level : levels) entries.push_back({{"level", LevelJson(level)}});
  nlohmann::json document = {{"data", {{"levels", {{{"locale", locale}, {"levels", entries}}}}}}};
  return document.dump();
}

// Level 1 (the tutorial, a quote), 2 (quote), 3 (decode) and 4 (riddle); every stage of the
// first three has two steps, so each level shows a step inside a stage and a stage end.
inline LevelPlan TutorialLevel() {
  return {1,
          "quote",
          "cat",
          "<q>Ann</q><s0>Cats</s0> <s1>nap</s1> <s2>often</s2>",
          {{{"cot"}, {"dot"}}, {{"dog"}, {"fog"}}}};
}
inline LevelPlan QuoteLevel() {
  return {2,
          "quote",
          "rain",
          "<q>Bo</q><s0>Rain</s0> <s1>falls</s1> <s2>softly</s2>",
          {{{"main"}, {"mail"}}, {{"tail"}, {"tall"}}}};
}
inline LevelPlan DecodeLevel() {
  return {3,
          "decode",
          "xqzw",
          "<q>Cy</q><s0>XQZW</s0><s1>Keep</s1> <s2>calm</s2>",
          {{{"keep"}, {"deep"}}, {{"calm"}, {"keep calm"}}}};
}
inline LevelPlan RiddleLevel() {
  return {
      4,
      "brain_riddle",
      "",
      "",
      {{{"piano", "<s><t>What has keys but no locks?</t><p>piano</p></s>"}, {"organ"}},
       {{"map", "<s><t>Cities without houses?</t><h><t>Paper</t><p>fold</p></h></s>"}, {"atlas"}}}};
}
inline std::vector<LevelPlan> SampleLevels() {
  return {TutorialLevel(), QuoteLevel(), DecodeLevel(), RiddleLevel()};
}

// The answers of a level in play order.
inline std::vector<std::vector<std::string>> Answers(const LevelPlan& plan) {
  std::vector<std::vector<std::string>> answers;
  for (const auto& stage : plan.stages) {
    auto& out = answers.emplace_back();
    for (const auto& step : stage) out.push_back(step.answer);
  }
  return answers;
}

// ---- The play services ----

class FixedBoosters : public game::user_progress::IBoosterSettingsSource {
 public:
  game::user_progress::BoosterSettings GetBoosterSettings() override { return {3, 2}; }
};

class RecordingLosePopupCloser : public game::progress::ILosePopupCloser {
 public:
  void HideLosePopup(bool animate) override {
    ++hidden;
    lastAnimate = animate;
  }
  int hidden = 0;
  bool lastAnimate = false;
};

struct WorldOptions {
  std::string documentText = DocumentText(SampleLevels());
  // Empty: the level document is absent from the data cache.
  bool withDocument = true;
  std::vector<int> levelMap = {1, 2, 3, 4};
  bool withLevelMap = true;
  std::string gameMode = "keyboard";
  bool withGameMode = true;
  game::data::InitialPlayerStateData player{3, 3};
  std::optional<game::data::RareLevelSettings> rare = std::nullopt;
  // Stop after the start-up chain built the level list, before the entry point's set-up.
  bool runEntryPoint = true;
  std::shared_ptr<game::progress::ILanguageChangeSource> language = nullptr;
};

class FakeLanguageSource : public game::progress::ILanguageChangeSource {
 public:
  platform::core::DisposablePtr SubscribeLanguageChanged(std::function<void()> handler) override {
    return changed.Subscribe(std::move(handler));
  }
  platform::core::Event<> changed;
};

// The services of one run of the game, made by a root container from the saved files of the
// current engine's persistent folder; destroying it ends the run.
class PlayWorld {
 public:
  // beforeEntry runs after the services exist and before any of them is initialised, so a
  // log attached there is the first subscriber of every event.
  explicit PlayWorld(WorldOptions options = {},
                     const std::function<void(PlayWorld&)>& beforeEntry = {})
      : prefs(platform::core::Application::persistentDataPath()), options_(std::move(options)) {
    using namespace game;
    data = std::make_shared<data::DataProvider>();
    data->BindData(std::make_shared<data::InitialPlayerStateData>(options_.player));
    data->BindData(std::make_shared<data::InitialBoosterData>(data::InitialBoosterData{3, 2}));
    if (options_.withLevelMap) {
      data->BindData(std::make_shared<data::InitialLevelMapData>(
          data::InitialLevelMapData{options_.levelMap}));
    }
    if (options_.withGameMode) {
      data->BindData(std::make_shared<data::InitialGameModeSettings>(
          data::InitialGameModeSettings{options_.gameMode}));
    }
    if (options_.withDocument) {
      auto document = levels::LevelDocument::FromText(options_.documentText);
      EXPECT_TRUE(document->Readable()) << document->Error();
      if (document->Readable()) data->BindData(document);
    }

    container = platform::di::Container::CreateRoot();
    platform::di::SignalBusInstaller::Install(*container);
    bus = container->Resolve<platform::di::SignalBus>();
    signals::DeclareGameplaySignals(*bus);
    container->BindInstance<data::IDataProvider>(data);
    container->BindInstance<user_progress::IBoosterSettingsSource>(
        std::make_shared<FixedBoosters>());
    container->BindInstance<progress::ILosePopupCloser>(closer);
    if (options_.language)
      container->BindInstance<progress::ILanguageChangeSource>(options_.language);
    container->BindInterfacesAndSelfTo<user_progress::UserProgressService>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<dark_mode::DarkModeService>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<rare_levels::RareLevelService>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<level_choice::LevelDataProvider>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<progress::GameProgressService>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<progress::LevelProgressService>().AsSingle().NonLazy();
    container->BindInterfacesAndSelfTo<keyboard_mode::KeyboardLevelModifyService>()
        .AsSingle()
        .NonLazy();
    container->Start();

    userProgress = container->Resolve<user_progress::UserProgressService>();
    darkMode = container->Resolve<dark_mode::DarkModeService>();
    rare = container->Resolve<rare_levels::RareLevelService>();
    levels = container->Resolve<level_choice::LevelDataProvider>();
    game = container->Resolve<progress::GameProgressService>();
    level = container->Resolve<progress::LevelProgressService>();
    keyboard = container->Resolve<keyboard_mode::KeyboardLevelModifyService>();

    // The start-up chain: the remote records reach their services, then the level list.
    if (options_.rare)
      rare->SetRareLevelSettings(std::make_shared<data::RareLevelSettings>(*options_.rare));
    levels->Init();
    if (beforeEntry) beforeEntry(*this);
    if (!options_.runEntryPoint) return;
    // The entry point's order.
    userProgress->Init();
    game->Init();
    keyboard->Init();
    level->Init();
    userProgress->SaveUserLevel();
  }

  ~PlayWorld() { container->Dispose(); }
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  // The keyboard's keys, as its views fire them.
  void Type(std::string_view letters) {
    for (char letter : letters) bus->Fire(GameplaySignals::KeyboardCharButtonPressed(letter));
  }
  void Send() { bus->Fire(GameplaySignals::AttemptValidationRequested{}); }
  void Backspace() { bus->Fire(GameplaySignals::KeyboardBackspaceButtonPressed{}); }
  void Revert() { bus->Fire(GameplaySignals::RevertCommand{}); }

  game::progress::LevelField& Field() { return level->LevelField(); }

  platform::prefs::ScopedPlayerPrefs prefs;
  std::shared_ptr<RecordingLosePopupCloser> closer = std::make_shared<RecordingLosePopupCloser>();
  std::shared_ptr<game::data::DataProvider> data;
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<platform::di::SignalBus> bus;
  std::shared_ptr<game::user_progress::UserProgressService> userProgress;
  std::shared_ptr<game::dark_mode::DarkModeService> darkMode;
  std::shared_ptr<game::rare_levels::RareLevelService> rare;
  std::shared_ptr<game::level_choice::LevelDataProvider> levels;
  std::shared_ptr<game::progress::GameProgressService> game;
  std::shared_ptr<game::progress::LevelProgressService> level;
  std::shared_ptr<game::keyboard_mode::KeyboardLevelModifyService> keyboard;

 private:
  WorldOptions options_;
};

// ---- The game screen's answer field ----

inline std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// What the game screen does with the level field: it inserts typed letters at its caret up to
// the answer's length + 1, shows the field in upper case, keeps a wrong attempt for editing,
// empties the field after a right one, shows the answer on a fill and takes the shown text as
// the field's text before the next key, submit or revert.
class ScreenDriver {
 public:
  explicit ScreenDriver(PlayWorld& world)
      : world_(world), shown_(AsciiUpper(world.Field().CurrentFieldValue)) {
    auto& level = *world.level;
    auto& keyboard = *world.keyboard;
    bag_.Add(level.OnChangeLevelField().Subscribe([this] { Show(); }));
    bag_.Add(keyboard.OnLetterValidate().Subscribe([this] { Strip(); }));
    bag_.Add(keyboard.OnLetterRevert().Subscribe([this] { Strip(); }));
    bag_.Add(level.OnValidateLevelField().Subscribe([this] { OnValidated(); }));
    bag_.Add(level.OnFillInputField().Subscribe([this] {
      Strip();
      shown_ = AsciiUpper(Field().TargetFieldValue);
    }));
    bag_.Add(keyboard.OnLetterAdded().Subscribe([this](const char& letter) { Insert(letter); }));
    bag_.Add(keyboard.OnLetterRemoved().Subscribe([this] { Remove(); }));
    bag_.Add(keyboard.IncreaseCaretPosition().Subscribe([this] { MoveCaret(+1); }));
    bag_.Add(keyboard.DecreaseCaretPosition().Subscribe([this] { MoveCaret(-1); }));
    bag_.Add(level.OnLevelStepComplete().Subscribe([this] { TakeAnswerLength(); }));
    bag_.Add(level.OnLevelStageComplete().Subscribe([this] { TakeAnswerLength(); }));
    bag_.Add(level.OnLevelStart().Subscribe([this] {
      shown_.clear();
      caret_ = 0;
      limit_ = 0;
    }));
  }

  // The entry blocker hid: the stage is shown and typing opens.
  void BeginPlay() {
    world_.level->StartStage();
    TakeAnswerLength();
  }

  const std::string& Shown() const { return shown_; }
  int Caret() const { return caret_; }

 private:
  game::progress::LevelField& Field() { return world_.Field(); }

  void TakeAnswerLength() { limit_ = static_cast<int>(Field().TargetFieldValue.size()) + 1; }
  int FixedCaret() {
    int length = static_cast<int>(Field().CurrentFieldValue.size());
    return caret_ < 0 || caret_ > length ? length : caret_;
  }
  void Show() { shown_ = AsciiUpper(Field().CurrentFieldValue); }
  void Strip() { Field().CurrentFieldValue = shown_; }
  void Insert(char letter) {
    Strip();
    if (limit_ < static_cast<int>(Field().CurrentFieldValue.size()) + 1) return;
    int at = FixedCaret();
    Field().CurrentFieldValue.insert(Field().CurrentFieldValue.begin() + at, letter);
    world_.keyboard->UpdateDataAfterAddedLetter();
    caret_ = at + 1;
  }
  void Remove() {
    Strip();
    if (Field().CurrentFieldValue.empty()) return;
    int at = FixedCaret();
    if (at == 0) return;
    Field().CurrentFieldValue.erase(at - 1, 1);
    world_.keyboard->UpdateDataAfterRemovedLetter();
    caret_ = at - 1;
  }
  void MoveCaret(int by) {
    caret_ += by;
    caret_ = FixedCaret();
  }
  void OnValidated() {
    if (Field().IsCorrect()) {
      Field().CurrentFieldValue.clear();
      shown_.clear();
      caret_ = 0;
      return;
    }
    // The attempt goes back into the field for editing.
    Field().CurrentFieldValue = shown_;
  }

  PlayWorld& world_;
  std::string shown_;
  int caret_ = 0;
  int limit_ = 0;
  platform::rx::CompositeDisposable bag_;
};

// ---- Event names in the order they happen ----

class EventLog {
 public:
  // Every event of the level progress, the level sequence and the keyboard mode; property
  // changes under the property's name. The values the properties hold now are not logged.
  void Attach(PlayWorld& world) {
    auto& level = *world.level;
    auto& game = *world.game;
    auto& keyboard = *world.keyboard;
    Record(level.OnLevelStart(), "OnLevelStart");
    Record(level.OnStartStage(), "OnStartStage");
    Record(level.OnUpdateLevelField(), "OnUpdateLevelField");
    Record(level.OnChangeLevelField(), "OnChangeLevelField");
    Record(level.OnValidateLevelField(), "OnValidateLevelField");
    Record(level.OnLevelStepComplete(), "OnLevelStepComplete");
    Record(level.OnMistakeOnLevel(), "OnMistakeOnLevel");
    Record(level.OnLevelStageComplete(), "OnLevelStageComplete");
    Record(level.OnFillInputField(), "OnFillInputField");
    Record(level.OnClueStart(), "OnClueStart");
    Record(level.OnClueFinish(), "OnClueFinish");
    bag_.Add(level.CurrentStage().AsObservable().Skip(1).Subscribe(
        [this](const game::progress::StagePtr&) { names_.push_back("CurrentStage"); }));
    bag_.Add(level.CurrentStep().AsObservable().Skip(1).Subscribe(
        [this](const game::progress::StepPtr&) { names_.push_back("CurrentStep"); }));
    bag_.Add(level.PlayerHealth().AsObservable().Skip(1).Subscribe(
        [this](const int&) { names_.push_back("PlayerHealth"); }));
    Record(game.OnLevelStart(), "Sequence.OnLevelStart");
    Record(game.OnLevelWin(), "Sequence.OnLevelWin");
    Record(game.OnLevelLose(), "Sequence.OnLevelLose");
    Record(game.OnGetLife(), "Sequence.OnGetLife");
    bag_.Add(keyboard.OnLetterAdded().Subscribe(
        [this](const char&) { names_.push_back("Keyboard.OnLetterAdded"); }));
    Record(keyboard.OnLetterRemoved(), "Keyboard.OnLetterRemoved");
    Record(keyboard.OnLetterValidate(), "Keyboard.OnLetterValidate");
    Record(keyboard.OnLetterRevert(), "Keyboard.OnLetterRevert");
    Record(keyboard.IncreaseCaretPosition(), "Keyboard.IncreaseCaretPosition");
    Record(keyboard.DecreaseCaretPosition(), "Keyboard.DecreaseCaretPosition");
  }

  // What was logged since the last call.
  std::vector<std::string> Take() { return std::exchange(names_, {}); }

 private:
  void Record(const platform::rx::Observable<platform::rx::Unit>& stream, std::string name) {
    bag_.Add(stream.Subscribe([this, name] { names_.push_back(name); }));
  }

  std::vector<std::string> names_;
  platform::rx::CompositeDisposable bag_;
};

}  // namespace play_test
