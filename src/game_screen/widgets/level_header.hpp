#pragma once
// The entry blocker, which swallows touches for a few seconds when a level is entered, and the
// level header, which shows "Level N" and the remaining health and opens the lose popup.

#include <memory>

#include "foundation/ui_core/i_ui_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pointer_event.hpp"

namespace game_screen::widgets {

// The game screen as the level header reaches the level services through it.
class IGamePanelScreen {
 public:
  virtual ~IGamePanelScreen() = default;
  virtual std::shared_ptr<game::progress::ILevelProgressService> LevelProgressService() const = 0;
  virtual std::shared_ptr<game::progress::IGameProgressService> GameProgressService() const = 0;
};

// Covers the play area when a level is entered: it goes away by itself after its wait (5 s on
// the tutorial level of the "classic" mode, 3 s otherwise) or at a tap (not on the tutorial
// level), and announces OnHide once each time.
class GameUiBlocker : public platform::core::Component,
                      public platform::di::IInjectable,
                      public platform::ui::IPointerDownHandler {
 public:
  // Set by the template.
  float durationFirstEntryTutorial = 5;
  float durationFirstEntry = 3;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
                 const std::shared_ptr<game::data::IDataProvider>& dataProvider);

  platform::rx::Observable<platform::rx::Unit> OnHide() const { return _onHide.AsObservable(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerDown(platform::ui::PointerEventData& data) override;

  platform::task::Task<void> ShowBlocker();

 private:
  static platform::task::Task<void> Wait(std::shared_ptr<GameUiBlocker> self);
  void Hide();

  platform::rx::Subject<platform::rx::Unit> _onHide;
  platform::core::DisposablePtr _goToMenuSubscription;
  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<game::data::InitialGameModeSettings> _initialGameModeSettings;
  platform::task::CancellationTokenSource _destroyed;
};

class LevelInfoSetterKeyboard : public platform::core::Component, public platform::di::IInjectable {
 public:
  // Set by the template.
  std::weak_ptr<IGamePanelScreen> _gamePanelScreen;
  std::shared_ptr<platform::ui::Label> _health;
  std::shared_ptr<platform::ui::Label> _levelCounter;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<foundation::ui_core::IUiService> uiService);
  void SetLocalizedTexts(std::shared_ptr<const ILocalizedTexts> texts) {
    _texts = std::move(texts);
  }

  // "Level" in the player's language, a blank and the level number.
  void SetLevelUIData();

  void OnEnable() override;

 private:
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
  std::shared_ptr<const ILocalizedTexts> _texts;
};

}  // namespace game_screen::widgets
