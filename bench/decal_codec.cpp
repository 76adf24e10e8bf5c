// Saving and loading a busy body decal: a 1024 x 1024 canvas with a few hundred stamps,
// stored as Base64 text of a PNG, as the profile keeps it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "codec/base64.h"
#include "platform/painting/paintable_texture.h"
#include "platform/painting/png_codec.h"

namespace {

using platform::painting::DecalBrush;
using platform::painting::PaintableTexture;

// A soft round stamp, like the decal shapes the garage offers.
std::shared_ptr<engine::Texture2D> SoftDisc(int size) {
  auto tex = std::make_shared<engine::Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy) * 2;
      tex->SetPixel(x, y, {1, 1, 1, std::clamp((1 - r) * 4, 0.0f, 1.0f)});
    }
  return tex;
}

const PaintableTexture& BusyCanvas() {
  static const PaintableTexture canvas = [] {
    PaintableTexture paint(1024, 1024);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    DecalBrush brush;
    brush.texture = SoftDisc(64);
    for (int i = 0; i < 300; ++i) {
      brush.color = {unit(rng), unit(rng), unit(rng), 0.4f + 0.6f * unit(rng)};
      brush.angle = 360 * unit(rng);
      brush.scale = {0.5f + 2 * unit(rng), 0.5f + 2 * unit(rng), 1};
      brush.size = 48 + 112 * unit(rng);
      paint.Stamp(brush, {unit(rng), unit(rng)});
    }
    return paint;
  }();
  return canvas;
}

const std::string& BusyBase64() {
  static const std::string text = BusyCanvas().ExportBase64();
  return text;
}

void SetSizes(benchmark::State& state) {
  state.counters["base64_bytes"] = static_cast<double>(BusyBase64().size());
  state.counters["pixels"] = 1024.0 * 1024.0;
}

void BM_ExportBase64(benchmark::State& state) {
  const PaintableTexture& canvas = BusyCanvas();
  for (auto _ : state) benchmark::DoNotOptimize(canvas.ExportBase64());
  SetSizes(state);
}
BENCHMARK(BM_ExportBase64)->Unit(benchmark::kMillisecond);

void BM_ImportBase64(benchmark::State& state) {
  const std::string& text = BusyBase64();
  PaintableTexture target(1024, 1024);
  for (auto _ : state) {
    std::string error;
    if (!target.ImportBase64(text, &error)) state.SkipWithError(error.c_str());
  }
  SetSizes(state);
}
BENCHMARK(BM_ImportBase64)->Unit(benchmark::kMillisecond);

// The two halves of an import, to see where the time goes.
void BM_Base64DecodeOnly(benchmark::State& state) {
  const std::string& text = BusyBase64();
  for (auto _ : state) benchmark::DoNotOptimize(codec::DecodeBase64(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_PngDecodeOnly(benchmark::State& state) {
  const auto png = *codec::DecodeBase64(BusyBase64());
  for (auto _ : state) benchmark::DoNotOptimize(platform::painting::DecodePng(png));
}
BENCHMARK(BM_PngDecodeOnly)->Unit(benchmark::kMillisecond);

// One stamp of a mid-sized brush, turned, on the busy canvas (undo step included).
void BM_Stamp(benchmark::State& state) {
  PaintableTexture paint = BusyCanvas();
  DecalBrush brush;
  brush.texture = SoftDisc(64);
  brush.color = {0.9f, 0.2f, 0.1f, 0.8f};
  brush.angle = 30;
  brush.size = static_cast<float>(state.range(0));
  float u = 0;
  for (auto _ : state) {
    u = u > 0.9f ? 0.1f : u + 0.01f;
    paint.Stamp(brush, {u, 0.5f});
  }
}
BENCHMARK(BM_Stamp)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
