// Paint on the vehicle's own material copies, lights, smoke, wheel style and plate.
#include "vehicles/vehcile_components.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {
namespace {

// Painting a copy keeps the change to this vehicle; whatever else uses the shared material is
// unaffected.
std::shared_ptr<engine::Material> CopyOf(const engine::Material& shared) {
  return std::make_shared<engine::Material>(shared);
}

// Slots that hold `from` take `to`; the others are left alone.
void Repoint(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Material>& from,
             const std::shared_ptr<engine::Material>& to) {
  if (!renderer) return;
  // Matches by pointer, not by content: a slot counts only while it holds the very material passed
  // as from.
  for (auto& slot : renderer->sharedMaterials)
    if (slot == from) slot = to;
}

void RepointUnder(engine::Entity* model, const std::shared_ptr<engine::Material>& from,
                  const std::shared_ptr<engine::Material>& to) {
  if (!model) return;
  for (auto* renderer : model->FindAllInChildren<engine::MeshRenderer>(true))
    Repoint(renderer, from, to);
}

}  // namespace

// Has to run before paint is loaded, since ApplyPaint does nothing while BodyMaterial is null. The
// template's body.material is not modified and serves as the search key for the slots to replace.
void VehicleProperties::CloneBodyMaterial() {
  Body& body = vehiclePaint.body;
  if (!body.material) return;
  BodyMaterial = CopyOf(*body.material);
  // Every part painted like the body takes the copy, not only the three named renderers.
  RepointUnder(&entity(), body.material, BodyMaterial);
  // The decal canvas covers the first body renderer only: it gets its own copy, painted
  // alike, so the other parts (roof, hood, fenders) do not show the canvas too.
  if (auto* paint = bodyPaint()) {
    DecalMaterial = CopyOf(*BodyMaterial);
    // Looks for BodyMaterial, which the pass over the whole vehicle has just put into these slots;
    // in the reverse order nothing would match.
    Repoint(body.myMeshRenderer.get(), BodyMaterial, DecalMaterial);
    // The decal methods skip a canvas that is not active, so this has to come before LoadDecal.
    paint->Activate(*DecalMaterial);
  }
}

void VehicleProperties::CloneGlassMaterial() {
  Glass& glass = vehiclePaint.glass;
  if (!glass.material) return;
  GlassMaterial = CopyOf(*glass.material);
  Repoint(glass.myMeshRenderer.get(), glass.material, GlassMaterial);
}

void VehicleProperties::CloneRimMaterial() {
  const auto& shared = vehiclePaint.rim.material;
  if (!shared) return;
  // Copied for every vehicle type, because Set_WheelStyle and LoadFromOnline hand RimMaterial to
  // ChangeWheels.
  RimMaterial = CopyOf(*shared);
  // A car receives its copy through Set_WheelStyle.
  if (controller && controller->vehicleType == VehicleType::Motorcycle) {
    RepointUnder(controller->frontWheelModel(), shared, RimMaterial);
    RepointUnder(controller->rearWheelModel(), shared, RimMaterial);
  }
}

// Without a projector or a material on it, NeonMaterial is left unset and Set_NeonLightsStyle only
// records the colour.
void VehicleProperties::CloneNeonMaterial() {
  engine::Projector* neon = vehiclePaint.lights.neon.get();
  if (!neon || !neon->material) return;
  NeonMaterial = CopyOf(*neon->material);
  neon->material = NeonMaterial;
}

// Indices are checked again here because the setters store whatever they are given: with 4
// patterns, index 4 or -1 leaves the present pattern texture, while colour and reflection still
// change. Without the shared paint resources only those two are applied.
void VehicleProperties::ApplyPaint(const std::shared_ptr<engine::Material>& material,
                                   const engine::Color& color, int pattern, int matcap,
                                   float reflection) {
  if (!material) return;
  if (const VehcileComponents* shared = VehcileComponents::manage) {
    if (pattern >= 0 && pattern < static_cast<int>(shared->patterns.size()))
      material->SetTexture("_Layer1Tex", shared->patterns[pattern]);
    if (matcap >= 0 && matcap < static_cast<int>(shared->vehiclePaint.size())) {
      material->SetTexture("_MatCapTex", shared->vehiclePaint[matcap].matCap);
      material->SetCubemap("_ReflectionTex", shared->vehiclePaint[matcap].refCubemap);
    }
  }
  material->SetColor("_Color", color);
  material->SetFloat("_ReflectionAmount", reflection);
}

