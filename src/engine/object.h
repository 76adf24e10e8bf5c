#pragma once
// The object model: Entity (name, tag, layer, active flag, Transform, components),
// Component with its lifecycle, and Handle, a weak reference that reads as empty once
// its object is destroyed.
//
// Lifecycle of a component on a live object (one that belongs to a loaded scene):
//   OnCreated       once, when its entity is first active in the tree
//   OnActivated     each time it becomes enabled and active
//   OnFirstFrame    once, before its first OnFrame
//   OnFixedStep     every physics step (0.02 s of scaled time)
//   OnFrame         every frame;  OnLateFrame after sequences, every frame
//   OnTrigger*/OnContact*  contacts, dispatched after the physics step
//   OnDeactivated   each time it stops being enabled and active
//   OnDestroyed     once, at the end of the frame in which it was destroyed
// Objects built by a scene or a template are not live until the whole hierarchy is
// built, so OnCreated sees every field the builder set.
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

class Entity;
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

  Entity& entity() const { return *entity_; }
  Transform& transform() const;
  // The built-in kind this component is drawn or listed as (Other for game components).
  ComponentKind kind() const { return kind_; }
  const std::string& name() const;

  // A disabled component gets no OnFrame, OnFixedStep or OnLateFrame.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, and its object active in the hierarchy and live.
  bool activeAndEnabled() const;
  // Which of OnFirstFrame, OnFixedStep, OnFrame and OnLateFrame this component's class overrides
  // (bits by ListRole): the engine lists it only for those.
  std::uint8_t frameCallbacks() const { return frameCallbacks_; }

  template <class T>
  T* Get() const;
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  template <class T>
  T* FindInParents() const;

  // Runs `sequence` at once up to its first wait; it then resumes from the frame loop.
  // It ends when this component is destroyed or its object is deactivated.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

  // Lifecycle, called by the engine.
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDeactivated() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnContactBegin(const Collision&) {}
  virtual void OnContactStay(const Collision&) {}
  virtual void OnContactEnd(const Collision&) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class Entity;
  friend class Engine;
  friend class ComponentList;
  // OnActivated / OnDeactivated with the engine's lists kept in step.
  void BecomeEnabled();
  void BecomeDisabled();

  Entity* entity_ = nullptr;
  std::int32_t listSlots_[kListRoleCount] = {-1, -1, -1, -1, -1};
  ComponentKind kind_ = ComponentKind::Other;
  std::uint8_t frameCallbacks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;  // OnActivated ran and OnDeactivated has not yet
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
  if constexpr (!requires { &T::OnFirstFrame; })
    mask |= bit(ListRole::FirstFrame);
  else if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>)
    mask |= bit(ListRole::FirstFrame);
  if constexpr (!requires { &T::OnFixedStep; })
    mask |= bit(ListRole::FixedStep);
  else if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>)
    mask |= bit(ListRole::FixedStep);
  if constexpr (!requires { &T::OnFrame; })
    mask |= bit(ListRole::Frame);
  else if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>)
    mask |= bit(ListRole::Frame);
  if constexpr (!requires { &T::OnLateFrame; })
    mask |= bit(ListRole::LateFrame);
  else if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>)
    mask |= bit(ListRole::LateFrame);
  return mask;
}

class Entity : public Object {
 public:
  explicit Entity(std::string name = "Entity");
  ~Entity() override;

  // A new object, not in any scene, not live: a builder fills it, then adds it to a
  // scene or under a live parent.
  static std::unique_ptr<Entity> Create(std::string name);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool active() const { return active_; }
  // Active itself and every parent too (kept up to date as objects move and switch).
  bool activeInTree() const { return activeInTree_; }
  void SetActive(bool active);
  // Belongs to a loaded scene and has been brought to life.
  bool isLive() const { return live_; }
  Scene* scene() const;

  // A new child object (the last sibling). Under a live parent it is live at once.
  Entity& AddChild(std::string name);
  // Takes ownership of a detached hierarchy as the last child, bringing it to life
  // when this object is live.
  Entity& AdoptChild(std::unique_ptr<Entity> child);

  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.kind_ = KindOf<T>();
    ref.frameCallbacks_ = FrameCallbacksOf<T>();
    AttachComponent(std::move(owned));
    return ref;
  }

  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
  template <class T>
  T* FindInParents() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroyQueued() const { return destroyQueued_; }

  // Children in sibling order (the Transform's view of the same list).
  const std::vector<std::unique_ptr<Entity>>& children() const { return children_; }
  Entity* parent() const { return parent_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;

  void AttachComponent(std::unique_ptr<Component> component);
  // Brings this hierarchy to life (OnCreated/OnActivated for every active part).
  void GoLive(Scene* scene);
  void ActivationChanged(bool nowActive);
  void CallEnable();
  void CallDisable();
  std::unique_ptr<Entity> DetachFromParent();
  // After SetActive or a parent change: the cached activeInTree of this subtree.
  void RefreshActiveInTree();
  // After a parent change: the caches above, and the world matrices of this subtree.
  void HierarchyChanged();
  std::vector<Handle<Entity>> ChildSnapshot() const;

  Transform transform_;
  bool active_ = true;
  bool activeInTree_ = true;
  bool live_ = false;
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  Entity* parent_ = nullptr;
  std::vector<std::unique_ptr<Entity>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Entity* object);
void Destroy(Component* component);
// Keeps a root object (or the root of `object`) alive across scene loads.
void KeepAcrossSceneLoads(Entity* object);

// ---- template definitions ----

template <class T>
T* Entity::FindInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInTree() && live_) return nullptr;
  if (auto* c = Get<T>()) return c;
  for (auto& child : children_) {
    if (!includeInactive && !child->active()) continue;
    if (auto* c = child->FindInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Entity::FindAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](auto& self, const Entity& o) -> void {
    if (!includeInactive && !o.active()) return;
    for (auto* c : o.GetAll<T>()) out.push_back(c);
    for (auto& child : o.children_) self(self, *child);
  };
  if (includeInactive || activeInTree() || !live_) visit(visit, *this);
  return out;
}

template <class T>
T* Entity::FindInParents() const {
  for (const Entity* o = this; o; o = o->parent_)
    if (auto* c = o->Get<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::Get() const {
  return entity_->Get<T>();
}
template <class T>
T* Component::FindInChildren(bool includeInactive) const {
  return entity_->FindInChildren<T>(includeInactive);
}
template <class T>
T* Component::FindInParents() const {
  return entity_->FindInParents<T>();
}

}  // namespace engine
