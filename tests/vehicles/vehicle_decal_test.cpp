/*
 * Follows a painted decal from the stamps on a vehicle's canvas, through SaveVehicle into the
 * profile, to the canvas of a newly spawned copy of the same vehicle. The saved vehicle is removed
 * before the next spawn, so the stored text is what links the two. The last test writes that text
 * itself, to give the loader values it must refuse.
 */
#include "codec/base64.h"
#include "platform/painting/decal_limits.h"
#include "platform/painting/painting_test_util.h"
#include "platform/painting/png_bomb.h"
#include "platform/painting/png_codec.h"
#include "vehicle_test_support.h"
#include "vehicles/vehicle_keys.h"

namespace vehicle_test {
namespace {

using platform::painting::DecalBrush;

// The spelling is part of the stored key; changing it would address another entry.
std::string DecalKey(const char* id) { return gravelon::vehicle_keys::Key("BodyDecale", id); }

// The x and y scales differ, so turning the stamp changes its pixels.
DecalBrush Brush(engine::Color color, float angle) {
  DecalBrush brush;
  brush.color = color;
  brush.angle = angle;
  brush.size = 40;
  brush.scale = {1.5f, 0.6f, 1};
  return brush;
}

TEST_F(VehicleSceneTest, PaintedDecalRoundTripsThroughTheProfilePixelForPixel) {
  VehicleProperties& v = Spawn(kFullCar);
  auto& canvas = v.bodyPaint()->canvas();
  ASSERT_TRUE(v.bodyPaint()->active());
  ASSERT_TRUE(canvas.Stamp(Brush({1, 0, 0, 0.8f}, 30), {0.3f, 0.4f}));
  ASSERT_TRUE(canvas.Stamp(Brush({0, 0.5f, 1, 1}, -10), {0.35f, 0.45f}));
  // Taken before Remove, because `canvas` refers into the vehicle's own paint.
  const auto painted = canvas.texture()->pixels();
  v.SaveVehicle();
  Remove(v);

  VehicleProperties& w = Spawn(kFullCar);
  auto& loaded = w.bodyPaint()->canvas();
  EXPECT_EQ(loaded.texture()->pixels(), painted);
  EXPECT_EQ(w.DecalMaterial->GetTexture("_DecalTex"), loaded.texture());
  EXPECT_FALSE(loaded.CanUndo());  // editing starts from the loaded image

  ASSERT_TRUE(loaded.Stamp(Brush({1, 1, 0, 1}, 45), {0.6f, 0.6f}));
  const auto repainted = loaded.texture()->pixels();
  // Undo must return to the loaded pixels, not to a blank canvas.
  ASSERT_TRUE(loaded.Undo());
  EXPECT_EQ(loaded.texture()->pixels(), painted);
  ASSERT_TRUE(loaded.Redo());
  EXPECT_EQ(loaded.texture()->pixels(), repainted);

  // The stored text is plain Base64 of a PNG of exactly those pixels.
  const auto png = codec::DecodeBase64(ProfileStore::ReadString(DecalKey(kFullCar)));
  ASSERT_TRUE(png);
  EXPECT_EQ(platform::painting::DecodePng(*png).pixels, painted);
}

TEST_F(VehicleSceneTest, ADecalClearedAndSavedLoadsBlank) {
  VehicleProperties& v = Spawn(kFullCar);
  // Saved once with paint on it, so the second save has a stored decal to replace; otherwise a
  // blank load would prove nothing about Clear.
  v.bodyPaint()->canvas().Stamp(Brush({0, 1, 0, 1}, 0), {0.5f, 0.5f});
  v.SaveVehicle();
  v.bodyPaint()->canvas().Clear();
  v.SaveVehicle();
  Remove(v);
  EXPECT_TRUE(Spawn(kFullCar).bodyPaint()->canvas().IsBlank());
}

TEST_F(VehicleSceneTest, ABadStoredDecalLoadsBlankWarnsAndStaysStored) {
  platform::painting::PaintableTexture small(8, 8);
  const auto png = small.ExportPNG();
  const std::string huge = codec::EncodeBase64(painting_test::WithDeclaredSize(png, 4096, 4096));
  const std::string notPng =
      codec::EncodeBase64(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'});
  // The bombs found in the field: 1 x 1 inflating to 2 GiB, 2048 x 2048 to 1 GiB.
  const std::string tinyBomb = codec::EncodeBase64(painting_test::PngBomb(1, 1, true, 2048));
  const std::string fullSizeBomb =
      codec::EncodeBase64(painting_test::PngBomb(2048, 2048, false, 1024));
  // Base64 works in groups of four characters, so this passes the cap by one whole group.
  const std::string overCap(platform::painting::kMaxDecalBase64Chars + 4, 'A');
  for (const std::string& stored :
       {std::string("not Base64 at all!"), notPng, huge,
        codec::EncodeBase64(std::span(png).first(20)), tinyBomb, fullSizeBomb, overCap}) {
    SCOPED_TRACE(stored.substr(0, 24));
    ProfileStore::WriteString(DecalKey(kFullCar), stored);
    // Cleared for each value, or the previous round's warning would satisfy the check below.
    engine::log::ClearCapture();
    VehicleProperties& v = Spawn(kFullCar);
    EXPECT_TRUE(v.bodyPaint()->canvas().IsBlank());
    EXPECT_TRUE(engine::log::Contains("stored decal does not load"));
    EXPECT_EQ(ProfileStore::ReadString(DecalKey(kFullCar)), stored);
    Remove(v);
  }
}

}  // namespace
}  // namespace vehicle_test
