// What the pedestrians cost the offline game scene's step: the same 50 Hz step with the
// player's vehicle circling the centre, with none and with eight pedestrians walking
// about (kept alive for the measure: the far rule is moved out of reach).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "gameplay/ai_character_control.h"
#include "gameplay/create_ai.h"
#include "gameplay/destroy_far_object.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;

std::vector<gravelon::AICharacterControl*> Pedestrians() {
  std::vector<gravelon::AICharacterControl*> out;
  for (engine::Entity* root : engine::Engine::instance().AllRoots())
    if (auto* c = root->Get<gravelon::AICharacterControl>()) out.push_back(c);
  return out;
}

void BM_GameSceneStepWithPedestrians(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  const fs::path dir =
      fs::temp_directory_path() / ("gravelon-bench-peds-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
  session->Tick(0.02f);
  engine::Scenes::Load(2);
  engine::Entity* player = nullptr;
  for (int i = 0; i < 150 && !player; ++i) {
    session->Tick(0.02f);
    player = engine::FindByPath("PlayerVehicle");
  }
  auto* spawner = gravelon::CreateAI::manager;
  if (!player || !spawner) {
    state.SkipWithError("no player vehicle or no pedestrian spawner");
    return;
  }
  spawner->createHumans = false;
  for (auto* p : Pedestrians()) engine::Destroy(&p->entity());
  session->Tick(0.02f);
  spawner->currentHumans = 0;
  for (int i = 0; i < 400 && spawner->currentHumans < wanted; ++i)
    spawner->CeateAIHuman(*spawner->humansPrefabs[i % spawner->humansPrefabs.size()]);
  for (auto* p : Pedestrians()) p->Get<gravelon::DestroyFarObject>()->clearDistance = 1e6f;
  for (int i = 0; i < 50; ++i) session->Tick(0.02f);  // past the traffic overlay

  engine::Input::SetAxis("Vertical", 0.6f);
  engine::Input::SetAxis("Horizontal", 0.3f);  // a wide circle
  for (auto _ : state) session->Tick(0.02f);
  state.counters["pedestrians"] = static_cast<double>(Pedestrians().size());
  session.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_GameSceneStepWithPedestrians)
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3);

}  // namespace
