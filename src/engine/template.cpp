/*
 * Makes entity hierarchies from a builder function. Both Spawn overloads call Build for a detached
 * copy, then hand it to a parent or a scene, which owns it from then on. The template instance is
 * built on the first templateInstance call and kept for later ones.
 */
#include "engine/template.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

Template::Template(std::string name, Builder build, CarryOver carry)
    : name_(std::move(name)), build_(std::move(build)), carry_(std::move(carry)) {}

Template::~Template() = default;

std::unique_ptr<Entity> Template::Build() const {
  auto root = Entity::Create(name_);
  if (build_) build_(*root);
  // Carries over only from an instance that templateInstance has already made; Build does not
  // create one.
  if (carry_ && template_) carry_(*template_, *root);
  return root;
}

Entity& Template::templateInstance() const {
  if (!template_) {
    template_ = Entity::Create(name_);
    if (build_) build_(*template_);
  }
  return *template_;
}

Entity& Template::Spawn(Transform* parent) const {
  auto copy = Build();
  if (parent) return parent->entity().AdoptChild(std::move(copy));
  Scene* scene = Scenes::Active();
  if (!scene) {
    log::Error("Spawn({}) with no active scene", name_);
    // Keep the copy reachable rather than leaking it: the keep-alive scene owns it.
    return Engine::instance().KeepAliveScene().AddRoot(std::move(copy));
  }
  return scene->AddRoot(std::move(copy));
}

Entity& Template::Spawn(const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) const {
  auto copy = Build();
  // Set before AddRoot, so a root that goes live there already has its pose.
  copy->transform().localPosition = position;
  copy->transform().localRotation = rotation;
  if (parent) {
    Entity& ref = parent->entity().AdoptChild(std::move(copy));
    // The arguments are world values, so under a parent the local pose is worked out again.
    ref.transform().set_position(position);
    ref.transform().set_rotation(rotation);
    return ref;
  }
  Scene* scene = Scenes::Active();
  if (!scene) return Spawn(nullptr);
  return scene->AddRoot(std::move(copy));
}

}  // namespace engine
