// The local player's appearance as player properties: twenty groups, each sent as its
// own update, read back by the other players' copies of this player's vehicle and rider.
#include "online/network_client.h"
#include "online/online_lobby.h"
#include "platform/painting/paintable.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {
namespace {

using protocol::PropertyTable;
using protocol::Vec3;

// Drops the alpha channel, as the wire type has three components. The glass is the one part whose
// alpha is sent, under a key of its own.
Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }
Vec3 Rgb(const glm::vec3& c) { return {c.x, c.y, c.z}; }

}  // namespace

// Runs when a room is joined and again from CallLoadRace, each time with the colour it is given. A
// missing vehicle or rider only leaves out its groups: with no vehicle 7 groups are sent, with no
// rider 13, or 14 with a decal.
void OnlineLobby::SetPlayerCustomProperties(const glm::vec3& color) {
  // Asked for again at each call, so the values come from the vehicle and rider the garage has
  // now. An unbound callback counts as none.
  cuurentVehicle = menu.vehicle ? menu.vehicle() : nullptr;
  cuurentSkin = menu.rider ? menu.rider() : nullptr;
  NetworkClient& client = NetworkClient::Get();
  auto send = [&client](PropertyTable group) { client.SetLocalPlayerProperties(std::move(group)); };

  // LocalPlayerName reads "PlayerName" back from the local player's properties.
  send({{"PlayerName", client.nickName}, {"CurrentColor", Rgb(color)}});
  if (const VehicleProperties* v = cuurentVehicle) {
    send({{"FrontSuspension", v->frontSuspension},
          {"RearSuspension", v->rearSuspension},
          {"FrontCamber", v->frontCamber},
          {"RearCamber", v->rearCamber},
          {"FrontOffset", v->frontOffset},
          {"RearOffset", v->rearOffset},
          {"FrontWidthScale", v->frontWidthScale},
          {"RearWidthScale", v->rearWidthScale},
          {"FrontHightScale", v->frontHightScale},
          {"RearHightScale", v->rearHightScale}});
    // The braces fix the integer type stored in the table and make the compiler refuse a
    // conversion that could lose part of the value.
    send({{"wheel", std::int32_t{v->currrentwheel}}, {"plate", v->currrenPlate}});
    send({{"bodyColor", Rgb(v->bodyColor)},
          {"bodyPattern", std::int32_t{v->bodyPattern}},
          {"bodyMatcap", std::int32_t{v->bodyMatcap}},
          {"bodyRef", v->bodyRef}});
    // The "wheel" keys of this group are filled from the rim fields, while "wheel" in the group
    // above is the wheel model's number.
    send({{"wheelColor", Rgb(v->rimColor)},
          {"wheelPattern", std::int32_t{v->rimPattern}},
          {"wheelMatcap", std::int32_t{v->rimMatcap}},
          {"wheelRef", v->rimRef}});
    send({{"glassColor", Rgb(v->glassColor)},
          {"glassAlpha", v->glassAlpha},
          {"glassRef", v->glassRef}});
    send({{"lightColor", Rgb(v->lightColor)}});
    send({{"brakeLightColor", Rgb(v->brakeLightColor)}});
    send({{"neonLight", v->neonLight}});
    send({{"neonLightColor", Rgb(v->neonColor)}});
    send({{"policeLight", v->policeLight}});
    send({{"smokeColor", Rgb(v->smokeColor)}});
    send({{"currentHorn", std::int32_t{v->hornSound}}});
    // Stays empty if the body has no paint or the paint is not active, and the picture is then not
    // exported at all.
    std::vector<std::uint8_t> decal;
    if (auto* paint = v->bodyPaint(); paint && paint->active()) decal = paint->canvas().ExportPNG();
    // No decal is no key: the readers then load nothing, and the server takes no empty image.
    if (!decal.empty()) send({{"BodyDecale", std::move(decal)}});
  }
  if (const CustomizedCharacter* rider = cuurentSkin) {
    send({{"currentSkin", std::int32_t{rider->Skin}}});
    send({{"currentEyeWear", std::int32_t{rider->Eyewear}}});
    send({{"currentHat", std::int32_t{rider->Hat}}});
    send({{"currentTop", std::int32_t{rider->Top}}});
    // The keys are plain strings shared with the code that reads them, so their spelling, as in
    // this one or "BodyDecale", has to change on both sides or not at all.
    send({{"currentButtom", std::int32_t{rider->Bottom}}});
    send({{"currentShoes", std::int32_t{rider->Shoes}}});
  }
}

}  // namespace gravelon
