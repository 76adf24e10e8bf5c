#pragma once
// Templates are factories: a Template builds a fresh hierarchy each time it is
// instantiated. Its template instance (built once, kept out of every scene, never
// started) answers questions about the template, as a catalog entry does.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {

class Entity;
class Transform;

class Template {
 public:
  using Builder = std::function<void(Entity& root)>;
  // Runtime fields a copy takes over from the template instance (for a vehicle record:
  // ownership and sort position).
  using CarryOver = std::function<void(const Entity& templ, Entity& copy)>;

  Template(std::string name, Builder build, CarryOver carry = {});
  ~Template();

  const std::string& name() const { return name_; }

  // A fresh, live copy as the last child of `parent`, or as a root of the active scene.
  Entity& Spawn(Transform* parent = nullptr) const;
  Entity& Spawn(const glm::vec3& position, const glm::quat& rotation,
                Transform* parent = nullptr) const;
  // A fresh copy that is not live and belongs to no scene.
  std::unique_ptr<Entity> Build() const;

  Entity& templateInstance() const;

 private:
  std::string name_;
  Builder build_;
  CarryOver carry_;
  mutable std::unique_ptr<Entity> template_;
};

}  // namespace engine
