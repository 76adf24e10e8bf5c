#pragma once
// The smallest scene physics tests need: an engine on the Bullet server, a scene to
// put objects in, builders for bodies, and a component that writes down every contact
// it hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"

namespace physics_test {

// Writes "TriggerEnter other", "CollisionExit other", ... in the order heard.
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> events;
  std::vector<engine::Collision> collisions;  // enters only

  void OnTriggerBegin(engine::Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider& o) override {
    ++stays;
    (void)o;
  }
  void OnTriggerEnd(engine::Collider& o) override { Add("TriggerExit", o); }
  void OnContactBegin(const engine::Collision& c) override {
    Add("CollisionEnter", *c.collider);
    collisions.push_back(c);
  }
  void OnContactStay(const engine::Collision&) override { ++stays; }
  void OnContactEnd(const engine::Collision& c) override { Add("CollisionExit", *c.collider); }

  int Count(std::string_view event) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(event, 0) == 0;
    }));
  }
  int stays = 0;

 private:
  void Add(const char* kind, engine::Collider& other) {
    events.push_back(std::string(kind) + " " + other.name());
  }
};

class PhysicsScene {
 public:
  PhysicsScene() {
    engine.SetPhysicsBackend(engine::CreateBulletPhysicsServer());
    engine::Scenes::Register(0, "Physics", [this](engine::Scene& s) { scene = &s; });
    engine.Boot();
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Tick(0.02f);
  }

  // Adds a built hierarchy to the scene, which brings it to life.
  engine::Entity& Add(std::unique_ptr<engine::Entity> object) {
    return scene->AddRoot(std::move(object));
  }

  static std::unique_ptr<engine::Entity> Object(const std::string& name,
                                                const glm::vec3& position) {
    auto o = engine::Entity::Create(name);
    o->transform().localPosition = position;
    return o;
  }

  // A box, static unless it gets a mass.
  engine::Entity& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                      float mass = 0) {
    auto o = Object(name, position);
    if (mass > 0) o->Add<engine::Rigidbody>().set_mass(mass);
    o->Add<engine::BoxCollider>().set_size(size);
    return Add(std::move(o));
  }

  engine::Entity& Sphere(const std::string& name, const glm::vec3& position, float radius,
                         float mass = 0) {
    auto o = Object(name, position);
    if (mass > 0) o->Add<engine::Rigidbody>().set_mass(mass);
    o->Add<engine::SphereCollider>().set_radius(radius);
    return Add(std::move(o));
  }

  // A 100 m square slab whose top face is y = 0.
  engine::Entity& Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

class PhysicsFixture : public ::testing::Test, public PhysicsScene {};

}  // namespace physics_test
