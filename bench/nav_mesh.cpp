// Building the city's navigation mesh at scene load (goal: well under a second), and the
// queries the pedestrians make every few frames.
#include <benchmark/benchmark.h>

#include <random>

#include "content/city/city_navigation.h"
#include "platform/navigation/navigation_mesh.h"

namespace {

void BM_BuildCityNavMesh(benchmark::State& state) {
  const auto geometry = content::city::CityWalkableGeometry();
  int polygons = 0;
  for (auto _ : state) {
    auto mesh = platform::navigation::BuildNavMesh(geometry);
    polygons = mesh ? mesh->polygonCount() : 0;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
  state.counters["triangles"] = static_cast<double>(geometry.triangles.size() / 3);
}
BENCHMARK(BM_BuildCityNavMesh)->Unit(benchmark::kMillisecond);

void BM_NearestPoint(benchmark::State& state) {
  auto mesh = platform::navigation::BuildNavMesh(content::city::CityWalkableGeometry());
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> spread(-500, 500);
  for (auto _ : state) {
    auto p = mesh->NearestPoint({spread(rng), 0, spread(rng)}, 150);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_NearestPoint);

}  // namespace
