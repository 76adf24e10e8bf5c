// The sound check: the real game played headless through a recording null device,
// and what a player would hear measured: how loud the car is, whether the driving
// leads the mix, which ear a sound reaches, how the engine's pitch follows its revs,
// and that nothing passes -1 dBFS. GRAVELON_SOUND_CHECK_OUT=DIR keeps each capture as
// raw float32 stereo at 44.1 kHz (DIR/<test>.f32) to look at or listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/profile_store.h"
#include "desktop/audio/capture.h"
#include "engine/audio/audio.h"
#include "engine/object_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"
#include "support/headless_game.h"
#include "support/sound_measures.h"

namespace {

using gravelon::ProfileStore;
namespace measure = gravelon::testing::sound;

constexpr float kFrame = 1.0f / 60;
constexpr float kMinusOneDb = 0.8913f;

class SoundCheck : public gravelon::testing::HeadlessGameTest {
 protected:
  SoundCheck() : HeadlessGameTest("gravelon-sound-check", kFrame) {}
  void TearDown() override {
    if (const char* out = std::getenv("GRAVELON_SOUND_CHECK_OUT")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      if (FILE* f = std::fopen((std::string(out) + "/" + name + ".f32").c_str(), "wb")) {
        std::fwrite(capture.samples().data(), sizeof(float), capture.samples().size(), f);
        std::fclose(f);
      }
    }
    HeadlessGameTest::TearDown();
  }

  // The game scene on the empty test track east of the city, the player's vehicle at
  // rest on it.
  void EnterTrack() {
    ProfileStore::WriteBool("SettingTrafficSystem", false);
    engine::Scenes::Load(2);
    Listen(0.5f);
    player = engine::FindByPath("PlayerVehicle");
    ASSERT_NE(player, nullptr);
    player->transform().set_position({2000, 0, 0});
    player->transform().set_rotation(glm::quat(1, 0, 0, 0));
    if (auto* body = player->Get<engine::Rigidbody>()) {
      body->set_velocity(glm::vec3(0.0f));
      body->set_angularVelocity(glm::vec3(0.0f));
      body->WakeUp();
    }
    driver = player->Get<platform::VehicleDriver>();
    controller = player->Get<platform::VehicleController>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(controller, nullptr);
    driver->ClearMotion();
    driver->useExternalInput = true;
    Listen(2);  // the camera catches up and the vehicle settles
  }
  void Throttle(float v) { driver->externalInput.vertical = v; }

  // Plays `seconds` and records them; each frame's engine speed is noted with the
  // capture frame it ends at.
  void Listen(float seconds) {
    const int n = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < n; ++i) {
      Frames(1);
      capture.Capture(kFrame);
      if (controller) revs.push_back({capture.frames(), controller->engineRPM});
    }
  }
  std::size_t Now() const { return capture.frames(); }

  struct Rev {
    std::size_t frame;
    float rpm;
  };
  desktop::AudioCapture capture;
  std::vector<Rev> revs;
  engine::Entity* player = nullptr;
  platform::VehicleDriver* driver = nullptr;
  platform::VehicleController* controller = nullptr;
};

TEST_F(SoundCheck, ACarPullingAwayIsHeardAboveMinus30DbfsWithItsPitchFollowingTheRevs) {
  ProfileStore::WriteFloat("SettingMusicVolume", 0);
  ProfileStore::WriteFloat("SettingGameVolume", 0);
  EnterTrack();
  const std::size_t idleFrom = Now();
  Listen(1.5f);
  const std::size_t idleTo = Now();
  const float idleRpm = controller->engineRPM;
  Throttle(1);
  const std::size_t pullFrom = Now();
  Listen(6);
  const std::size_t pullTo = Now();
  Throttle(0);
  Listen(1);

  const auto& s = capture.samples();
  EXPECT_GT(measure::RmsDb(s, pullFrom, pullTo), -30.0f) << "the car pulling away is buried";
  EXPECT_LE(measure::Peak(s, 0, capture.frames()), kMinusOneDb);

  // The highest revs of the pull, and the engine's pitch there and at idle.
  Rev top{0, 0};
  for (const Rev& r : revs)
    if (r.frame > pullFrom && r.frame < pullTo && r.rpm > top.rpm) top = r;
  ASSERT_GT(top.rpm, 4 * idleRpm) << "the car never revved out";
  const float idleHz = measure::Fundamental(s, idleTo - 8192, 8192, capture.rate());
  const float topHz = measure::Fundamental(s, top.frame - 1536, 2048, capture.rate());
  ASSERT_GT(idleHz, 0) << "no pitch at idle";
  EXPECT_GE(topHz / idleHz, 4.0f) << idleHz << " Hz at idle, " << topHz << " Hz at " << top.rpm;
  // The pitch moves as the revs do.
  EXPECT_NEAR(topHz / idleHz, top.rpm / idleRpm, 0.15f * top.rpm / idleRpm);
  // The idle keeps its note: no jump from frame to frame.
  const float idleLate = measure::Fundamental(s, idleFrom, 8192, capture.rate());
  EXPECT_NEAR(idleLate / idleHz, 1, 0.05f);
}

