#pragma once
// Sounds made from a clip's recipe, so the game needs no audio files. A recipe is the
// sound's kind and its variant: "music:loop", "ui:click", "ui:clear",
// "engine:<family>:<n>", "turbo:<n>", "gearbox:<n>", "shift:<n>", "muffler:<n>",
// "horn:<n>", "siren:<n>", and the driving effects of effect_synth.h ("skid", "impact",
// "ambient"). Anything else is a soft generic tone. Sounds that loop (music, engine,
// turbo, gearbox, horn, siren, skid, ambient) join end to start without a click.
#include <string_view>
#include <vector>

namespace desktop {

// Mono samples in -1..1 at `rate` per second, `seconds` long (at least one sample).
std::vector<float> Synthesize(std::string_view recipe, float seconds, int rate);

}  // namespace desktop
