#include "foundation/ui_core/ui_screen_factory.hpp"

#include <stdexcept>

#include "foundation/assets/asset_provider.hpp"
#include "foundation/factories/template_instantiation.hpp"
#include "platform/core/type_name.hpp"

namespace foundation::ui_core {

using platform::core::GameObject;
using platform::task::Task;

UiScreenFactory::UiScreenFactory(
    const std::shared_ptr<platform::di::Container>& container,
    std::shared_ptr<IScreenResourcesResolver> screen_resources_resolver)
    : _container(container), _screen_resources_resolver(std::move(screen_resources_resolver)) {}

std::shared_ptr<UiScreenFactory> UiScreenFactory::Create(platform::di::Resolver& resolver) {
  return std::make_shared<UiScreenFactory>(resolver.GetContainer().shared_from_this(),
                                           resolver.Resolve<IScreenResourcesResolver>());
}

std::shared_ptr<platform::di::Container> UiScreenFactory::LockContainer() const {
  auto container = _container.lock();
  if (!container) throw std::logic_error("The screen factory's container is gone");
  return container;
}

UiScreenFactory::TemplatePtr UiScreenFactory::CachedPrototype(std::type_index type) const {
  auto it = _prototypes.find(type);
  return it == _prototypes.end() ? nullptr : it->second;
}

Task<std::shared_ptr<UIScreen>> UiScreenFactory::CreateScreen(
    std::type_index type, std::shared_ptr<GameObject> const& parent_ref) {
  auto self = shared_from_this();
  // The caller's reference may not outlive the first wait.
  std::shared_ptr<GameObject> parent = parent_ref;

  TemplatePtr prototype = CachedPrototype(type);
  if (!prototype) {
    if (auto loading = _prototypes_in_load.find(type); loading != _prototypes_in_load.end()) {
      auto preload = loading->second;
      prototype = co_await preload;
    } else {
      prototype = co_await LoadPrototypeOrThrow(type);
      _prototypes[type] = prototype;
    }
  }

  // Made as the parent's last child, so it is drawn above every screen there.
  auto object = factories::InstantiateTemplate(*LockContainer(), *prototype, parent);
  object->SetName(prototype->Name());
  auto screen = object->GetComponent<UIScreen>();
  if (!screen) {
    GameObject::Destroy(object);
    throw std::runtime_error("The template " + prototype->Name() + " of " +
                             platform::core::QualifiedTypeName(type) + " has no UIScreen");
  }
  co_return screen;
}

std::shared_ptr<GameObject> UiScreenFactory::InstantiatePrototype(
    const platform::assets::Template& prototype, const std::shared_ptr<GameObject>& parent) {
  return factories::InstantiateTemplate(*LockContainer(), prototype, parent);
}

Task<void> UiScreenFactory::PreloadScreenType(std::type_index type) {
  if (CachedPrototype(type) || _prototypes_in_load.contains(type)) co_return;
  auto self = shared_from_this();
  auto load = LoadPrototypeOrThrow(type);
  if (load.IsCompleted()) {
    _prototypes[type] = co_await load;
    co_return;
  }
  _prototypes_in_load.emplace(type, load);
  try {
    auto prototype = co_await load;
    _prototypes[type] = prototype;
  } catch (...) {
    // A failed preload must not leave later creations waiting for it.
    _prototypes_in_load.erase(type);
    throw;
  }
  _prototypes_in_load.erase(type);
}

Task<UiScreenFactory::TemplatePtr> UiScreenFactory::LoadPrototype(std::type_index type) {
  std::string guid = _screen_resources_resolver->GetScreenGuidByType(type);
  if (guid.empty()) co_return nullptr;
  auto loaded = co_await assets::AssetProvider::LoadAddressedAssetAsync<platform::assets::Template>(
      platform::assets::AssetReference(guid));
  co_return TemplatePtr(loaded);
}

Task<UiScreenFactory::TemplatePtr> UiScreenFactory::LoadPrototypeOrThrow(std::type_index type) {
  auto prototype = co_await LoadPrototype(type);
  if (!prototype)
    throw std::runtime_error("No screen template for " + platform::core::QualifiedTypeName(type) +
                             ": the type has no asset GUID in the screen tables");
  co_return prototype;
}

}  // namespace foundation::ui_core
