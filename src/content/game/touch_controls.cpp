/*
 * Lays out the driving controls under the HUD and stores their entities in one OnScreenControls.
 * Pedals go on the right; on the left the steering buttons, wheel, joystick and tilt hint are
 * built over the same area. Nothing here reacts to a touch or hides a layout: the component gets
 * the pointers for that.
 */
#include "content/game/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/ui_builder.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"

namespace content::game {
namespace {

using Pad = gravelon::OnScreenControls::Pad;

constexpr engine::Color kPadColor{0.1f, 0.11f, 0.14f, 0.55f};
constexpr engine::Color kStickColor{0.95f, 0.95f, 0.97f, 0.85f};

// A white disc, or a ring of `ring` of its radius, with a soft edge: the wheel, the
// stick and their markers take their colour from the image.
std::shared_ptr<engine::Texture2D> RoundSprite(float ring) {
  constexpr int kSize = 96;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, ring > 0 ? "Ring" : "Disc");
  const float r = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distance from the centre in radii, measured at the pixel's middle, so the disc is
      // symmetric in an even-sized texture.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // (1 - d) * r is the distance in from the rim in pixels; halving it spreads the fade over
      // two pixels.
      float alpha = std::clamp((1 - d) * r * 0.5f, 0.0f, 1.0f);
      // The same fade at the inner edge. For a ring of 0.22 that edge lies at d = 0.78, about 37
      // of the 48 pixels out, and everything nearer the centre is clear.
      if (ring > 0) alpha *= std::clamp((d - (1 - ring)) * r * 0.5f, 0.0f, 1.0f);
      texture->SetPixel(x, y, {1, 1, 1, alpha});
    }
  return texture;
}

// Made on first use and then shared; the images tint it, so differently coloured discs need one
// texture.
const std::shared_ptr<engine::Texture2D>& Disc() {
  static const auto sprite = RoundSprite(0);
  return sprite;
}
const std::shared_ptr<engine::Texture2D>& Ring() {
  static const auto sprite = RoundSprite(0.22f);
  return sprite;
}

engine::Entity& PadButton(engine::Entity& parent, const std::string& name, const std::string& label,
                          const ui::Rect& rect) {
  auto& pad = ui::Panel(parent, name, rect, kPadColor).entity();
  ui::Label(pad, "Text", label, {{0.5f, 0.5f}, {0, 0}, rect.size}, 22);
  return pad;
}

engine::Image& Round(engine::Entity& parent, const std::string& name, const ui::Rect& rect,
                     const std::shared_ptr<engine::Texture2D>& sprite, engine::Color color) {
  auto& image = ui::Panel(parent, name, rect, color);
  image.sprite = sprite;
  return image;
}

}  // namespace

gravelon::OnScreenControls& AddTouchControls(engine::Entity& hud) {
  auto& root = ui::Stretched(hud, "Controls");
  auto& controls = root.Add<gravelon::OnScreenControls>();
  // Returns a reference to the slot, so the assignments below write into `controls.pads`. Without
  // the explicit return type the lambda would give back a copy of the pointer.
  auto pad = [&controls](Pad which) -> engine::Entity*& {
    return controls.pads[static_cast<int>(which)];
  };

  // The pedals, right, above the dashboard.
  pad(Pad::Throttle) = &PadButton(root, "Throttle", "GAS", {{1, 0}, {-75, 330}, {110, 170}});
  pad(Pad::Brake) = &PadButton(root, "Brake", "BRAKE", {{1, 0}, {-200, 300}, {110, 110}});
  pad(Pad::Nitrous) = &PadButton(root, "Nitrous", "NOS", {{1, 0}, {-75, 480}, {110, 70}});
  pad(Pad::Handbrake) = &PadButton(root, "Handbrake", "HAND", {{1, 0}, {-320, 285}, {110, 80}});

  // The steering, left, above the minimap: one of these shows at a time.
  auto& buttons = ui::Node(root, "Buttons", {{0, 0}, {175, 310}, {310, 120}});
  pad(Pad::Left) = &PadButton(buttons, "Left", "<", {{0, 0.5f}, {65, 0}, {130, 120}});
  pad(Pad::Right) = &PadButton(buttons, "Right", ">", {{1, 0.5f}, {-65, 0}, {130, 120}});
  controls.buttonSteering = &buttons;

  // The top is at 345 + 230 / 2 = 460, and the chat panel in online_game.cpp starts at 466. A
  // larger or higher wheel would run into it.
  auto& wheel = Round(root, "Wheel", {{0, 0}, {160, 345}, {230, 230}}, Ring(), kStickColor);
  controls.wheel = &wheel.entity();
  controls.wheelMarker =
      &Round(wheel.entity(), "Marker", {{0.5f, 0.5f}, {0, 0}, {38, 38}}, Disc(), ui::kAccent)
           .entity();

  auto& stick =
      Round(root, "Joystick", {{0, 0}, {160, 345}, {210, 210}}, Disc(), {0.1f, 0.11f, 0.14f, 0.5f});
  controls.joystick = &stick.entity();
  // A knob of radius 45 on a base of radius 105 can move 60 before its rim crosses the base's.
  controls.joystickKnob =
      &Round(stick.entity(), "Knob", {{0.5f, 0.5f}, {0, 0}, {90, 90}}, Disc(), kStickColor)
           .entity();

  controls.tiltHint =
      &ui::Label(root, "Tilt", "TILT TO STEER", {{0, 0}, {160, 300}, {280, 40}}, 22).entity();
  return controls;
}

}  // namespace content::game
