/*
 * Checks what a car lets the player see and hear: tyre smoke, skid squeal, the exhaust flame and
 * impact sounds. The effects are attached to a drivable car and mostly triggered by driving it,
 * with the handbrake for a slide, nitrous for the flame and a wall for a crash. The tests then
 * read emitter counts, live particles and audio state. The choice of impact sound is also checked
 * alone, as a plain function of speed change and clip count.
 */
#include "platform/vehicle/vehicle_effects.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_emitter.h"
#include "platform/vehicle/driving_fixture.h"
#include "platform/vehicle/exhaust_flame.h"
#include "platform/vehicle/impact_sounds.h"
#include "platform/vehicle/skid_sound.h"
#include "platform/vehicle/tyre_smoke.h"

namespace platform::testing {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, 0.5f, "");
}

class VehicleEffectsTest : public DrivingTest {
 public:
  // Handles to one car and the effects on it. They are of use only until the car's entity is
  // destroyed.
  struct Dressed {
    Built built;
    VehicleEffects effects;
  };
  Dressed MakeDressed() {
    Built car = Make(VehicleType::Car, VehicleHandling{});
    VehicleEffectSounds sounds;
    sounds.skid = Clip("skid");
    // The order matters: a heavier impact picks a higher index, so the clips run from softest to
    // hardest.
    sounds.impacts = {Clip("knock"), Clip("bang"), Clip("crash")};
    const VehicleEffects effects = AttachVehicleEffects(car.driver->entity(), sounds);
    Frames(1);
    return {car, effects};
  }
  static engine::ParticleEmitter& Smoke(const Dressed& d) { return *d.effects.smoke->emitter(); }
  static engine::AudioSource& SkidSource(const Dressed& d) {
    return *d.effects.skid->Get<engine::AudioSource>();
  }
};

TEST_F(VehicleEffectsTest, SmokeAndSquealOnlyWhileATyreSlidesInTheGroundsColour) {
  Dressed car = MakeDressed();
  // An unusual blue, so that a puff of this colour can only have taken it from the ground entry.
  car.built.controller->groundMaterials[0].smokeColor = {0.2f, 0.4f, 0.9f, 1};
  car.built.driver->externalInput.vertical = 0.6f;
  Seconds(3);
  EXPECT_GT(Speed(car.built), 30);
  EXPECT_EQ(Smoke(car).emittedCount(), 0) << "rolling tyres smoked";
  EXPECT_FALSE(SkidSource(car).isPlaying());

  // The handbrake locks the rear: they slide, smoke and squeal.
  car.built.driver->externalInput.vertical = 0;
  car.built.driver->externalInput.handbrake = 1;
  // Smoke and squeal may start on different ticks, so each is remembered once seen. A squeal
  // counts only when playing, volume and strength agree on the same tick.
  bool smoked = false, squealed = false;
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    smoked = smoked || car.effects.smoke->smoking();
    squealed = squealed || (SkidSource(car).isPlaying() && SkidSource(car).volume > 0 &&
                            car.effects.skid->strength() > 0);
  }
  EXPECT_TRUE(smoked);
  EXPECT_TRUE(squealed);
  // This stops the test if nothing was emitted, because back() on an empty list is undefined.
  ASSERT_GT(Smoke(car).emittedCount(), 0);
  const auto& puff = Smoke(car).particles().back();
  EXPECT_FLOAT_EQ(puff.color.b, 0.9f);
  EXPECT_FLOAT_EQ(puff.color.r, 0.2f);

  // Stopped: no new smoke; the last puffs fade away and the squeal stops.
  Seconds(6);
  EXPECT_LT(Speed(car.built), 0.5f);
  // An unchanged total two seconds later shows that no puff was added, and the empty list that the
  // old ones have run out.
  const long emitted = Smoke(car).emittedCount();
  Seconds(2);
  EXPECT_EQ(Smoke(car).emittedCount(), emitted);
  EXPECT_TRUE(Smoke(car).particles().empty());
  EXPECT_FALSE(SkidSource(car).isPlaying());
}

TEST_F(VehicleEffectsTest, ASlideOffTheRoadSmokesWithoutSquealingAndTheSmokeStaysCapped) {
  Dressed car = MakeDressed();
  // The test ground's material is a second ground kind, not the road's asphalt.
  car.built.controller->groundMaterials.push_back({"Ground", {0.6f, 0.5f, 0.3f, 1}});
  Smoke(car).maxParticles = 12;
  // Longer than the whole test, so no puff expires and makes room; only the cap can hold the
  // number down.
  Smoke(car).lifetime = 30;
  // 300 a second is 6 per tick, so two ticks of sliding are enough to fill the cap of 12.
  car.effects.smoke->puffsPerSecond = 300;  // many more puffs than the cap
  car.built.driver->externalInput.vertical = 1;
  Seconds(2.5f);
  car.built.driver->externalInput.vertical = 0;
  car.built.driver->externalInput.handbrake = 1;
  std::size_t most = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    most = std::max(most, Smoke(car).particles().size());
  }
  EXPECT_GT(Smoke(car).emittedCount(), 12);
  EXPECT_EQ(most, 12u);
  // 0.5 is the green of the "Ground" entry added above, which shows that it was matched by the
  // material's name.
  EXPECT_FLOAT_EQ(Smoke(car).particles().back().color.g, 0.5f);
  EXPECT_FALSE(SkidSource(car).isPlaying());
}

