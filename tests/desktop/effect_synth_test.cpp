/*
 * Checks synthesized effects and engine notes against one another instead of against stored
 * sounds: harder impacts must carry more energy, and no two engines may give the same samples. The
 * last test covers how SynthesizeEffect turns down a kind it does not make.
 */
#include "desktop/audio/effect_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/audio/synth.h"

namespace {

// A sum, not a mean, so length counts too; the sounds compared must be equally long.
float Energy(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(sum);
}

TEST(EffectSynthesis, AHarderHitCarriesMoreSound) {
  const float knock = Energy(desktop::Synthesize("impact:0", 0.9f, 22050));
  const float bang = Energy(desktop::Synthesize("impact:1", 0.9f, 22050));
  const float crash = Energy(desktop::Synthesize("impact:2", 0.9f, 22050));
  EXPECT_LT(knock, bang);
  EXPECT_LT(bang, crash);
}

TEST(EngineSynthesis, EveryCatalogueEngineHasItsOwnVoice) {
  const char* engines[] = {"engine:single50", "engine:single250", "engine:i4bike", "engine:i4",
                           "engine:i6",       "engine:v6",        "engine:flat6",  "engine:v12",
                           "engine:vtwin",    "engine:v8",        "engine:diesel"};
  std::vector<std::vector<float>> heard;
  for (const char* recipe : engines) {
    const auto s = desktop::Synthesize(recipe, 0.5f, 22050);
    // heard fills in the order of engines, so index i names the earlier recipe that matched.
    for (std::size_t i = 0; i < heard.size(); ++i)
      EXPECT_NE(s, heard[i]) << recipe << " sounds as " << engines[i];
    heard.push_back(s);
  }
}

TEST(EffectSynthesis, OtherKindsAreLeftToTheGeneralSynth) {
  std::vector<float> s(100, 0.0f);
  bool loops = false;
  // False leaves the kind to the caller; for skid it returns true and sets loops.
  EXPECT_FALSE(desktop::SynthesizeEffect("engine", 0, 22050, s, loops));
  EXPECT_TRUE(desktop::SynthesizeEffect("skid", 0, 22050, s, loops));
  EXPECT_TRUE(loops);
}

}  // namespace
