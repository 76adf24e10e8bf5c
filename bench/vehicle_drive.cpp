// The fixed step of the test track with the player's car driving a scripted lap, against
// the same world with the same car body stepping bare (its chassis box resting on the
// road, no wheels, no driver): the cost of one 0.02 s step, and what the driver adds.
// The goal is under 0.2 ms a step, within 1.3x of the bare world. Time per iteration is
// time per fixed step (one frame of 0.02 s runs exactly one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "content/test_track.h"
#include "content/vehicles/vehicle_catalog.h"
#include "content/vehicles/vehicle_handling_data.h"
#include "content/vehicles/vehicle_spawn.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/session_resets.h"
#include "platform/vehicle/vehicle_driver.h"
#include "vehicles/vehicle_properties.h"

namespace {

using gravelon::ProfileStore;
using gravelon::VehicleProperties;

constexpr const char* kCar = "501";  // the starter sedan

const content::vehicles::CatalogEntry& Entry() {
  for (const auto* e : content::vehicles::Catalog())
    if (e->design.id == kCar) return *e;
  return *content::vehicles::Catalog().front();
}

// The game's track scene on Bullet, with the car either driven or bare.
struct Track {
  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  platform::VehicleDriver* driver = nullptr;
  engine::Entity* car = nullptr;

  explicit Track(bool driven) {
    folder = std::filesystem::temp_directory_path() /
             ("gravelon-bench-drive-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder);
    ProfileStore::Open("user.bin");
    engine = std::make_unique<engine::Engine>();
    engine->SetPhysicsBackend(engine::CreateBulletPhysicsServer());
    engine::Scenes::Register(0, "Track", [](engine::Scene& scene) {
      content::vehicles::AddVehicleCatalog(scene.CreateRoot("Catalog"));
      content::BuildTestTrack(scene);
    });
    engine->Boot();
    engine->Tick(0.02f);
    const auto& entry = Entry();
    auto* record = entry.prefab.templateInstance().Get<VehicleProperties>();
    if (driven) {
      auto* v = content::vehicles::SpawnDrivable(*record, {0, 0, 0}, {1, 0, 0, 0});
      car = &v->entity();
      driver = car->Get<platform::VehicleDriver>();
      driver->useExternalInput = true;
    } else {
      // The same body and box, resting on the road without wheels.
      auto* v = gravelon::VehicleList::InstantiateVehicle(*record, {0, 0, 0}, {1, 0, 0, 0});
      car = &v->entity();
      const auto h = content::vehicles::HandlingFor(entry.design, entry.category);
      auto& body = car->Add<engine::Rigidbody>();
      body.set_mass(h.mass);
      body.set_centerOfMass(h.centerOfMass);
      body.set_canSleep(false);
      auto& hull = car->Add<engine::BoxCollider>();
      hull.set_center(h.hullCenter);
      hull.set_size(h.hullSize);
    }
    for (int i = 0; i < 50; ++i) engine->Tick(0.02f);
  }
  ~Track() {
    engine.reset();
    engine::SessionResets::BeginSession();
    std::filesystem::remove_all(folder);
  }

  // One fixed step of the lap: throttle and a weave across the apron, back to the start
  // every 20 s so the car never leaves the track.
  void Step(int n) {
    if (driver) {
      const float s = static_cast<float>(n % 1000) * 0.02f;
      if (n % 1000 == 0) {
        car->transform().set_position({0, 0, 0});
        car->transform().set_rotation({1, 0, 0, 0});
        car->Get<engine::Rigidbody>()->set_velocity(glm::vec3(0.0f));
        driver->ClearMotion();
      }
      driver->externalInput.vertical = s < 14 ? 0.6f : -1.0f;
      driver->externalInput.steer = std::sin(s * 0.8f) * 0.6f;
    }
    engine->Tick(0.02f);
  }
};

void Run(benchmark::State& state, bool driven) {
  Track track(driven);
  int n = 0;
  for (auto _ : state) track.Step(n++);
}

void BM_TrackStepDrivenCar(benchmark::State& state) { Run(state, true); }
void BM_TrackStepBareCarBody(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_TrackStepDrivenCar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackStepBareCarBody)->Unit(benchmark::kMicrosecond);
