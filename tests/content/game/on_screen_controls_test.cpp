// The HUD's on-screen driving controls, worked with the mouse: what each control type
// shows, what a press, a drag and a release feed the driving axes, and, in the real game
// scene, that holding the on-screen throttle drives the player's vehicle.
#include "gameplay/on_screen_controls.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/game/touch_controls.h"
#include "content/ui_builder.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "gameplay/game_events.h"
#include "platform/vehicle/controller_settings.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;
using gravelon::OnScreenControls;
using Pad = OnScreenControls::Pad;

// Screen centre of the entity at `path`, laid out for a 1280x720 screen. A missing entity records
// a failure yet lets the test run on, and an entity without a screen rect gives no failure here;
// both answer (-1, -1), so a wrong path also upsets the checks after it.
glm::vec2 CentreOf(const std::string& path, glm::vec2 offset = glm::vec2(0.0f)) {
  engine::Entity* o = engine::FindByPath(path);
  EXPECT_NE(o, nullptr) << path;
  if (!o) return glm::vec2(-1.0f);
  auto rect = engine::ScreenRectOf(*o, {1280, 720});
  return rect ? rect->center() + offset : glm::vec2(-1.0f);
}

// The HUD's controls alone on a canvas of the game's reference size.
class OnScreenControlsTest : public ::testing::Test {
 protected:
  // The display size and the scene's builder have to be in place before Boot, since the builder is
  // what fills in `controls`. The frame after it lets the controls run once before a test reads or
  // presses them.
  void SetUp() override {
    platform::ControllerSettings::Reset();
    engine::Display::width = 1280;
    engine::Display::height = 720;
    engine::Scenes::Register(0, "Hud", [this](engine::Scene& s) {
      auto& canvas = content::ui::Canvas(s.CreateRoot("Canvas"));
      controls = &content::game::AddTouchControls(content::ui::Stretched(canvas, "HUD"));
    });
    engine.Boot();
    Frame();
  }
  // Input and the controller settings are static and outlive this fixture's engine, so a button
  // left down or a chosen control type would carry over into the next test.
  void TearDown() override {
    Input::Reset();
    platform::ControllerSettings::Reset();
  }
  void Frame() { engine.Tick(0.02f); }
  // The position is set before the button so that the press begins on the target. The button then
  // stays down over later frames until Release.
  void Press(glm::vec2 at) {
    Input::SetMousePosition(at);
    Input::SetMouseButton(0, true);
    Frame();
  }
  // Only moves the pointer: it is a drag because an earlier Press still holds the button.
  void Drag(glm::vec2 to) {
    Input::SetMousePosition(to);
    Frame();
  }
  void Release() {
    Input::SetMouseButton(0, false);
    Frame();
  }
  // False for a path that does not exist as well as for a hidden entity, so a false answer alone
  // does not prove the control was built.
  bool Active(const char* path) {
    engine::Entity* o = engine::FindByPath(path);
    return o && o->activeInTree();
  }

  engine::Engine engine;
  OnScreenControls* controls = nullptr;
};

TEST_F(OnScreenControlsTest, EachControlTypeShowsItsOwnSteeringAndThePedalsAlways) {
  struct Case {
    int type;
    const char* steering;
  };
  // Listed in the order of the type numbers, 0 to 3. The check below compares pointers, not text,
  // which works because each case's `steering` is taken from this same array.
  const char* all[] = {"Canvas/HUD/Controls/Buttons", "Canvas/HUD/Controls/Wheel",
                       "Canvas/HUD/Controls/Tilt", "Canvas/HUD/Controls/Joystick"};
  for (const Case& c : {Case{0, all[0]}, Case{1, all[1]}, Case{2, all[2]}, Case{3, all[3]}}) {
    platform::ControllerSettings::Get().mobileInputType = c.type;
    Frame();
    for (const char* path : all) EXPECT_EQ(Active(path), path == c.steering) << c.type << path;
    for (const char* pedal : {"Throttle", "Brake", "Handbrake", "Nitrous"})
      EXPECT_TRUE(Active((std::string("Canvas/HUD/Controls/") + pedal).c_str())) << c.type;
  }
}

