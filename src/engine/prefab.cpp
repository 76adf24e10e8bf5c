/*
 * Builds object hierarchies by running a stored builder function on a new root. Both Instantiate
 * overloads start from Build and hand ownership of the copy to the parent, the active scene or,
 * with neither, the keep-alive scene. The template instance is made separately and only on demand.
 */
#include "engine/prefab.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

Prefab::Prefab(std::string name, Builder build, CarryOver carry)
    : name_(std::move(name)), build_(std::move(build)), carry_(std::move(carry)) {}

Prefab::~Prefab() = default;

std::unique_ptr<GameObject> Prefab::Build() const {
  auto root = GameObject::Create(name_);
  if (build_) build_(*root);
  // Carries over only from a template that already exists; Build does not make one just for this.
  if (carry_ && template_) carry_(*template_, *root);
  return root;
}

GameObject& Prefab::templateInstance() const {
  if (!template_) {
    // Stored before the builder runs, so a builder that asks for its own template gets the
    // unfinished root instead of recursing.
    template_ = GameObject::Create(name_);
    if (build_) build_(*template_);
  }
  return *template_;
}

GameObject& Prefab::Instantiate(Transform* parent) const {
  auto copy = Build();
  if (parent) return parent->gameObject().AdoptChild(std::move(copy));
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene) {
    log::Error("Instantiate({}) with no active scene", name_);
    // Keep the copy reachable rather than leaking it: the keep-alive scene owns it.
    return Engine::instance().KeepAliveScene().AddRoot(std::move(copy));
  }
  return scene->AddRoot(std::move(copy));
}

GameObject& Prefab::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) const {
  auto copy = Build();
  copy->transform().localPosition = position;
  copy->transform().localRotation = rotation;
  if (parent) {
    GameObject& ref = parent->gameObject().AdoptChild(std::move(copy));
    // The pose is in world space, so it is set again once the parent's transform counts. Under an
    // unrotated, unscaled parent at x = 10, position x = 12 ends as local x = 2.
    ref.transform().set_position(position);
    ref.transform().set_rotation(rotation);
    return ref;
  }
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene) return Instantiate(nullptr);
  return scene->AddRoot(std::move(copy));
}

}  // namespace engine
