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

#include "bare_city.h"
#include "city_lap.h"
#include "content/city/city_geometry.h"
#include "core/profile_store.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/create_ai.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "platform/minimap/minimap.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;

// A session in the game scene with the player's vehicle spawned, the traffic off and,
// unless asked, no pedestrians.
struct GameWorld {
  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::Entity* player = nullptr;

  explicit GameWorld(bool pedestrians = true) {
    dir = fs::temp_directory_path() / ("gravelon-bench-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
    session->Tick(0.02f);
    gravelon::ProfileStore::WriteBool("SettingTrafficSystem", false);
    engine::Scenes::Load(2);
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
  city_bench::CityLap lap;
  void Drive() { lap.Drive(player); }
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
  state.counters["corner"] = world.lap.corner;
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
    engine::Entity* zone = engine::FindByPath("City/Events/Challenges/TimeTrial");
    events->currentPath = zone ? zone->Get<gravelon::EventPath>() : nullptr;
    events->targetEvent = gravelon::TotalEvents::TimeTrial;
    events->currentEventTime = 1e6f;
    events->StartEvent();
    for (int i = 0; i < 300; ++i) world.session->Tick(0.02f);
  }
  int n = 0;
  for (auto _ : state) {
    events->OnFrame();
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

// The HUD's minimap painted as the vehicle drives its lap (it paints every few frames):
// only Paint runs in the timed loop, a scene frame between samples keeps it moving.
void BM_MinimapPaint(benchmark::State& state) {
  GameWorld world(false);
  engine::Entity* canvas = engine::FindByPath("Canvas");
  auto* minimap = canvas ? canvas->FindInChildren<platform::Minimap>() : nullptr;
  if (!world.player || !minimap) {
    state.SkipWithError("no player vehicle or minimap");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    minimap->Paint();
    if (++n % 4 == 0) {
      state.PauseTiming();
      world.Drive();
      world.session->Tick(0.02f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MinimapPaint)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The same static city in Bullet alone, and one chassis with four wheel rays.
struct BareWorld : city_bench::BareCity {
  btRigidBody* chassis = nullptr;

  BareWorld() {
    chassis = Add(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)),
                  btTransform(btQuaternion::getIdentity(), btVector3(-1.75f, 0.8f, -60)), 1200);
    chassis->setActivationState(DISABLE_DEACTIVATION);
  }

  void SubStep(float h) {
    RideOnWheelRays(chassis, -3000);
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
