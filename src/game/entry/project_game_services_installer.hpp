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

#include "platform/di/container.hpp"
#include "platform/di/installer.hpp"

namespace game::entry {

class ProjectGameServicesInstaller final : public platform::di::Installer {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

}  // namespace game::entry
