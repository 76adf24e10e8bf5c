#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>

#include "content/game/pedestrians.h"
#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/ai_character_control.h"
#include "gameplay/create_ai.h"
#include "gameplay/destroy_far_object.h"
#include "platform/navigation/navigation_surface.h"
#include "platform/vehicle/vehicle_controller.h"
#include "runner/session.h"

namespace gravelon {
namespace {

namespace fs = std::filesystem;

// A 300 m square of walkable ground with a floor under it, a main camera, and a spawner
// in its middle; the real pedestrian templates.
class PedestriansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-peds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 5, true});
    Frames(1);
    for (auto* other : engine::Engine::instance().ListedOf<engine::Camera>())
      other->set_enabled(false);
    scene = engine::Scenes::Active();
    engine::Random::InitState(5);

    auto& ground = scene->CreateRoot("Ground");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.Add<engine::BoxCollider>().set_size({320, 1, 320});
    platform::navigation::WalkableGeometry g;
    g.AddQuad({-150, 0, -150}, {150, 0, -150}, {150, 0, 150}, {-150, 0, 150});
    auto& nav = scene->CreateRoot("Navigation");
    surface = &nav.Add<platform::navigation::NavigationSurface>();
    surface->SetMesh(platform::navigation::BuildNavMesh(g, {.cellSize = 1, .agentRadius = 1}));
    ASSERT_NE(surface->mesh(), nullptr);

    auto& cam = scene->CreateRoot("Camera");
    cam.tag = "MainCamera";
    camera = &cam.Add<engine::Camera>();
    LookAt({0, 30, -200}, {0, 0, 0});

    spawner = &scene->CreateRoot("Spawner").Add<CreateAI>();
    spawner->createHumans = false;  // attempts are made by hand
    prefab = content::game::PedestrianPrefabs()[0];
    Frames(1);
  }
  void TearDown() override {
    engine::GameClock::set_speed(1);
    session.reset();
    fs::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(1.0f / 50);
  }
  void LookAt(const glm::vec3& from, const glm::vec3& at) {
    camera->transform().set_position(from);
    camera->transform().LookAt(at);
  }
  // Attempts until one places a pedestrian (the crowding rule may skip a few).
  AICharacterControl* SpawnOne(int attempts = 60) {
    for (int i = 0; i < attempts; ++i)
      if (auto* human = spawner->CeateAIHuman(*prefab)) return human->Get<AICharacterControl>();
    return nullptr;
  }
  // One pedestrian at a known place.
  AICharacterControl& PedestrianAt(const glm::vec3& at) {
    auto& human = prefab->Spawn(at, glm::quat(1, 0, 0, 0));
    Frames(1);
    return *human.Get<AICharacterControl>();
  }
  std::vector<AICharacterControl*> Living() {
    std::vector<AICharacterControl*> out;
    for (engine::Entity* root : engine::Engine::instance().AllRoots())
      if (auto* c = root->Get<AICharacterControl>()) out.push_back(c);
    return out;
  }

  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::Scene* scene = nullptr;
  platform::navigation::NavigationSurface* surface = nullptr;
  engine::Camera* camera = nullptr;
  CreateAI* spawner = nullptr;
  const engine::Template* prefab = nullptr;
};

TEST_F(PedestriansTest, SpawnerStopsAtItsMaximumAndAFarDestroyedOneFreesAPlace) {
  for (int i = 0; i < 8; ++i) ASSERT_NE(SpawnOne(), nullptr) << "pedestrian " << i;
  Frames(1);
  EXPECT_EQ(spawner->currentHumans, 8);
  EXPECT_EQ(SpawnOne(), nullptr) << "a ninth";
  EXPECT_EQ(Living().size(), 8u);

  // The camera looks at the sky: nothing is in view, and one pedestrian's far rule fires.
  LookAt({0, 30, 0}, {0, 100, 0.01f});
  for (AICharacterControl* h : Living()) h->Get<DestroyFarObject>()->clearDistance = 5000;
  Living()[3]->Get<DestroyFarObject>()->clearDistance = 0;
  Frames(2);
  EXPECT_EQ(spawner->currentHumans, 7);
  EXPECT_EQ(Living().size(), 7u);
  EXPECT_NE(SpawnOne(), nullptr);
  EXPECT_EQ(spawner->currentHumans, 8);
}

TEST_F(PedestriansTest, TheSpawnerKeepsTryingEveryTwoSecondsOnItsOwn) {
  // Left to its own timer (no attempts by hand), it goes on after the first: a timer or
  // count that never came back would leave one walker.
  spawner->createHumans = true;
  spawner->humansPrefabs = content::game::PedestrianPrefabs();
  Frames(50 * 9);  // attempts at 0, 2, 4, 6 and 8 s
  const std::size_t living = Living().size();
  EXPECT_GE(living, 3u) << "five attempts, a few of them crowded out at most";
  EXPECT_LE(living, 5u) << "one attempt every two seconds";
  EXPECT_EQ(spawner->currentHumans, static_cast<int>(living));
}

