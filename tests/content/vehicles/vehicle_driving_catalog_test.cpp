// Every vehicle of the catalogue, driven on Bullet on a long flat straight, against its
// class's targets: 0–100 km/h (a scooter's 0–50), 100–0 km/h braking and top speed,
// each within 20% of its class's range at upgrade level 0; and each engine, brake and
// top-speed level moves its figure the right way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <string>

#include "content/vehicles/vehicle_catalog.h"
#include "content/vehicles/vehicle_spawn.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/session_resets.h"
#include "platform/vehicle/controller_settings.h"
#include "platform/vehicle/vehicle_driver.h"
#include "support/bullet_engine_test.h"
#include "vehicles/vehicle_keys.h"
#include "vehicles/vehicle_list.h"

namespace {

using gravelon::ProfileStore;
using gravelon::VehicleProperties;

struct Range {
  float lo, hi;
  // The class's range widened by 20% each way.
  bool Holds(float v) const { return v >= lo * 0.8f && v <= hi * 1.2f; }
};

struct ClassTargets {
  const char* name;
  float accelTo;  // km/h the acceleration figure runs to
  Range accel;    // s
  Range braking;  // m from 100 km/h
  Range top;      // km/h
};

// The road-test figures the vehicles are tuned against, by catalogue category.
constexpr ClassTargets kTargets[] = {
    {"scooter", 50, {4, 7}, {50, 55}, {95, 110}},
    {"offroad", 100, {4, 6}, {40, 50}, {140, 160}},
    {"chopper", 100, {5, 6}, {52, 56}, {170, 190}},
    {"sport bike", 100, {3.0f, 3.5f}, {38, 45}, {250, 270}},
    {"classic", 100, {8, 11}, {41, 46}, {180, 200}},
    {"sports car", 100, {3.5f, 4.5f}, {35, 39}, {280, 310}},
    {"SUV", 100, {7, 9}, {43, 46}, {190, 210}},
};

struct Figures {
  float accel = 0, braking = 0, top = 0;
};

class CatalogDriving : public gravelon::testing::BulletEngineTest {
 protected:
  void SetUp() override {
    StartEngine("gravelon-driving-test");
    engine::Scenes::Register(0, "Straight", [](engine::Scene& scene) {
      content::vehicles::AddVehicleCatalog(scene.CreateRoot("Catalog"));
      // Tiles: Bullet's ray against one huge box is off by centimetres. A square pad
      // around the start to turn on.
      auto& ground = scene.CreateRoot("Ground");
      for (int x = -6; x <= 6; ++x)
        for (int z = -6; z < 220; ++z) {
          if (x != 0 && z > 6) continue;
          auto& tile = ground.AddChild("Tile");
          tile.transform().localPosition = {x * 40.0f, -0.5f, z * 40.0f};
          tile.Add<engine::BoxCollider>().set_size({40, 1, 40});
        }
    });
    Boot();
    Frames(1);
  }
  VehicleProperties& Entry(const std::string& id) {
    for (auto* v : gravelon::VehicleList::manage->AllVehicles)
      if (v->ID == id) return *v;
    ADD_FAILURE() << "no vehicle " << id;
    return *gravelon::VehicleList::manage->AllVehicles.front();
  }

  // A fresh drivable copy at the start of the straight, its upgrades at these levels.
  platform::VehicleDriver& Spawn(const std::string& id, int engineLevel = 0, int brakeLevel = 0,
                                 int topLevel = 0) {
    using namespace gravelon::vehicle_keys;
    ProfileStore::WriteInt(Key(kPowerEngine, id), engineLevel);
    ProfileStore::WriteInt(Key(kPowerBrake, id), brakeLevel);
    ProfileStore::WriteInt(Key(kPowerTopspeed, id), topLevel);
    if (current_) engine::Destroy(&current_->entity());
    VehicleProperties* v = content::vehicles::SpawnDrivable(Entry(id), {0, 0, 0}, {1, 0, 0, 0});
    current_ = v;
    auto* driver = v->Get<platform::VehicleDriver>();
    driver->useExternalInput = true;
    Frames(10);  // settled on its springs
    return *driver;
  }

  static float Speed(platform::VehicleDriver& d) {
    return d.Get<platform::VehicleController>()->speed;
  }

