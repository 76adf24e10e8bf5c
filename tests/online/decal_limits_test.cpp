// The room transport and the game bound decals with copies of the same figures (the
// protocol sees nothing of the game). Unequal copies would let the server relay a decal
// that every receiving game refuses, or refuse one the garage saved.
#include <gtest/gtest.h>

#include "platform/painting/decal_limits.h"
#include "platform/painting/png_codec.h"
#include "protocol/limits.h"

static_assert(protocol::kMaxDecalPngBytes == platform::painting::kMaxDecalPngBytes,
              "the room transport's decal cap must be the game's");
static_assert(protocol::kMaxDecalSidePixels ==
                  static_cast<std::uint32_t>(platform::painting::kMaxPngSide),
              "the room transport's decal side must be the decal loader's");
static_assert(protocol::kMaxMessageBytes > platform::painting::kMaxDecalPngBytes,
              "a message must hold a whole decal");

namespace {

// The figures above are checked when this file compiles; this case keeps the file in the
// test list so that a build that skips it shows up.
TEST(DecalLimits, TheRoomTransportAndTheGameAgree) {
  EXPECT_EQ(protocol::kMaxDecalPngBytes, platform::painting::kMaxDecalPngBytes);
}

}  // namespace
