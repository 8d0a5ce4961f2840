/*
 * Declares the steps of start-up as state objects of one common shape. Create builds a step
 * through the resolver, the constructor takes its dependencies, Thru is the override that runs the
 * step under a cancellation token, and behind it stands a private static Run that gets the step as
 * a shared pointer. Results pass from step to step through the services they hold, not through the
 * steps, which are gone once the next one begins. The closing state differs: it has Enter and no
 * task to await.
 */
#pragma once
// The start-up chain's steps, in chain order, and its resting target:
//   GdprState               consent
//   IdfaState               tracking permission: nothing on this platform
//   FacebookInitState       the social SDK's start
//   FirebaseInitState       the crash and messaging SDK's start, push token
//   AppsflyerInitState      attribution
//   RemoteConfigsInitState  device login and remote configuration
//   GameDataInitState       the data cache, the settings records, the levels
//   UpdatePopupState        the update prompt
//   AdsInitState            the ads service and the revenue events
//   AppSplashLoadingState   the wait for the splash
//   InitializationCompleteState  loads the game scene
// Each step is made new when its turn comes and dropped when the next begins.
// No step has a time-out.

#include <memory>

#include "foundation/state_machine/states.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/level_choice/i_level_data_provider.hpp"
#include "monetization/ads/base_marketing_events_system.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/attribution/appsflyer_service.hpp"
#include "monetization/consent/i_gdpr_service.hpp"
#include "online/remote_config/remote_fields_service.hpp"
#include "platform/rx/reactive_property.hpp"
#include "platform/sdk/messaging_sdk.hpp"
#include "platform/sdk/social_sdk.hpp"
#include "shell/startup/app_loading_service.hpp"
#include "shell/startup/preloader.hpp"
#include "shell/startup/states/base_loading_transition_state.hpp"
#include "shell/update_prompt/common_popup_mediator.hpp"

namespace shell::startup::states {

// Stands ahead of the SDK, attribution and ads steps so that consent has been dealt with before
// any of them starts. Moving it down the chain would let them start first.
class GdprState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<GdprState> Create(platform::di::Resolver& resolver);
  GdprState(std::shared_ptr<monetization::consent::IGdprService> gdprService,
            std::shared_ptr<IPreloader> preloader);
  // Anything that must react to the token has to do so here, since Run is not given it.
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  // Static, with the step passed by value: a coroutine copies its parameters into its frame, so
  // one written this way keeps the step alive across every suspension, even after the chain has
  // dropped it. A member coroutine would hold no more than a raw this.
  static Task<void> Run(std::shared_ptr<GdprState> self);
  std::shared_ptr<monetization::consent::IGdprService> _gdprService;
  std::shared_ptr<IPreloader> _preloader;
};

// The preloader is its sole dependency, as there is no permission service to call here.
class IdfaState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<IdfaState> Create(platform::di::Resolver& resolver);
  explicit IdfaState(std::shared_ptr<IPreloader> preloader);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<IdfaState> self, CancellationToken token);
  std::shared_ptr<IPreloader> _preloader;
};

// The SDK answers through a callback while the chain awaits a task, so this step has to join the
// two: OnInited is public for the SDK's side, Thru serves the chain's side.
class FacebookInitState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<FacebookInitState> Create(platform::di::Resolver& resolver);
  // The default argument makes this callable with a preloader alone; explicit keeps such a pointer
  // from turning into a step by itself. Passing another SDK object replaces the shared instance.
  explicit FacebookInitState(std::shared_ptr<IPreloader> preloader,
                             platform::sdk::SocialSdk& sdk = platform::sdk::SocialSdk::Instance());
  Task<void> Thru(CancellationToken cancellation_token) override;
  // The SDK's init-complete callback.
  void OnInited();

 private:
  static Task<void> Run(std::shared_ptr<FacebookInitState> self, CancellationToken token);
  std::shared_ptr<IPreloader> _preloader;
  // Held without ownership, so the SDK object must outlive the step.
  platform::sdk::SocialSdk* _sdk;
};

// Ends like any other step, yet leaves a subscription behind that outlasts it. The handler must
// therefore hold the step weakly: a strong pointer would keep the finished step in memory for the
// rest of the run, and a raw one would dangle when the next token arrives.
class FirebaseInitState final : public BaseLoadingTransitionState {
 public:
  static constexpr const char* DEVICE_TOKEN_KEY = "firebase_device_token";

  static std::shared_ptr<FirebaseInitState> Create(platform::di::Resolver& resolver);
  explicit FirebaseInitState(
      std::shared_ptr<IPreloader> preloader,
      platform::sdk::MessagingSdk& sdk = platform::sdk::MessagingSdk::Instance());
  Task<void> Thru(CancellationToken cancellation_token) override;

  // These three flags start false with each new step and can be watched from outside. They belong
  // to the step, so a watcher cannot rely on them once the chain has moved on.
  platform::rx::ReactiveProperty<bool> IsReady{false};
  platform::rx::ReactiveProperty<bool> IsDeviceTokenReceived{false};
  platform::rx::ReactiveProperty<bool> IsFetched{false};

 private:
  static Task<void> Run(std::shared_ptr<FirebaseInitState> self);
  // Takes the shared pointer for the same reason as Run: the step must still exist when the work
  // resumes.
  static Task<void> InitFirebase(std::shared_ptr<FirebaseInitState> self);
  // The continuation of the dependency check, on the main thread.
  void OnDependenciesChecked(platform::sdk::DependencyStatus status);
  // Stays subscribed for the rest of the run, after this step is gone: the
  // handler stores every token and touches the step only while it lives.
  static void SubscribeTokenHandler(const std::shared_ptr<FirebaseInitState>& self);

