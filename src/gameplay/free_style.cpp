// Free-style stunts in free roam: a run warms up for half a second of activity, then
// scores at its stunt's rate; its points times the multiplier of the band they reached
// are banked half a second after the activity stops.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/coins.h"
#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/random.h"
#include "gameplay/game_events.h"

namespace gravelon {
namespace {

using engine::math::StepToward;
using platform::VehicleType;

// A band of points: the label it takes over from, its rating word, the label it leaves,
// its multiplier.
struct Band {
  int from;
  const char* fromLabel;
  const char* word;
  const char* toLabel;
  int multiplier;
};
// Rows rise by `from`, because the lookup keeps the last row that matches. A row's `toLabel`
// equals the next row's `fromLabel`, and that chain lets the label climb one step at a time.
constexpr Band kBands[] = {
    {101, " X 1", "GOOD", " X 2", 2},
    {301, " X 2", "BEST", " X 3", 3},
    {501, " X 3", "GREAT", " X 4", 4},
    {1001, " X 4", "AWESOME", " X 5", 5},
};

// Closes a share of the remaining gap per frame: at dt 0.02 s the share is 0.2, so a panel at 0
// heading for 0.7 moves to 0.14. The cap at 1 stops a long frame from overshooting.
void Fade(engine::CanvasGroup* panel, float to, float dt) {
  if (panel) panel->alpha += (to - panel->alpha) * std::min(1.0f, 10 * dt);
}

}  // namespace

// Works in two halves: the first turns the vehicle's state into `driftAmount`, the second turns
// `driftAmount` into label, score and banking. `canDrift` links them: it goes true when a run has
// fully wound down and false again as soon as one scores. It dereferences `CurrentVehicle` at
// once, so the caller must have checked it.
void GameEvents::FreeStyleMode() {
  const platform::VehicleController& v = *CurrentVehicle;
  const platform::DriveState& d = v.drive;
  const float dt = engine::GameClock::frameSeconds();
  FreeStyleEvent& display = gamePlay.freeStyleEvent;
  const Sprites& icons = display.wheelUI.sprites;
  const bool bike = v.vehicleType == VehicleType::Motorcycle;
  const bool car = v.vehicleType == VehicleType::Car;

  if (bike || car) {
    const bool active =
        bike ? (std::abs(d.tilt) > 0.2f && !d.grounded && !d.crashed && v.speed > 5) ||
                   std::abs(d.spin) > 0.5f || d.heightAboveGround > 2
             : d.drifting || d.heightAboveGround > 5;
    if (active) {
      // The timer serves as both warm-up and grace period. A stunt that breaks off for 0.2 s
      // leaves it at 0.3, and resuming climbs back to 0.5 with `driftAmount` kept, so the run goes
      // on. The exact comparison relies on StepToward landing on its target.
      if (FreeStyleTimer != kFreeStyleWarmUp) {
        FreeStyleTimer = StepToward(FreeStyleTimer, kFreeStyleWarmUp, dt);
      } else {
        wheelbarFill = StepToward(wheelbarFill, 1, dt);
        const std::shared_ptr<engine::Texture2D>* icon = nullptr;
        float rate = 0;
        if (bike) {
          if (d.heightAboveGround > 2) {
            icon = &icons.bikeJumping, rate = 20;
          } else if (std::abs(d.spin) > 0.5f) {
            icon = &icons.bikeDrifting, rate = 10;
          } else {
            // A wheelie adds its 15 points a second here and leaves `icon` null, so the shared
            // step below adds nothing more for it.
            if (d.rearContact) {
              if (display.wheelUI.wheel) display.wheelUI.wheel->sprite = icons.bikeWheelie;
              driftAmount += 15 * dt;
            }
            if (d.frontContact) icon = &icons.bikeStoppie, rate = 25;
          }
        } else if (d.heightAboveGround > 5 && v.speed > 10) {
          icon = &icons.carJumping, rate = 25;
        } else if (d.drifting && v.speed > 10) {
          icon = &icons.carDrifting, rate = 25;
        }
        if (icon) {
          if (display.wheelUI.wheel) display.wheelUI.wheel->sprite = *icon;
          driftAmount += rate * dt;
        }
        Fade(display.panel, 0.7f, dt);
        canDrift = false;
      }
    } else {
      FreeStyleTimer = StepToward(FreeStyleTimer, 0, dt);
      wheelbarFill = FreeStyleTimer;
      if (FreeStyleTimer == 0) {
        Fade(display.panel, 0, dt);
        driftAmount = 0;
        canDrift = true;
      }
    }
  }

  // A run that never gets past 1 point leaves `totalFScore` untouched and so banks nothing.
  if (driftAmount > 1) {
    currentFScore = static_cast<std::int32_t>(driftAmount);
    const Band* band = nullptr;
    // Ends on the highest band reached: 350 points match the rows from 101 and 301, so the
    // multiplier is 3 and the run is worth 1050.
    for (const Band& b : kBands)
      if (currentFScore >= b.from) band = &b;
    if (display.score)
      display.score->text =
          std::to_string(currentFScore) + "<color=black><size=30>" + driftX + "</size></color>";
    if (!band) driftX = " X 1";  // the first band sets its label every frame
    int multiplier = 1;
    if (band) {
      // True on one frame per band, since the label moves on below; without this test the sound
      // would play on every frame spent in the band.
      if (driftX == band->fromLabel) {
        const auto& clips = sounds.positiveSounds;
        if (!clips.empty() && display.wheelUI.audioSource)
          display.wheelUI.audioSource->PlayOneShot(
              clips[engine::Random::Range(0, static_cast<int>(clips.size()))]);
        if (display.status) {
          display.status->text = band->word;
          display.status->entity().SetActive(true);
        }
        driftX = band->toLabel;
      }
      multiplier = band->multiplier;
    }
    totalFScore = currentFScore * multiplier;
  } else if (canDrift) {
    // Zeroing the total after adding it matters, as this branch runs on every idle frame and would
    // otherwise bank the same run again.
    if (totalFScore > 0) {
      lastEarnScore = AddCoins(lastEarnScore, totalFScore);
      totalFScore = 0;
    }
    currentFScore = 0;
    if (display.status) display.status->text.clear();
  }

  // In 64 bits so that no sum wraps; the next frame clamps it before it is shown.
  const std::int64_t sum =
      std::int64_t{lastEarnScore} + eventScore + cameraScore + freeScore + policeScore;
  mainScoreAmount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  if (auto* bar = display.wheelUI.wheelBar)
    bar->set_fillAmount(std::clamp(wheelbarFill / 0.7f, 0.0f, 0.7f));
}

}  // namespace gravelon
