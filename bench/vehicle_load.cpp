// Loading a fully customised vehicle, as the garage does on every browse step and the
// game scene at spawn: a fresh copy of the template, its material copies, every stored
// key applied, and the body decal decoded from Base64 PNG text. The decal size is the
// argument; 0 is a vehicle with every key but no decal, for the cost of the rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>

#include "content/vehicles/vehicle_catalog.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/painting/paintable_texture.h"
#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_properties.h"

namespace {

using gravelon::ProfileStore;
using gravelon::VehicleProperties;

constexpr const char* kVehicle = "502";

// One engine and profile for the whole program, with the catalog scene loaded.
struct World {
  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;

  World() {
    folder = std::filesystem::temp_directory_path() /
             ("gravelon-bench-vehicle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::App::SetDataFolder(folder);
    ProfileStore::Open("user.bin");
    engine = std::make_unique<engine::Engine>();
    engine::Scenes::Register(0, "Vehicles", [](engine::Scene& scene) {
      content::vehicles::AddVehicleCatalog(scene.CreateRoot("Catalog"));
    });
    engine->Boot();
    Tick();
  }
  ~World() {
    engine.reset();
    ProfileStore::Close();
    std::filesystem::remove_all(folder);
  }
  void Tick() { engine->Tick(1.0f / 60); }

  VehicleProperties& Entry() {
    for (auto* v : gravelon::VehicleList::manage->AllVehicles)
      if (v->ID == kVehicle) return *v;
    return *gravelon::VehicleList::manage->AllVehicles.front();
  }
  VehicleProperties& Load() {
    VehicleProperties* v =
        gravelon::VehicleList::InstantiateVehicle(Entry(), {0, 0, 0}, {1, 0, 0, 0});
    Tick();  // the first frame loads it
    return *v;
  }
  void Unload(VehicleProperties& v) {
    engine::Destroy(&v.entity());
    Tick();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// A busy decal of `size` x `size`: a few hundred turned, tinted stamps.
std::string BusyDecal(int size) {
  platform::painting::PaintableTexture canvas(size, size);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  platform::painting::DecalBrush brush;
  for (int i = 0; i < 300; ++i) {
    brush.color = {unit(rng), unit(rng), unit(rng), 0.5f + 0.5f * unit(rng)};
    brush.angle = 360 * unit(rng);
    brush.scale = {0.5f + 2 * unit(rng), 0.5f + 2 * unit(rng), 1};
    brush.size = size * (0.03f + 0.1f * unit(rng));
    canvas.Stamp(brush, {unit(rng), unit(rng)});
  }
  return canvas.ExportBase64();
}

// Stores every customisation key of the vehicle, then the decal of the given size.
void Customise(World& world, int decalSize) {
  VehicleProperties& v = world.Load();
  v.Set_TuningModeOptions(false, true, false, true, false, true, false, true);
  v.Set_TuningModeType(2);
  v.Set_EngineSound(3, 1);
  v.Set_ChargerSound(2);
  v.Set_GearboxSound(1);
  v.Set_ShiftingSound(3);
  v.Set_MufflerSound(2);
  v.Set_HornSound(2);
  v.SetFrontWidthScale(1.2f);
  v.SetRearHightScale(1.3f);
  v.SetFrontCambers(-4);
  v.SetRearOffset(0.03f);
  v.Set_PaintBody({0.2f, 0.4f, 0.6f, 1}, 2, 3, 0.7f);
  v.Set_PaintGlass({0.1f, 0.2f, 0.3f, 1}, 0.3f, 0.2f);
  v.Set_PaintRim({1, 0.5f, 0, 1}, 1, 4, 0.4f);
  v.Set_NeonLight(true);
  v.Set_PoliceLight(true);
  v.Set_WheelStyle(3);
  v.Set_PlateStyle("BENCH 1");
  v.SaveVehicle();
  world.Unload(v);
  const std::string key = std::string("BodyDecale") + kVehicle;
  if (decalSize > 0)
    ProfileStore::WriteString(key, BusyDecal(decalSize));
  else
    ProfileStore::RemoveValue(key);
}

void BM_LoadCustomisedVehicle(benchmark::State& state) {
  World& world = TheWorld();
  const int size = static_cast<int>(state.range(0));
  Customise(world, size);
  for (auto _ : state) {
    VehicleProperties& v = world.Load();
    if (size > 0 && v.bodyPaint()->canvas().width() != size)
      state.SkipWithError("decal did not load");
    state.PauseTiming();
    world.Unload(v);
    state.ResumeTiming();
  }
  state.counters["decal_base64_bytes"] =
      static_cast<double>(ProfileStore::ReadString(std::string("BodyDecale") + kVehicle).size());
}
BENCHMARK(BM_LoadCustomisedVehicle)
    ->Arg(0)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond);

}  // namespace