TEST_F(VehicleEffectsTest, TheFlameBurnsOnlyWhileNitrousBurnsWithTheOptionOn) {
  struct Case {
    bool option, nitrousHeld, shown;
  };
  for (const Case c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "option " << c.option << " nitrous " << c.nitrousHeld);
    Dressed car = MakeDressed();
    car.built.controller->exhaustFlame = c.option;
    car.built.driver->externalInput.vertical = 1;
    car.built.driver->externalInput.nitrous = c.nitrousHeld;
    Seconds(0.5f);
    EXPECT_EQ(car.built.driver->nitrousBurning(), c.nitrousHeld);
    EXPECT_EQ(car.effects.flame->shown(), c.shown);
    // A hidden flame must not emit at all, so the count is above zero exactly when the flame
    // shows.
    EXPECT_EQ(car.effects.flame->emitter()->emittedCount() > 0, c.shown);
    // The flame leaves from behind the car.
    if (c.shown) EXPECT_LT(car.effects.flame->transform().localPosition.z, 0);
    // Let go: it goes out at once.
    car.built.driver->externalInput.nitrous = false;
    Frames(2);
    EXPECT_FALSE(car.effects.flame->shown());
    // Each case builds its car at the same spot, so the old one has to be gone before the next is
    // made; the extra tick lets that happen.
    engine::Destroy(&car.built.driver->entity());
    Frames(1);
  }
}

TEST(ImpactFor, LouderAndHeavierWithTheImpactAboveAMinimum) {
  const ImpactSettings s;  // 1.2 to 10 m/s
  EXPECT_EQ(ImpactFor(0.5f, 3).clip, -1);
  EXPECT_EQ(ImpactFor(1.1f, 3).clip, -1);
  EXPECT_EQ(ImpactFor(20, 0).clip, -1);  // no clips: nothing to play
  // These carry the previous result forward, so neither volume nor clip may drop as the impact
  // grows. Ties are allowed, since 10 and 30 both lie at or past the top of the range.
  float louder = 0;
  int heavier = 0;
  for (float speedChange : {1.2f, 3.0f, 5.0f, 8.0f, 10.0f, 30.0f}) {
    const ImpactSound sound = ImpactFor(speedChange, 3, s);
    SCOPED_TRACE(speedChange);
    ASSERT_GE(sound.clip, 0);
    EXPECT_GE(sound.volume, louder);
    EXPECT_GE(sound.clip, heavier);
    EXPECT_LE(sound.volume, 1);
    louder = sound.volume;
    heavier = sound.clip;
  }
  EXPECT_EQ(ImpactFor(1.2f, 3).clip, 0);
  EXPECT_EQ(ImpactFor(30, 3).clip, 2);
  EXPECT_FLOAT_EQ(ImpactFor(30, 3).volume, 1);
  EXPECT_LT(ImpactFor(2, 3).volume, ImpactFor(6, 3).volume);
}

TEST_F(VehicleEffectsTest, ImpactsWaitOutTheirCooldownAndAWallIsHeard) {
  Dressed car = MakeDressed();
  ImpactSounds& hits = *car.effects.impacts;
  // Hit takes an impulse, mass times speed change, so mass * 6 stands for a change of 6 m/s and
  // mass * 0.5 falls below the 1.2 minimum.
  const float mass = car.built.driver->handling.mass;
  hits.Hit(mass * 0.5f);  // too soft
  EXPECT_EQ(hits.heardCount(), 0);
  hits.Hit(mass * 6);
  // Harder than the hit before it, yet still dropped: the cooldown does not give way to a louder
  // impact.
  hits.Hit(mass * 9);  // a grinding body: within the cooldown
  EXPECT_EQ(hits.heardCount(), 1);
  Seconds(0.3f);
  hits.Hit(mass * 9);
  EXPECT_EQ(hits.heardCount(), 2);
  EXPECT_EQ(hits.last().clip, 2);

  // Into a wall at speed: the contact reaches the root and is heard.
  Box("Wall", {0, 1, 22}, {20, 2, 1}, 0.5f);
  car.built.driver->externalInput.vertical = 1;
  // Counted before the drive, so the hits made by hand above do not pass for the wall. The car may
  // strike more than once, so any increase will do.
  const int before = hits.heardCount();
  Seconds(4);
  EXPECT_GT(hits.heardCount(), before);
  EXPECT_GE(hits.last().clip, 1);
}

}  // namespace
}  // namespace platform::testing
