/*
 * Calls the paint, light, wheel and plate setters on spawned vehicles and reads the results back
 * from their materials, renderers and entities. A spawned vehicle paints its own copies of the
 * catalogue's materials, so many checks compare material pointers as well as colours: the right
 * colour on the template's material would still be wrong. Vehicles that lack a part are covered
 * too, since the setters must accept them.
 */
#include "vehicle_test_support.h"
#include "vehicles/vehcile_components.h"

namespace vehicle_test {
namespace {

using engine::Color;

TEST_F(VehicleSceneTest, CopiesOfOneTemplatePaintTheirOwnMaterials) {
  VehicleProperties& a = Spawn(kFullCar);
  VehicleProperties& b = Spawn(kFullCar);
  const auto shared = Entry(kFullCar).vehiclePaint.body.material;
  // Read before any painting, so that a change leaking into the template can be seen afterwards.
  const Color before = shared->GetColor("_Color");
  a.Set_PaintBody(Color::red(), 0, 0, 0.5f);
  // Painted second: if the two vehicles shared a material, `a` would now read blue as well.
  b.Set_PaintBody(Color::blue(), 0, 0, 0.5f);
  EXPECT_EQ(a.BodyMaterial->GetColor("_Color"), Color::red());
  EXPECT_EQ(b.BodyMaterial->GetColor("_Color"), Color::blue());
  EXPECT_EQ(shared->GetColor("_Color"), before);
  // Every other body part shows the copy; the first body renderer has its own copy,
  // painted alike, which alone carries the decal canvas.
  for (auto* r : a.entity().FindAllInChildren<engine::MeshRenderer>(true))
    for (auto& m : r->sharedMaterials) EXPECT_NE(m, shared) << r->name();
  for (auto* r :
       {a.vehiclePaint.body.myMeshRenderer2.get(), a.vehiclePaint.body.myMeshRenderer3.get()})
    EXPECT_EQ(r->sharedMaterials[0], a.BodyMaterial);
  ASSERT_EQ(a.vehiclePaint.body.myMeshRenderer->sharedMaterials[0], a.DecalMaterial);
  EXPECT_EQ(a.DecalMaterial->GetTexture("_DecalTex"), a.bodyPaint()->canvas().texture());
  // With the canvas on this material too, the decal would also appear on the two parts checked
  // above.
  EXPECT_EQ(a.BodyMaterial->GetTexture("_DecalTex"), nullptr);
  // Set_PaintBody has to reach this second material, or the part that shows the decal would keep
  // its old colour.
  EXPECT_EQ(a.DecalMaterial->GetColor("_Color"), Color::red());
  EXPECT_EQ(a.vehiclePaint.glass.myMeshRenderer->sharedMaterials[0], a.GlassMaterial);
  EXPECT_EQ(a.vehiclePaint.lights.neon->material, a.NeonMaterial);
  EXPECT_NE(a.NeonMaterial, Entry(kFullCar).vehiclePaint.lights.neon->material);
}

TEST_F(VehicleSceneTest, PaintSettersFillTheShaderProperties) {
  VehicleProperties& v = Spawn(kFullCar);
  const auto& shared = *gravelon::VehcileComponents::manage;
  // The arguments are colour, pattern, matcap and reflection amount. Here 3 picks patterns[3], and
  // 2 picks vehiclePaint[2], which supplies both the matcap texture and the reflection cubemap.
  v.Set_PaintBody({0.1f, 0.2f, 0.3f, 1}, 3, 2, 0.8f);
  EXPECT_EQ(v.BodyMaterial->GetTexture("_Layer1Tex"), shared.patterns[3]);
  EXPECT_EQ(v.BodyMaterial->GetTexture("_MatCapTex"), shared.vehiclePaint[2].matCap);
  EXPECT_EQ(v.BodyMaterial->GetCubemap("_ReflectionTex"), shared.vehiclePaint[2].refCubemap);
  EXPECT_FLOAT_EQ(v.BodyMaterial->GetFloat("_ReflectionAmount"), 0.8f);

  // Rims index the same two tables as the body, here with pattern 1 and matcap 4.
  v.Set_PaintRim(Color::green(), 1, 4, 0.3f);
  EXPECT_EQ(v.RimMaterial->GetTexture("_Layer1Tex"), shared.patterns[1]);
  EXPECT_EQ(v.RimMaterial->GetCubemap("_ReflectionTex"), shared.vehiclePaint[4].refCubemap);
  EXPECT_EQ(v.RimMaterial->GetColor("_Color"), Color::green());

  v.Set_PaintGlass({1, 0, 0, 1}, 0.3f, 0.1f);
  // The second argument replaces the colour's own alpha, so the 1 passed in becomes 0.3; the third
  // is the reflection amount.
  EXPECT_EQ(v.glassColor, (Color{1, 0, 0, 0.3f}));
  EXPECT_EQ(v.GlassMaterial->GetColor("_Color"), (Color{1, 0, 0, 0.3f}));
  EXPECT_FLOAT_EQ(v.GlassMaterial->GetFloat("_ReflectionAmount"), 0.1f);

  // An index past the resources changes the colour but no texture.
  v.Set_PaintBody(Color::white(), 42, -1, 0.2f);
  // patterns[3] is left over from the first call, which shows that 42 was skipped and neither
  // clamped nor wrapped.
  EXPECT_EQ(v.BodyMaterial->GetTexture("_Layer1Tex"), shared.patterns[3]);
  EXPECT_EQ(v.BodyMaterial->GetColor("_Color"), Color::white());
}

TEST_F(VehicleSceneTest, NeonTakesTheShadowsPlaceAndThePoliceBarFollowsItsSwitch) {
  VehicleProperties& v = Spawn(kFullCar);
  // Both references stay good for the whole test because the setters switch these entities on and
  // off and do not replace them.
  auto& shadow = v.vehiclePaint.lights.shadow->entity();
  auto& neon = v.vehiclePaint.lights.neon->entity();
  EXPECT_TRUE(shadow.active());
  EXPECT_FALSE(neon.active());
  v.Set_NeonLight(true);
  EXPECT_FALSE(shadow.active());
  EXPECT_TRUE(neon.active());
  v.Set_NeonLight(false);
  // Switching the neon off must bring the shadow back, not just hide the neon.
  EXPECT_TRUE(shadow.active());
  EXPECT_FALSE(neon.active());
  v.Set_PoliceLight(true);
  EXPECT_TRUE(v.vehiclePaint.lights.police->active());
  v.Set_PoliceLight(false);
  EXPECT_FALSE(v.vehiclePaint.lights.police->active());
}

// The garage's handlers and the online reader call every setter, whatever the vehicle has.
TEST_F(VehicleSceneTest, AVehicleWithoutNeonGlassOrRimPaintTakesEverySetter) {
  VehicleProperties& v = Spawn(kOffroad);
  // These three pin down what the vehicle lacks. If its catalogue entry gained one of them, the
  // setters below would no longer be tested on a missing part.
  ASSERT_FALSE(v.vehiclePaint.lights.neon);
  ASSERT_FALSE(v.vehiclePaint.glass.myMeshRenderer);
  ASSERT_FALSE(v.vehiclePaint.rim.material);
  v.Set_NeonLightsStyle(Color::blue());
  v.Set_NeonLight(true);
  v.Set_PaintGlass(Color::red(), 0.2f, 0.2f);
  v.Set_PaintRim(Color::red(), 1, 1, 0.2f);
  v.Set_WheelStyle(2);
  // The choices are kept in the fields even when there is nothing to show them on.
  EXPECT_TRUE(v.neonLight);
  EXPECT_EQ(v.neonColor, Color::blue());
  EXPECT_TRUE(v.vehiclePaint.lights.shadow->entity().active());  // nothing to replace it
  EXPECT_EQ(v.rimColor, Color::red());
  EXPECT_EQ(v.currrentwheel, 2);
  // No material is made for a part that does not exist, so code using these two must allow for
  // null.
  EXPECT_EQ(v.NeonMaterial, nullptr);
  EXPECT_EQ(v.RimMaterial, nullptr);
}

// Counts slots that hold `m` itself, by pointer, so a copy that looks the same does not count. A
// renderer using `m` in two slots adds 2.
int SlotsHolding(engine::Entity& model, const std::shared_ptr<engine::Material>& m) {
  int n = 0;
  for (auto* r : model.FindAllInChildren<engine::MeshRenderer>(true))
    for (auto& slot : r->sharedMaterials) n += slot == m;
  return n;
}

TEST_F(VehicleSceneTest, WheelStyleSwapsChangeableRimsAndRepaintsFixedOnes) {
  VehicleProperties& styled = Spawn(kFullCar);
  ASSERT_TRUE(styled.vehicleBodykit.haveRim);
  styled.Set_WheelStyle(1);
  Frame();  // the old models go at the end of the frame
  // Guards the read of index 1 on the next line.
  ASSERT_GT(styled.controller->wheelCatalogue.size(), 1u);
  const auto& style = styled.controller->wheelCatalogue[1];
  for (auto* w : styled.frontWheels) {
    // Exactly one child means that the new model is in and the old one is gone, which holds only
    // after the frame above.
    ASSERT_EQ(w->wheelModel->children().size(), 1u);
    EXPECT_EQ(w->wheelModel->children()[0]->name, style.model->name());
    // The model that was swapped in must show this vehicle's rim copy, or later rim paint would
    // not reach it.
    EXPECT_GT(SlotsHolding(*w->wheelModel, styled.RimMaterial), 0);
  }
  // A wheel change keeps the scale the record gave the models.
  styled.SetFrontWidthScale(1.3f);
  // Runs after the width was set, so a swap that reset the scale to 1 would fail the next check.
  styled.Set_WheelStyle(2);
  EXPECT_EQ(styled.frontWheels[0]->wheelModel->transform().localScale.x, 1.3f);

  VehicleProperties& fixed = Spawn(kStarter);
  ASSERT_FALSE(fixed.vehicleBodykit.haveRim);
  auto* model = fixed.frontWheels[0]->wheelModel.get();
  // Kept as a string copy, so it stays valid even if the child were replaced.
  const std::string shape = model->children()[0]->name;
  fixed.Set_WheelStyle(3);
  Frame();
  // Style 3 was asked for, but without changeable rims the model keeps its shape and takes only
  // the paint.
  EXPECT_EQ(model->children()[0]->name, shape);
  EXPECT_GT(SlotsHolding(*model, fixed.RimMaterial), 0);
  // No slot may still hold the template's rim material, as that slot would miss this vehicle's
  // colour.
  EXPECT_EQ(SlotsHolding(*model, Entry(kStarter).vehiclePaint.rim.material), 0);

  // A motorcycle's wheels get the rim copy on its first frame.
  VehicleProperties& bike = Spawn(kSportbike);
  // A motorcycle's wheel models are reached through its controller here, not through frontWheels.
  EXPECT_GT(SlotsHolding(*bike.controller->frontWheelModel(), bike.RimMaterial), 0);
  EXPECT_GT(SlotsHolding(*bike.controller->rearWheelModel(), bike.RimMaterial), 0);
}

TEST_F(VehicleSceneTest, LightColoursReachTheLampsAndThePlateShowsItsText) {
  VehicleProperties& v = Spawn(kFullCar);
  v.Set_LightsStyle({0.2f, 0.4f, 1, 1});
  auto* lamp = v.controller->headLightRenderers[0].get();
  // The new colour must not light the lamp by itself; it shows once the beam is switched on.
  EXPECT_EQ(lamp->material()->GetColor("_EmissionColor"), Color::black());  // low beam off
  v.controller->SetLowBeamHeadLights(true);
  EXPECT_EQ(lamp->material()->GetColor("_EmissionColor"), (Color{0.2f, 0.4f, 1, 1}));
  // The light source takes the same colour as the lamp's glow.
  EXPECT_EQ(v.controller->headLights[0]->color, (Color{0.2f, 0.4f, 1, 1}));
  EXPECT_TRUE(v.controller->headLights[0]->enabled());
  v.Set_PlateStyle("ZK 4");
  EXPECT_EQ(v.vehicleBodykit.plateText->text, "ZK 4");
}

}  // namespace
}  // namespace vehicle_test
