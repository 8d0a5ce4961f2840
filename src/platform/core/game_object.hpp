#pragma once
// The scene tree: objects with a name, a parent, ordered children, an active
// flag and components. Objects are shared-owned (parent or scene holds its
// children); destroying one marks it and its subtree dead at once, runs the
// destroy callbacks and detaches it, while references held elsewhere stay valid.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/scheduler.hpp"

namespace platform::core {

class GameObject;
class Engine;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  std::shared_ptr<GameObject> Owner() const { return owner_.lock(); }
  // False once the component or its object has been destroyed.
  bool IsAlive() const { return alive_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, alive and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Named delayed calls on scaled time; a new call under a name does not
  // replace the old one. Destroying the component cancels them.
  void Invoke(const std::string& name, double delay_seconds, std::function<void()> action);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Life-cycle callbacks, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunDestroy();

  std::weak_ptr<GameObject> owner_;
  bool alive_ = true;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_delivered_ = false;
  // Waiting in the engine's list of components to start.
  bool start_queued_ = false;
  std::unordered_multimap<std::string, FrameScheduler::Id> invokes_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // A new object under the parent, or at the root of the active scene.
  static std::shared_ptr<GameObject> Create(std::string name,
                                            const std::shared_ptr<GameObject>& parent = nullptr,
                                            bool active = true);
  // Removes the object and its subtree from play at once.
  static void Destroy(const std::shared_ptr<GameObject>& object);
  static void DontDestroyOnLoad(const std::shared_ptr<GameObject>& object);

  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool IsAlive() const { return alive_; }

  std::shared_ptr<GameObject> Parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  // Moves the object under a new parent (last child), or to its scene's root.
  void SetParent(const std::shared_ptr<GameObject>& parent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Finds a descendant by a "/"-separated path of names.
  std::shared_ptr<GameObject> Find(const std::string& path) const;

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponents() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c); t && c->IsAlive()) out.push_back(t);
    return out;
  }
  // Searches this object, then its descendants depth-first.
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool include_inactive = false) const {
    std::shared_ptr<T> found;
    Walk(include_inactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<std::shared_ptr<T>> out;
    Walk(include_inactive, [&](const GameObject& o) {
      for (auto& t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
  // Removes one component, running its disable and destroy callbacks.
  static void DestroyComponent(const std::shared_ptr<Component>& component);

  // Fired once when the object is destroyed, after its components' OnDestroy.
  Event<>& OnDestroyed() { return on_destroyed_; }
  // Fired when the object becomes active or inactive in the hierarchy.
  Event<bool>& OnActiveChanged() { return on_active_changed_; }

  int SceneHandle() const { return scene_; }

 private:
  friend class Engine;
  explicit GameObject(std::string name) : name_(std::move(name)) {}

  void Attach(const std::shared_ptr<Component>& component);
  void Detach();
  void PropagateActive(bool now_active);
  void CollectSubtree(std::vector<std::shared_ptr<GameObject>>& out);
  // Visits this object and descendants until visit returns false.
  bool Walk(bool include_inactive, const std::function<bool(const GameObject&)>& visit) const;
  void SetSceneRecursive(int scene);

  std::string name_;
  std::weak_ptr<GameObject> parent_;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_self_ = true;
  bool alive_ = true;
  int scene_ = 0;
  Event<> on_destroyed_;
  Event<bool> on_active_changed_;
};

}  // namespace platform::core
