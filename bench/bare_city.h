#pragma once
// What the city benchmarks share on the bare Bullet side: the game's static city (ground
// mesh and boxes) in a plain Bullet world, and a chassis held up by four wheel rays, to
// compare the game's step with.
#include <btBulletDynamicsCommon.h>

#include <glm/trigonometric.hpp>
#include <memory>
#include <vector>

#include "content/city/city_geometry.h"

namespace city_bench {

struct BareCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btMotionState>> motions;

  // A body in the world, owned by it; mass in kg, 0 for a static one.
  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, const btTransform& at, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(at));
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
        mass, motions.back().get(), shape.get(), inertia)));
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
    return bodies.back().get();
  }

  BareCity() {
    const auto& city = content::city::BuildCityGeometry();
    for (const auto& v : city.ground->vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    for (auto i : city.ground->indices) indices.push_back(static_cast<int>(i));
    mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
        static_cast<int>(city.ground->vertices.size()), vertices.data(), 3 * sizeof(float));
    Add(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true), btTransform::getIdentity(), 0);
    for (const auto& b : city.boxes) {
      btQuaternion q;
      q.setEulerZYX(glm::radians(b.eulerDegrees.z), glm::radians(b.eulerDegrees.y),
                    glm::radians(b.eulerDegrees.x));
      Add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f),
          btTransform(q, btVector3(b.centre.x, b.centre.y, b.centre.z)), 0);
    }
  }
  BareCity(const BareCity&) = delete;
  BareCity& operator=(const BareCity&) = delete;

  // Holds `chassis` up on springs where its four wheel rays meet the ground, and pushes
  // it along its own z axis with `push` newtons.
  void RideOnWheelRays(btRigidBody* chassis, float push) {
    const btTransform t = chassis->getWorldTransform();
    const btVector3 corners[4] = {
        {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (const btVector3& c : corners) {
      const btVector3 from = t * c, to = from - btVector3(0, 0.9f, 0);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world.rayTest(from, to, hit);
      if (hit.hasHit()) {
        const float compression = (1 - hit.m_closestHitFraction) * 0.9f;
        chassis->applyForce(
            btVector3(0, compression * 30000 - chassis->getLinearVelocity().y() * 800, 0),
            from - t.getOrigin());
      }
    }
    chassis->applyCentralForce(t.getBasis() * btVector3(0, 0, push));
  }
};

}  // namespace city_bench
