#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

// ---- Component ----

Component::~Component() {
  if (!Engine::exists()) return;
  Engine::instance().StopSequences(this);
  Engine::instance().ForgetComponent(*this);
}

void Component::BecomeEnabled() {
  enableCalled_ = true;
  if (Engine::exists()) Engine::instance().ListComponent(*this);
  OnEnable();
}

void Component::BecomeDisabled() {
  enableCalled_ = false;
  if (Engine::exists()) Engine::instance().UnlistComponent(*this);
  OnDisable();
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->live_ && gameObject_->activeInHierarchy_ &&
         !destroyQueued_;
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->isLive() || !gameObject_->activeInHierarchy()) return;
  if (enabled && awoken_ && !enableCalled_)
    BecomeEnabled();
  else if (!enabled && enableCalled_)
    BecomeDisabled();
}

void Component::StartSequence(Sequence sequence) {
  if (!Engine::exists()) return;
  Engine::instance().StartSequence(this, std::move(sequence));
}

void Component::StopAllSequences() {
  if (Engine::exists()) Engine::instance().StopSequences(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components, so that nothing outlives what it points up to.
  children_.clear();
  components_.clear();
}

std::unique_ptr<GameObject> GameObject::Create(std::string name) {
  return std::make_unique<GameObject>(std::move(name));
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below agrees already
  activeInHierarchy_ = now;
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy_;
  if (live_ && was != now) ActivationChanged(now);
}

void GameObject::ActivationChanged(bool nowActive) {
  if (nowActive)
    CallEnable();
  else
    CallDisable();
}

// Awake (first time) and OnEnable for this object and its active children. Callbacks
// may add components or children, or deactivate things, so every step re-checks.
void GameObject::CallEnable() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy()) return;
    Component* c = components_[i].get();
    if (c->destroyQueued_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy()) c->BecomeEnabled();
  }
  for (auto& handle : ChildSnapshot()) {
    if (!activeInHierarchy()) return;
    GameObject* child = handle.get();
    if (child && child->parent_ == this && child->activeSelf_ && child->live_) child->CallEnable();
  }
}

void GameObject::CallDisable() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableCalled_) c->BecomeDisabled();
    c->StopAllSequences();
  }
  for (auto& handle : ChildSnapshot()) {
    GameObject* child = handle.get();
    if (child && child->parent_ == this && child->activeSelf_) child->CallDisable();
  }
}

// Callbacks may reparent or destroy children, so loops walk a copy of the list.
std::vector<Handle<GameObject>> GameObject::ChildSnapshot() const {
  std::vector<Handle<GameObject>> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.emplace_back(c.get());
  return out;
}

void GameObject::GoLive(Scene* /*scene*/) {
  auto mark = [](auto& self, GameObject& o) -> void {
    o.live_ = true;
    for (auto& child : o.children_) self(self, *child);
  };
  if (live_) return;
  mark(mark, *this);
  if (activeInHierarchy()) CallEnable();
}

GameObject& GameObject::AddChild(std::string childName) {
  return AdoptChild(Create(std::move(childName)));
}

GameObject& GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  child->parent_ = this;
  child->scene_ = nullptr;
  children_.push_back(std::move(child));
  ref.HierarchyChanged();
  if (live_) ref.GoLive(nullptr);
  return ref;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (live_ && activeInHierarchy()) {
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy()) c->BecomeEnabled();
  }
}

void GameObject::HierarchyChanged() {
  RefreshActiveInHierarchy();
  transform_.MarkWorldDirty();
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return std::unique_ptr<GameObject>();
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
  };
  std::unique_ptr<GameObject> owned;
  if (parent_) {
    owned = take(parent_->children_);
    parent_ = nullptr;
  } else if (scene_) {
    owned = take(scene_->roots_);
    scene_ = nullptr;
  }
  HierarchyChanged();
  return owned;
}

// ---- free functions ----

void Destroy(GameObject* object) {
  if (!object) return;
  if (!Engine::exists()) {
    log::Warning("Destroy({}) without an engine", object->name);
    return;
  }
  Engine::instance().QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || !Engine::exists()) return;
  Engine::instance().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || !Engine::exists()) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Engine::instance().MoveToKeepAlive(root);
}

}  // namespace engine
