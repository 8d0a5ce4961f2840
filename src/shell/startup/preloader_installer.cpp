/*
 * Declares the order of the start-up chain and binds the service that sets it off.
 */
#include "shell/startup/preloader_installer.hpp"

#include "foundation/state_machine/state_binder.hpp"
#include "shell/startup/preloader.hpp"
#include "shell/startup/start_load_trigger.hpp"
#include "shell/startup/states/startup_states.hpp"

namespace shell::startup {

void PreloaderInstaller::InstallBindings(platform::di::Container& container) {
  using foundation::state_machine::StateCreationType;
  using foundation::state_machine::StateExtension;
  using namespace states;
  // The steps run in the order listed, and some depend on it: GameDataInitState logs the state of
  // the remote fields that RemoteConfigsInitState has started, and UpdatePopupState reads settings
  // after GameDataInitState has initialised the data provider.
  StateExtension::BindStateTrigger<StartLoadTrigger>(container)
      ->ThruState<GdprState>(StateCreationType::AsNew)
      .ThruState<IdfaState>(StateCreationType::AsNew)
      .ThruState<FacebookInitState>(StateCreationType::AsNew)
      .ThruState<FirebaseInitState>(StateCreationType::AsNew)
      .ThruState<AppsflyerInitState>(StateCreationType::AsNew)
      .ThruState<RemoteConfigsInitState>(StateCreationType::AsNew)
      .ThruState<GameDataInitState>(StateCreationType::AsNew)
      .ThruState<UpdatePopupState>(StateCreationType::AsNew)
      .ThruState<AdsInitState>(StateCreationType::AsNew)
      .ThruState<AppSplashLoadingState>(StateCreationType::AsNew)
      .ToState<InitializationCompleteState>(StateCreationType::AsNew);
  // NonLazy creates the service though nothing here asks for it; without that the trigger might
  // not be raised.
  container.BindInterfacesAndSelfTo<Preloader>().AsSingle().NonLazy();
}

}  // namespace shell::startup
