/*
 * Waits a frame, then dresses the CustomizedCharacter on the same object with random picks from
 * its own part lists.
 */
#include "gameplay/random_driver.h"

#include "engine/random.h"
#include "vehicles/customized_character.h"

namespace gravelon {

engine::Sequence RandomDriver::Dress() {
  co_await engine::NextFrame();
  auto* rider = Get<CustomizedCharacter>();
  if (!rider) co_return;
  // Allows one value more than there are parts, so an empty list still gives 0; skins have no
  // extra value and are skipped when empty.
  auto pick = [](std::size_t count) {
    return engine::Random::Range(0, static_cast<int>(count) + 1);
  };
  const auto& parts = rider->characterParts;
  if (!parts.skins.empty())
    rider->SetHumanSkin(engine::Random::Range(0, static_cast<int>(parts.skins.size())));
  rider->SetHumanEyeWear(pick(parts.head.Eyewear.size()));
  rider->SetHumanHat(pick(parts.head.Hat.size()));
  rider->SetHumanTop(pick(parts.body.Top.size()));
  rider->SetHumanButtom(pick(parts.body.Bottoms.size()));
  rider->SetHumanShoes(pick(parts.foot.Shoes.size()));
}

}  // namespace gravelon
