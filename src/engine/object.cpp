/*
 * Runs the lifecycle of entities and their components: who owns whom, what counts as active, and
 * when the callbacks fire. A hierarchy is built silently; GoLive then marks all of it live and
 * CallEnable walks it top-down, creating and enabling components. Later changes through SetActive,
 * set_enabled or AttachComponent go through BecomeEnabled or BecomeDisabled, which keep the
 * engine's lists in step. The flags created_ and enableCalled_ keep callbacks from running twice,
 * since a callback may re-enter this code.
 */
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
  // Flag and listing come before the callback: if OnActivated disables its own component,
  // set_enabled sees enableCalled_ and unlists it again.
  enableCalled_ = true;
  if (Engine::exists()) Engine::instance().ListComponent(*this);
  OnActivated();
}

void Component::BecomeDisabled() {
  enableCalled_ = false;
  if (Engine::exists()) Engine::instance().UnlistComponent(*this);
  OnDeactivated();
}

Transform& Component::transform() const { return entity_->transform(); }
const std::string& Component::name() const { return entity_->name; }

bool Component::activeAndEnabled() const {
  return enabled_ && entity_ && entity_->live_ && entity_->activeInTree_ && !destroyQueued_;
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Off a live, active entity only the flag changes; CallEnable reads it when the entity comes up.
  if (!entity_ || !entity_->isLive() || !entity_->activeInTree()) return;
  // A component not yet created waits for CallEnable, so OnCreated still comes before OnActivated.
  if (enabled && created_ && !enableCalled_)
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

// ---- Entity ----

Entity::Entity(std::string n) : name(std::move(n)), transform_(*this) {}

Entity::~Entity() {
  // Children first, then components, so that nothing outlives what it points up to.
  children_.clear();
  components_.clear();
}

std::unique_ptr<Entity> Entity::Create(std::string name) {
  return std::make_unique<Entity>(std::move(name));
}

void Entity::RefreshActiveInTree() {
  // The parent's cached value stands for all its ancestors, so parents must be refreshed before
  // children.
  const bool now = active_ && (!parent_ || parent_->activeInTree_);
  if (now == activeInTree_) return;  // the subtree below agrees already
  activeInTree_ = now;
  for (auto& child : children_) child->RefreshActiveInTree();
}

Scene* Entity::scene() const {
  const Entity* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void Entity::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent the flag flips but was and now are both false, so no callback runs.
  const bool was = activeInTree_;
  active_ = active;
  RefreshActiveInTree();
  const bool now = activeInTree_;
  if (live_ && was != now) ActivationChanged(now);
}

void Entity::ActivationChanged(bool nowActive) {
  if (nowActive)
    CallEnable();
  else
    CallDisable();
}

// OnCreated (first time) and OnActivated for this object and its active children. Callbacks
// may add components or children, or deactivate things, so every step re-checks.
void Entity::CallEnable() {
  // Indexed, with the size read anew each pass, because a callback that adds a component can
  // reallocate the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!activeInTree()) return;
    Component* c = components_[i].get();
    if (c->destroyQueued_) continue;
    if (!c->created_) {
      c->created_ = true;
      c->OnCreated();
    }
    // Checked again after OnCreated, which may have switched the component or its entity off, or
    // already enabled it.
    if (c->enabled_ && !c->enableCalled_ && activeInTree()) c->BecomeEnabled();
  }
  for (auto& handle : ChildSnapshot()) {
    if (!activeInTree()) return;
    Entity* child = handle.get();
    if (child && child->parent_ == this && child->active_ && child->live_) child->CallEnable();
  }
}

void Entity::CallDisable() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableCalled_) c->BecomeDisabled();
    // Runs for disabled components too, as their sequences may still be going.
    c->StopAllSequences();
  }
  for (auto& handle : ChildSnapshot()) {
    Entity* child = handle.get();
    if (child && child->parent_ == this && child->active_) child->CallDisable();
  }
}

// Callbacks may reparent or destroy children, so loops walk a copy of the list.
std::vector<Handle<Entity>> Entity::ChildSnapshot() const {
  std::vector<Handle<Entity>> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.emplace_back(c.get());
  return out;
}

void Entity::GoLive(Scene* /*scene*/) {
  auto mark = [](auto& self, Entity& o) -> void {
    o.live_ = true;
    for (auto& child : o.children_) self(self, *child);
  };
  if (live_) return;
  // All flags are set before the first callback, and on inactive children too, whose later
  // SetActive needs live_ to fire callbacks.
  mark(mark, *this);
  if (activeInTree()) CallEnable();
}

Entity& Entity::AddChild(std::string childName) { return AdoptChild(Create(std::move(childName))); }

Entity& Entity::AdoptChild(std::unique_ptr<Entity> child) {
  Entity& ref = *child;
  child->parent_ = this;
  child->scene_ = nullptr;
  children_.push_back(std::move(child));
  // Must precede GoLive, which decides by the cached activeInTree_ under the new parent.
  ref.HierarchyChanged();
  if (live_) ref.GoLive(nullptr);
  return ref;
}

void Entity::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->entity_ = this;
  components_.push_back(std::move(component));
  if (live_ && activeInTree()) {
    c->created_ = true;
    c->OnCreated();
    if (c->enabled_ && !c->enableCalled_ && activeInTree()) c->BecomeEnabled();
  }
}

void Entity::HierarchyChanged() {
  RefreshActiveInTree();
  transform_.MarkWorldDirty();
}

std::unique_ptr<Entity> Entity::DetachFromParent() {
  auto take = [this](std::vector<std::unique_ptr<Entity>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return std::unique_ptr<Entity>();
    // Moved out first, since erasing the element would otherwise destroy the entity.
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
  };
  std::unique_ptr<Entity> owned;
  if (parent_) {
    owned = take(parent_->children_);
    parent_ = nullptr;
  } else if (scene_) {
    owned = take(scene_->roots_);
    scene_ = nullptr;
  }
  // With parent_ cleared, the cached state now follows active_ alone; no lifecycle callbacks run
  // here.
  HierarchyChanged();
  return owned;
}

// ---- free functions ----

void Destroy(Entity* object) {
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

void KeepAcrossSceneLoads(Entity* object) {
  if (!object || !Engine::exists()) return;
  // Ownership runs down from the root, so keeping a child keeps its whole hierarchy.
  Entity* root = object;
  while (root->parent()) root = root->parent();
  Engine::instance().MoveToKeepAlive(root);
}

}  // namespace engine
