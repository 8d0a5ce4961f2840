/*
 * Relays the keyboard's signals as events and edits the answer text in the LevelField it shares
 * with the level progress. Init switches the service on by creating the history and then
 * subscribing, so the handlers use both without checking them. A letter or backspace only raises
 * an event here; the history grows when the screen calls back after changing the field, which ends
 * in RecordEdit. Level, step and stage events reset field and history, and Revert steps back
 * through the recorded texts.
 */
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"

#include <stdexcept>

#include "game/data/settings_records.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "platform/core/log.hpp"

namespace game::keyboard_mode {
namespace {
using game::signals::GameplaySignals;
using platform::core::Log;
}  // namespace

std::shared_ptr<KeyboardLevelModifyService> KeyboardLevelModifyService::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<KeyboardLevelModifyService>(
      resolver.Resolve<progress::ILevelProgressService>(), resolver.Resolve<data::IDataProvider>(),
      resolver.Resolve<platform::di::SignalBus>());
}

KeyboardLevelModifyService::KeyboardLevelModifyService(
    std::shared_ptr<progress::ILevelProgressService> levelProgressService,
    std::shared_ptr<data::IDataProvider> dataProvider,
    std::shared_ptr<platform::di::SignalBus> signalBus)
    : _levelProgressService(std::move(levelProgressService)),
      _dataProvider(std::move(dataProvider)),
      _signalBus(std::move(signalBus)) {
  if (!_levelProgressService || !_dataProvider || !_signalBus)
    throw std::invalid_argument(
        "KeyboardLevelModifyService needs the level progress, the data cache and the signal bus");
}

KeyboardLevelModifyService::~KeyboardLevelModifyService() {
  // The bus outlives this service in tests; its handlers point here.
  _signalSubscriptions.Dispose();
  _subscriptions.Dispose();
}

void KeyboardLevelModifyService::Init() {
  auto gameMode = _dataProvider->GetData<data::InitialGameModeSettings>();
  if (!gameMode) {
    Log::Warning("Game mode settings are missing; the keyboard stays idle");
    return;
  }
  if (gameMode->gameModeType != data::InitialGameModeSettings::keyboardMode) return;
  // A repeated Init on an active service would subscribe a second time, and one press would then
  // raise its event twice.
  if (IsActive()) return;

  // IsActive reports whether the history exists, so it is created before any handler that needs it
  // can run.
  _cashedValues.emplace();
  _cashedValues->reserve(kHistoryReserve);
  _levelField = &_levelProgressService->LevelField();

  _subscriptions.Add(_levelProgressService->OnLevelStart().Subscribe([this] { OnNewLevel(); }));
  _subscriptions.Add(
      _levelProgressService->OnLevelStepComplete().Subscribe([this] { OnNewStep(); }));
  _subscriptions.Add(
      _levelProgressService->OnLevelStageComplete().Subscribe([this] { OnNewStep(); }));

  _signalSubscriptions.Add(_signalBus->Subscribe<GameplaySignals::KeyboardCharButtonPressed>(
      [this](const GameplaySignals::KeyboardCharButtonPressed& signal) {
        _onLetterAdded.OnNext(signal.Character);
      }));
  _signalSubscriptions.Add(_signalBus->Subscribe<GameplaySignals::KeyboardBackspaceButtonPressed>(
      std::function<void()>([this] { _onLetterRemoved.OnNext(); })));
  _signalSubscriptions.Add(_signalBus->Subscribe<GameplaySignals::RevertCommand>(
      std::function<void()>([this] { Revert(); })));
  _signalSubscriptions.Add(_signalBus->Subscribe<GameplaySignals::AttemptValidationRequested>(
      std::function<void()>([this] { Validate(); })));
}

void KeyboardLevelModifyService::Dispose() {
  _subscriptions.Dispose();
}

std::vector<std::string> KeyboardLevelModifyService::History() const {
  return _cashedValues ? *_cashedValues : std::vector<std::string>{};
}

void KeyboardLevelModifyService::RecordEdit() {
  // Idle: the keyboard is not connected, so there is no edit to record.
  if (!IsActive()) return;
  // The screen has already changed the field, so the newest entry equals its text: typing C then A
  // records C, CA.
  _cashedValues->push_back(_levelField->CurrentFieldValue);
  _levelProgressService->ChangeLevelField();
}

// Unlike a new step, a new level leaves the history empty, so no revert brings back text from the
// level before.
void KeyboardLevelModifyService::OnNewLevel() {
  _cashedValues->clear();
  _levelField->CurrentFieldValue.clear();
  _levelProgressService->UpdateLevelField();
}

void KeyboardLevelModifyService::OnNewStep() {
  // The answer just solved is the first state a revert can return to.
  _cashedValues->clear();
  _cashedValues->push_back(_levelField->CurrentFieldValue);
  _levelField->CurrentFieldValue.clear();
  _levelProgressService->UpdateLevelField();
}

void KeyboardLevelModifyService::Validate() {
  _onLetterValidate.OnNext();
  _levelProgressService->UpdateLevelStepStatus(true);
}

void KeyboardLevelModifyService::Revert() {
  _onLetterRevert.OnNext();
  if (_cashedValues->empty()) return;
  // After an edit the newest entry is the current text, so going back means dropping it and
  // restoring the one below. Its length is read first because pop_back destroys it.
  size_t oldLength = _cashedValues->back().size();
  _cashedValues->pop_back();
  _levelField->CurrentFieldValue.clear();
  size_t newLength = 0;
  if (!_cashedValues->empty()) {
    _levelField->CurrentFieldValue = _cashedValues->back();
    newLength = _cashedValues->back().size();
  }
  // One event gives the direction, not the distance. With CAT solved and D typed, the history is
  // CAT, D; a revert drops D and restores CAT, 1 < 3, so increase fires once. The next revert
  // empties the field, 3 > 0, and decrease fires. Equal lengths fire neither.
  if (oldLength < newLength) {
    _increaseCaretPosition.OnNext();
  } else if (oldLength > newLength) {
    _decreaseCaretPosition.OnNext();
  }
  _levelProgressService->ChangeLevelField();
}

}  // namespace game::keyboard_mode
