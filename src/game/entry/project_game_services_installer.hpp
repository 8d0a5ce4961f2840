#pragma once
// The root container's game services: the signal bus with the six gameplay
// signals, then every game service as one instance made when the container
// starts, under its interfaces and its own class, in a fixed order. The
// progress store's booster settings come from the data cache.
//
// The shell lends the game services what only it can do. It binds these into
// the root container before it starts; each consumer does without while one is
// unbound:
//   progress::ILanguageChangeSource   the localization's language change
//   progress::ILosePopupCloser        hiding the lose popup
//   services::IRateUsPopupOpener      opening the rate-us popup
//   services::IConnectionLostNotifier the connection-lost popup
//   debug::ILanguageSwitcher          the console's language switch
//
// Two root services of the binding order are the shell's own classes: the
// splash-complete flag, first, and the update-prompt mediator, after the
// debug service. WithShellServices names them; without them the installer
// binds neither.

#include <functional>

#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace game::entry {

class ProjectGameServicesInstaller final : public platform::di::Installer {
 public:
  ProjectGameServicesInstaller() = default;

  template <class AppLoadingService, class CommonPopupMediator>
  static ProjectGameServicesInstaller WithShellServices() {
    ProjectGameServicesInstaller installer;
    installer._bindAppLoadingService = [](platform::di::Container& container) {
      container.BindInterfacesAndSelfTo<AppLoadingService>().AsSingle().NonLazy();
    };
    installer._bindCommonPopupMediator = [](platform::di::Container& container) {
      container.BindInterfacesAndSelfTo<CommonPopupMediator>().AsSingle().NonLazy();
    };
    return installer;
  }

  void InstallBindings(platform::di::Container& container) override;

 private:
  std::function<void(platform::di::Container&)> _bindAppLoadingService;
  std::function<void(platform::di::Container&)> _bindCommonPopupMediator;
};

}  // namespace game::entry