TEST_F(SoundCheck, DrivingLeadsTheMixAtTheDefaultVolumesAndTheBedsDuckUnderIt) {
  EnterTrack();
  // The beds alone first: the music and the city's ambience, the vehicle mixer silent.
  auto& vehicleMixer = engine::AudioMixer::Get("vehicle");
  float vehicleDb = 0;
  ASSERT_TRUE(vehicleMixer.GetFloat("volume", vehicleDb));
  EXPECT_NEAR(vehicleDb, -8, 0.01f);
  vehicleMixer.SetFloat("volume", -80);
  Throttle(1);
  Listen(1);
  const std::size_t bedsFrom = Now();
  Listen(2);
  const std::size_t bedsTo = Now();
  EXPECT_GT(capture.mixer().duckDecibels(), -0.5f);

  vehicleMixer.SetFloat("volume", vehicleDb);
  Listen(1);
  const std::size_t mixFrom = Now();
  Listen(2);
  const std::size_t mixTo = Now();
  const auto& s = capture.samples();
  const float beds = measure::RmsDb(s, bedsFrom, bedsTo);
  const float mix = measure::RmsDb(s, mixFrom, mixTo);
  EXPECT_GT(beds, -60.0f) << "the music and ambience are not playing";
  EXPECT_GT(mix - beds, 10.0f) << "the engine does not lead: beds " << beds << ", mix " << mix;
  EXPECT_LT(capture.mixer().duckDecibels(), -3.0f) << "the beds do not duck under the engine";
  EXPECT_LE(measure::Peak(s, 0, capture.frames()), kMinusOneDb);
}

TEST_F(SoundCheck, ASoundOffToOneSideIsHeardFromThatSide) {
  ProfileStore::WriteFloat("SettingMusicVolume", 0);
  ProfileStore::WriteFloat("SettingGameVolume", 0);
  EnterTrack();
  engine::Entity* camera = engine::FindByPath("CameraRig/Main Camera");
  ASSERT_NE(camera, nullptr);
  auto& horn = engine::Scenes::Active()->CreateRoot("SideHorn");
  auto& source = horn.Add<engine::AudioSource>();
  source.clip = std::make_shared<engine::AudioClip>("Side Horn", 1.0f, "horn:1");
  source.loop = true;
  source.spatialBlend = 1;
  source.minDistance = 15;
  source.outputAudioMixerGroup = engine::AudioMixer::Get("vehicle").masterGroup();
  source.Play();

  struct Side {
    float toTheRight;  // metres along the camera's right
    float louderInRightDb;
  };
  for (const Side side : {Side{12, 3}, Side{-12, -3}}) {
    const engine::Transform& view = camera->transform();
    horn.transform().set_position(view.position() + view.right() * side.toTheRight);
    Listen(0.3f);
    const std::size_t from = Now();
    Listen(1);
    const float left = measure::ChannelRmsDb(capture.samples(), 0, from, Now());
    const float right = measure::ChannelRmsDb(capture.samples(), 1, from, Now());
    if (side.louderInRightDb > 0)
      EXPECT_GT(right - left, side.louderInRightDb) << "a horn on the right";
    else
      EXPECT_LT(right - left, side.louderInRightDb) << "a horn on the left";
  }
  EXPECT_LE(measure::Peak(capture.samples(), 0, capture.frames()), kMinusOneDb);
}

}  // namespace
