#include "content/placeholder_scenes.h"

#include "content/city/city_scene.h"
#include "content/dialogs.h"
#include "content/test_track.h"
#include "content/ui_builder.h"
#include "content/vehicles/vehicle_catalog.h"
#include "engine/audio/audio.h"
#include "engine/render/renderer.h"

namespace content {
namespace {

engine::GameObject& BasicScene(engine::Scene& scene, const std::string& title) {
  auto& camera = scene.CreateRoot("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().localPosition = {0, 2, -6};
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::AudioListener>();
  auto& sun = scene.CreateRoot("Sun");
  sun.transform().set_localEulerAngles({50, -30, 0});
  auto& light = sun.AddComponent<engine::Light>();
  light.type = engine::Light::Type::Directional;
  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  ui::Label(canvas, "Title", title, {{0.5f, 1}, {0, -60}, {800, 80}}, 56);
  return canvas;
}

}  // namespace

// The game scene: the city, with the driver's test track far off to the east (reached by
// teleport) for the handling scenarios.
void BuildGameScene(engine::Scene& scene) {
  auto& canvas = BasicScene(scene, "CITY");
  AddLoadingOverlay(canvas);
  auto& catalog = scene.CreateRoot("Catalog");
  vehicles::AddVehicleCatalog(catalog);
  city::BuildCity(scene);
  BuildTestTrack(scene, kTestTrackOrigin);
  scene.CreateRoot("PlayerSpawn").AddComponent<PlayerVehicleSpawn>();
}

}  // namespace content