TEST_F(PedestriansTest, OnlyTheFarRuleOfALiveSpawnerLowersItsCount) {
  AICharacterControl* a = SpawnOne();
  AICharacterControl* b = SpawnOne();
  ASSERT_TRUE(a && b);
  engine::Destroy(&a->entity());  // as a scene unload would
  Frames(1);
  EXPECT_EQ(spawner->currentHumans, 2);

  engine::Destroy(&spawner->entity());
  Frames(1);
  LookAt({0, 30, 0}, {0, 100, 0.01f});
  b->Get<DestroyFarObject>()->clearDistance = 0;
  Frames(2);  // no spawner to give the place back to, and no crash for want of one
  EXPECT_TRUE(Living().empty());
}

TEST_F(PedestriansTest, AVehicleFasterThanTenKilometresAnHourKills) {
  struct Case {
    float speed;
    bool kills;
  } cases[] = {{0, false}, {10, false}, {10.5f, true}, {11, true}, {120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " km/h");
    AICharacterControl& human = PedestrianAt({10, 0, 10});
    auto& car = scene->CreateRoot("Car");
    auto& controller = car.Add<platform::VehicleController>();
    auto& bumper = car.AddChild("Bumper").Add<engine::BoxCollider>();
    controller.speed = c.speed;
    human.OnTriggerBegin(bumper);
    EXPECT_EQ(human.isDeath, c.kills);
    EXPECT_EQ(human.agent->enabled(), !c.kills);
    EXPECT_EQ(human.ownCollider->enabled(), !c.kills);
    for (auto* body : human.playerRoot->FindAllInChildren<engine::Rigidbody>())
      EXPECT_EQ(body->isKinematic(), !c.kills) << "the ragdoll takes over only at death";
    EXPECT_EQ(human.Get<engine::AudioSource>()->isPlaying(), c.kills);
    engine::Destroy(&human.entity());
    engine::Destroy(&car);
    Frames(1);
  }
}

