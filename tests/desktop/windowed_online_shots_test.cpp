// Checks the shots of tests/online_play/shoot-two-windows (which sets
// GRAVELON_WINDOWED_SHOTS; skipped otherwise): two windowed games met in a room, each
// stands on the same lane facing the other 10 m away, the host's car painted red and the
// joiner's blue. Each shot shows its own car from behind in the lower middle and the
// other's copy ahead on the road, in the paint its owner chose; a second shot of each
// shows the other's copy driving off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "desktop/screenshot.h"

namespace {

namespace fs = std::filesystem;

using Shot = gravelon::testing::Screenshot;
using Paint = std::function<bool(int r, int g, int b)>;

// The two paints (0.9 0.05 0.05 and 0.05 0.15 0.9) as the rain's light shows them; the
// wet grey road, the buildings' beige and the HUD's light blue pass neither.
bool Red(int r, int g, int b) { return r > 120 && g < 60 && b < 60; }
bool Blue(int r, int g, int b) { return b > 120 && r < 80 && g < 100; }

// Rows from the top. The copy, 10 m ahead, stands above the own car's roof around the
// vanishing point, a copy driving off nearer to it; the own car fills the lower middle.
constexpr int kAheadX0 = 560, kAheadY0 = 235, kAheadX1 = 720, kAheadY1 = 315;
constexpr int kOwnX0 = 500, kOwnY0 = 320, kOwnX1 = 780, kOwnY1 = 540;

struct Seat {
  const char* file;
  Paint own, other;
};

const Seat kSeats[] = {
    {"host.png", Red, Blue},
    {"joiner.png", Blue, Red},
};

// How wide the paint shows ahead, in columns (each with a few pixels of it): the copy's
// width on screen, which shrinks as it drives away.
int WidthAhead(const Shot& shot, const Paint& paint) {
  int first = -1, last = -1;
  for (int x = kAheadX0; x < kAheadX1; ++x)
    if (shot.Count(x, kAheadY0, x + 1, kAheadY1, paint) >= 3) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? 0 : last - first + 1;
}

class WindowedOnlineShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/online_play/shoot-two-windows under Xvfb";
    dir = folder;
  }
  Shot Load(const char* file) {
    Shot s = gravelon::testing::LoadScreenshot(dir / file);
    EXPECT_EQ(s.width, 1280) << file;
    EXPECT_EQ(s.height, 720) << file;
    return s;
  }
  fs::path dir;
};

TEST_F(WindowedOnlineShots, EachSeesTheOthersCarAheadInItsOwnersPaint) {
  for (const Seat& seat : kSeats) {
    SCOPED_TRACE(seat.file);
    const Shot shot = Load(seat.file);
    if (shot.width != 1280 || shot.height != 720) continue;
    // The copy is drawn, where its owner stands, in its owner's paint rather than this
    // game's own or a default.
    EXPECT_GT(shot.Count(kAheadX0, kAheadY0, kAheadX1, kAheadY1, seat.other), 300)
        << "the other's paint ahead";
    EXPECT_LT(shot.Count(kAheadX0, kAheadY0, kAheadX1, kAheadY1, seat.own), 50)
        << "this game's paint ahead";
    // This game's own car, from behind, keeps its paint.
    EXPECT_GT(shot.Count(kOwnX0, kOwnY0, kOwnX1, kOwnY1, seat.own), 10000) << "the own car's paint";
  }
}

// Each in turn turned round and drove off down the lane, saying so once under way: the
// other sees the copy's back further ahead, in the same lane, narrower than at 10 m.
TEST_F(WindowedOnlineShots, EachSeesTheOtherDriveOff) {
  struct Watch {
    const char *standing, *driving;
    Paint other;
  };
  for (const Watch& watch :
       {Watch{"host.png", "host-drive.png", Blue}, Watch{"joiner.png", "joiner-drive.png", Red}}) {
    SCOPED_TRACE(watch.driving);
    const Shot standing = Load(watch.standing), driving = Load(watch.driving);
    if (standing.rgb.empty() || driving.rgb.empty()) continue;
    EXPECT_GT(driving.Count(kAheadX0, kAheadY0, kAheadX1, kAheadY1, watch.other), 100);
    const int near = WidthAhead(standing, watch.other), far = WidthAhead(driving, watch.other);
    EXPECT_GT(near, 50) << "the copy's width at 10 m, pixels";
    EXPECT_LT(far, near * 3 / 4) << "the copy's width once driven off, pixels";
    EXPECT_GT(far, 10);
  }
}

TEST_F(WindowedOnlineShots, TheTwoWindowsShowDifferentPictures) {
  const Shot host = Load("host.png"), joiner = Load("joiner.png");
  ASSERT_EQ(host.rgb.size(), joiner.rgb.size());
  ASSERT_FALSE(host.rgb.empty());
  // Two views from opposite ends of the lane: about a quarter of the picture differs,
  // not just a few pixels of paint or chat.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < host.rgb.size(); i += 3) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
      most = std::max(most, std::abs(host.rgb[i + c] - joiner.rgb[i + c]));
    differing += most > 30;
  }
  EXPECT_GT(differing, host.rgb.size() / 3 / 10) << "pixels differing between the two shots";
}

}  // namespace
