// The chain's data steps: remote configuration, the game's data, the update
// prompt.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/data/settings_records.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_name.hpp"
#include "platform/task/awaiters.hpp"
#include "shell/startup/states/startup_states.hpp"

namespace shell::startup::states {
namespace {

using platform::core::Log;
using platform::core::SimpleTypeName;

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

// ---------------------------------------------------------------- remote configuration

std::shared_ptr<RemoteConfigsInitState> RemoteConfigsInitState::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<RemoteConfigsInitState>(
      resolver.Resolve<online::remote_config::IRemoteFieldsService>(),
      resolver.Resolve<IPreloader>());
}

// Required throws on a null service while the step is being built, so Run can use both members
// without testing them.
RemoteConfigsInitState::RemoteConfigsInitState(
    std::shared_ptr<online::remote_config::IRemoteFieldsService> remoteFields,
    std::shared_ptr<IPreloader> preloader)
    : _remoteFieldsService(Required(std::move(remoteFields), "RemoteConfigsInitState")),
      _preloader(Required(std::move(preloader), "RemoteConfigsInitState")) {}

// Run is static and receives a shared pointer to the step, so the coroutine itself keeps the step
// alive across its waits.
Task<void> RemoteConfigsInitState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<RemoteConfigsInitState>(),
                          Run(SelfAs<RemoteConfigsInitState>(), std::move(cancellation_token)));
}

Task<void> RemoteConfigsInitState::Run(std::shared_ptr<RemoteConfigsInitState> self,
                                       CancellationToken token) {
  // A failed configuration leaves the remote values on their defaults; the
  // game goes on without it.
  std::string failure;
  // Kept apart from the text, because an exception's message may be empty and would then look like
  // success.
  bool failed = false;
  // The try covers the call as well as the await, so an exception thrown before the task exists is
  // handled in the same way.
  try {
    auto init = self->_remoteFieldsService->Init();
    co_await init;
  } catch (const std::exception& error) {
    failed = true;
    failure = error.what();
  } catch (...) {
    failed = true;
    failure = "unknown exception";
  }
  // The exception ends here and does not reach ReportingFailure, which would log it and stop the
  // chain.
  if (failed) Log::Error(failure);
  // Set after success and failure alike: the base wait below polls this flag and would not end
  // without it.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  // Reached only if the wait was not cancelled, so a cancelled step adds nothing to the progress.
  self->_preloader->UpdateProgress();
}

// ---------------------------------------------------------------- game data

std::shared_ptr<GameDataInitState> GameDataInitState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<GameDataInitState>(
      resolver.Resolve<game::data::IRemoteConfigsDataService>(),
      resolver.Resolve<game::level_choice::ILevelDataProvider>(),
      resolver.Resolve<online::remote_config::IRemoteFieldsService>(),
      resolver.Resolve<game::data::IDataProvider>(), resolver.Resolve<IPreloader>());
}

// All five services are required. The error names this step and the type of the service that is
// null.
GameDataInitState::GameDataInitState(
    std::shared_ptr<game::data::IRemoteConfigsDataService> remoteConfigsData,
    std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider,
    std::shared_ptr<online::remote_config::IRemoteFieldsService> remoteFields,
    std::shared_ptr<game::data::IDataProvider> dataProvider, std::shared_ptr<IPreloader> preloader)
    : _remoteConfigsDataService(Required(std::move(remoteConfigsData), "GameDataInitState")),
      _levelDataProvider(Required(std::move(levelDataProvider), "GameDataInitState")),
      _remoteFieldsService(Required(std::move(remoteFields), "GameDataInitState")),
      _dataProvider(Required(std::move(dataProvider), "GameDataInitState")),
      _preloader(Required(std::move(preloader), "GameDataInitState")) {}

Task<void> GameDataInitState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<GameDataInitState>(),
                          Run(SelfAs<GameDataInitState>(), std::move(cancellation_token)));
}

// Does its work in direct calls with no await between them, so the three Init calls run in one go
// and only the base wait gives up the frame. An exception from one of them leaves the flag unset,
// skips the later calls and goes to ReportingFailure, which stops the chain. This differs from the
// remote configuration step, whose failure is tolerated.
Task<void> GameDataInitState::Run(std::shared_ptr<GameDataInitState> self,
                                  CancellationToken token) {
  // The reference stays valid because self holds the service for the whole coroutine.
  const auto& remote = *self->_remoteFieldsService;
  Log::Info(std::string("Rc is inited ") + TrueFalse(remote.IsInited()) + " has connection " +
            TrueFalse(remote.HasConnection()) + " is local cache " +
            TrueFalse(remote.IsLocalCacheUse()));
  // The settings records are in the cache before the level list reads them.
  self->_dataProvider->Init();
  self->_remoteConfigsDataService->Init();
  self->_levelDataProvider->Init();
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  // Counted one base wait after the data was set up, not at the moment the last Init returned.
  self->_preloader->UpdateProgress();
}

// ---------------------------------------------------------------- update prompt

std::shared_ptr<UpdatePopupState> UpdatePopupState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<UpdatePopupState>(
      resolver.Resolve<IPreloader>(), resolver.Resolve<game::data::IDataProvider>(),
      resolver.Resolve<update_prompt::ICommonPopupMediator>());
}

// The data provider must already be initialised when Run reads from it, which the chain ensures by
// placing GameDataInitState earlier.
UpdatePopupState::UpdatePopupState(
    std::shared_ptr<IPreloader> preloader, std::shared_ptr<game::data::IDataProvider> dataProvider,
    std::shared_ptr<update_prompt::ICommonPopupMediator> commonPopupMediator)
    : _preloader(Required(std::move(preloader), "UpdatePopupState")),
      _dataProvider(Required(std::move(dataProvider), "UpdatePopupState")),
      _commonPopupMediator(Required(std::move(commonPopupMediator), "UpdatePopupState")) {}

Task<void> UpdatePopupState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<UpdatePopupState>(),
                          Run(SelfAs<UpdatePopupState>(), std::move(cancellation_token)));
}

// Holds the chain until the prompt is closed, or goes on if none was shown. Two flags are used in
// turn: is_popup_closed_ ends the first wait, then _is_load_complete lets the base wait through.
Task<void> UpdatePopupState::Run(std::shared_ptr<UpdatePopupState> self, CancellationToken token) {
  // The mediator gets its settings before it is asked whether to show the prompt.
  self->_commonPopupMediator->InitUpdatePopupData(
      self->_dataProvider->GetData<game::data::UpdatePopupSettings>());
  // The prompt may be closed after the chain has dropped this step.
  std::weak_ptr<UpdatePopupState> weak = self;
  bool shown = self->_commonPopupMediator->TryShowUpdatePopup([weak] {
    if (auto state = weak.lock()) state->is_popup_closed_ = true;
  });
  // With no prompt on screen no close callback can be counted on, so the step marks it closed
  // itself.
  if (!shown) self->is_popup_closed_ = true;
  // There is no time limit: an open prompt holds the chain until it is closed or the token is
  // cancelled.
  auto closed = platform::task::WaitUntil(
      [weak] {
        auto state = weak.lock();
        return !state || state->is_popup_closed_;
      },
      token);
  co_await closed;
  // Set only now, so IsLoadComplete stays false while the prompt is open.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  self->_preloader->UpdateProgress();
}

}  // namespace shell::startup::states