TEST_F(OnScreenControlsTest, KeysAndPadsPutTheControlsAwayAndATouchOrAPressBringsThemBack) {
  // Buttons is counted with the pedals because type 0 is in use here, so 5 means everything is
  // shown and 0 everything hidden.
  const char* const parts[] = {"Throttle", "Brake", "Handbrake", "Nitrous", "Buttons"};
  auto shown = [&] {
    int n = 0;
    for (const char* part : parts)
      n += Active((std::string("Canvas/HUD/Controls/") + part).c_str());
    return n;
  };
  EXPECT_EQ(shown(), 5);  // a session starts with them shown
  EXPECT_TRUE(Active("Canvas/HUD/Controls"));
  struct Case {
    engine::InputDevice away;
    bool touch;  // brought back by a touch, else by a mouse press
  };
  for (const Case& c :
       {Case{engine::InputDevice::Keyboard, false}, Case{engine::InputDevice::Gamepad, true}}) {
    // Measured while the pads are on screen: the press that brings them back is aimed at this spot
    // when nothing shows there.
    const glm::vec2 gas = CentreOf("Canvas/HUD/Controls/Throttle");
    Press(CentreOf("Canvas/HUD/Controls/Brake"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
    // The mouse button is still down from the press on the brake, so this also checks that a press
    // already held does not bring the controls straight back.
    Input::SetLastDevice(c.away);
    Frame();
    EXPECT_EQ(shown(), 0) << "put away";
    EXPECT_FALSE(controls->shown());
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0) << "a held pad lets go as it goes";
    Release();
    EXPECT_EQ(shown(), 0) << "a release is no press";
    // The press that brings them back takes the pad under it.
    if (c.touch) {
      Input::SetTouches({{7, gas, {0, 0}, engine::TouchPhase::Began}});
      Frame();
    } else {
      Press(gas);
    }
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    if (c.touch) {
      // The end of the touch needs a frame of its own to let the pedal go; only then is the list
      // emptied.
      Input::SetTouches({{7, gas, {0, 0}, engine::TouchPhase::Ended}});
      Frame();
      Input::SetTouches({});
    } else {
      Release();
    }
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  }
  // Put away, each control type stays chosen and shows again as it was.
  platform::ControllerSettings::Get().mobileInputType = 3;
  // The new type and the keyboard arrive in the same frame, so the joystick is first seen only
  // once the pointer is back in use.
  Input::SetLastDevice(engine::InputDevice::Keyboard);
  Frame();
  EXPECT_FALSE(Active("Canvas/HUD/Controls/Joystick"));
  Input::SetLastDevice(engine::InputDevice::Pointer);
  Frame();
  EXPECT_TRUE(Active("Canvas/HUD/Controls/Joystick"));
  EXPECT_FALSE(Active("Canvas/HUD/Controls/Buttons"));
  EXPECT_TRUE(Active("Canvas/HUD/Controls/Throttle"));
}

TEST_F(OnScreenControlsTest, PadsHoldTheirAxisOrKeyWhilePressedEvenDraggedOffAndLetGo) {
  struct Case {
    const char* pad;
    const char* axis;  // or null for a key
    engine::KeyCode key;
    float value;
  };
  const Case cases[] = {
      {"Throttle", "Vertical", engine::KeyCode::None, 1},
      {"Brake", "Vertical", engine::KeyCode::None, -1},
      {"Buttons/Left", "Horizontal", engine::KeyCode::None, -1},
      {"Buttons/Right", "Horizontal", engine::KeyCode::None, 1},
      {"Handbrake", nullptr, engine::KeyCode::Space, 1},
      {"Nitrous", nullptr, engine::KeyCode::LeftShift, 1},
  };
  auto read = [](const Case& c) {
    return c.axis ? Input::GetAxisRaw(c.axis) : (Input::GetKey(c.key) ? 1.0f : 0.0f);
  };
  // Each case ends let go, with its reading back at 0, so the next one's value can only come from
  // its own pad. Type 0 is in use, which puts Buttons/Left and Buttons/Right within reach.
  for (const Case& c : cases) {
    Press(CentreOf(std::string("Canvas/HUD/Controls/") + c.pad));
    EXPECT_EQ(read(c), c.value) << c.pad << " pressed";
    Drag({640, 360});  // off the pad: it keeps the press until let go
    EXPECT_EQ(read(c), c.value) << c.pad << " dragged off";
    Release();
    EXPECT_EQ(read(c), 0) << c.pad << " let go";
  }
  Press({640, 360});  // a press on no control holds nothing
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  Release();
}

TEST_F(OnScreenControlsTest, AnAxisAScriptHoldsIsLeftAloneUntilAControlIsUsed) {
  Input::SetAxis("Vertical", 0.5f);
  // Several frames, because idle controls that wrote their own zero each frame would wipe out the
  // 0.5.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
  Press(CentreOf("Canvas/HUD/Controls/Brake"));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
  Release();
  // Once a control has been used, letting go leaves 0; the script's 0.5 does not come back.
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(OnScreenControlsTest, TheWheelSteersByTheAngleDraggedRoundItAndSpringsBack) {
  platform::ControllerSettings::Get().mobileInputType = 1;
  Frame();
  const glm::vec2 centre = CentreOf("Canvas/HUD/Controls/Wheel");
  // Screen y grows upwards here, so +80 is the top. Turning is measured from where the wheel is
  // grabbed, so the press alone steers nothing.
  Press(centre + glm::vec2(0, 80));  // grabbed at the top
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  Drag(centre + glm::vec2(80, 0));  // a quarter turn clockwise
  EXPECT_NEAR(controls->wheelAngle(), 90, 0.5f);
  EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 90 / controls->wheelLock, 0.01f);
  // Taken in quarter turns, 90 to 180 to 270 degrees, because a single jump to the opposite side
  // could be read as half a turn either way. The angle stops at exactly wheelLock, which makes the
  // axis exactly 1.
  Drag(centre + glm::vec2(0, -80));  // on past half a turn: held at full lock
  Drag(centre + glm::vec2(-80, 0));
  EXPECT_EQ(controls->wheelAngle(), controls->wheelLock);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  Release();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  // The axis is already 0 in the frame of the release, while the wheel itself gets 20 frames, 0.4
  // s, to turn back to exactly 0.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(controls->wheelAngle(), 0);
}

TEST_F(OnScreenControlsTest, TheJoystickSteersAndPedalsByItsKnobPastTheDeadZone) {
  platform::ControllerSettings::Get().mobileInputType = 3;
  Frame();
  struct Case {
    glm::vec2 drag;  // screen pixels from the stick's centre
    float steer, vertical;
  };
  // Half the joystick's width in pixels, taken as the knob's full travel. If it were 200 wide,
  // travel would be 100: a drag of (10, -10) gives nothing, (100, 0) steers 1 and (-300, 0) is
  // held to -1.
  const float travel =
      engine::ScreenRectOf(*engine::FindByPath("Canvas/HUD/Controls/Joystick"), {1280, 720})
          ->size()
          .x *
      0.5f;
  const Case cases[] = {
      {{0, 0}, 0, 0},      {{travel * 0.1f, -travel * 0.1f}, 0, 0},  // inside the dead zone
      {{travel, 0}, 1, 0}, {{-travel * 3, 0}, -1, 0},  // dragged far off: the knob stays at its rim
      {{0, travel}, 0, 1}, {{0, -travel}, 0, -1},
  };
  const glm::vec2 centre = CentreOf("Canvas/HUD/Controls/Joystick");
  for (const Case& c : cases) {
    Press(centre);
    Drag(centre + c.drag);
    EXPECT_NEAR(controls->steer(), c.steer, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(controls->vertical(), c.vertical, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), controls->steer());
    Release();
  }
}

// The real game headless: the on-screen throttle moves the player's vehicle.
TEST(OnScreenThrottleTest, HoldingTheOnScreenThrottleDrivesThePlayersVehicleAway) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("gravelon-pedal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    // The inner block ends the session before its folder is deleted below.
    runner::Session session(runner::SessionOptions{dir, 1, true});
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) session.Tick(0.02f);
    };
    frames(1);
    engine::Scenes::Load(2);
    // 0.8 s of game time for the scene to load and the vehicle to appear before its start position
    // is taken.
    frames(40);
    engine::Entity* player = engine::FindByPath("PlayerVehicle");
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->transform().position();
    Input::SetMousePosition(CentreOf("Canvas/HUD/Controls/Throttle"));
    Input::SetMouseButton(0, true);
    // Two seconds with the button held and no further input, so the vehicle moves by the on-screen
    // pedal alone.
    frames(100);
    const auto* vehicle = gravelon::GameEvents::manage->CurrentVehicle.get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_GT(vehicle->speed, 20);
    EXPECT_GT(glm::distance(player->transform().position(), start), 5);
    Input::SetMouseButton(0, false);
    frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  }
  Input::Reset();
  fs::remove_all(dir);
}

}  // namespace
