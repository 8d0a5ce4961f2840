// The chain's first steps: consent, tracking permission, the social SDK, the
// crash and messaging SDK, attribution.

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/type_name.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/task/awaiters.hpp"
#include "shell/startup/states/startup_states.hpp"

namespace shell::startup::states {
namespace {

using platform::core::Log;
using platform::core::SimpleTypeName;
using platform::sdk::DependencyStatus;

// The SDK's check, as a task that ends when its continuation runs on the main
// thread. The completion source lives in the SDK's hands only: if the SDK
// drops the continuation, the step's wait goes with it.
Task<DependencyStatus> CheckDependencies(platform::sdk::MessagingSdk& sdk) {
  // The callback captures a copy of the source and the local one is gone on return, so the task
  // relies on the copies sharing one result.
  platform::task::TaskCompletionSource<DependencyStatus> source;
  sdk.CheckAndFixDependenciesAsync(
      [source](DependencyStatus status) { source.TrySetResult(status); });
  return source.GetTask();
}

}  // namespace

// ---------------------------------------------------------------- consent

std::shared_ptr<GdprState> GdprState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<GdprState>(resolver.Resolve<monetization::consent::IGdprService>(),
                                     resolver.Resolve<IPreloader>());
}

GdprState::GdprState(std::shared_ptr<monetization::consent::IGdprService> gdprService,
                     std::shared_ptr<IPreloader> preloader)
    : _gdprService(Required(std::move(gdprService), "GdprState")),
      _preloader(Required(std::move(preloader), "GdprState")) {}

// The token is not passed on, so cancelling the chain does not interrupt the consent.
Task<void> GdprState::Thru(CancellationToken) {
  return ReportingFailure(SimpleTypeName<GdprState>(), Run(SelfAs<GdprState>()));
}

// Ends when the consent task does. It skips the base wait, so _is_load_complete stays false and
// must not be used to tell whether this step has finished.
Task<void> GdprState::Run(std::shared_ptr<GdprState> self) {
  auto consent = self->_gdprService->InitAsync();
  co_await consent;
  self->_preloader->UpdateProgress();
}

// ---------------------------------------------------------------- tracking

std::shared_ptr<IdfaState> IdfaState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<IdfaState>(resolver.Resolve<IPreloader>());
}

IdfaState::IdfaState(std::shared_ptr<IPreloader> preloader)
    : _preloader(Required(std::move(preloader), "IdfaState")) {}

Task<void> IdfaState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<IdfaState>(),
                          Run(SelfAs<IdfaState>(), std::move(cancellation_token)));
}

// With the flag set beforehand, the base wait passes at its first test and the step costs one
// frame.
Task<void> IdfaState::Run(std::shared_ptr<IdfaState> self, CancellationToken token) {
  // The desktop asks for no tracking permission.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  self->_preloader->UpdateProgress();
}

// ---------------------------------------------------------------- social SDK

std::shared_ptr<FacebookInitState> FacebookInitState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<FacebookInitState>(resolver.Resolve<IPreloader>());
}

// The SDK is held by plain pointer and not owned, so it must outlive the step.
FacebookInitState::FacebookInitState(std::shared_ptr<IPreloader> preloader,
                                     platform::sdk::SocialSdk& sdk)
    : _preloader(Required(std::move(preloader), "FacebookInitState")), _sdk(&sdk) {}

Task<void> FacebookInitState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<FacebookInitState>(),
                          Run(SelfAs<FacebookInitState>(), std::move(cancellation_token)));
}

// Either finds the SDK already initialised and ends at once, or starts it and waits until OnInited
// sets the flag.
Task<void> FacebookInitState::Run(std::shared_ptr<FacebookInitState> self,
                                  CancellationToken token) {
  // This path returns without the base wait and without UpdateProgress, so a start with the SDK
  // already up reports one step fewer.
  if (self->_sdk->IsInitialized()) {
    self->_sdk->ActivateApp();
    self->_is_load_complete = true;
    co_return;
  }
  // The SDK may answer after the chain has dropped this step.
  std::weak_ptr<FacebookInitState> weak = self;
  self->_sdk->Init([weak] {
    if (auto state = weak.lock()) state->OnInited();
  });
  // If the SDK calls back before Init returns, the flag is already set and this wait passes at its
  // first test. Otherwise it polls until the callback comes or the token is cancelled.
  auto wait = self->BaseThru(token);
  co_await wait;
  self->_preloader->UpdateProgress();
}

// Runs as the SDK's callback and judges the outcome by asking the SDK again, since the callback
// carries no result.
void FacebookInitState::OnInited() {
  if (_sdk->IsInitialized())
    _sdk->ActivateApp();
  else
    Log::Warning("Failed to initialize the Facebook SDK");
  // Set on failure too, so the chain goes on without the social SDK.
  _is_load_complete = true;
}

