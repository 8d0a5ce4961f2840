/*
 * Two components take their services through Inject and then act when they are enabled. The
 * blocker starts a timed wait on enable, and either a tap or the end of that wait leads to Hide,
 * which switches its object off and then notifies listeners. The header reaches the level services
 * through its screen, subscribes to them on enable, and from then on rewrites its labels or opens
 * the lose popup as events arrive.
 */
#include "game_screen/widgets/level_header.hpp"

#include "game_screen/widgets/popups.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/task/awaiters.hpp"

namespace game_screen::widgets {

void GameUiBlocker::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::progress::IGameProgressService>(),
            resolver.Resolve<game::data::IDataProvider>());
}

void GameUiBlocker::Construct(
    std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
    const std::shared_ptr<game::data::IDataProvider>& dataProvider) {
  _gameProgressService = std::move(gameProgressService);
  _initialGameModeSettings =
      dataProvider ? dataProvider->GetData<game::data::InitialGameModeSettings>() : nullptr;
}

void GameUiBlocker::OnEnable() {
  ShowBlocker().Forget();
}

void GameUiBlocker::OnDisable() {
  if (auto subscription = std::move(_goToMenuSubscription)) subscription->Dispose();
}

void GameUiBlocker::OnDestroy() {
  // Ends a delay still pending in Wait, which holds this source's token.
  _destroyed.Cancel();
}

void GameUiBlocker::OnPointerDown(platform::ui::PointerEventData&) {
  // On the tutorial level a tap changes nothing, so only the timed wait removes the cover.
  if (_gameProgressService && _gameProgressService->IsTutorial()) return;
  Hide();
}

void GameUiBlocker::Hide() {
  // The object goes inactive before the announcement, so listeners already find the cover gone.
  if (auto owner = Owner()) owner->SetActive(false);
  _onHide.OnNext();
}

platform::task::Task<void> GameUiBlocker::ShowBlocker() {
  // The coroutine gets an owning pointer, which keeps the component's memory valid until the wait
  // ends.
  return Wait(std::static_pointer_cast<GameUiBlocker>(shared_from_this()));
}

platform::task::Task<void> GameUiBlocker::Wait(std::shared_ptr<GameUiBlocker> self) {
  // Without a game-mode record the level counts as not being in the "classic" mode.
  bool classic =
      self->_initialGameModeSettings && self->_initialGameModeSettings->gameModeType ==
                                            game::data::InitialGameModeSettings::classicMode;
  bool tutorial = self->_gameProgressService && self->_gameProgressService->IsTutorial();
  // Both conditions are needed for the longer wait: with the default durations a classic tutorial
  // gets 5 s, a tutorial in another mode 3 s.
  float seconds = tutorial && classic ? self->durationFirstEntryTutorial : self->durationFirstEntry;
  auto wait = platform::task::Delay(seconds, self->_destroyed.Token());
  co_await wait;
  if (!self->IsAlive()) co_return;
  auto owner = self->Owner();
  // A tap may have hidden the cover during the wait; leaving here avoids a second OnHide.
  if (!owner || !owner->ActiveSelf()) co_return;
  self->Hide();
}

void LevelInfoSetterKeyboard::Inject(platform::di::Resolver& resolver) {
  SetLocalizedTexts(resolver.Resolve<ILocalizedTexts>());
  Construct(resolver.Resolve<foundation::ui_core::IUiService>());
}

void LevelInfoSetterKeyboard::Construct(
    std::shared_ptr<foundation::ui_core::IUiService> uiService) {
  _uiService = std::move(uiService);
}

void LevelInfoSetterKeyboard::SetLevelUIData() {
  auto screen = _gamePanelScreen.lock();
  if (!screen || !_levelCounter || !_levelCounter->IsAlive()) return;
  auto game = screen->GameProgressService();
  std::string word = _texts ? _texts->GetTextByPlace("game_screen", "level_header") : std::string();
  // Level 7 gives "Level 7" in English; without texts the label starts with the blank, and without
  // a progress service the number is 0.
  _levelCounter->SetText(word + " " + std::to_string(game ? game->CurrentLevelIndex() : 0));
}

void LevelInfoSetterKeyboard::OnEnable() {
  auto screen = _gamePanelScreen.lock();
  if (!screen) return;
  auto self = shared_from_this();
  // The callbacks hold the header weakly, so a subscription alone cannot keep it in memory.
  std::weak_ptr<LevelInfoSetterKeyboard> weak =
      std::static_pointer_cast<LevelInfoSetterKeyboard>(self);
  auto alive = [weak]() -> std::shared_ptr<LevelInfoSetterKeyboard> {
    auto header = weak.lock();
    return header && header->IsAlive() ? header : nullptr;
  };
  if (auto level = screen->LevelProgressService()) {
    platform::rx::AddTo(level->PlayerHealth().Subscribe([alive](const int& health) {
      auto header = alive();
      if (header && header->_health && header->_health->IsAlive())
        header->_health->SetText(std::to_string(health));
    }),
                        self);
    platform::rx::AddTo(level->OnLevelStart().Subscribe([alive] {
      if (auto header = alive()) header->SetLevelUIData();
    }),
                        self);
    platform::rx::AddTo(level->OnLevelStepComplete().Subscribe([alive] {
      if (auto header = alive()) header->SetLevelUIData();
    }),
                        self);
  }
  if (auto game = screen->GameProgressService()) {
    platform::rx::AddTo(game->OnLevelLose().Subscribe([alive] {
      if (auto header = alive(); header && header->_uiService)
        header->_uiService->ShowScreen<LosePopup>(true);
    }),
                        self);
  }
  // Fills the counter at once instead of leaving it empty until the next level event.
  SetLevelUIData();
}

}  // namespace game_screen::widgets
