// Components and game objects: enabling and the life-cycle callbacks, named
// delayed calls, the active flags, parents and sibling order, destruction of
// a subtree, and finding objects by path.

#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace platform::core {
namespace {
// Tells the engine that the object's children, active flag or components
// changed.
void TreeChanged(const GameObject& object) {
  if (auto* engine = Engine::TryCurrent()) engine->NotifyTreeChanged(object);
}
}  // namespace

// ---- Component ----

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || !alive_) {
    enabled_ = enabled;
    return;
  }
  enabled_ = enabled;
  auto owner = Owner();
  if (!owner || !owner->ActiveInHierarchy()) return;
  if (enabled)
    RunEnable();
  else
    RunDisable();
  TreeChanged(*owner);
}

bool Component::IsActiveAndEnabled() const {
  if (!alive_ || !enabled_) return false;
  auto owner = Owner();
  return owner && owner->ActiveInHierarchy();
}

void Component::Invoke(const std::string& name, double delay_seconds,
                       std::function<void()> action) {
  if (!alive_) return;
  auto& scheduler = Engine::Current().Scheduler();
  std::weak_ptr<Component> weak = weak_from_this();
  // The id is only known after posting; the callback finds its own entry by it.
  auto id_slot = std::make_shared<FrameScheduler::Id>(0);
  FrameScheduler::Id id =
      scheduler.PostDelay(delay_seconds, TimeKind::Scaled, [weak, name, id_slot, action] {
        auto self = weak.lock();
        if (!self || !self->alive_) return;
        auto range = self->invokes_.equal_range(name);
        for (auto it = range.first; it != range.second; ++it) {
          if (it->second == *id_slot) {
            self->invokes_.erase(it);
            break;
          }
        }
        action();
      });
  *id_slot = id;
  if (id) invokes_.emplace(name, id);
}

void Component::CancelInvoke(const std::string& name) {
  auto range = invokes_.equal_range(name);
  std::vector<FrameScheduler::Id> ids;
  for (auto it = range.first; it != range.second; ++it) ids.push_back(it->second);
  invokes_.erase(name);
  if (auto* engine = Engine::TryCurrent())
    for (auto id : ids) engine->Scheduler().Cancel(id);
}

void Component::CancelInvoke() {
  auto all = std::move(invokes_);
  invokes_.clear();
  if (auto* engine = Engine::TryCurrent())
    for (auto& [name, id] : all) engine->Scheduler().Cancel(id);
}

bool Component::IsInvoking(const std::string& name) const {
  return invokes_.count(name) > 0;
}

void Component::RunAwake() {
  if (awoken_ || !alive_) return;
  awoken_ = true;
  Awake();
}

void Component::RunEnable() {
  if (enable_delivered_ || !alive_ || !enabled_) return;
  enable_delivered_ = true;
  // Start comes before the first update once enabled; a component that is
  // never enabled costs the frame loop nothing.
  if (!started_ && !start_queued_)
    if (auto* engine = Engine::TryCurrent()) {
      start_queued_ = true;
      engine->QueueStart(weak_from_this());
    }
  OnEnable();
}

void Component::RunDisable() {
  if (!enable_delivered_) return;
  enable_delivered_ = false;
  OnDisable();
}

void Component::RunDestroy() {
  if (!alive_) return;
  RunDisable();
  alive_ = false;
  CancelInvoke();
  if (awoken_) OnDestroy();
}

// ---- GameObject ----

std::shared_ptr<GameObject> GameObject::Create(std::string name,
                                               const std::shared_ptr<GameObject>& parent,
                                               bool active) {
  std::shared_ptr<GameObject> object(new GameObject(std::move(name)));
  object->active_self_ = active;
  if (parent) {
    object->parent_ = parent;
    object->scene_ = parent->scene_;
    parent->children_.push_back(object);
    TreeChanged(*parent);
  } else {
    Engine::Current().AddRoot(object);
  }
  return object;
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  if (!alive_) return false;
  for (const GameObject* o = this; o;) {
    if (!o->active_self_) return false;
    auto p = o->parent_.lock();
    o = p.get();
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active || !alive_) {
    active_self_ = active;
    return;
  }
  bool was = ActiveInHierarchy();
  active_self_ = active;
  bool now = ActiveInHierarchy();
  if (was == now) return;
  PropagateActive(now);
  TreeChanged(*this);
}

