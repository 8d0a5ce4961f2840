#include "foundation/ui_core/ui_core_installer.hpp"

#include <stdexcept>

#include "foundation/factories/template_instantiation.hpp"
#include "foundation/ui_core/screen_resources_resolver.hpp"
#include "foundation/ui_core/ui_root_template.hpp"
#include "foundation/ui_core/ui_screen_factory.hpp"
#include "foundation/ui_core/ui_service.hpp"
#include "platform/di/container.hpp"

namespace foundation::ui_core {

UICoreInstaller::UICoreInstaller(platform::assets::Template ui_service)
    : _ui_service(std::make_shared<const platform::assets::Template>(std::move(ui_service))) {}

UICoreInstaller::UICoreInstaller() : UICoreInstaller(UiRootTemplate()) {}

void UICoreInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesTo<UiScreenFactory>().AsSingle();
  container.BindInterfacesTo<ScreenResourcesResolver>().AsSingle();
  container.BindInterfacesTo<UiService>()
      .FromMethod([root_template = _ui_service](platform::di::Resolver& resolver) {
        auto root = factories::InstantiateTemplate(resolver.GetContainer(), *root_template);
        // The UI root serves every scene of the run.
        platform::core::GameObject::DontDestroyOnLoad(root);
        auto service = root->GetComponentInChildren<UiService>(true);
        if (!service)
          throw std::runtime_error("The template " + root_template->Name() + " has no UiService");
        return service;
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace foundation::ui_core
