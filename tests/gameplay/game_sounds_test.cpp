// The game scene's sounds: the spawned vehicle's engine note, its driving effects and
// the city's background bed, played headless through the real game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "platform/vehicle/engine_sound_player.h"
#include "platform/vehicle/exhaust_flame.h"
#include "platform/vehicle/impact_sounds.h"
#include "platform/vehicle/tyre_smoke.h"
#include "platform/vehicle/vehicle_driver.h"
#include "support/game_session.h"

namespace {

namespace fs = std::filesystem;

class GameSoundsTest : public ::testing::Test {
 protected:
  // The process id in the directory's name keeps test processes running at once apart. What an
  // earlier run left under the same name goes before the session is made on it.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-sounds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
    Frames(1);
    engine::Scenes::Load(2);
    // 14 frames of 0.02 s come to 0.28 s.
    Frames(14);  // the vehicle spawns after 0.2 s
  }
  void TearDown() override {
    // The session ends before its directory is deleted, so no files go from under a running game.
    session.reset();
    fs::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(1.0f / 50);
  }
  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
};

TEST_F(GameSoundsTest, TheSpawnedVehiclesEngineSingsWithItsRevsAndTheCityHums) {
  engine::Entity* player = engine::FindByPath("PlayerVehicle");
  ASSERT_NE(player, nullptr);
  platform::EngineSoundPlayer* engineNote = nullptr;
  // A vehicle may carry several of these players, so the kind picks the one wanted; with two of
  // that kind the last found would be used.
  for (auto* p : player->FindAllInChildren<platform::EngineSoundPlayer>())
    if (p->kind == platform::EngineSoundPlayer::Kind::Engine) engineNote = p;
  ASSERT_NE(engineNote, nullptr) << "no engine sound under the spawned vehicle";
  auto* note = engineNote->Get<engine::AudioSource>();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isPlaying());
  ASSERT_NE(note->outputAudioMixerGroup, nullptr);
  EXPECT_EQ(note->outputAudioMixerGroup->mixer->name(), "vehicle");
  // Read before any throttle is given, as the level the driven readings are compared with.
  const float idlePitch = note->pitch, idleVolume = note->volume;

  auto* driver = player->Get<platform::VehicleDriver>();
  ASSERT_NE(driver, nullptr);
  // The throttle goes straight to the driver instead of through the keyboard state. It is held for
  // 60 frames, 1.2 s, so the revs have time to climb.
  driver->useExternalInput = true;
  driver->externalInput.vertical = 1;
  Frames(60);
  EXPECT_GT(note->pitch, idlePitch + 0.1f);
  EXPECT_GT(note->volume, idleVolume);  // under load

  // The driving effects ride along.
  EXPECT_NE(player->FindInChildren<platform::TyreSmoke>(), nullptr);
  EXPECT_NE(player->FindInChildren<platform::ExhaustFlame>(), nullptr);
  EXPECT_NE(player->Get<platform::ImpactSounds>(), nullptr);

  // The bed is an entity of the scene, not a part of the vehicle, and plays through the "game"
  // mixer where the engine plays through "vehicle".
  engine::Entity* bed = engine::FindByPath("CityAmbience");
  ASSERT_NE(bed, nullptr);
  auto* hum = bed->Get<engine::AudioSource>();
  ASSERT_NE(hum, nullptr);
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_TRUE(hum->loop);
  ASSERT_NE(hum->outputAudioMixerGroup, nullptr);
  EXPECT_EQ(hum->outputAudioMixerGroup->mixer->name(), "game");
}

}  // namespace
