/*
 * Puts the game scene together in one pass whose order matters. The camera rig comes first, since
 * the HUD, the event HUD and the pedestrian spawner hang on it; the city comes before the code
 * that looks up its children; the online panels come after the canvas contents they are slotted
 * among. The controllers are then joined by pointers and callbacks, with GamePlayManager as the
 * hub. No player vehicle is made here: the manager gets callbacks that spawn one and fit it out
 * later.
 */
#include "content/game/game_scene.h"

#include <glm/vec3.hpp>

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
#include "content/named_child.h"
#include "content/test_track.h"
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

// Takes direct children, not deeper ones, in their order under `parent`. The pointers are
// borrowed, so they hold just as long as those children do.
std::vector<engine::Transform*> ChildrenOf(engine::Entity& parent) {
  std::vector<engine::Transform*> out;
  for (const auto& child : parent.children()) out.push_back(&child->transform());
  return out;
}

// Follow and shake sit on separate objects: PlayerCamera on the rig, CameraShake with the lens on
// its child. The follow component is returned, and callers reach the lens by searching the rig's
// children.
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

void BuildGameScene(engine::Scene& scene) {
  gravelon::PlayerCamera& camera = CameraRig(scene);
  auto& sun = scene.CreateRoot("Sun");
  sun.transform().set_localEulerAngles({50, -30, 0});
  auto& sunLight = sun.Add<engine::Light>();
  sunLight.type = engine::Light::Type::Directional;
  sunLight.shadows = true;
  sun.Add<platform::LensFlareHolder>();
  // The manager keeps a pointer to this light, so the sun has to exist by now and must outlive the
  // weather.
  AddWeather(scene, sunLight);
  AddCityAmbience(scene);

  auto& catalog = scene.CreateRoot("Catalog");
  vehicles::AddVehicleCatalog(catalog);
  engine::Entity& city = city::BuildCity(scene);
  // The beacons are used twice below: as minimap icons and, in the same order, as the events'
  // targets.
  const std::vector<engine::Entity*> beacons = city::AddChallenges(city);
  city::AddCityNavigation(city);
  // The spawner rides with the camera rig, so pedestrians appear around the player.
  AddPedestrianSpawner(camera.entity());

  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  // The search result is dereferenced unchecked; it relies on CameraRig having put a Camera on the
  // rig's child.
  GameHud hud = BuildGameHud(scene, canvas, *camera.entity().FindInChildren<engine::Camera>(),
                             {&Child(city, "ObjectsLow")});
  // Last, so that it covers the HUD while the traffic loads.
  AddLoadingOverlay(canvas);
  platform::Minimap& minimap = hud.minimap;
  // An icon is labelled with the name of the beacon's parent, not the beacon's own.
  for (engine::Entity* beacon : beacons) minimap.icons.push_back({beacon->parent()->name, beacon});
  // The score boxes' crates turn slowly, so they read as something to drive through.
  for (const auto& box : Descendant(city, {"Events", "ScoreBoxes"}).children())
    Child(*box, "Crate").Add<gravelon::objectRotate>().axle = {0, 60, 0};

  auto& events = scene.CreateRoot("GameEvents").Add<gravelon::GameEvents>();
  BuildEventHud(*hud.ui.gameUIRect, *camera.entity().FindInChildren<engine::Camera>(), events);
  events.TargetEvents = beacons;
  events.adsInitializer =
      [ads = engine::Handle<gravelon::AdsInitializer>(&AddAdsInitializer(scene))] {
        // The handle is tested at the moment of the call, so once the initializer is gone an ad
        // request does nothing.
        if (ads) ads->ShowVideoAdAd();
      };
  auto& manager = scene.CreateRoot("GamePlayManager").Add<gravelon::GamePlayManager>();
  manager.InstantiatePoints = ChildrenOf(Descendant(city, {"SpawnPoints", "Offline"}));
  manager.InstantiatePointsOnline = ChildrenOf(Descendant(city, {"SpawnPoints", "Online"}));
  manager.theGameEvents.gameEvents = &events;
  manager.theGameEvents.eventsObject = &Child(city, "Events");
  manager.minimap = &minimap;
  manager.playerCamera = &camera;
  // The blob shadow the shadows setting shows or hides is the player's vehicle's.
  // After dark the headlights come on, and the shadow takes the weather's shade.
  manager.onVehicleSpawned = [settings = &hud.settings](gravelon::VehicleProperties& vehicle) {
    vehicle.entity().Add<gravelon::VehicleTriggerRules>();
    engine::Entity& shadow = Child(vehicle.entity(), "Shadow");
    // `hud` is a local, but its members are references, so the captured pointer leads to the
    // settings component itself and does not dangle after this function returns. The new shadow
    // must be stored before SetShadow runs below, or the setting would be applied with the
    // previous vehicle's shadow still in place.
    settings->settings.graphics.projectedShadow = &shadow;
    auto* projector = shadow.Get<engine::Projector>();
    if (projector && projector->material && gravelon::WeatherManager::manage) {
      // The vehicle gets its own copy of the material before shading. The pointer may be shared,
      // and shading it in place would then darken other shadows too, and again with each spawn.
      projector->material = std::make_shared<engine::Material>(*projector->material);
      gravelon::WeatherManager::manage->ShadeShadow(*projector->material);
    }
    settings->SetShadow();
    auto* weather = gravelon::WeatherManager::manage;
    if (weather && vehicle.controller)
      vehicle.controller->SetLowBeamHeadLights(weather->current().headLights);
  };
  manager.instantiate = [](const gravelon::VehicleProperties& entry, const glm::vec3& at,
                           const glm::quat& facing) {
    gravelon::VehicleProperties* vehicle = vehicles::SpawnDrivable(entry, at, facing);
    // A failed spawn gives null, which skips the extras and is passed on to the manager as it is.
    if (vehicle) {
      AddDrivingEffects(vehicle->entity());
      city::BindRoadReset(vehicle->entity());
    }
    return vehicle;
  };
  // Has to follow the HUD and the loading overlay: it moves "Pause", "LoadingPanel" and "Loading"
  // to the end of the canvas, over the chat, and looks them up by name.
  AddOnlineGame(scene, canvas, hud, manager);
  BuildTestTrack(scene, kTestTrackOrigin);
}

}  // namespace content::game
