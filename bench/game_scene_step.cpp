// The offline game scene's step: logic and physics at 50 Hz while the player's vehicle
// drives a lap round the blocks about the centre (throttle, and a turn at every
// crossing), against a bare Bullet world of the same static bodies with one chassis that
// casts four wheel rays and is pushed along, stepping alone at the same 150 Hz sub-steps.
// The headless frame at 60 Hz is measured too. The traffic is off (its own bench is
// traffic_step.cpp), so that the lap is driven on clear roads; the step is measured with
// and without the pedestrians.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "content/city/city_geometry.h"
#include "core/profile_store.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/create_ai.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;

// A session in the game scene with the player's vehicle spawned, the traffic off and,
// unless asked, no pedestrians.
struct GameWorld {
  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::GameObject* player = nullptr;

  explicit GameWorld(bool pedestrians = true) {
    dir = fs::temp_directory_path() / ("gravelon-bench-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
    session->Tick(0.02f);
    gravelon::ProfileStore::WriteBool("SettingTrafficSystem", false);
    engine::SceneManager::LoadScene(2);
    for (int i = 0; i < 150 && !player; ++i) {
      // The spawner is stopped before its first walker.
      if (!pedestrians && gravelon::CreateAI::manager)
        gravelon::CreateAI::manager->createHumans = false;
      session->Tick(0.02f);
      player = engine::FindByPath("PlayerVehicle");
    }
    for (int i = 0; i < 100; ++i) session->Tick(0.02f);  // settled on its wheels
  }
  ~GameWorld() {
    session.reset();
    fs::remove_all(dir);
  }
  // A lap round the block south-west of the centre: steer toward the next corner's
  // crossing, hold about 50 km/h.
  int corner = 0;
  void Drive() {
    static constexpr glm::vec2 kCorners[] = {
        {-1.75f, -118}, {-118, -121.75f}, {-121.75f, -2}, {-4, 1.75f}};
    if (!player) return;
    const engine::Transform& t = player->transform();
    const glm::vec3 p = t.position();
    glm::vec2 to = kCorners[corner] - glm::vec2(p.x, p.z);
    if (glm::length(to) < 10)
      corner = (corner + 1) % 4, to = kCorners[corner] - glm::vec2(p.x, p.z);
    const glm::vec3 f = t.TransformDirection({0, 0, 1});
    const float heading = std::atan2(f.x, f.z), wanted = std::atan2(to.x, to.y);
    const float error = std::remainder(wanted - heading, 2 * glm::pi<float>());
    const auto* v =
        gravelon::GameEvents::manage ? gravelon::GameEvents::manage->CurrentVehicle.get() : nullptr;
    const float speed = v ? v->speed : 0;
    engine::Input::SetAxis("Horizontal", std::clamp(error / 0.5f, -1.0f, 1.0f));
    engine::Input::SetAxis("Vertical", speed < 50 ? 1.0f : 0.0f);
  }
};

void BM_GameSceneStep(benchmark::State& state) {
  GameWorld world(state.range(0) == 1);
  if (!world.player) {
    state.SkipWithError("no player vehicle");
    return;
  }
  for (auto _ : state) {
    world.Drive();
    world.session->Tick(0.02f);  // one frame of one fixed step
  }
  state.counters["corner"] = world.corner;
  state.counters["speed_kmh"] =
      gravelon::GameEvents::manage && gravelon::GameEvents::manage->CurrentVehicle
          ? gravelon::GameEvents::manage->CurrentVehicle->speed
          : 0;
  state.SetLabel(state.range(0) == 1 ? "pedestrians" : "no pedestrians");
}
BENCHMARK(BM_GameSceneStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3);

void BM_GameSceneFrame(benchmark::State& state) {
  GameWorld world;
  for (auto _ : state) {
    world.Drive();
    world.session->Tick(1.0f / 60);
  }
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

// The events' own share of a frame, while the vehicle drives: free roam (police check,
// markers, free style) and a running time trial (texts, arrow, timer). Only the events'
// Update runs in the timed loop; a scene frame runs between samples to keep it moving.
void BM_GameEventsUpdate(benchmark::State& state) {
  GameWorld world;
  gravelon::GameEvents* events = gravelon::GameEvents::manage;
  if (!world.player || !events) {
    state.SkipWithError("no player vehicle");
    return;
  }
  if (state.range(0) == 1) {
    engine::GameObject* zone = engine::FindByPath("City/Events/Challenges/TimeTrial");
    events->currentPath = zone ? zone->GetComponent<gravelon::EventPath>() : nullptr;
    events->targetEvent = gravelon::TotalEvents::TimeTrial;
    events->currentEventTime = 1e6f;
    events->StartEvent();
    for (int i = 0; i < 300; ++i) world.session->Tick(0.02f);
  }
  int n = 0;
  for (auto _ : state) {
    events->Update();
    if (++n % 64 == 0) {
      state.PauseTiming();
      world.Drive();
      world.session->Tick(0.02f);
      state.ResumeTiming();
    }
  }
  state.SetLabel(events->currentEvent == gravelon::TotalEvents::TimeTrial ? "time trial"
                                                                          : "free roam");
}
BENCHMARK(BM_GameEventsUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The same static city in Bullet alone, and one chassis with four wheel rays.
struct BareWorld {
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
  btRigidBody* chassis = nullptr;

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

  BareWorld() {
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
    chassis = Add(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)),
                  btTransform(btQuaternion::getIdentity(), btVector3(-1.75f, 0.8f, -60)), 1200);
    chassis->setActivationState(DISABLE_DEACTIVATION);
  }

  void SubStep(float h) {
    btTransform t = chassis->getWorldTransform();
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
    chassis->applyCentralForce(t.getBasis() * btVector3(0, 0, -3000));
    world.stepSimulation(h, 0);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld bare;
  for (auto _ : state)
    for (int i = 0; i < 3; ++i) bare.SubStep(1.0f / 150);  // one 0.02 s step
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