void GameObject::PropagateActive(bool now_active) {
  // Children that are themselves inactive do not change.
  auto self = shared_from_this();
  auto components = components_;
  for (auto& c : components) {
    if (!c->alive_) continue;
    if (now_active) {
      c->RunAwake();
      c->RunEnable();
    } else {
      c->RunDisable();
    }
  }
  auto children = children_;
  for (auto& child : children)
    if (child->alive_ && child->active_self_) child->PropagateActive(now_active);
  on_active_changed_.Invoke(now_active);
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
  component->owner_ = weak_from_this();
  components_.push_back(component);
  if (!alive_) {
    component->alive_ = false;
    return;
  }
  Engine::Current().RegisterComponent(component);
  if (ActiveInHierarchy()) {
    component->RunAwake();
    component->RunEnable();
  }
  TreeChanged(*this);
}

void GameObject::DestroyComponent(const std::shared_ptr<Component>& component) {
  if (!component || !component->alive_) return;
  auto owner = component->Owner();
  component->RunDestroy();
  if (!owner) return;
  std::erase(owner->components_, component);
  TreeChanged(*owner);
}

void GameObject::CollectSubtree(std::vector<std::shared_ptr<GameObject>>& out) {
  out.push_back(shared_from_this());
  for (auto& child : children_)
    if (child->alive_) child->CollectSubtree(out);
}

void GameObject::Destroy(const std::shared_ptr<GameObject>& object) {
  if (!object || !object->alive_) return;
  std::vector<std::shared_ptr<GameObject>> subtree;
  object->CollectSubtree(subtree);
  // Disable everything first, then destroy, as the engine does.
  for (auto& o : subtree)
    for (auto& c : std::vector(o->components_)) c->RunDisable();
  for (auto& o : subtree) {
    for (auto& c : std::vector(o->components_)) c->RunDestroy();
    o->alive_ = false;
  }
  auto parent = object->Parent();
  object->Detach();
  TreeChanged(parent ? *parent : *object);
  for (auto& o : subtree) {
    o->on_destroyed_.Invoke();
    o->on_destroyed_.Clear();
    o->on_active_changed_.Clear();
  }
}

void GameObject::Detach() {
  if (auto parent = parent_.lock()) {
    std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
    parent_.reset();
  } else if (auto* engine = Engine::TryCurrent()) {
    engine->RemoveRoot(this);
  }
}

void GameObject::DontDestroyOnLoad(const std::shared_ptr<GameObject>& object) {
  if (!object || !object->alive_) return;
  // Only roots can be kept; a child is kept with its root.
  auto root = object;
  while (auto p = root->Parent()) root = p;
  Engine::Current().KeepAcrossLoads(root);
}

void GameObject::SetParent(const std::shared_ptr<GameObject>& parent) {
  if (!alive_ || parent.get() == Parent().get()) return;
  for (auto p = parent; p; p = p->Parent())
    if (p.get() == this) return;  // would make a cycle
  bool was = ActiveInHierarchy();
  auto self = shared_from_this();
  auto old_parent = Parent();
  Detach();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(self);
    SetSceneRecursive(parent->scene_);
  } else {
    Engine::Current().AddRoot(self);
  }
  bool now = ActiveInHierarchy();
  if (was != now) PropagateActive(now);
  if (old_parent) TreeChanged(*old_parent);
  TreeChanged(*this);
}

void GameObject::SetSceneRecursive(int scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

int GameObject::SiblingIndex() const {
  auto parent = Parent();
  if (!parent) return 0;
  auto& siblings = parent->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto parent = Parent();
  if (!parent) return;
  auto& siblings = parent->children_;
  auto self = shared_from_this();
  std::erase(siblings, self);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, self);
  TreeChanged(*parent);
}

std::shared_ptr<GameObject> GameObject::Find(const std::string& path) const {
  std::shared_ptr<GameObject> current;
  const GameObject* at = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::shared_ptr<GameObject> next;
    for (auto& c : at->children_)
      if (c->alive_ && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    at = current.get();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return current;
}

bool GameObject::Walk(bool include_inactive,
                      const std::function<bool(const GameObject&)>& visit) const {
  if (!alive_) return true;
  if (!include_inactive && !ActiveInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (auto& child : children_)
    if (!child->Walk(include_inactive, visit)) return false;
  return true;
}

}  // namespace platform::core