// ---------------------------------------------------------------- crash and messaging SDK

std::shared_ptr<FirebaseInitState> FirebaseInitState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<FirebaseInitState>(resolver.Resolve<IPreloader>());
}

FirebaseInitState::FirebaseInitState(std::shared_ptr<IPreloader> preloader,
                                     platform::sdk::MessagingSdk& sdk)
    : _preloader(Required(std::move(preloader), "FirebaseInitState")), _sdk(&sdk) {}

// As with the consent step, the token is dropped: the dependency check cannot be cancelled from
// the chain.
Task<void> FirebaseInitState::Thru(CancellationToken) {
  return ReportingFailure(SimpleTypeName<FirebaseInitState>(), Run(SelfAs<FirebaseInitState>()));
}

// Counts the step as passed whatever the status was, because OnDependenciesChecked turns a bad
// status into a warning.
Task<void> FirebaseInitState::Run(std::shared_ptr<FirebaseInitState> self) {
  auto init = InitFirebase(self);
  co_await init;
  self->_preloader->UpdateProgress();
}

// Waits only for the dependency check. The device token arrives later through the subscription,
// and the chain does not wait for it.
Task<void> FirebaseInitState::InitFirebase(std::shared_ptr<FirebaseInitState> self) {
  auto checked = CheckDependencies(*self->_sdk);
  DependencyStatus status = co_await checked;
  self->OnDependenciesChecked(status);
}

// Sets up the SDK if its dependencies are available. A bad status and a std::exception during
// set-up end alike, with IsReady false and the chain going on; another kind of exception would
// travel up to ReportingFailure.
void FirebaseInitState::OnDependenciesChecked(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Log::Warning("Could not resolve all Firebase dependencies: " +
                 std::string(platform::sdk::DependencyStatusName(status)));
    IsReady.SetValue(false);
    // Set to true though no token came: the value tells observers to stop waiting, not that a
    // token has been stored.
    IsDeviceTokenReceived.SetValue(true);
    return;
  }
  try {
    // The log level and crash collection are set before the subscription, so they are in place
    // even if subscribing throws.
    _sdk->SetLogLevel(platform::sdk::SdkLogLevel::Error);
    _sdk->SetCrashCollectionEnabled(true);
    SubscribeTokenHandler(SelfAs<FirebaseInitState>());
  } catch (const std::exception& error) {
    Log::Error(std::string("Error occured while try get FirebaseApp. See console for details ") +
               error.what());
    IsReady.SetValue(false);
    IsDeviceTokenReceived.SetValue(true);
  }
}

// The handler can outlive the step, since the chain makes its steps anew and may drop this one
// before a token arrives. It therefore holds the step weakly.
void FirebaseInitState::SubscribeTokenHandler(const std::shared_ptr<FirebaseInitState>& self) {
  std::weak_ptr<FirebaseInitState> weak = self;
  // The subscription is kept by the SDK for the rest of the run.
  self->_sdk->SubscribeTokenReceived([weak](const platform::sdk::TokenReceivedEventArgs& args) {
    // Only the notification depends on the step. The token is stored even when the step is gone,
    // and a later token replaces the earlier one under the same key.
    if (auto state = weak.lock()) state->IsDeviceTokenReceived.SetValue(true);
    if (auto store = platform::prefs::PlayerPrefs::CurrentStore())
      store->SetString(DEVICE_TOKEN_KEY, args.Token);
  });
}

// ---------------------------------------------------------------- attribution

std::shared_ptr<AppsflyerInitState> AppsflyerInitState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<AppsflyerInitState>(
      resolver.Resolve<monetization::attribution::IAppsflyerService>(),
      resolver.Resolve<IPreloader>());
}

// Both services are checked here, so a missing binding that resolves to null shows up as an error
// naming this step.
AppsflyerInitState::AppsflyerInitState(
    std::shared_ptr<monetization::attribution::IAppsflyerService> appsflyerService,
    std::shared_ptr<IPreloader> preloader)
    : _appsflyerService(Required(std::move(appsflyerService), "AppsflyerInitState")),
      _preloader(Required(std::move(preloader), "AppsflyerInitState")) {}

Task<void> AppsflyerInitState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<AppsflyerInitState>(),
                          Run(SelfAs<AppsflyerInitState>(), std::move(cancellation_token)));
}

// Init is called without an await, so the step goes on as soon as the call returns and does not
// wait for an attribution result.
Task<void> AppsflyerInitState::Run(std::shared_ptr<AppsflyerInitState> self,
                                   CancellationToken token) {
  self->_appsflyerService->Init();
  // Not reached if Init throws: the exception goes to ReportingFailure and the chain stops here,
  // unlike a failed social or messaging SDK.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  self->_preloader->UpdateProgress();
}

}  // namespace shell::startup::states