  std::shared_ptr<IPreloader> _preloader;
  platform::sdk::MessagingSdk* _sdk;
};

// Gets attribution through an interface from the resolver, where the two SDK steps before it
// default to a shared instance. Another implementation is therefore chosen at registration, not
// here.
class AppsflyerInitState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<AppsflyerInitState> Create(platform::di::Resolver& resolver);
  AppsflyerInitState(std::shared_ptr<monetization::attribution::IAppsflyerService> appsflyerService,
                     std::shared_ptr<IPreloader> preloader);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<AppsflyerInitState> self, CancellationToken token);
  std::shared_ptr<monetization::attribution::IAppsflyerService> _appsflyerService;
  std::shared_ptr<IPreloader> _preloader;
};

// Must precede GameDataInitState, which also takes the remote fields service. In the other order
// the game data would be prepared before the login and the remote configuration had been dealt
// with.
class RemoteConfigsInitState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<RemoteConfigsInitState> Create(platform::di::Resolver& resolver);
  RemoteConfigsInitState(std::shared_ptr<online::remote_config::IRemoteFieldsService> remoteFields,
                         std::shared_ptr<IPreloader> preloader);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<RemoteConfigsInitState> self, CancellationToken token);
  std::shared_ptr<online::remote_config::IRemoteFieldsService> _remoteFieldsService;
  std::shared_ptr<IPreloader> _preloader;
};

// Must end before UpdatePopupState begins, since the prompt's settings come from the data cache.
// Without that record the mediator logs a warning and shows no prompt, so a wrong order would
// silence the prompt without stopping start-up.
class GameDataInitState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<GameDataInitState> Create(platform::di::Resolver& resolver);
  GameDataInitState(std::shared_ptr<game::data::IRemoteConfigsDataService> remoteConfigsData,
                    std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider,
                    std::shared_ptr<online::remote_config::IRemoteFieldsService> remoteFields,
                    std::shared_ptr<game::data::IDataProvider> dataProvider,
                    std::shared_ptr<IPreloader> preloader);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<GameDataInitState> self, CancellationToken token);
  std::shared_ptr<game::data::IRemoteConfigsDataService> _remoteConfigsDataService;
  std::shared_ptr<game::level_choice::ILevelDataProvider> _levelDataProvider;
  std::shared_ptr<online::remote_config::IRemoteFieldsService> _remoteFieldsService;
  std::shared_ptr<game::data::IDataProvider> _dataProvider;
  std::shared_ptr<IPreloader> _preloader;
};

// The mediator needs its two calls in order: InitUpdatePopupData decides the reason, then
// TryShowUpdatePopup acts on it. Asked too early, it still has its first reason, DontShow, and
// answers false.
class UpdatePopupState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<UpdatePopupState> Create(platform::di::Resolver& resolver);
  UpdatePopupState(std::shared_ptr<IPreloader> preloader,
                   std::shared_ptr<game::data::IDataProvider> dataProvider,
                   std::shared_ptr<update_prompt::ICommonPopupMediator> commonPopupMediator);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<UpdatePopupState> self, CancellationToken token);
  std::shared_ptr<IPreloader> _preloader;
  std::shared_ptr<game::data::IDataProvider> _dataProvider;
  std::shared_ptr<update_prompt::ICommonPopupMediator> _commonPopupMediator;
  // Begins false with each new step. TryShowUpdatePopup never runs onClose when it answers false,
  // so waiting for a close makes sense only after it answered true.
  bool is_popup_closed_ = false;
};

// Unlike the other loading steps it is given no preloader. Its place after the update prompt means
// that ads do not start behind a hard prompt, which keeps start-up waiting one step earlier.
class AdsInitState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<AdsInitState> Create(platform::di::Resolver& resolver);
  AdsInitState(std::shared_ptr<monetization::ads::IAdsService> adsService,
               std::shared_ptr<monetization::ads::IBaseMarketingEventsSystem> marketingEvents);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<AdsInitState> self, CancellationToken token);
  std::shared_ptr<monetization::ads::IAdsService> _adsService;
  std::shared_ptr<monetization::ads::IBaseMarketingEventsSystem> _baseMarketingEventsSystem;
};

// Stands between the last service and the scene load; without it the game scene could begin
// loading while the splash is still running.
class AppSplashLoadingState final : public BaseLoadingTransitionState {
 public:
  static std::shared_ptr<AppSplashLoadingState> Create(platform::di::Resolver& resolver);
  AppSplashLoadingState(std::shared_ptr<IPreloader> preloader,
                        std::shared_ptr<IAppLoadingService> appLoadingService);
  Task<void> Thru(CancellationToken cancellation_token) override;

 private:
  static Task<void> Run(std::shared_ptr<AppSplashLoadingState> self, CancellationToken token);
  std::shared_ptr<IPreloader> _preloader;
  std::shared_ptr<IAppLoadingService> _appLoadingService;
};

// Rests on another base than the loading steps because the chain stops here and there is nothing
// to pass through. It holds no services, hence no Create and no constructor.
class InitializationCompleteState final
    : public foundation::state_machine::BaseGameState<StartLoadTrigger> {
 public:
  // The game scene's build index.
  static constexpr int GAME_SCENE_BUILD_INDEX = 1;

  // Starts loading the game scene alone, without waiting for it.
  void Enter() override;
};

}  // namespace shell::startup::states
