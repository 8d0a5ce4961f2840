#pragma once
// The keyboard input mode: turns the keyboard's signals into events for the game screen, sends
// submissions to the level progress, keeps the revert history of the answer field and clears
// the field at the start of every level, step and stage. Only in the "keyboard" game mode; in
// any other mode it stays idle and the keyboard has no effect on the level.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/data_provider.hpp"
#include "game/data/initable.hpp"
#include "game/progress/level_field.hpp"
#include "game/progress/level_progress_service.hpp"
#include "platform/core/disposable.hpp"
#include "platform/di/container.hpp"
#include "platform/di/signal_bus.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"

namespace game::keyboard_mode {

class IKeyboardLevelModifyService : public data::IInitable {
 public:
  using UnitStream = platform::rx::Observable<platform::rx::Unit>;

  // A letter key was pressed; the screen inserts it at its caret.
  virtual platform::rx::Observable<char> OnLetterAdded() const = 0;
  // Backspace was pressed; the screen removes the letter before its caret.
  virtual UnitStream OnLetterRemoved() const = 0;
  // The validate button was pressed; fired before the submission is judged.
  virtual UnitStream OnLetterValidate() const = 0;
  // The revert button was pressed; fired before the history is applied.
  virtual UnitStream OnLetterRevert() const = 0;
  // A revert restored a longer or a shorter text.
  virtual UnitStream IncreaseCaretPosition() const = 0;
  virtual UnitStream DecreaseCaretPosition() const = 0;
  // The screen calls these after it has inserted or removed a letter.
  virtual void UpdateDataAfterAddedLetter() = 0;
  virtual void UpdateDataAfterRemovedLetter() = 0;
};

class KeyboardLevelModifyService final : public IKeyboardLevelModifyService,
                                         public platform::core::IDisposable {
 public:
  using Interfaces = platform::di::Interfaces<IKeyboardLevelModifyService>;

  static constexpr size_t kHistoryReserve = 50;

  static std::shared_ptr<KeyboardLevelModifyService> Create(platform::di::Resolver& resolver);

  KeyboardLevelModifyService(std::shared_ptr<progress::ILevelProgressService> levelProgressService,
                             std::shared_ptr<data::IDataProvider> dataProvider,
                             std::shared_ptr<platform::di::SignalBus> signalBus);
  ~KeyboardLevelModifyService() override;

  // Needs the game-mode record in the data cache; without it the service stays idle.
  void Init() override;
  // Ends the subscriptions to the level progress; the keyboard's stay for the run.
  void Dispose() override;

  // False while idle: nothing reaches the level then.
  bool IsActive() const { return _cashedValues.has_value(); }
  // The revert history, oldest first; empty while idle.
  std::vector<std::string> History() const;

  platform::rx::Observable<char> OnLetterAdded() const override {
    return _onLetterAdded.AsObservable();
  }
  UnitStream OnLetterRemoved() const override { return _onLetterRemoved.AsObservable(); }
  UnitStream OnLetterValidate() const override { return _onLetterValidate.AsObservable(); }
  UnitStream OnLetterRevert() const override { return _onLetterRevert.AsObservable(); }
  UnitStream IncreaseCaretPosition() const override {
    return _increaseCaretPosition.AsObservable();
  }
  UnitStream DecreaseCaretPosition() const override {
    return _decreaseCaretPosition.AsObservable();
  }
  void UpdateDataAfterAddedLetter() override { RecordEdit(); }
  void UpdateDataAfterRemovedLetter() override { RecordEdit(); }

 private:
  void RecordEdit();
  void OnNewLevel();
  void OnNewStep();
  void Revert();
  void Validate();

  std::shared_ptr<progress::ILevelProgressService> _levelProgressService;
  std::shared_ptr<data::IDataProvider> _dataProvider;
  std::shared_ptr<platform::di::SignalBus> _signalBus;
  // Set once the service is active; shared with the level progress.
  progress::LevelField* _levelField = nullptr;
  // The revert history; exists only in the keyboard mode.
  std::optional<std::vector<std::string>> _cashedValues;

  platform::rx::Subject<char> _onLetterAdded;
  platform::rx::Subject<platform::rx::Unit> _onLetterRemoved;
  platform::rx::Subject<platform::rx::Unit> _onLetterValidate;
  platform::rx::Subject<platform::rx::Unit> _onLetterRevert;
  platform::rx::Subject<platform::rx::Unit> _increaseCaretPosition;
  platform::rx::Subject<platform::rx::Unit> _decreaseCaretPosition;

  platform::rx::CompositeDisposable _subscriptions;
  platform::rx::CompositeDisposable _signalSubscriptions;
};

}  // namespace game::keyboard_mode
