#include "game/entry/game_services_installer.hpp"

#include "game/entry/game_entry_point.hpp"

namespace game::entry {

void GameServicesInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesAndSelfTo<GameEntryPoint>().AsSingle().NonLazy();
}

}  // namespace game::entry
