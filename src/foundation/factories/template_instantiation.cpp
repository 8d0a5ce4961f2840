#include "foundation/factories/template_instantiation.hpp"

namespace foundation::factories {

using platform::core::GameObject;

std::shared_ptr<GameObject> InstantiateTemplate(platform::di::Container& container,
                                                const platform::assets::Template& screen_template,
                                                const std::shared_ptr<GameObject>& parent) {
  // An inactive holder keeps the new components asleep until they have their
  // services; it goes away once the tree has moved to its parent.
  auto holder = GameObject::Create("(instantiating)", parent, /*active=*/false);
  struct HolderGuard {
    std::shared_ptr<GameObject> holder;
    ~HolderGuard() { GameObject::Destroy(holder); }
  } guard{holder};

  auto root = screen_template.Instantiate(holder);
  try {
    container.InjectGameObject(root);
  } catch (...) {
    GameObject::Destroy(root);
    throw;
  }
  if (root->Parent() == parent) {
    // The builder ignored the holder and made the root in place already.
    root->SetSiblingIndex(static_cast<int>(parent ? parent->Children().size() : 0));
  } else {
    root->SetParent(parent);
  }
  return root;
}

}  // namespace foundation::factories
