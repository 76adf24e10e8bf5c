// The settings panel as the content builds it, and the game settings it drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "content/settings_panel.h"
#include "content/ui_builder.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/render/renderer.h"
#include "engine/session_resets.h"
#include "gameplay/camera_shake.h"
#include "platform/grading/color_grading.h"
#include "platform/vehicle/controller_settings.h"
#include "settings/game_settings.h"
#include "settings/toggle_setting.h"

namespace {

namespace fs = std::filesystem;
using gravelon::GameSettings;
using gravelon::ProfileStore;

// The smallest scene that shows the settings: a camera with a shake, a projected
// shadow, two detail objects and the panel, as scene 1 (garage) or 2 (game).
class SettingsTest : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test name, so tests running side by side do not
  // share a profile. It is emptied first in case an earlier process with the same id left files
  // there. The store is opened before any scene exists, which lets a test write values ahead of
  // Boot.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("gravelon-settings-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(dir);
    ProfileStore::Open("user.bin");
  }
  // The engine goes first, while the session and the folder it ran with still exist. After that,
  // settings and shadow point to destroyed objects.
  void TearDown() override {
    engine.reset();
    engine::SessionResets::BeginSession();
    fs::remove_all(dir);
  }

  // Each test calls this itself instead of SetUp, because stored values have to be in the profile
  // before the first frame loads them. Both scene numbers get the same builder, so differences
  // between garage and game come from the index alone.
  void Boot(int sceneIndex = 1) {
    engine = std::make_unique<engine::Engine>();
    auto build = [this](engine::Scene& scene) {
      auto& cameraObject = scene.CreateRoot("Main Camera");
      cameraObject.tag = "MainCamera";
      auto& camera = cameraObject.Add<engine::Camera>();
      cameraObject.Add<gravelon::CameraShake>();
      shadow = &scene.CreateRoot("Shadow");
      content::SettingsTargets targets{
          &camera, shadow, {&scene.CreateRoot("Detail1"), &scene.CreateRoot("Detail2")}};
      auto& canvas = content::ui::Canvas(scene.CreateRoot("Canvas"));
      settings = &content::AddSettingsPanel(scene, canvas, targets).settings;
    };
    engine::Scenes::Register(1, "Garage", build);
    engine::Scenes::Register(2, "Game", build);
    engine->Boot(sceneIndex);
    engine->Tick(1.0f / 60);  // GetSettings runs on the first frame
  }

  // ASSERT cannot be used in a function that returns a value, so a missing object is recorded as a
  // failure with its path and null is still returned.
  engine::Entity* At(const std::string& path) {
    auto* o = engine::FindByPath("Canvas/Settings/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // The path must name an object that carries a Toggle, since the result is dereferenced; SliderAt
  // asks the same for a Slider.
  engine::Toggle& ToggleAt(const std::string& path) { return *At(path)->Get<engine::Toggle>(); }
  engine::Slider& SliderAt(const std::string& path) { return *At(path)->Get<engine::Slider>(); }
  // db starts at 1, a level no test expects, so a read that leaves it untouched cannot pass for
  // the 0 dB of full volume.
  float Db(const char* mixer) {
    float db = 1;
    EXPECT_TRUE(engine::AudioMixer::Get(mixer).GetFloat("volume", db));
    return db;
  }
  engine::Camera& Camera() { return *engine::Camera::main(); }
  platform::ColorGrading& Grading() { return *Camera().entity().Get<platform::ColorGrading>(); }
  const auto& Luts() { return content::GradingLookupTables(); }
  // The counter sits beside the settings panel under the canvas, not inside it, so At cannot reach
  // it.
  bool FpsShown() { return engine::FindByPath("Canvas/FPS")->active(); }

  fs::path dir;
  std::unique_ptr<engine::Engine> engine;
  // Set by the scene builder during Boot and null before it. The scene owns the object, as it does
  // shadow.
  GameSettings* settings = nullptr;
  engine::Entity* shadow = nullptr;
};

TEST_F(SettingsTest, AFreshProfileLoadsTheDefaultsAppliesThemAndStoresNothing) {
  Boot();
  EXPECT_EQ(GameSettings::manage, settings);
  auto& c = platform::ControllerSettings::Get();
  EXPECT_EQ(c.mobileInputType, 0);
  // The sliders run on a tenth of the controller's scale: the default 0.75 becomes 7.5. One
  // sensitivity slider feeds both the buttons and the gyro.
  EXPECT_FLOAT_EQ(c.buttonSensitivity, 7.5f);
  EXPECT_FLOAT_EQ(c.gyroSensitivity, 7.5f);
  EXPECT_FLOAT_EQ(c.buttonGravity, 7.5f);
  EXPECT_FALSE(c.vibration);
  // The code runs opposite to the toggle: units 0 goes with the Units toggle on, as the table
  // below shows, and 1 with it off.
  EXPECT_EQ(c.units, 0);
  EXPECT_FALSE(c.muteAll);
  EXPECT_FLOAT_EQ(c.gameVolume, 1);
  EXPECT_FLOAT_EQ(c.musicVolume, 0.8f);
  EXPECT_FLOAT_EQ(c.vehicleVolume, 0.9f);
  EXPECT_EQ(c.qualityCode, 1);
  EXPECT_EQ(c.frameRateCode, 2);
  EXPECT_EQ(c.gradingCode, 0);
  EXPECT_FALSE(c.shadows);
  EXPECT_FALSE(c.effects);
  EXPECT_FALSE(c.showFrameRate);

  // A volume v maps linearly to 80 * (v - 1) dB. The defaults 1, 0.8 and 0.9 give 0, -16 and -8.
  EXPECT_FLOAT_EQ(Db("game"), 0);
  EXPECT_FLOAT_EQ(Db("music"), -16);
  EXPECT_FLOAT_EQ(Db("vehicle"), -8);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_EQ(engine::RenderQuality::level(), 1);
  EXPECT_FALSE(engine::SceneLighting::fog);
  EXPECT_FALSE(engine::FindByPath("Detail1")->active());
  EXPECT_EQ(engine::App::targetFramesPerSecond, 60);
  EXPECT_FLOAT_EQ(Camera().farClipPlane, 1000);  // the garage keeps its camera's far plane
  EXPECT_FALSE(Camera().entity().Get<gravelon::CameraShake>()->enabled());
  // The lookup table is chosen even while effects are off; the Effects setting decides whether the
  // grading component is enabled.
  EXPECT_EQ(Grading().lookupTable, Luts()[0]);
  EXPECT_FALSE(Grading().enabled());
  EXPECT_FALSE(shadow->active());
  EXPECT_FALSE(FpsShown());

  // What the panel shows.
  struct Shown {
    const char* path;
    float value;  // toggles: 1 on, 0 off
  };
  // The first entry spells out the type, which the other braced entries then take. Paths are
  // relative to the settings panel.
  for (const Shown& s : {Shown{"Controls/Buttons", 1},
                         {"Controls/Steer", 0},
                         {"Sensitivity", 0.75f},
                         {"Gravity", 0.75f},
                         {"Traffic", 1},
                         {"Vibrate", 0},
                         {"Units", 1},
                         {"CameraShake", 0},
                         {"Quality/Medium", 1},
                         {"Quality/Low", 0},
                         {"FrameRate/Fps60", 1},
                         {"Grading/Effect1", 1},
                         {"Effects", 0},
                         {"Shadows", 0},
                         {"ShowFPS", 0},
                         {"MuteAll", 0},
                         {"GameVolume", 1},
                         {"MusicVolume", 0.8f},
                         {"VehicleVolume", 0.9f}}) {
    auto* o = At(s.path);
    // An object without a Toggle is taken to be a Slider, so value is read as on or off in one
    // case and as a position in the other.
    if (auto* t = o->Get<engine::Toggle>())
      EXPECT_EQ(t->isOn(), s.value == 1) << s.path;
    else
      EXPECT_FLOAT_EQ(o->Get<engine::Slider>()->value(), s.value) << s.path;
  }
  EXPECT_TRUE(SliderAt("MusicVolume").IsInteractable());
  // Loading only reads: the profile gains no keys.
  EXPECT_TRUE(ProfileStore::Values().empty());
}

// Every value written here differs from its default, so a key that is not read back shows up as a
// failed check. The writes come before Boot because the first frame loads them.
TEST_F(SettingsTest, StoredValuesAreLoadedAndAppliedInTheGameScene) {
  ProfileStore::WriteInt("SettingMobileController", 2);
  ProfileStore::WriteFloat("SettingSensitivity", 0.3f);
  ProfileStore::WriteFloat("SettingGravity", 0.5f);
  ProfileStore::WriteBool("SettingVibration", true);
  ProfileStore::WriteBool("SettingCameraShake", true);
  ProfileStore::WriteBool("SettingUnits", false);
  ProfileStore::WriteBool("SettingTrafficSystem", false);
  ProfileStore::WriteBool("SettingMuteVolume", true);
  ProfileStore::WriteFloat("SettingGameVolume", 0.5f);
  ProfileStore::WriteFloat("SettingMusicVolume", 0);
  ProfileStore::WriteFloat("SettingVehicleVolume", 0.25f);
  ProfileStore::WriteInt("SettingQuality", 3);
  ProfileStore::WriteInt("SettingFrameRate", 0);
  ProfileStore::WriteInt("SettingGradingColorEffect", 2);
  ProfileStore::WriteBool("SettingShadow", true);
  ProfileStore::WriteBool("SettingEffects", true);
  ProfileStore::WriteBool("SettingShowFPS", true);
  Boot(2);

  auto& c = platform::ControllerSettings::Get();
  EXPECT_EQ(c.mobileInputType, 2);
  EXPECT_TRUE(ToggleAt("Controls/Gyro").isOn());
  EXPECT_FALSE(ToggleAt("Controls/Buttons").isOn());
  EXPECT_FLOAT_EQ(c.buttonSensitivity, 3);
  EXPECT_FLOAT_EQ(c.gyroSensitivity, 3);
  EXPECT_FLOAT_EQ(SliderAt("Sensitivity").value(), 0.3f);
  EXPECT_FLOAT_EQ(c.buttonGravity, 5);
  EXPECT_TRUE(c.vibration);
  EXPECT_TRUE(ToggleAt("Vibrate").isOn());
  EXPECT_TRUE(Camera().entity().Get<gravelon::CameraShake>()->enabled());
  EXPECT_EQ(c.units, 1);
  EXPECT_FALSE(ToggleAt("Units").isOn());
  EXPECT_FALSE(ToggleAt("Traffic").isOn());

  // Muting turns the listener down to 0 and locks the volume sliders, but the mixers still get
  // their stored levels: 0.5 gives -40 dB, 0 gives -80 and 0.25 gives -60. Unmuting then has
  // nothing to recompute.
  EXPECT_TRUE(c.muteAll);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
  for (const char* slider : {"GameVolume", "MusicVolume", "VehicleVolume"})
    EXPECT_FALSE(SliderAt(slider).IsInteractable()) << slider;
  EXPECT_FLOAT_EQ(Db("game"), -40);
  EXPECT_FLOAT_EQ(Db("music"), -80);
  EXPECT_FLOAT_EQ(Db("vehicle"), -60);
  EXPECT_FLOAT_EQ(c.vehicleVolume, 0.25f);
  EXPECT_FLOAT_EQ(SliderAt("VehicleVolume").value(), 0.25f);

  // Ultra where the engine has it; the engine clamps to its highest level otherwise.
  const int highest = static_cast<int>(engine::RenderQuality::names().size()) - 1;
  // With three levels the highest index is 2, so the engine runs at 2 while qualityCode keeps the
  // chosen 3.
  EXPECT_EQ(engine::RenderQuality::level(), std::min(3, highest));
  EXPECT_EQ(c.qualityCode, 3);
  EXPECT_TRUE(ToggleAt("Quality/Ultra").isOn());
  // In the game scene the quality also sets the far plane: 500 here for Ultra, and 200 for Low and
  // 400 for High in the next test. Fog and the detail objects are off at Low and on at High and
  // Ultra.
  EXPECT_FLOAT_EQ(Camera().farClipPlane, 500);
  EXPECT_TRUE(engine::SceneLighting::fog);
  EXPECT_TRUE(engine::FindByPath("Detail2")->active());

  // The stored frame rate is an index, not a rate: 0, 1, 2 and 3 stand for 40, 50, 60 and 120.
  EXPECT_EQ(engine::App::targetFramesPerSecond, 40);
  EXPECT_EQ(c.frameRateCode, 0);
  EXPECT_TRUE(ToggleAt("FrameRate/Fps40").isOn());
  EXPECT_EQ(c.gradingCode, 2);
  EXPECT_EQ(Grading().lookupTable, Luts()[2]);
  EXPECT_TRUE(ToggleAt("Grading/Effect3").isOn());
  EXPECT_TRUE(Grading().enabled());
  EXPECT_TRUE(c.effects);
  EXPECT_TRUE(shadow->active());
  EXPECT_TRUE(c.shadows);
  EXPECT_TRUE(FpsShown());
  EXPECT_TRUE(c.showFrameRate);
}

// Each control as the player uses it: the change applies and is in the store at once.
TEST_F(SettingsTest, EveryControlAppliesAndStoresItsChangeAtOnce) {
  Boot(2);
  using Stored = std::variant<int, float, bool>;
  struct Case {
    const char* path;
    float input;  // toggle: 1 on, 0 off; slider: the value
    const char* key;
    // The type held here selects the read function used for the check. A slider's zero must be
    // written 0.0f, since a plain 0 would make this an int and read the key as one.
    Stored stored;
    // Run after the control has changed. The Traffic row returns true, so for that setting only
    // the stored value is checked.
    std::function<bool()> applied;
  };
  auto& c = platform::ControllerSettings::Get();
  // The cases share one booted scene and run in order, each starting from what the last one left.
  // ShowFPS and MuteAll are switched on before they are switched off, so each of those steps is a
  // real change.
  const Case cases[] = {
      {"Controls/Joystick", 1, "SettingMobileController", 3,
       [&] { return c.mobileInputType == 3; }},
      {"Sensitivity", 0.2f, "SettingSensitivity", 0.2f,
       [&] { return c.buttonSensitivity == 2 && c.gyroSensitivity == 2; }},
      {"Gravity", 0.4f, "SettingGravity", 0.4f, [&] { return c.buttonGravity == 4; }},
      {"Traffic", 0, "SettingTrafficSystem", false, [] { return true; }},
      {"Vibrate", 1, "SettingVibration", true, [&] { return c.vibration; }},
      {"Units", 0, "SettingUnits", false, [&] { return c.units == 1; }},
      {"CameraShake", 1, "SettingCameraShake", true,
       [&] { return Camera().entity().Get<gravelon::CameraShake>()->enabled(); }},
      {"GameVolume", 0.5f, "SettingGameVolume", 0.5f,
       [&] { return Db("game") == -40 && c.gameVolume == 0.5f; }},
      {"MusicVolume", 0.25f, "SettingMusicVolume", 0.25f,
       [&] { return Db("music") == -60 && c.musicVolume == 0.25f; }},
      {"VehicleVolume", 0, "SettingVehicleVolume", 0.0f,
       [&] { return Db("vehicle") == -80 && c.vehicleVolume == 0; }},
      {"Quality/Low", 1, "SettingQuality", 0,
       [&] {
         return engine::RenderQuality::level() == 0 && c.qualityCode == 0 &&
                Camera().farClipPlane == 200 && !engine::SceneLighting::fog &&
                !engine::FindByPath("Detail1")->active();
       }},
      {"Quality/High", 1, "SettingQuality", 2,
       [&] {
         return Camera().farClipPlane == 400 && engine::SceneLighting::fog &&
                engine::FindByPath("Detail1")->active();
       }},
      {"FrameRate/Fps50", 1, "SettingFrameRate", 1,
       [&] { return engine::App::targetFramesPerSecond == 50 && c.frameRateCode == 1; }},
      {"FrameRate/Fps120", 1, "SettingFrameRate", 3,
       [&] { return engine::App::targetFramesPerSecond == 120; }},
      {"Grading/Effect4", 1, "SettingGradingColorEffect", 3,
       [&] { return c.gradingCode == 3 && Grading().lookupTable == Luts()[3]; }},
      {"Effects", 1, "SettingEffects", true, [&] { return c.effects && Grading().enabled(); }},
      {"Shadows", 1, "SettingShadow", true, [&] { return c.shadows && shadow->active(); }},
      {"ShowFPS", 1, "SettingShowFPS", true, [&] { return c.showFrameRate && FpsShown(); }},
      {"ShowFPS", 0, "SettingShowFPS", false, [&] { return !c.showFrameRate && !FpsShown(); }},
      {"MuteAll", 1, "SettingMuteVolume", true,
       [&] {
         return c.muteAll && engine::AudioListener::volume() == 0 &&
                !SliderAt("GameVolume").IsInteractable();
       }},
      {"MuteAll", 0, "SettingMuteVolume", false,
       [&] {
         return !c.muteAll && engine::AudioListener::volume() == 1 &&
                SliderAt("VehicleVolume").IsInteractable();
       }},
  };
  for (const Case& k : cases) {
    auto* o = At(k.path);
    // The change goes through the control and not through GameSettings, so the link between the
    // two is tested as well.
    if (auto* t = o->Get<engine::Toggle>())
      t->set_isOn(k.input == 1);
    else
      o->Get<engine::Slider>()->set_value(k.input);
    std::visit(
        [&](auto expected) {
          using T = decltype(expected);
          // The fallback must differ from the expected value, or a key that was never written
          // would pass. No case expects -1, and a bool falls back to the opposite of what is
          // expected.
          if constexpr (std::is_same_v<T, int>) {
            EXPECT_EQ(ProfileStore::ReadInt(k.key, -1), expected) << k.path;
          } else if constexpr (std::is_same_v<T, float>) {
            EXPECT_FLOAT_EQ(ProfileStore::ReadFloat(k.key, -1), expected) << k.path;
          } else {
            EXPECT_EQ(ProfileStore::ReadBool(k.key, !expected), expected) << k.path;
          }
        },
        k.stored);
    EXPECT_TRUE(k.applied()) << k.path;
  }
  // Muting and unmuting left the stored volumes as they were.
  EXPECT_FLOAT_EQ(ProfileStore::ReadFloat("SettingMusicVolume", -1), 0.25f);
}

TEST_F(SettingsTest, ChoicesOutsideTheTablesAreStoredButChangeNothing) {
  ProfileStore::WriteInt("SettingQuality", 7);
  ProfileStore::WriteInt("SettingFrameRate", -1);
  ProfileStore::WriteInt("SettingMobileController", 4);
  ProfileStore::WriteFloat("SettingMusicVolume", 3);  // an edited profile
  Boot();
  auto& c = platform::ControllerSettings::Get();
  // Nothing was applied, nothing selected: the start state stays.
  EXPECT_EQ(c.qualityCode, 1);
  EXPECT_EQ(engine::RenderQuality::level(), 1);
  // -1 is the state before any rate is applied. The stored -1 is an index outside the table, so
  // the equal numbers are a coincidence.
  EXPECT_EQ(engine::App::targetFramesPerSecond, -1);
  // Medium is the default, yet its toggle stays off: an unusable stored choice does not fall back
  // to selecting the default option.
  EXPECT_FALSE(ToggleAt("Quality/Medium").isOn());
  EXPECT_FALSE(ToggleAt("Controls/Buttons").isOn());
  // Unclamped, the stored 3 would come out as 80 * (3 - 1) = 160 dB.
  EXPECT_FLOAT_EQ(Db("music"), 0);  // clamped to full volume, never above 0 dB

  // A valid choice goes first so that the rejected 5 can be told apart: qualityCode must stay at
  // 2, not return to the default 1.
  settings->SetQuality(2);
  settings->SetQuality(5);
  EXPECT_EQ(ProfileStore::ReadInt("SettingQuality", -1), 5);
  EXPECT_EQ(c.qualityCode, 2);
  settings->SetGradingColorEffect(-2);
  // The store keeps the number as given, even a negative one; the range is checked only when the
  // choice is applied.
  EXPECT_EQ(ProfileStore::ReadInt("SettingGradingColorEffect", 9), -2);
  EXPECT_EQ(c.gradingCode, 0);
  settings->SetMobileController(9);
  EXPECT_EQ(ProfileStore::ReadInt("SettingMobileController", -1), 9);
  EXPECT_EQ(c.mobileInputType, 0);
}

// Loading runs with each scene and must leave the last device alone, or a keyboard player would
// get the on-screen controls back every time. A choice made in the panel sets the device to
// Pointer.
TEST_F(SettingsTest, ChoosingAControlTypeBringsBackTheOnScreenControlsLoadingOneDoesNot) {
  using engine::Input;
  using engine::InputDevice;
  ProfileStore::WriteInt("SettingMobileController", 1);
  Boot(2);
  Input::SetLastDevice(InputDevice::Keyboard);  // the player drove with the keys
  settings->GetSettings();                      // as the next scene loads them
  EXPECT_EQ(platform::ControllerSettings::Get().mobileInputType, 1);
  EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
  // The loaded type is 1 and these three are 3, 2 and 0, so each set_isOn is a real change.
  // Resetting the device to Gamepad in every round shows that this toggle, not the one before,
  // brought Pointer back.
  for (const char* type : {"Controls/Joystick", "Controls/Gyro", "Controls/Buttons"}) {
    Input::SetLastDevice(InputDevice::Gamepad);
    ToggleAt(type).set_isOn(true);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Pointer) << type;
  }
  Input::SetLastDevice(InputDevice::Keyboard);
  settings->SetMobileController(7);  // no control type: nothing to show
  EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
  // The input state is static and outlives the engine object, so it is reset here for the tests
  // that follow.
  Input::Reset();
}

