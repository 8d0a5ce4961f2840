#include "foundation/input/input_core_installer.hpp"

#include <stdexcept>

#include "foundation/factories/template_instantiation.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "platform/di/container.hpp"

namespace foundation::input {

InputCoreInstaller::InputCoreInstaller(platform::assets::Template input_switch_template)
    : _ui_input_switch(
          std::make_shared<const platform::assets::Template>(std::move(input_switch_template))) {}

InputCoreInstaller::InputCoreInstaller() : InputCoreInstaller(UiInputSwitchTemplate()) {}

void InputCoreInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInterfacesTo<UiInputSwitch>()
      .FromMethod([input_switch_template = _ui_input_switch](platform::di::Resolver& resolver) {
        auto object =
            factories::InstantiateTemplate(resolver.GetContainer(), *input_switch_template);
        // The switch serves every scene of the run.
        platform::core::GameObject::DontDestroyOnLoad(object);
        auto component = object->GetComponentInChildren<UiInputSwitch>(true);
        if (!component)
          throw std::runtime_error("The template " + input_switch_template->Name() +
                                   " has no UiInputSwitch");
        return component;
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace foundation::input
