#pragma once
// Templates are factories: a Prefab builds a fresh hierarchy each time it is
// instantiated. Its template instance (built once, kept out of every scene, never
// started) answers questions about the template, as a catalog entry does.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  // Runtime fields a copy takes over from the template instance (for a vehicle record:
  // ownership and sort position).
  using CarryOver = std::function<void(const GameObject& templ, GameObject& copy)>;

  Prefab(std::string name, Builder build, CarryOver carry = {});
  ~Prefab();

  const std::string& name() const { return name_; }

  // A fresh, live copy as the last child of `parent`, or as a root of the active scene.
  GameObject& Instantiate(Transform* parent = nullptr) const;
  GameObject& Instantiate(const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr) const;
  // A fresh copy that is not live and belongs to no scene.
  std::unique_ptr<GameObject> Build() const;

  GameObject& templateInstance() const;

 private:
  std::string name_;
  Builder build_;
  CarryOver carry_;
  mutable std::unique_ptr<GameObject> template_;
};

}  // namespace engine
