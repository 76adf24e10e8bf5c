// Stepping 200 awake boxes resting on a static triangle-mesh ground, one fixed step
// (0.02 s, three sub-steps of 1/150 s) per iteration: through the physics server,
// through the engine's whole physics world (components, transform sync, contacts),
// and in a bare Bullet world with the same bodies and sub-steps. The ratios to the
// bare world are the cost of the seam. Each also runs beside 5,000 static walls
// (the argument), to show what a city's static colliders cost.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/scene.h"

namespace {

constexpr int kBoxes = 200;
constexpr int kSubSteps = 3;
constexpr float kSubStep = 0.02f / kSubSteps;
constexpr int kSettleSteps = 50;

// A 120 m square of 4 m cells at y = 0.
std::shared_ptr<engine::Mesh> GroundMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  const int n = 30;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) mesh->vertices.push_back({x * 4.0f - 60, 0, z * 4.0f - 60});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const std::uint32_t i = z * (n + 1) + x;
      mesh->indices.insert(mesh->indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
    }
  return mesh;
}

glm::vec3 BoxPlace(int i) { return {(i % 20) * 1.5f - 15, 0.5f, (i / 20) * 1.5f - 7.5f}; }

// Static walls in blocks of 100 beside the boxes, as a city's kerbs and walls.
glm::vec3 BlockPlace(int block) { return {200.0f + (block % 10) * 30.0f, 0, (block / 10) * 30.0f}; }
glm::vec3 WallInBlock(int i) { return {(i % 10) * 3.0f, 1, (i / 10) * 3.0f}; }
glm::vec3 WallPlace(int i) { return BlockPlace(i / 100) + WallInBlock(i % 100); }

// The server mixes surfaces as Box2D does; the bare world does the same, so both
// solve the same contacts.
btScalar MixFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return std::sqrt(a->getFriction() * b->getFriction());
}
btScalar MixBounciness(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

void BareBullet(benchmark::State& state) {
  gCalculateCombinedFrictionCallback = MixFriction;
  gCalculateCombinedRestitutionCallback = MixBounciness;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  auto mesh = GroundMesh();
  std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
  std::vector<float> vertices;
  for (auto& v : mesh->vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  btTriangleIndexVertexArray arrays(static_cast<int>(indices.size() / 3), indices.data(),
                                    3 * sizeof(int), static_cast<int>(mesh->vertices.size()),
                                    vertices.data(), 3 * sizeof(float));
  btBvhTriangleMeshShape groundShape(&arrays, true);
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setFriction(0.6f);  // the server's default material
  world.addRigidBody(&ground);

  btBoxShape wallShape(btVector3(1, 1, 0.15f));
  std::vector<std::unique_ptr<btRigidBody>> walls;
  for (int i = 0; i < state.range(0); ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &wallShape);
    const glm::vec3 p = WallPlace(i);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    walls.push_back(std::make_unique<btRigidBody>(info));
    walls.back()->setFriction(0.6f);
    world.addRigidBody(walls.back().get());
  }

  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
    const glm::vec3 p = BoxPlace(i);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    boxes.push_back(std::make_unique<btRigidBody>(info));
    boxes.back()->setActivationState(DISABLE_DEACTIVATION);
    boxes.back()->setFriction(0.6f);
    world.addRigidBody(boxes.back().get());
  }
  auto step = [&] {
    for (int s = 0; s < kSubSteps; ++s) world.stepSimulation(kSubStep, 0);
  };
  for (int i = 0; i < kSettleSteps; ++i) step();
  for (auto _ : state) step();
  for (auto& b : boxes) world.removeRigidBody(b.get());
  for (auto& w : walls) world.removeRigidBody(w.get());
  world.removeRigidBody(&ground);
}
BENCHMARK(BareBullet)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

void ThroughServer(benchmark::State& state) {
  auto server = engine::CreateBulletPhysicsServer();
  engine::BodyDef groundDef;
  groundDef.type = engine::BodyType::Static;
  engine::ShapeDef groundShape;
  groundShape.kind = engine::ShapeKind::TriangleMesh;
  groundShape.mesh = GroundMesh();
  server->AddShape(server->CreateBody(groundDef), groundShape);
  for (int i = 0; i < state.range(0); ++i) {
    engine::BodyDef def;
    def.type = engine::BodyType::Static;
    def.pose.position = WallPlace(i);
    engine::ShapeDef wall;
    wall.halfExtents = {1, 1, 0.15f};
    server->AddShape(server->CreateBody(def), wall);
  }
  for (int i = 0; i < kBoxes; ++i) {
    engine::BodyDef def;
    def.pose.position = BoxPlace(i);
    def.canSleep = false;
    def.angularDrag = 0;
    server->AddShape(server->CreateBody(def), {});
  }
  auto step = [&] {
    server->Step(0.02f);
    benchmark::DoNotOptimize(server->TakeContacts());
  };
  for (int i = 0; i < kSettleSteps; ++i) step();
  for (auto _ : state) step();
}
BENCHMARK(ThroughServer)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The walls stand in blocks under a parent object, which the transform sync checks for
// moves every step.
void ThroughEngineWorld(benchmark::State& state) {
  engine::Engine e;
  e.SetPhysicsBackend(engine::CreateBulletPhysicsServer());
  const int statics = static_cast<int>(state.range(0));
  engine::Scenes::Register(0, "Bench", [statics](engine::Scene& scene) {
    for (int b = 0; b < statics / 100; ++b) {
      auto& block = scene.CreateRoot("Block");
      block.transform().localPosition = BlockPlace(b);
      for (int i = 0; i < 100; ++i) {
        auto& wall = block.AddChild("Wall");
        wall.transform().localPosition = WallInBlock(i);
        wall.Add<engine::BoxCollider>().set_size({2, 2, 0.3f});
      }
    }
    auto& ground = scene.CreateRoot("Ground");
    ground.Add<engine::MeshCollider>().set_mesh(GroundMesh());
    for (int i = 0; i < kBoxes; ++i) {
      auto& box = scene.CreateRoot("Box");
      box.transform().localPosition = BoxPlace(i);
      auto& rb = box.Add<engine::Rigidbody>();
      rb.set_canSleep(false);
      rb.set_angularDrag(0);
      box.Add<engine::BoxCollider>();
    }
  });
  e.Boot();
  for (int i = 0; i < kSettleSteps; ++i) e.Tick(0.02f);
  for (auto _ : state) e.Tick(0.02f);
}
BENCHMARK(ThroughEngineWorld)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
