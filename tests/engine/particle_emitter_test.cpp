/*
 * Checks a particle's life from emission to removal, the cap on how many exist, and that paused
 * time leaves them still. The tests drive the emitter directly with Step(), and through
 * engine.Tick() only for the pause.
 */
#include "engine/particles/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/scene.h"

namespace {

class ParticleEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "Test", [](engine::Scene&) {});
    engine.Boot();
    emitter = &engine::Scenes::Active()->CreateRoot("Smoke").Add<engine::ParticleEmitter>();
  }
  engine::Engine engine;
  engine::ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, APuffRisesGrowsFadesAndGoes) {
  emitter->lifetime = 1;
  emitter->Emit({0, 0, 0}, {0, 0, 0}, engine::Color{0.5f, 0.4f, 0.3f, 0.8f});
  emitter->Step(0.2f);
  ASSERT_EQ(emitter->particles().size(), 1u);
  // A copy, because the next Step changes the stored particle.
  const auto early = emitter->particles()[0];
  emitter->Step(0.4f);
  const auto late = emitter->particles()[0];
  EXPECT_GT(early.position.y, 0);
  EXPECT_GT(late.position.y, early.position.y);
  EXPECT_GT(late.Size(), early.Size());
  EXPECT_LT(late.Alpha(), early.Alpha());
  EXPECT_LE(early.Alpha(), 0.8f);
  // The steps add up to 1.1 s, past the lifetime of 1.
  emitter->Step(0.5f);
  EXPECT_TRUE(emitter->particles().empty());
}

TEST_F(ParticleEmitterTest, PastTheCapTheNewestReplaceTheOldest) {
  emitter->maxParticles = 10;
  // The loop covers just 0.5 s, so none expires and only the cap can remove particles.
  emitter->lifetime = 100;
  for (int i = 0; i < 50; ++i) {
    emitter->Emit({static_cast<float>(i), 0, 0}, {0, 0, 0}, engine::Color::white());
    emitter->Step(0.01f);
    ASSERT_LE(emitter->particles().size(), 10u);
  }
  EXPECT_EQ(emitter->emittedCount(), 50);
  float newest = -1;
  for (const auto& p : emitter->particles()) newest = std::max(newest, p.position.x);
  // x holds the loop index, so 49 proves the last one emitted was let in.
  EXPECT_EQ(newest, 49);
  // A pause (no time) holds them as they are.
  const auto held = emitter->particles()[0].position;
  engine::GameClock::set_speed(0);
  engine.Tick(0.02f);
  engine::GameClock::set_speed(1);
  EXPECT_EQ(emitter->particles()[0].position, held);
}

}  // namespace
