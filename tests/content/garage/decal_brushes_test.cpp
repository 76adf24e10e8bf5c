/*
 * Goes through the pixels of each decal brush four bytes at a time, requiring a red byte of 255
 * and more than 200 fully opaque and fully clear pixels.
 */
#include "content/garage/decal_brushes.h"

#include <gtest/gtest.h>

namespace {

TEST(DecalBrushShapes, EachIsATintableShapeOnTransparency) {
  for (const auto& shape : content::garage::DecalBrushShapes()) {
    int opaque = 0, clear = 0;
    const auto& px = shape.texture->pixels();
    for (std::size_t i = 0; i < px.size(); i += 4) {
      EXPECT_EQ(px[i], 255);  // white, so the brush colour is the decal's colour
      if (px[i + 3] == 255) ++opaque;
      if (px[i + 3] == 0) ++clear;
    }
    EXPECT_GT(opaque, 200) << shape.name;
    EXPECT_GT(clear, 200) << shape.name;
  }
}

}  // namespace
