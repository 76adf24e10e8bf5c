// The frame loop's cost with many objects of which a tenth have an Update that does a
// little work: the time per frame should follow the components that run, not the
// objects that exist.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace {

// Present on every object, implementing no frame callback.
class Idle : public engine::Component {};

// Moves its object a little each frame and reads where that put it.
class Drifter : public engine::Component {
 public:
  void OnFrame() override {
    phase_ += 0.01f;
    transform().localPosition = glm::vec3(phase_, 0.0f, -phase_);
    travelled_ += transform().position().x;
    benchmark::DoNotOptimize(travelled_);
  }

 private:
  float phase_ = 0;
  float travelled_ = 0;
};

// Objects in blocks of a hundred under their roots, as a city block of props would be;
// every `updateEvery`-th object updates (0: none does).
void BuildWorld(engine::Scene& scene, int objects, int updateEvery) {
  constexpr int kPerRoot = 100;
  engine::Entity* root = nullptr;
  for (int i = 0; i < objects; ++i) {
    if (i % kPerRoot == 0) root = &scene.CreateRoot("Block");
    engine::Entity& o = root->AddChild("Prop");
    o.Add<Idle>();
    if (updateEvery > 0 && i % updateEvery == 0) o.Add<Drifter>();
  }
}

void RunFrames(benchmark::State& state, int updateEvery) {
  const int objects = static_cast<int>(state.range(0));
  engine::Engine engine;
  engine::Scenes::Register(0, "World", [objects, updateEvery](engine::Scene& s) {
    BuildWorld(s, objects, updateEvery);
  });
  engine.Boot();
  engine.Tick(1.0f / 60);  // Start runs once, outside the measure
  for (auto _ : state) engine.Tick(1.0f / 60);
  state.counters["updating"] = updateEvery > 0 ? objects / updateEvery : 0;
}

// A tenth of the objects update.
void BM_FrameLoop(benchmark::State& state) { RunFrames(state, 10); }
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Nothing updates: a frame should cost next to nothing however big the world is.
void BM_FrameLoopIdleWorld(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_FrameLoopIdleWorld)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
