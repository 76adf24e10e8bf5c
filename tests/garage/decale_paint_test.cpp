// The decal brush in decal mode on the garage's starter: where it sits, how a drag
// turns or sizes it, and its buttons on the body's canvas.
#include "garage/decale_paint.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "customize_test_support.h"
#include "engine/render/renderer.h"

namespace customize_test {
namespace {

// Every case starts in the state the fixture builds: customize panel open, camera arrived, decal
// tab active, with the brush and the body's canvas looked up once. From there a case either clicks
// the panel's buttons or writes the camera mode and drag velocity itself and calls the brush's
// frame step directly. Results are read back from the brush, the canvas and the buttons'
// interactable state.
const std::string kActions = "Canvas/Panels/Customize/Decal/Actions/";

class DecalePaintTest : public CustomizeTest {
 protected:
  void SetUp() override {
    CustomizeTest::SetUp();
    Open(Panels::customize);
    Seconds(3);  // the camera reaches the customize view
    OpenTab("Decal");
    // A failure here ends the setup and gtest skips the case, so no body runs with the two
    // pointers still null.
    ASSERT_TRUE(menu->DecalMode);
    brush = menu->panels.customize.paint.decale.decalPaint;
    // This points into the vehicle shown now; once the panels have been reopened, ask Vehicle()
    // for the canvas again, as the save case does.
    canvas = &Vehicle().bodyPaint()->canvas();
  }
  bool Usable(const char* button) {
    return Widget<engine::Button>(kActions + button).IsInteractable();
  }

  gravelon::DecalePaint* brush = nullptr;
  platform::painting::PaintableTexture* canvas = nullptr;
};

TEST_F(DecalePaintTest, TheBrushRidesOnTheBodyWhereTheCameraLooks) {
  const engine::Transform& eye = engine::Camera::main()->transform();
  const glm::vec3 at = brush->transform().position();
  const glm::vec3 toBrush = at - eye.position();
  EXPECT_GT(glm::length(toBrush), 1.0f);
  // The dot product of two unit vectors is the cosine of their angle, so 1 within 1e-4 allows
  // under one degree off the view axis.
  EXPECT_NEAR(glm::dot(glm::normalize(toBrush), eye.forward()), 1.0f, 1e-4f);
  const auto& hit = brush->hitEmitter->lastHit();
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->hasUV);
  EXPECT_NEAR(glm::distance(hit->point, at), 0, 1e-4f);
}

TEST_F(DecalePaintTest, PaintUndoRedoAndClearWorkOnTheBodyAndTheButtonsFollow) {
  EXPECT_FALSE(Usable("Undo"));
  EXPECT_FALSE(Usable("Redo"));
  ASSERT_TRUE(canvas->IsBlank());
  Click(kActions + "Print");
  EXPECT_FALSE(canvas->IsBlank());
  EXPECT_TRUE(Usable("Undo"));
  EXPECT_FALSE(Usable("Redo"));
  Click(kActions + "Undo");
  EXPECT_TRUE(canvas->IsBlank());
  EXPECT_FALSE(Usable("Undo"));
  EXPECT_TRUE(Usable("Redo"));
  Click(kActions + "Redo");
  EXPECT_FALSE(canvas->IsBlank());
  EXPECT_TRUE(Usable("Undo"));
  Click(kActions + "Clear");
  EXPECT_TRUE(canvas->IsBlank());
  Click(kActions + "Undo");  // a clear is a step too
  EXPECT_FALSE(canvas->IsBlank());

  // Stored with the vehicle and back on it when it is built again.
  Click("Canvas/Panels/Customize/Save");
  Answer("saveVehcile", "Confirm");
  Open(Panels::garage);
  Open(Panels::customize);
  ASSERT_TRUE(Vehicle().bodyPaint()->active());
  EXPECT_FALSE(Vehicle().bodyPaint()->canvas().IsBlank());
}

TEST_F(DecalePaintTest, ADragTurnsOrSizesTheBrushByTheCameraMode) {
  struct Case {
    int mode;
    glm::vec3 drag;
    float angle;
    glm::vec3 scale;
  };
  // Horizontal drag widens twice as fast as the same vertical drag heightens.
  const Case cases[] = {{2, {10, 4, 0}, 10, {1, 1, 1}},
                        {3, {10, 10, 0}, 0, {1.4f, 1.2f, 1}},
                        {0, {10, 10, 0}, 0, {1, 1, 1}},
                        {1, {10, 10, 0}, 0, {1, 1, 1}}};
  for (const Case& c : cases) {
    // All cases share one brush: without the reset, the angle of 10 from mode 2 would still be
    // there when mode 3 expects 0.
    brush->ResetScale();
    // A depth other than 1 lets the mode 3 check show that sizing sets z to 1.
    brush->brush.scale.z = 3;
    menu->DecalCameraStatus(c.mode);
    menu->orbitCamera->dragVelocity = c.drag;
    brush->OnFrame();
    // Only the horizontal part turns the brush: the drag (10, 4) gives 10, and the 4 adds nothing.
    EXPECT_FLOAT_EQ(brush->brush.angle, c.angle) << c.mode;
    EXPECT_NEAR(brush->brush.scale.x, c.scale.x, 1e-5f) << c.mode;
    EXPECT_NEAR(brush->brush.scale.y, c.scale.y, 1e-5f) << c.mode;
    if (c.mode == 3) EXPECT_FLOAT_EQ(brush->brush.scale.z, 1);
  }
  brush->ResetScale();
  EXPECT_EQ(brush->brush.scale, glm::vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(brush->brush.angle, 0);
}

TEST_F(DecalePaintTest, LookingAtNothingLeavesTheBrushAndPaintsNothing) {
  const glm::vec3 before = brush->transform().position();
  engine::Transform& eye = engine::Camera::main()->transform();
  // The target is the brush's position mirrored through the eye: with the eye at 5 and the brush
  // at 1 on an axis, it is 9.
  eye.LookAt(eye.position() + (eye.position() - before));  // away from the vehicle
  menu->DecalCameraStatus(2);
  // Over the body this mode and drag would turn the brush by 10, so an angle of 0 below means the
  // step was skipped.
  menu->orbitCamera->dragVelocity = {10, 0, 0};
  brush->OnFrame();
  EXPECT_EQ(brush->transform().position(), before);
  EXPECT_FLOAT_EQ(brush->brush.angle, 0);
  brush->PrintDecale();
  EXPECT_TRUE(canvas->IsBlank());
}

}  // namespace
}  // namespace customize_test
