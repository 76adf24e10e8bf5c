#pragma once
// The object model: GameObject (name, tag, layer, active flag, Transform, components),
// Component with its lifecycle, and Handle, a weak reference that reads as empty once
// its object is destroyed.
//
// Lifecycle of a component on a live object (one that belongs to a loaded scene):
//   Awake       once, when its object is first active in the hierarchy
//   OnEnable    each time it becomes enabled and active
//   Start       once, before its first Update
//   FixedUpdate every physics step (0.02 s of scaled time)
//   Update      every frame;  LateUpdate after sequences, every frame
//   OnTrigger*/OnCollision*  contacts, dispatched after the physics step
//   OnDisable   each time it stops being enabled and active
//   OnDestroy   once, at the end of the frame in which it was destroyed
// Objects built by a scene or a template are not live until the whole hierarchy is
// built, so Awake sees every field the builder set.
// The engine keeps lists of the components that are active and enabled, one per frame
// callback (only for classes that override it) and one per built-in kind, so a frame
// costs what runs, not what exists.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component_kind.h"
#include "engine/component_list.h"
#include "engine/lifetime.h"
#include "engine/transform.h"

namespace engine {

class GameObject;
class Component;
class Scene;
class Collider;
struct Collision;
class Sequence;

// A weak reference to a component or game object.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) { Reset(object); }  // NOLINT: implicit like a pointer
  void Reset(T* object) {
    ptr_ = object;
    control_ = object ? object->control() : nullptr;
  }
  T* get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectControl> control_;
};

// Its Lifetime is shared with handles and listeners: a component that also implements a
// service's listener interface has one life for both.
class Object : public virtual Lifetime {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The built-in kind this component is drawn or listed as (Other for game components).
  ComponentKind kind() const { return kind_; }
  const std::string& name() const;

  // A disabled component gets no Update, FixedUpdate or LateUpdate.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, and its object active in the hierarchy and live.
  bool isActiveAndEnabled() const;
  // Which of Start, FixedUpdate, Update and LateUpdate this component's class overrides
  // (bits by ListRole): the engine lists it only for those.
  std::uint8_t frameCallbacks() const { return frameCallbacks_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs `sequence` at once up to its first wait; it then resumes from the frame loop.
  // It ends when this component is destroyed or its object is deactivated.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

  // Lifecycle, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentList;
  // OnEnable / OnDisable with the engine's lists kept in step.
  void BecomeEnabled();
  void BecomeDisabled();

  GameObject* gameObject_ = nullptr;
  std::int32_t listSlots_[kListRoleCount] = {-1, -1, -1, -1, -1};
  ComponentKind kind_ = ComponentKind::Other;
  std::uint8_t frameCallbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyQueued_ = false;
};

// Whether T overrides a frame callback: naming it through T finds Component's own
// unless a class on the way redeclares it. One that cannot be named from here (declared
// private) counts as overridden.
template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
  auto bit = [](ListRole role) { return static_cast<std::uint8_t>(1u << static_cast<int>(role)); };
  std::uint8_t mask = 0;
  if constexpr (!requires { &T::Start; })
    mask |= bit(ListRole::Start);
  else if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>)
    mask |= bit(ListRole::Start);
  if constexpr (!requires { &T::FixedUpdate; })
    mask |= bit(ListRole::FixedUpdate);
  else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= bit(ListRole::FixedUpdate);
  if constexpr (!requires { &T::Update; })
    mask |= bit(ListRole::Update);
  else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    mask |= bit(ListRole::Update);
  if constexpr (!requires { &T::LateUpdate; })
    mask |= bit(ListRole::LateUpdate);
  else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= bit(ListRole::LateUpdate);
  return mask;
}

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // A new object, not in any scene, not live: a builder fills it, then adds it to a
  // scene or under a live parent.
  static std::unique_ptr<GameObject> Create(std::string name);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent too (kept up to date as objects move and switch).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Belongs to a loaded scene and has been brought to life.
  bool isLive() const { return live_; }
  Scene* scene() const;

  // A new child object (the last sibling). Under a live parent it is live at once.
  GameObject& AddChild(std::string name);
  // Takes ownership of a detached hierarchy as the last child, bringing it to life
  // when this object is live.
  GameObject& AdoptChild(std::unique_ptr<GameObject> child);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.kind_ = KindOf<T>();
    ref.frameCallbacks_ = FrameCallbacksOf<T>();
    AttachComponent(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroyQueued() const { return destroyQueued_; }

  // Children in sibling order (the Transform's view of the same list).
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;

  void AttachComponent(std::unique_ptr<Component> component);
  // Brings this hierarchy to life (Awake/OnEnable for every active part).
  void GoLive(Scene* scene);
  void ActivationChanged(bool nowActive);
  void CallEnable();
  void CallDisable();
  std::unique_ptr<GameObject> DetachFromParent();
  // After SetActive or a parent change: the cached activeInHierarchy of this subtree.
  void RefreshActiveInHierarchy();
  // After a parent change: the caches above, and the world matrices of this subtree.
  void HierarchyChanged();
  std::vector<Handle<GameObject>> ChildSnapshot() const;

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (or the root of `object`) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- template definitions ----

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy() && live_) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (auto& child : children_) {
    if (!includeInactive && !child->activeSelf()) continue;
    if (auto* c = child->GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](auto& self, const GameObject& o) -> void {
    if (!includeInactive && !o.activeSelf()) return;
    for (auto* c : o.GetComponents<T>()) out.push_back(c);
    for (auto& child : o.children_) self(self, *child);
  };
  if (includeInactive || activeInHierarchy() || !live_) visit(visit, *this);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
