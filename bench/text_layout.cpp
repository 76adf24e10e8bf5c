// The UI's text per frame: the garage shows about 25 texts. Laying each out again every
// frame (as the UI did) against keeping the layouts until a text or its rectangle
// changes.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "desktop/ui/font.h"
#include "desktop/ui/rich_text.h"
#include "desktop/ui/text_layout_cache.h"

namespace {

constexpr int kTexts = 25;

// Each benchmark builds its own copy before its timed loop, so loading the fonts is not measured;
// `loaded` must be checked before laying anything out.
struct GarageTexts {
  desktop::FontLibrary fonts;
  std::array<engine::Text, kTexts> texts;
  std::array<engine::UiRect, kTexts> rects;
  bool loaded = false;

  GarageTexts() {
    std::string error;
    loaded = fonts.Load(&error);
    const char* captions[] = {"GARAGE", "SHOP",  "CUSTOMIZE", "Rusty Sedan", "$ 0",
                              "Engine", "Brake", "TopSpeed",  "FREE ROAM",   "<b>START</b>"};
    // Ten captions against three sizes (20, 26, 32) repeat only after 30 texts, so no two of the
    // 25 match in both: "GARAGE" comes at i = 0, 10 and 20, in sizes 20, 26 and 32.
    for (int i = 0; i < kTexts; ++i) {
      texts[i].text = captions[i % std::size(captions)];
      texts[i].fontSize = 20 + i % 3 * 6;
      rects[i] = {{20.0f + 40 * i, 600}, {180.0f + 40 * i, 660}};
    }
  }
};

void BM_LayoutEveryFrame(benchmark::State& state) {
  GarageTexts g;
  if (!g.loaded) return state.SkipWithError("no font");
  for (auto _ : state)
    for (int i = 0; i < kTexts; ++i) {
      const engine::Text& t = g.texts[i];
      // Parsing the rich text is timed along with the layout, and DoNotOptimize keeps the compiler
      // from dropping the unused result.
      benchmark::DoNotOptimize(desktop::LayoutText(
          g.fonts,
          desktop::ParseRichText(t.text, t.color, static_cast<float>(t.fontSize), t.richText),
          g.rects[i], 1, t.alignment));
    }
  // Counts texts, not frames, so the reported rate is texts per second.
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_LayoutEveryFrame);

void BM_KeptLayouts(benchmark::State& state) {
  GarageTexts g;
  if (!g.loaded) return state.SkipWithError("no font");
  // Declared outside the loop so that layouts can outlive an iteration.
  desktop::TextLayoutCache cache;
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i)
      benchmark::DoNotOptimize(&cache.Get(g.fonts, g.texts[i], g.rects[i], 1));
    // Called once after all the texts, making each iteration one frame to the cache.
    cache.EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_KeptLayouts);

}  // namespace