TEST_F(SettingsTest, OptionTogglesAreDecoratedAndAPickedOptionStaysPicked) {
  Boot();
  auto& high = ToggleAt("Quality/High");
  auto* setting = high.entity().Get<gravelon::ToggleSetting>();
  // The lines below dereference setting, so the test has to stop if the toggle has none.
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->toggleUI.textUI->text, "HIGH");
  EXPECT_EQ(setting->toggleUI.checkmark->color, content::ui::kAccent);

  high.set_isOn(true);  // switching Medium off in the same click stores nothing of its own
  // Medium was on by default and goes off when High goes on. A stored 2 shows that this did not
  // overwrite the new choice.
  EXPECT_EQ(ProfileStore::ReadInt("SettingQuality", -1), 2);
  EXPECT_FALSE(ToggleAt("Quality/Medium").isOn());
  // With the key removed, any write caused by the next call would bring it back, which the
  // HasValue check below would catch.
  ProfileStore::RemoveValue("SettingQuality");
  high.set_isOn(false);  // the picked option cannot be unpicked
  EXPECT_TRUE(high.isOn());
  EXPECT_FALSE(ProfileStore::HasValue("SettingQuality"));
}

TEST_F(SettingsTest, TheFrameCounterAveragesRealFrameTimeAlsoWhilePaused) {
  ProfileStore::WriteBool("SettingShowFPS", true);
  Boot();
  // At speed 0 game time stands still, so an average built on it could not follow these frames;
  // the counter has to use real time.
  engine::GameClock::set_speed(0);
  // 300 frames of 1/64 s are about 4.7 s, time for the average to settle away from the 1/60 s
  // frame that Boot ran.
  for (int i = 0; i < 300; ++i) engine->Tick(1.0f / 64);
  // The speed is static too, so it is put back before the checks, whatever their outcome.
  engine::GameClock::set_speed(1);
  EXPECT_NEAR(settings->deltaTime, 1.0f / 64, 1e-5);
  // stoi reads the leading number and ignores what follows, so the text must begin with the
  // digits.
  const int shown = std::stoi(engine::FindByPath("Canvas/FPS")->Get<engine::Text>()->text);
  // The margin of 1 covers rounding: an average 1e-5 s too long gives 63.96, which is 63 once cut
  // to a whole number.
  EXPECT_NEAR(shown, 64, 1);
}

}  // namespace