  // Seconds at full throttle from the speed it has to `kmh`; 99 when it never gets there.
  float Accelerate(platform::VehicleDriver& d, float kmh) {
    d.externalInput = {};
    d.externalInput.vertical = 1;
    for (int i = 1; i < 3000; ++i) {
      Frames(1);
      if (Speed(d) >= kmh) return i * 0.02f;
    }
    return 99;
  }

  static void Launch(platform::VehicleDriver& d, float kmh) {
    d.Get<engine::Rigidbody>()->set_velocity({0, 0, kmh / 3.6f});
  }

  // The speed it holds at full throttle on the long straight, from a flying start just
  // under its rated top speed (a slower vehicle falls back to what it holds).
  float TopSpeed(platform::VehicleDriver& d) {
    Launch(d, d.Get<platform::VehicleController>()->maxSpeed * 0.95f);
    d.externalInput = {};
    d.externalInput.vertical = 1;
    float last = 0;
    for (int half = 0; half < 180; ++half) {
      Frames(25);
      const float now = Speed(d);
      if (half > 3 && std::abs(now - last) < 0.15f) return now;
      last = now;
    }
    return last;
  }

  // Metres from 100 km/h to rest on the brake pedal (a motorcycle's both brakes).
  float Brake(platform::VehicleDriver& d) {
    d.Get<engine::Rigidbody>()->set_velocity({0, 0, 100 / 3.6f});
    d.externalInput = {};
    d.externalInput.vertical = -1;
    Frames(1);
    const glm::vec3 from = d.transform().position();
    for (int i = 0; i < 1500 && Speed(d) > 0.5f; ++i) {
      Frames(1);
      if (getenv("CAT_DBG") && i % 20 == 0) {
        auto* c = d.Get<platform::VehicleController>();
        std::printf(
            "  i %d speed %.1f brake %.2f thr %.2f crashed %d dir %d gear %d lean %.1f front %d "
            "rear %d\n",
            i, c->speed, c->drive.brakeInput, c->drive.throttleInput, c->drive.crashed,
            c->direction, d.gear(), d.lean(), c->drive.frontContact, c->drive.rearContact);
      }
    }
    return glm::length(d.transform().position() - from);
  }

  Figures Measure(const std::string& id, float accelTo, int engineLevel = 0, int brakeLevel = 0,
                  int topLevel = 0) {
    Figures f;
    f.accel = Accelerate(Spawn(id, engineLevel, brakeLevel, topLevel), accelTo);
    f.top = TopSpeed(Spawn(id, engineLevel, brakeLevel, topLevel));
    f.braking = Brake(Spawn(id, engineLevel, brakeLevel, topLevel));
    return f;
  }

