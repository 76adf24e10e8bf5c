#include "content/game/game_scene.h"

#include "content/ads_panel.h"
#include "content/city/city_challenges.h"
#include "content/city/city_navigation.h"
#include "content/city/city_scene.h"
#include "content/dialogs.h"
#include "content/game/driving_effects.h"
#include "content/game/event_hud.h"
#include "content/game/game_hud.h"
#include "content/game/online_game.h"
#include "content/game/pedestrians.h"
#include "content/game/weather_presets.h"
#include "content/traffic/traffic_scene.h"
#include "content/ui_builder.h"
#include "content/vehicles/vehicle_catalog.h"
#include "content/vehicles/vehicle_spawn.h"
#include "core/game_loading.h"
#include "engine/audio/audio.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/camera_shake.h"
#include "gameplay/event_sensors.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/object_rotate.h"
#include "gameplay/player_camera.h"
#include "garage/ads_initializer.h"
#include "platform/flare/lens_flare.h"
#include "platform/minimap/minimap.h"
#include "platform/traffic/traffic_system.h"

namespace content::game {
namespace {

std::vector<engine::Transform*> ChildrenOf(engine::Entity& parent) {
  std::vector<engine::Transform*> out;
  for (const auto& child : parent.children()) out.push_back(&child->transform());
  return out;
}

engine::Entity& Find(engine::Entity& root, std::initializer_list<const char*> path) {
  engine::Entity* at = &root;
  for (const char* name : path)
    for (const auto& child : at->children())
      if (child->name == name) {
        at = child.get();
        break;
      }
  return *at;
}

gravelon::PlayerCamera& CameraRig(engine::Scene& scene) {
  auto& rig = scene.CreateRoot("CameraRig");
  rig.transform().localPosition = {0, 3, -7};
  auto& follow = rig.Add<gravelon::PlayerCamera>();
  auto& camera = rig.AddChild("Main Camera");
  camera.tag = "MainCamera";
  auto& lens = camera.Add<engine::Camera>();
  lens.nearClipPlane = 0.3f;
  camera.Add<engine::AudioListener>();
  auto& shake = camera.Add<gravelon::CameraShake>();
  shake.playerCamera = &follow;
  return follow;
}

}  // namespace

void BuildGameWorld(engine::Scene& scene) {
  gravelon::PlayerCamera& camera = CameraRig(scene);
  auto& sun = scene.CreateRoot("Sun");
  sun.transform().set_localEulerAngles({50, -30, 0});
  auto& sunLight = sun.Add<engine::Light>();
  sunLight.type = engine::Light::Type::Directional;
  sunLight.shadows = true;
  sun.Add<platform::LensFlareHolder>();
  AddWeather(scene, sunLight);
  AddCityAmbience(scene);

  auto& catalog = scene.CreateRoot("Catalog");
  vehicles::AddVehicleCatalog(catalog);
  engine::Entity& city = city::BuildCity(scene);
  const std::vector<engine::Entity*> beacons = city::AddChallenges(city);
  city::AddCityNavigation(city);
  // The spawner rides with the camera rig, so pedestrians appear around the player.
  AddPedestrianSpawner(camera.entity());

  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  GameHud hud = BuildGameHud(scene, canvas, *camera.entity().FindInChildren<engine::Camera>(),
                             {&Find(city, {"ObjectsLow"})});
  // Last, so that it covers the HUD while the traffic loads.
  AddLoadingOverlay(canvas);
  platform::Minimap& minimap = hud.minimap;
  for (engine::Entity* beacon : beacons) minimap.icons.push_back({beacon->parent()->name, beacon});
  // The score boxes' crates turn slowly, so they read as something to drive through.
  for (const auto& box : Find(city, {"Events", "ScoreBoxes"}).children())
    for (const auto& part : box->children())
      if (part->name == "Crate") part->Add<gravelon::objectRotate>().axle = {0, 60, 0};

  auto& events = scene.CreateRoot("GameEvents").Add<gravelon::GameEvents>();
  BuildEventHud(*hud.ui.gameUIRect, *camera.entity().FindInChildren<engine::Camera>(), events);
  events.TargetEvents = beacons;
  events.adsInitializer =
      [ads = engine::Handle<gravelon::AdsInitializer>(&AddAdsInitializer(scene))] {
        if (ads) ads->ShowVideoAdAd();
      };
  auto& manager = scene.CreateRoot("GamePlayManager").Add<gravelon::GamePlayManager>();
  manager.InstantiatePoints = ChildrenOf(Find(city, {"SpawnPoints", "Offline"}));
  manager.InstantiatePointsOnline = ChildrenOf(Find(city, {"SpawnPoints", "Online"}));
  manager.theGameEvents.gameEvents = &events;
  manager.theGameEvents.eventsObject = &Find(city, {"Events"});
  manager.minimap = &minimap;
  manager.playerCamera = &camera;
  // The blob shadow the shadows setting shows or hides is the player's vehicle's.
  // After dark the headlights come on, and the shadow takes the weather's shade.
  manager.onVehicleSpawned = [settings = &hud.settings](gravelon::VehicleProperties& vehicle) {
    vehicle.entity().Add<gravelon::VehicleTriggerRules>();
    for (const auto& child : vehicle.entity().children())
      if (child->name == "Shadow") {
        settings->settings.graphics.projectedShadow = child.get();
        auto* projector = child->Get<engine::Projector>();
        if (projector && projector->material && gravelon::WeatherManager::manage) {
          projector->material = std::make_shared<engine::Material>(*projector->material);
          gravelon::WeatherManager::manage->ShadeShadow(*projector->material);
        }
      }
    settings->SetShadow();
    auto* weather = gravelon::WeatherManager::manage;
    if (weather && vehicle.controller)
      vehicle.controller->SetLowBeamHeadLights(weather->current().headLights);
  };
  manager.instantiate = [](const gravelon::VehicleProperties& entry, const glm::vec3& at,
                           const glm::quat& facing) {
    gravelon::VehicleProperties* vehicle = vehicles::SpawnDrivable(entry, at, facing);
    if (vehicle) AddDrivingEffects(vehicle->entity());
    return vehicle;
  };
  AddOnlineGame(scene, canvas, hud, manager);
}

void BuildTrafficScene(engine::Scene& scene) { traffic::BuildTrafficScene(scene); }

}  // namespace content::game
