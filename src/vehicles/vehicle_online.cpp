// Another player's vehicle: its look comes from the owner's published properties.
// A key that is missing or of another type (the owner's properties may not have
// arrived yet) leaves that value as the template set it up.
#include "vehicles/vehcile_components.h"
#include "vehicles/vehicle_properties.h"
#include "vehicles/vehicle_sounds.h"

namespace gravelon {
namespace {

using platform::network::PlayerProperties;

float Float(const PlayerProperties& p, std::string_view key, float current) {
  const float* v = p.Get<float>(key);
  return v ? *v : current;
}
int Int(const PlayerProperties& p, std::string_view key, int current) {
  const std::int32_t* v = p.Get<std::int32_t>(key);
  return v ? *v : current;
}
bool Bool(const PlayerProperties& p, std::string_view key, bool current) {
  const bool* v = p.Get<bool>(key);
  return v ? *v : current;
}
// Colours travel without alpha; every received colour is opaque.
engine::Color Colour(const PlayerProperties& p, std::string_view key,
                     const engine::Color& current) {
  const glm::vec3* v = p.Get<glm::vec3>(key);
  return v ? engine::Color{v->x, v->y, v->z, 1} : current;
}

}  // namespace

void VehicleProperties::LoadFromOnline() {
  static const PlayerProperties none;
  const PlayerProperties& p = networkView ? networkView->OwnerCustomProperties() : none;
  const VehcileComponents* paints = VehcileComponents::manage;
  const int patternCount = paints ? static_cast<int>(paints->patterns.size()) : 0;
  const int matcapCount = paints ? static_cast<int>(paints->vehiclePaint.size()) : 0;

  // The owner's engine choice is not published; the copy sounds like its template
  // rather than staying silent.
  InstantiateEngineSound(engineType, engineSound);

  Set_HornSound(ValidHorn(Int(p, "currentHorn", hornSound)));

  SetFrontWidthScale(Float(p, "FrontWidthScale", frontWidthScale));
  SetRearWidthScale(Float(p, "RearWidthScale", rearWidthScale));
  SetFrontHightScale(Float(p, "FrontHightScale", frontHightScale));
  SetRearHightScale(Float(p, "RearHightScale", rearHightScale));

  if (isCar()) {
    SetFrontSuspensions(Float(p, "FrontSuspension", frontSuspension));
    SetRearSuspensions(Float(p, "RearSuspension", rearSuspension));
    SetFrontCambers(Float(p, "FrontCamber", frontCamber));
    SetRearCambers(Float(p, "RearCamber", rearCamber));
    SetFrontOffset(Float(p, "FrontOffset", frontOffset));
    SetRearOffset(Float(p, "RearOffset", rearOffset));
  }

  Set_LightsStyle(Colour(p, "lightColor", lightColor));
  Set_BrakeLightsStyle(Colour(p, "brakeLightColor", brakeLightColor));
  Set_SmokeStyle(Colour(p, "smokeColor", smokeColor));

  Set_NeonLight(Bool(p, "neonLight", neonLight));
  Set_NeonLightsStyle(Colour(p, "neonLightColor", neonColor));
  Set_PoliceLight(Bool(p, "policeLight", policeLight));

  if (vehiclePaint.body.myMeshRenderer)
    Set_PaintBody(Colour(p, "bodyColor", bodyColor),
                  ValidIndex(Int(p, "bodyPattern", bodyPattern), patternCount),
                  ValidIndex(Int(p, "bodyMatcap", bodyMatcap), matcapCount),
                  Float(p, "bodyRef", bodyRef));
  if (vehiclePaint.glass.myMeshRenderer)
    Set_PaintGlass(Colour(p, "glassColor", glassColor), Float(p, "glassAlpha", glassAlpha),
                   Float(p, "glassRef", glassRef));
  if (vehiclePaint.rim.material)
    Set_PaintRim(Colour(p, "wheelColor", rimColor),
                 ValidIndex(Int(p, "wheelPattern", rimPattern), patternCount),
                 ValidIndex(Int(p, "wheelMatcap", rimMatcap), matcapCount),
                 Float(p, "wheelRef", rimRef));
  if (vehicleBodykit.haveRim)
    Set_WheelStyle(ValidWheel(Int(p, "wheel", currrentwheel)));
  else if (controller)
    // Fixed wheels still need the rim paint, which a car only gets by a wheel change.
    controller->ChangeWheels(nullptr, RimMaterial, false);

  if (const std::string* plate = p.Get<std::string>("plate")) Set_PlateStyle(*plate);

  const auto* decal = p.Get<std::vector<std::uint8_t>>("BodyDecale");
  if (decal && !decal->empty()) LoadDecalFromBytes(*decal);
}

}  // namespace gravelon