 private:
  VehicleProperties* current_ = nullptr;
};

TEST_F(CatalogDriving, EveryVehicleMeetsItsClassAtUpgradeLevelZero) {
  for (const content::vehicles::CatalogEntry* e : content::vehicles::Catalog()) {
    const ClassTargets& t = kTargets[e->category];
    const Figures f = Measure(e->design.id, t.accelTo);
    std::printf("%-18s %-10s 0-%.0f %5.2f s  100-0 %5.1f m  top %5.1f km/h\n",
                e->design.name.c_str(), t.name, t.accelTo, f.accel, f.braking, f.top);
    EXPECT_TRUE(t.accel.Holds(f.accel)) << e->design.name << " 0-" << t.accelTo << ": " << f.accel;
    EXPECT_TRUE(t.braking.Holds(f.braking)) << e->design.name << " 100-0: " << f.braking;
    EXPECT_TRUE(t.top.Holds(f.top)) << e->design.name << " top: " << f.top;
  }
}

// The front brake held at 120 km/h: a motorcycle that can stoppie rides up on its front
// wheel and the brake still stops it within seconds, as it does any other; none ever
// picks up speed on the brake.
TEST_F(CatalogDriving, TheFrontBrakeHeldAt120StopsEveryMotorcycleAndNeverSpeedsItUp) {
  for (const content::vehicles::CatalogEntry* e : content::vehicles::Catalog()) {
    platform::VehicleDriver& d = Spawn(e->design.id);
    if (d.Get<platform::VehicleController>()->vehicleType != platform::VehicleType::Motorcycle)
      continue;
    Launch(d, 120);
    d.externalInput = {};
    d.externalInput.frontBrake = 1;
    Frames(1);
    const float start = Speed(d);
    float fastest = start;
    bool stoppie = false;
    int frames = 0;
    for (; frames < 500 && Speed(d) > 1; ++frames) {
      Frames(1);
      fastest = std::max(fastest, Speed(d));
      const platform::DriveState& drive = d.Get<platform::VehicleController>()->drive;
      stoppie = stoppie || (drive.frontContact && !drive.rearContact);
    }
    EXPECT_LE(fastest, start + 0.5f) << e->design.name << " km/h on the front brake";
    EXPECT_LT(frames * 0.02f, 6) << e->design.name << " s to a stop";
    EXPECT_EQ(stoppie, d.handling.canStoppie) << e->design.name;
  }
}

// An SUV turned hard stays on its wheels in every handling preset for ten seconds: at
// full lock on full throttle from rest, at half lock on full throttle from 50 km/h, and
// at full lock coasting from 45 km/h.
TEST_F(CatalogDriving, AnSuvTurnedHardStaysOnItsWheelsInEveryPreset) {
  struct Case {
    float steer, throttle, kmh;
  };
  const Case cases[] = {{1, 1, 0}, {0.5f, 1, 50}, {1, 0, 45}};
  const auto& presets = platform::ControllerSettings::BehaviorPresets();
  for (const content::vehicles::CatalogEntry* e : content::vehicles::Catalog()) {
    if (std::string(kTargets[e->category].name) != "SUV") continue;
    for (int preset = 0; preset < static_cast<int>(presets.size()); ++preset)
      for (const Case& c : cases) {
        using namespace gravelon::vehicle_keys;
        ProfileStore::WriteInt(Key(kModeBehaviorType, e->design.id), preset);
        platform::VehicleDriver& d = Spawn(e->design.id);
        auto* controller = d.Get<platform::VehicleController>();
        ASSERT_EQ(controller->behavior().name, presets[preset].name);
        Launch(d, c.kmh);
        d.externalInput = {};
        d.externalInput.steer = c.steer;
        d.externalInput.vertical = c.throttle;
        float worst = 0;  // degrees of roll or pitch
        for (int i = 0; i < 500; ++i) {
          Frames(1);
          const float up = std::clamp(d.transform().up().y, -1.0f, 1.0f);
          worst = std::max(worst, glm::degrees(std::acos(up)));
        }
        SCOPED_TRACE(::testing::Message()
                     << e->design.name << " in " << presets[preset].name << " at " << c.steer
                     << " lock from " << c.kmh << " km/h");
        EXPECT_LT(worst, 15) << "degrees of tilt";
        EXPECT_TRUE(controller->drive.grounded) << "on all four wheels at the end";
      }
  }
}

// The engine's figure is the run from 50% to 80% of the top speed, in the upper gears:
// a motorcycle's or a sports car's 0–100 is held by its tyres' grip, which no engine
// upgrade moves. The lightest bikes have 50 N·m a level on 60-100 N·m: from level 3 on
// their tyres hold them back even there, so those levels may only not make it worse.
TEST_F(CatalogDriving, EachUpgradeLevelMovesItsFigureTheRightWay) {
  // The first vehicle of each class.
  for (const content::vehicles::CatalogEntry* e : content::vehicles::Catalog()) {
    if (e->index != 0) continue;
    const std::string& id = e->design.id;
    const float from = e->design.maxSpeed * 0.5f, to = e->design.maxSpeed * 0.8f;
    auto pull = [&](platform::VehicleDriver& d) {
      Launch(d, from);
      return Accelerate(d, to);
    };
    const float stock = pull(Spawn(id));
    float accel = stock, braking = Brake(Spawn(id)), top = TopSpeed(Spawn(id));
    for (int level = 1; level <= 5; ++level) {
      const float a = pull(Spawn(id, level));
      const float b = Brake(Spawn(id, 0, level));
      const float s = TopSpeed(Spawn(id, 0, 0, level));
      if (level <= 2)
        EXPECT_LT(a, accel) << e->design.name << " engine level " << level << ": " << from << "-"
                            << to << " " << a << " s";
      // A shift more or less is a frame or two either way once the tyres hold it.
      EXPECT_LE(a, accel + 0.05f) << e->design.name << " engine level " << level << ": " << from
                                  << "-" << to << " " << a << " s";
      EXPECT_LT(b, braking) << e->design.name << " brake level " << level;
      EXPECT_GT(s, top) << e->design.name << " top-speed level " << level;
      accel = a;
      braking = b;
      top = s;
    }
    EXPECT_LT(accel, stock * 0.85f) << e->design.name << " engine level 5";
  }
}

}  // namespace
