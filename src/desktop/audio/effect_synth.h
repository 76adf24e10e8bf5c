#pragma once
// The driving effects' sounds, made from their recipes: "skid:<n>" (a tyre squeal
// loop), "impact:<n>" (0 a knock, 1 a bang, 2 a crash with falling debris) and
// "ambient:city" (a loop of distant traffic, wind and the odd far horn).
#include <string_view>
#include <vector>

namespace desktop {

// Fills `out` (already sized) for a recipe of these kinds; false for any other kind.
// `loops` says whether the sound is meant to loop, so the caller closes its seam.
bool SynthesizeEffect(std::string_view kind, int variant, int rate, std::vector<float>& out,
                      bool& loops);

}  // namespace desktop