// The fields are set even when there is no material to paint, so SaveVehicle stores the choice.
// Both copies get the same paint, or the part under the decal canvas would differ from the rest of
// the body.
void VehicleProperties::Set_PaintBody(engine::Color CurrentColor, int CurrentPattern,
                                      int CurrentMatcap, float CurrentRef) {
  bodyColor = CurrentColor;
  bodyPattern = CurrentPattern;
  bodyMatcap = CurrentMatcap;
  bodyRef = CurrentRef;
  ApplyPaint(BodyMaterial, bodyColor, bodyPattern, bodyMatcap, bodyRef);
  ApplyPaint(DecalMaterial, bodyColor, bodyPattern, bodyMatcap, bodyRef);
}

void VehicleProperties::Set_PaintRim(engine::Color CurrentColor, int CurrentPattern,
                                     int CurrentMatcap, float CurrentRef) {
  rimColor = CurrentColor;
  rimPattern = CurrentPattern;
  rimMatcap = CurrentMatcap;
  rimRef = CurrentRef;
  ApplyPaint(RimMaterial, rimColor, rimPattern, rimMatcap, rimRef);
}

// The alpha inside CurrentColor is ignored: an opaque colour with a CurrentAlpha of 0.5 is stored
// and drawn with alpha 0.5.
void VehicleProperties::Set_PaintGlass(engine::Color CurrentColor, float CurrentAlpha,
                                       float CurrentRef) {
  glassColor = CurrentColor;
  glassAlpha = CurrentAlpha;
  glassRef = CurrentRef;
  glassColor.a = glassAlpha;  // the stored tint always carries the opacity
  if (!GlassMaterial) return;
  GlassMaterial->SetColor("_Color", glassColor);
  GlassMaterial->SetFloat("_ReflectionAmount", glassRef);
}

// Like the brake light and smoke setters, this keeps the colour for SaveVehicle even when there is
// no controller to show it.
void VehicleProperties::Set_LightsStyle(engine::Color CurrentColor) {
  lightColor = CurrentColor;
  if (controller) controller->SetHeadLightsColor(CurrentColor);
}

void VehicleProperties::Set_BrakeLightsStyle(engine::Color CurrentColor) {
  brakeLightColor = CurrentColor;
  if (controller) controller->SetBrakeLightsColor(CurrentColor);
}

void VehicleProperties::Set_SmokeStyle(engine::Color CurrentColor) {
  smokeColor = CurrentColor;
  if (controller) controller->SetSmokeColor(0, CurrentColor);
}

void VehicleProperties::Set_NeonLightsStyle(engine::Color CurrentColor) {
  neonColor = CurrentColor;
  if (NeonMaterial) NeonMaterial->SetColor("_Color", CurrentColor);
}

void VehicleProperties::Set_NeonLight(bool active) {
  neonLight = active;
  engine::Projector* neon = vehiclePaint.lights.neon.get();
  // Without a neon projector nothing can take the shadow's place, so it stays.
  if (!neon) return;
  // Neon and shadow take turns: switching the neon on hides the shadow, switching it off brings
  // the shadow back.
  if (engine::Projector* shadow = vehiclePaint.lights.shadow.get())
    shadow->entity().SetActive(!neonLight);
  neon->entity().SetActive(neonLight);
}

void VehicleProperties::Set_PoliceLight(bool active) {
  policeLight = active;
  if (engine::Entity* police = vehiclePaint.lights.police.get()) police->SetActive(policeLight);
}

void VehicleProperties::Set_WheelStyle(int CurrentWheel) {
  currrentwheel = CurrentWheel;
  if (!controller) return;
  const auto& catalogue = controller->wheelCatalogue;
  // An index outside the catalogue gives a null style, yet ChangeWheels is still called, since
  // that is how a car receives RimMaterial. The pointer refers into the catalogue itself, not to a
  // copy.
  const platform::WheelStyle* style =
      currrentwheel >= 0 && currrentwheel < static_cast<int>(catalogue.size())
          ? &catalogue[currrentwheel]
          : nullptr;
  controller->ChangeWheels(style, RimMaterial, vehicleBodykit.haveRim, true);
}

// The text is kept for SaveVehicle even when the model has no plate to write it on.
void VehicleProperties::Set_PlateStyle(const std::string& plateText) {
  currrenPlate = plateText;
  if (engine::Text* text = vehicleBodykit.plateText.get()) text->text = currrenPlate;
}

}  // namespace gravelon
