#pragma once
// The smallest scene that shows vehicles: the game's catalog, paint resources and
// sound catalogue in one scene, a fresh data folder and profile per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/session_resets.h"
#include "platform/network/network_view.h"
#include "platform/vehicle/controller_settings.h"
#include "support/game_vehicles.h"
#include "vehicles/account_hooks.h"
#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_properties.h"

namespace vehicle_test {

using gravelon::ProfileStore;
using gravelon::VehicleProperties;

// The networking client's view as a test drives it: an owner and its properties.
class FakeNetworkView : public platform::network::NetworkView {
 public:
  platform::network::PlayerProperties owner;
  bool isMine() const override { return false; }
  const platform::network::PlayerProperties& OwnerCustomProperties() const override {
    return owner;
  }
};

class VehicleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder_ =
        std::filesystem::temp_directory_path() /
        ("gravelon-vehicle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder_);
    ProfileStore::Open("user.bin");
    engine::log::ClearCapture();
    engine_ = std::make_unique<engine::Engine>();
    engine::Scenes::Register(0, "Vehicles", [](engine::Scene& scene) {
      gravelon::testing::AddGameVehicleCatalog(scene.CreateRoot("Catalog"));
    });
    engine_->Boot();
    Frame();  // the catalog reads the profile on its first frame
  }

  void TearDown() override {
    engine_.reset();
    engine::SessionResets::BeginSession();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Tick(1.0f / 60);
  }

  // The catalog entry with this ID.
  VehicleProperties& Entry(const std::string& id) {
    for (auto* v : gravelon::VehicleList::manage->AllVehicles)
      if (v->ID == id) return *v;
    ADD_FAILURE() << "no vehicle " << id;
    return *gravelon::VehicleList::manage->AllVehicles.front();
  }

  // A copy of the entry that has had its first frame (so it has loaded).
  VehicleProperties& Spawn(const std::string& id) {
    VehicleProperties* v =
        gravelon::VehicleList::InstantiateVehicle(Entry(id), {0, 0, 0}, {1, 0, 0, 0});
    Frame();
    return *v;
  }

  // Another player's copy, as the networking client makes it: built, given its view
  // and marked before it comes to life.
  VehicleProperties& SpawnRemote(const std::string& id,
                                 const platform::network::PlayerProperties& owner) {
    auto copy = Entry(id).prefab->Build();
    copy->Add<FakeNetworkView>().owner = owner;
    copy->Get<platform::VehicleController>()->isNetworkCopy = true;
    auto& object = engine::Scenes::Active()->AddRoot(std::move(copy));
    Frame();
    return *object.Get<VehicleProperties>();
  }

  // Destroys a live vehicle (at the end of the frame, as the garage does).
  void Remove(VehicleProperties& v) {
    engine::Destroy(&v.entity());
    Frame();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// Representative entries of the content: a car with every part and changeable rims, the
// starter (fixed rims), a motorcycle with neon and rim paint, and one without either.
inline constexpr const char* kFullCar = "502";
inline constexpr const char* kStarter = "501";
inline constexpr const char* kSportbike = "401";
inline constexpr const char* kOffroad = "201";  // no neon, no glass, no rim paint

}  // namespace vehicle_test