TEST_F(PedestriansTest, ADeadPedestrianInViewStaysDeadHoweverFarTheCamera) {
  AICharacterControl& human = PedestrianAt({0, 0, 0});
  human.Get<DestroyFarObject>()->clearDistance = 5000;  // keep it for the test
  human.HumanDeath(true);
  for (float distance : {100.0f, 400.0f, 900.0f}) {
    LookAt({0, 10, -distance}, human.transform().position());
    Frames(3);
    EXPECT_TRUE(human.isDeath) << "seen from " << distance;
  }
  LookAt({0, 10, -900}, {0, 10, -2000});  // turned away: out of sight
  Frames(2);
  EXPECT_FALSE(human.isDeath);
  EXPECT_TRUE(human.agent->enabled());
  for (auto* body : human.playerRoot->FindAllInChildren<engine::Rigidbody>())
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(PedestriansTest, WandersTheMeshAndAnimatesItsWalk) {
  AICharacterControl& human = PedestrianAt({0, 0, 0});
  LookAt({0, 30, -60}, {0, 0, 0});
  Frames(100);
  EXPECT_GT(glm::length(human.transform().position() - glm::vec3(0)), 1.0f);
  EXPECT_TRUE(human.anim->GetBool("move"));
  EXPECT_GT(human.anim->GetFloat("vely"), 0.5f) << "walking forward, twice its speed";
  EXPECT_LT(human.anim->GetFloat("vely"), 4.0f);
}

TEST_F(PedestriansTest, AStoppedClockLeavesTheWalkValuesFinite) {
  AICharacterControl& human = PedestrianAt({0, 0, 0});
  LookAt({0, 30, -60}, {0, 0, 0});
  Frames(20);
  engine::GameClock::set_speed(0);
  Frames(5);
  EXPECT_TRUE(std::isfinite(human.anim->GetFloat("vely")));
  EXPECT_TRUE(std::isfinite(human.anim->GetFloat("velx")));
  EXPECT_TRUE(std::isfinite(human.vyAgent));
}

// Struck ragdolls, then a slab swept over them as a car's underside would, then left
// alone: every part must come to rest within a few seconds, whatever the seeded
// pushes. A part kept spinning by its joint or its own ragdoll would never sleep.
TEST_F(PedestriansTest, StruckAndRunOverRagdollsComeToRest) {
  LookAt({0, 30, -40}, {0, 0, 0});
  for (int seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::Random::InitState(seed);
    std::vector<AICharacterControl*> dead;
    for (int i = 0; i < 6; ++i) {
      AICharacterControl& human = PedestrianAt({-10.0f + 4.0f * static_cast<float>(i), 0, 0});
      human.clearDistance = 5000;
      human.Get<DestroyFarObject>()->clearDistance = 5000;
      human.HumanDeath(true);
      dead.push_back(&human);
    }
    Frames(1);
    for (AICharacterControl* human : dead)
      for (auto* body : human->playerRoot->FindAllInChildren<engine::Rigidbody>()) {
        body->set_velocity(engine::Random::insideUnitSphere() * 6.0f + glm::vec3(0, 2, 0));
        body->set_angularVelocity(engine::Random::insideUnitSphere() * 25.0f);
      }
    Frames(50 * 2);  // down on the ground

    auto& slab = scene->CreateRoot("Underside");
    slab.transform().localPosition = {-16, 0.3f, 0};
    slab.Add<engine::BoxCollider>().set_size({2.4f, 0.3f, 4});
    auto& slabBody = slab.Add<engine::Rigidbody>();
    slabBody.set_isKinematic(true);
    for (int f = 1; f <= 50 * 2; ++f) {
      slabBody.MovePosition({-16.0f + 0.3f * static_cast<float>(f), 0.3f, 0});
      Frames(1);
    }
    engine::Destroy(&slab);
    Frames(50 * 8);

    for (AICharacterControl* human : dead) {
      for (auto* body : human->playerRoot->FindAllInChildren<engine::Rigidbody>()) {
        EXPECT_TRUE(body->IsSleeping())
            << body->entity().name << " still moves at " << glm::length(body->velocity())
            << " m/s, " << glm::length(body->angularVelocity()) << " rad/s";
      }
      engine::Destroy(&human->entity());
    }
    Frames(1);
  }
}

// A wheel can press a limb or the head through its joint's limit, folded back far past
// where it bends. Let go, the ragdoll must find its limits again and come to rest, not
// spin the part round its joint for ever.
TEST_F(PedestriansTest, ALimbForcedThroughItsLimitComesToRest) {
  LookAt({0, 30, -40}, {0, 0, 0});
  const char* parts[] = {"Chest", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  for (const char* part : parts)
    for (const glm::vec3& axis : axes)
      for (float degrees : {100.0f, 150.0f, 175.0f, 200.0f, 260.0f}) {
        SCOPED_TRACE(testing::Message() << part << " turned " << degrees << " about (" << axis.x
                                        << " " << axis.y << " " << axis.z << ")");
        AICharacterControl& human = PedestrianAt({0, 0, 0});
        human.clearDistance = 5000;
        human.Get<DestroyFarObject>()->clearDistance = 5000;
        human.HumanDeath(true);
        Frames(50 * 2);  // lying on the ground
        engine::Transform& t = *human.playerRoot->transform().Find(part);
        t.set_rotation(glm::angleAxis(glm::radians(degrees), axis) * t.rotation());
        Frames(50 * 8);
        for (auto* body : human.playerRoot->FindAllInChildren<engine::Rigidbody>())
          EXPECT_TRUE(body->IsSleeping())
              << body->entity().name << " still moves at " << glm::length(body->velocity())
              << " m/s, " << glm::length(body->angularVelocity()) << " rad/s";
        engine::Destroy(&human.entity());
        Frames(1);
      }
}

// A fresh ragdoll is not held stiff: it falls and its parts turn apart at once.
TEST_F(PedestriansTest, AFreshRagdollFallsAndFlops) {
  AICharacterControl& human = PedestrianAt({0, 0, 0});
  LookAt({0, 10, -20}, {0, 0, 0});
  human.clearDistance = 5000;
  human.Get<DestroyFarObject>()->clearDistance = 5000;
  engine::Entity* chest = &human.playerRoot->transform().Find("Chest")->entity();
  engine::Entity* leg = &human.playerRoot->transform().Find("LeftLeg")->entity();
  human.HumanDeath(true);
  Frames(1);
  chest->Get<engine::Rigidbody>()->set_velocity({0, 0, 3});  // a light shove
  float lowest = chest->transform().position().y, widest = 0;
  for (int f = 0; f < 50 * 2; ++f) {
    Frames(1);
    lowest = std::min(lowest, chest->transform().position().y);
    const float bend = glm::degrees(std::acos(
        std::clamp(glm::dot(chest->transform().up(), leg->transform().up()), -1.0f, 1.0f)));
    widest = std::max(widest, bend);
  }
  EXPECT_LT(lowest, 0.6f) << "the chest came down to the ground";
  EXPECT_GT(widest, 20.0f) << "the legs bent away from the chest";
}

TEST_F(PedestriansTest, ACameraGoneFarRelocatesTheWalkerNearIt) {
  AICharacterControl& human = PedestrianAt({-120, 0, -120});
  human.Get<DestroyFarObject>()->clearDistance = 5000;
  LookAt({120, 30, 120}, {120, 30, 200});
  Frames(2);
  // From 340 m away to somewhere around the camera.
  EXPECT_LT(glm::distance(human.transform().position(), glm::vec3(120, 0, 120)), 200);
}

}  // namespace
}  // namespace gravelon
