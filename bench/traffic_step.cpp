// The offline game scene's step with traffic: the player's vehicle driving a lap, 40
// traffic cars on the lanes around it and the police (Police0 waiting, others in the
// traffic), logic and physics at 50 Hz; against a bare Bullet world of the same static
// city with as many chassis, each casting four wheel rays and pushed along, at the same
// 150 Hz sub-steps. The goal is under 1.5 ms a step on one core. Time per iteration is
// time per fixed step; the city without traffic is measured alongside for its cost.
// Cars out of the player's sight glide on rails, as in the game.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "bare_city.h"
#include "city_lap.h"
#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "core/profile_store.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "platform/traffic/traffic_system.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTrafficCars = 40;

// A session in the game scene with the player's vehicle spawned and, when asked, the
// traffic at 40 cars.
struct GameWorld {
  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::Entity* player = nullptr;
  int cars = 0;

  explicit GameWorld(bool traffic) {
    dir = fs::temp_directory_path() / ("gravelon-bench-traffic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
    session->Tick(0.02f);
    gravelon::ProfileStore::WriteBool("SettingTrafficSystem", traffic);
    engine::Scenes::Load(2);
    for (int i = 0; i < 150 && !player; ++i) {
      session->Tick(0.02f);
      player = engine::FindByPath("PlayerVehicle");
    }
    for (int i = 0; i < 110; ++i) session->Tick(0.02f);  // the traffic scene loads
    if (auto* system = platform::traffic::TrafficSystem::manage) {
      system->densityNow = nullptr;
      system->density = kTrafficCars;
      for (int i = 0; i < 100; ++i) session->Tick(0.02f);  // filled, and under way
      for (auto* car : system->cars()) cars += !car->parked;
    }
  }
  ~GameWorld() {
    session.reset();
    fs::remove_all(dir);
  }
  city_bench::CityLap lap;
  void Drive() { lap.Drive(player); }
};

void Step(benchmark::State& state, bool traffic) {
  GameWorld world(traffic);
  if (!world.player) {
    state.SkipWithError("no player vehicle");
    return;
  }
  for (auto _ : state) {
    world.Drive();
    world.session->Tick(0.02f);  // one frame of one fixed step
  }
  state.counters["traffic_cars"] = world.cars;
  // How many of them glide on rails at the end: out of the player's sight.
  int rails = 0;
  if (auto* system = platform::traffic::TrafficSystem::manage)
    for (auto* car : system->cars()) rails += car->onRails();
  state.counters["on_rails"] = rails;
}
void BM_CityStepWithTraffic(benchmark::State& state) { Step(state, true); }
void BM_CityStepWithoutTraffic(benchmark::State& state) { Step(state, false); }
BENCHMARK(BM_CityStepWithTraffic)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_CityStepWithoutTraffic)->Unit(benchmark::kMicrosecond)->MinTime(3);

// The same static city in Bullet alone, with one chassis per vehicle on wheels (the
// player's, the traffic's and Police0), each casting four wheel rays and pushed along
// its lane.
struct BareWorld : city_bench::BareCity {
  std::vector<btRigidBody*> chassis;

  explicit BareWorld(int count) {
    // Spread along the southbound lanes of the roads near the centre, 20 m apart.
    for (int n = 0; n < count; ++n) {
      const float x = content::city::RoadLine(2 + n % 5) - 1.75f;
      const float z = 200 - 20.0f * static_cast<float>(n / 5);
      auto* c = Add(
          std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)),
          btTransform(btQuaternion(btVector3(0, 1, 0), glm::pi<float>()), btVector3(x, 0.8f, z)),
          1300);
      c->setActivationState(DISABLE_DEACTIVATION);
      chassis.push_back(c);
    }
  }

  void SubStep(float h) {
    for (btRigidBody* body : chassis) RideOnWheelRays(body, 2000);
    world.stepSimulation(h, 0);
  }
};

void BM_BareBulletStepSameBodies(benchmark::State& state) {
  // The player, the traffic and Police0: the bodies on wheels. (The parked cars are
  // plain boxes that sleep.)
  BareWorld bare(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (int i = 0; i < 3; ++i) bare.SubStep(1.0f / 150);  // one 0.02 s step
}
BENCHMARK(BM_BareBulletStepSameBodies)
    ->Arg(1 + kTrafficCars + 1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);

}  // namespace
