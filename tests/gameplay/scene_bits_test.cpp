// The small scene components of the game scene: spinning, facing the camera, timed and
// far clean-up, the spoiler mount, the first-frame push and the orbit camera.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "gameplay/camera_rotate.h"
#include "gameplay/create_ai.h"
#include "gameplay/demo_push_forward.h"
#include "gameplay/destroy_far_object.h"
#include "gameplay/destroy_object_t.h"
#include "gameplay/object_rotate.h"
#include "gameplay/rotate_around.h"
#include "gameplay/spoiler_handle.h"

namespace gravelon {
namespace {

// Every tick in these tests is this long, so 50 frames make one second.
constexpr float kFrame = 0.02f;

// An empty scene with a main camera at the origin looking along +Z.
class SceneBitsTest : public ::testing::Test {
 protected:
  // The builder registered here runs when Boot loads the scene, and only then do scene and camera
  // point at anything. Root must therefore not be used before Boot. The display size is set first,
  // so the camera has a fixed 16:9 picture to judge what is in view.
  void SetUp() override {
    engine::Display::width = 1280;
    engine::Display::height = 720;
    engine::Scenes::Register(0, "Bits", [this](engine::Scene& s) {
      scene = &s;
      camera = &s.CreateRoot("Main Camera");
      camera->tag = "MainCamera";
      // The far plane is what puts an object 600 m ahead out of view in the clean-up cases.
      camera->Add<engine::Camera>().farClipPlane = 500;
    });
    engine.Boot();
  }
  // Input is shared by the whole process, so a key, button or axis still set would carry over into
  // the next test.
  void TearDown() override { engine::Input::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  // The place is set before the caller adds a component, so a component that looks at its position
  // while being added finds the right one.
  engine::Entity& Root(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
    auto& o = scene->CreateRoot(name);
    o.transform().localPosition = at;
    return o;
  }
  // The mesh gives the renderer an extent, which can then be in or out of the camera's view.
  engine::MeshRenderer& Body(engine::Entity& o) {
    auto& r = o.Add<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Box({1, 2, 1});
    return r;
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  engine::Entity* camera = nullptr;
};

TEST_F(SceneBitsTest, ObjectRotateTurnsAboutItsOwnAxesByAxleTimesSpeedPerSecond) {
  struct Case {
    glm::vec3 axle;
    float speed;
    glm::vec3 parentEuler;
    glm::vec3 expectedLocalEuler;  // after 10 frames of 0.02 s
  };
  // 10 frames of 0.02 s are 0.2 s, so an axle of 90 at speed 1 turns 90 * 1 * 0.2 = 18 degrees,
  // and at speed 2 it turns 36.
  const Case cases[] = {
      {{0, 90, 0}, 1, {0, 0, 0}, {0, 18, 0}},   {{0, 90, 0}, 2, {0, 0, 0}, {0, 36, 0}},
      {{0, 90, 0}, -1, {0, 0, 0}, {0, -18, 0}}, {{45, 0, 0}, 1, {0, 0, 0}, {9, 0, 0}},
      {{0, 90, 0}, 1, {0, 0, 90}, {0, 18, 0}},  // local: a tipped parent changes nothing
      {{0, 0, 0}, 5, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto& parent = Root("Parent");
    parent.transform().set_localEulerAngles(c.parentEuler);
    auto& spinner = parent.AddChild("Spinner");
    auto& rotate = spinner.Add<objectRotate>();
    rotate.axle = c.axle;
    rotate.speed = c.speed;
    Frames(10);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.99999 means the two are within about half a degree.
    const glm::quat expected = engine::EulerToQuat(c.expectedLocalEuler);
    EXPECT_GT(std::abs(glm::dot(spinner.transform().localRotation, expected)), 0.99999f)
        << "axle " << c.axle.x << "," << c.axle.y << " speed " << c.speed;
    // The spinner goes with its parent, so the next case starts with a new pair.
    engine::Destroy(&parent);
  }
}

TEST_F(SceneBitsTest, DestroyObjectTRemovesItsObjectDestroyTimeAfterItsFirstFrame) {
  for (float destroyTime : {0.1f, 1.0f}) {
    auto& o = Root("Debris");
    o.Add<DestroyObjectT>().destroyTime = destroyTime;
    // The handle turns false when its object is destroyed, so it can still be asked at a time when
    // the reference may no longer be used.
    engine::Handle<engine::Entity> handle(&o);
    // Adding 0.5 rounds to the nearest frame, since the float quotient may fall just under a whole
    // number. For 0.1 s that gives 5 frames: the object must be there after 4 and gone after 7.
    const int frames = static_cast<int>(destroyTime / kFrame + 0.5f);
    Frames(frames - 1);
    EXPECT_TRUE(handle) << destroyTime << " s: gone early";
    Frames(3);
    EXPECT_FALSE(handle) << destroyTime << " s: still there";
  }
}

TEST_F(SceneBitsTest, DestroyObjectTSwitchedOffPastItsTimeGoesWhenSwitchedBackOn) {
  auto& o = Root("Debris");
  o.Add<DestroyObjectT>().destroyTime = 0.1f;
  engine::Handle<engine::Entity> handle(&o);
  Frames(1);
  // 20 frames are 0.4 s, well past the 0.1 s, yet nothing is destroyed while the object is off.
  // The time away still counts: after switching on it goes within 2 frames, less than the 0.08 s
  // that would be left if the clock had stopped.
  o.SetActive(false);
  Frames(20);
  EXPECT_TRUE(handle);
  o.SetActive(true);
  Frames(2);
  EXPECT_FALSE(handle);
}

TEST_F(SceneBitsTest, RotateAroundFacesTheCameraAtItsOwnHeightOnlyBeyondTenMetres) {
  struct Case {
    glm::vec3 cameraAt;
    bool turns;
  };
  const Case cases[] = {
      {{20, 8, 0}, true},      // high above: still only turns about the vertical
      {{0, 0, -30}, true},     // behind
      {{6, 0, 6}, false},      // 8.5 m: close enough to be left alone
      {{0, 0, 10.01f}, true},  // just past the limit, ahead
  };
  for (const Case& c : cases) {
    camera->transform().localPosition = c.cameraAt;
    auto& sign = Root("Sign", {0, 1, 0});
    sign.transform().set_localEulerAngles({0, 45, 0});
    sign.Add<RotateAround>();
    Frames(1);
    const glm::vec3 forward = sign.transform().forward();
    if (c.turns) {
      // The sign stands at x = z = 0, so the camera's own x and z give the direction to it. For
      // the camera at (20, 8, 0) that is (1, 0, 0), with the height dropped.
      const glm::vec3 flat = glm::normalize(glm::vec3(c.cameraAt.x, 0, c.cameraAt.z));
      EXPECT_NEAR(forward.y, 0, 1e-4f);
      EXPECT_GT(glm::dot(forward, flat), 0.9999f) << c.cameraAt.x << "," << c.cameraAt.z;
    } else {
      EXPECT_NEAR(sign.transform().eulerAngles().y, 45, 1e-3f);
    }
    engine::Destroy(&sign);
    Frames(1);
  }
}

TEST_F(SceneBitsTest, DestroyFarObjectClearsOnlyWhatIsFarAndOutOfEveryView) {
  struct Case {
    const char* what;
    glm::vec3 at;
    bool bodyShown;
    bool cleared;
  };
  // Being far and being out of view must both hold before anything is cleared. The cases put 50 m
  // on the near side of the limit and 200 m on the far side. The last one is 10 m ahead but 300 m
  // to the side, which is outside the picture.
  const Case cases[] = {
      {"near, in view", {0, 0, 50}, true, false},
      {"far, still in view", {0, 0, 200}, true, false},
      {"far, behind the camera", {0, 0, -200}, true, true},
      {"near, behind the camera", {0, 0, -50}, true, false},
      {"far, in front but its body hidden", {0, 0, 200}, false, true},
      {"far, beyond the far clip", {0, 0, 600}, true, true},
      {"far, off to the side", {300, 0, 10}, true, true},
  };
  for (const Case& c : cases) {
    auto& root = Root("Pedestrian", c.at);
    auto& part = root.AddChild("Brain");
    auto& body = Body(root.AddChild("Body"));
    body.set_enabled(c.bodyShown);
    // The component sits on a child, but it is the whole root that goes and the body's renderer
    // that decides the view. Both are set before the first frame, when the rule may already act.
    auto& far = part.Add<DestroyFarObject>();
    far.myRoot = &root;
    far.myBody = &body;
    engine::Handle<engine::Entity> handle(&root);
    Frames(2);
    EXPECT_EQ(!handle, c.cleared) << c.what;
    // Once the component has cleared the root, the reference is dead, so only a survivor is
    // destroyed here.
    if (handle) engine::Destroy(&root);
    Frames(1);
  }
}

TEST_F(SceneBitsTest, DestroyFarObjectGivesAPedestriansPlaceBackOnlyByTheFarRule) {
  auto& spawnerRoot = Root("Spawner");
  auto& spawner = spawnerRoot.Add<CreateAI>();
  // With creation off, the spawner makes no humans of its own, and the count changes only through
  // the pedestrians below.
  spawner.createHumans = false;
  spawner.currentHumans = 3;
  auto pedestrian = [&](const char* name, bool human, glm::vec3 at) -> engine::Entity& {
    auto& root = Root(name, at);
    auto& far = root.Add<DestroyFarObject>();
    far.myRoot = &root;
    far.myBody = &Body(root);
    far.human = human;
    far.spawner = &spawner;
    return root;
  };
  pedestrian("FarHuman", true, {0, 0, -300});
  pedestrian("FarCar", false, {0, 0, -300});
  engine::Entity& unloaded = pedestrian("NearHuman", true, {0, 0, 20});
  Frames(3);
  EXPECT_EQ(spawner.currentHumans, 2);  // only the far human counted down
  engine::Destroy(&unloaded);           // as a scene unload would: no count
  Frames(1);
  EXPECT_EQ(spawner.currentHumans, 2);
  // A pedestrian whose spawner is gone clears away without touching it.
  engine::Handle<engine::Entity> orphan(&pedestrian("Orphan", true, {0, 0, 20}));
  engine::Destroy(&spawnerRoot);
  Frames(1);
  // It is moved out of range only now that the spawner is gone, so the clearing runs with a
  // spawner that no longer exists.
  orphan->transform().set_position({0, 0, -300});
  Frames(3);
  EXPECT_FALSE(orphan);
}

TEST_F(SceneBitsTest, SpoilerHandleShowsTheChosenTemplateWithItsPivotsOrNothing) {
  auto wing = [](const char* name) {
    return engine::Template(name, [](engine::Entity& root) { root.AddChild("Blade"); });
  };
  // The handle keeps the addresses of these two locals, so they must live for as long as it may
  // show a wing.
  const engine::Template low = wing("LowWing"), high = wing("HighWing");
  auto& mount = Root("SpoilerMount");
  auto& handle = mount.Add<SpoilerHandle>();
  handle.Spoilers = {&low, &high};
  handle.PositionPivot = {0, 0.2f, 0};
  handle.ScalePivot = {1.5f, 1, 1};
  handle.RotationPivot = engine::EulerToQuat({0, 0, 90});
  Frames(1);

  struct Case {
    int current;
    const char* shown;  // null: the mount is empty
  };
  // The number counts from 1, with 0 for no spoiler: 1 is Spoilers[0] and 2 is Spoilers[1]. Both 3
  // and -1 lie outside the list and empty the mount as 0 does. The order goes from wing to wing,
  // from wing to nothing and back again, so a wing left over from the step before would show.
  const Case cases[] = {{1, "LowWing"}, {2, "HighWing"}, {0, nullptr},
                        {3, nullptr},   {2, "HighWing"}, {-1, nullptr}};
  for (const Case& c : cases) {
    handle.ACtiveSpoliler(c.current);
    Frames(1);
    if (!c.shown) {
      EXPECT_EQ(mount.children().size(), 0u) << c.current;
      continue;
    }
    ASSERT_EQ(mount.children().size(), 1u) << c.current;
    const engine::Transform& placed = mount.children()[0]->transform();
    EXPECT_EQ(placed.entity().name, c.shown);
    EXPECT_EQ(placed.localScale, handle.ScalePivot);
    EXPECT_GT(std::abs(glm::dot(placed.localRotation, handle.RotationPivot)), 0.99999f);
    // Moved along its own (rolled) up, which is the mount's -X.
    EXPECT_LT(glm::distance(placed.localPosition, glm::vec3(-0.2f, 0, 0)), 1e-5f);
  }
}

TEST_F(SceneBitsTest, DemoPushForwardPushesItsBodyAlongItsForwardOnce) {
  // Bullet is put in before the collider and the body are added, so both are made in it.
  engine.SetPhysicsBackend(engine::CreateBulletPhysicsServer());
  auto& box = Root("DemoCar", {0, 5, 0});
  box.transform().set_localEulerAngles({0, 90, 0});  // forward is +X
  box.Add<engine::BoxCollider>();
  auto& body = box.Add<engine::Rigidbody>();
  // Without gravity, the push is the one thing that gives the body speed.
  body.set_useGravity(false);
  body.set_mass(1);
  box.Add<DemoPushForward>().force = 10;
  Root("Empty").Add<DemoPushForward>();  // no body: nothing to push, no harm
  Frames(3);
  // Three frames are enough for the push to have landed. A force applied on every frame would go
  // on raising this speed over the ten frames that follow.
  const glm::vec3 early = body.velocity();
  EXPECT_GT(early.x, 0.05f);
  EXPECT_NEAR(early.z, 0, 1e-4f);
  Frames(10);
  EXPECT_NEAR(body.velocity().x, early.x, 1e-4f) << "pushed more than once";
}

// The orbit camera 5 m in front of nothing: it makes its own target.
class CameraRotateTest : public SceneBitsTest {
 protected:
  // The rig is placed before the component is added, because the component makes its target while
  // being added: the test below finds it before a frame has run. From z = -5 looking along +Z, a
  // target 5 m ahead lies at the origin. rotateOnOff is set after that but before the first frame.
  CameraRotate& Orbit(float rotateOnOff) {
    auto& rig = Root("Orbit", {0, 0, -5});
    auto& orbit = rig.Add<CameraRotate>();
    orbit.rotateOnOff = rotateOnOff;
    return orbit;
  }
};

TEST_F(CameraRotateTest, MakesACamTargetAheadAndHoldsTheAverageDistance) {
  CameraRotate& orbit = Orbit(0);
  ASSERT_TRUE(orbit.targetObject);
  EXPECT_EQ(orbit.targetObject->name, "Cam Target");
  EXPECT_LT(glm::distance(orbit.targetObject->transform().position(), glm::vec3(0, 0, 0)), 1e-5f);
  Frames(20);
  EXPECT_NEAR(glm::distance(orbit.transform().position(), glm::vec3(0.0f)), 5, 1e-3f);
}

TEST_F(CameraRotateTest, AutoRotatesOnlyAfterRotateOnOffSecondsIdleAndNeverAtZero) {
  struct Case {
    float rotateOnOff;
    bool turnsBy52;
  };
  // With a limit of 1 s the turning starts around frame 50, so the angle is unchanged after 48
  // frames and has moved after 52. Zero and negative values mean never, which the further 100
  // frames confirm.
  for (const Case& c : {Case{0, false}, Case{-1, false}, Case{1, true}}) {
    CameraRotate& orbit = Orbit(c.rotateOnOff);
    Frames(1);
    const float start = orbit.xDeg;
    Frames(47);  // 48 idle frames: 0.96 s
    EXPECT_EQ(orbit.xDeg, start) << c.rotateOnOff;
    Frames(4);
    EXPECT_EQ(orbit.xDeg != start, c.turnsBy52) << c.rotateOnOff;
    Frames(100);
    EXPECT_EQ(orbit.xDeg != start, c.turnsBy52) << c.rotateOnOff;
    engine::Destroy(&orbit.entity());
  }
}

TEST_F(CameraRotateTest, ADragTurnsAndStopsTheIdleAndTheWheelZoomsWithinItsLimits) {
  CameraRotate& orbit = Orbit(1);
  Frames(60);  // circling by now
  engine::Input::SetMouseButton(0, true);
  engine::Input::SetAxis("Mouse X", 0.5f);
  engine::Input::SetAxis("Mouse Y", 1);
  const float x = orbit.xDeg;
  Frames(1);
  // The drag turns the camera by the axis value times xSpeed times 0.02 and by nothing else, so
  // the idle circling must not add its share in the same frame.
  EXPECT_NEAR(orbit.xDeg, x + 0.5f * orbit.xSpeed * 0.02f, 1e-3f);
  EXPECT_EQ(orbit.idleTimer, 0);
  Frames(30);  // 4 degrees a frame: well past the lower limit
  // The angle is cut off at the limit, not eased towards it, so the two are exactly equal.
  EXPECT_EQ(orbit.yDeg, orbit.yMinLimit);
  // Taking the axis values back and letting go of the button ends the drag, so the zoom below is
  // tested alone.
  engine::Input::SetAxis("Mouse X", std::nullopt);
  engine::Input::SetAxis("Mouse Y", std::nullopt);
  engine::Input::SetMouseButton(0, false);

  // Scrolling down moves away to the largest distance and scrolling up comes in to the smallest.
  // 30 frames are enough to run into either limit, where the wanted distance stops.
  for (float scroll : {-1.0f, 1.0f}) {
    engine::Input::SetAxis("Mouse ScrollWheel", scroll);
    Frames(30);
    EXPECT_EQ(orbit.desiredDistance, scroll < 0 ? orbit.maxDistance : orbit.minDistance);
  }
  engine::Input::SetAxis("Mouse ScrollWheel", std::nullopt);
  // The wanted distance is already at its limit, but the camera gets there gradually. If it
  // circles meanwhile, its distance from the origin stays the same.
  Frames(100);
  EXPECT_NEAR(glm::distance(orbit.transform().position(), glm::vec3(0.0f)), orbit.minDistance,
              1e-3f);
}

}  // namespace
}  // namespace gravelon
