/*
 * Builds the event widgets under one "Events" node and stores pointers to them in GameEvents,
 * through which they can be shown, filled and hidden. BuildEventHud() makes two full-screen tints,
 * lets Trials() and Scoring() add their panels, hangs the arrow on the camera and sets the sounds
 * last. Panels that wait for an event start inactive through Hidden(), while the free-style
 * display starts transparent instead. GameEvents gets plain pointers, and the START buttons keep a
 * reference to it in return, so neither side may be used after the other is gone.
 */
#include "content/game/event_hud.h"

#include <cmath>
#include <functional>

#include "content/city/city_materials.h"
#include "content/named_child.h"
#include "content/sounds.h"
#include "content/ui_builder.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace content::game {
namespace {

using engine::Color;
using gravelon::GameEvents;

std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds, const char* recipe) {
  return std::make_shared<engine::AudioClip>(name, seconds, recipe);
}

// Returns the object it was given, so that a panel can be made, hidden and bound in one
// expression.
engine::Entity& Hidden(engine::Entity& object) {
  object.SetActive(false);
  return object;
}

// A stunt icon: a ring with a mark whose place tells the stunt (up: wheelie, down:
// stoppie, sideways: drift, over the top: jump), in the stunt family's colour.
std::shared_ptr<engine::Texture2D> Icon(const char* name, Color color, float markAngle) {
  constexpr int kSize = 48;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, name);
  texture->Fill({0, 0, 0, 0});
  // The centre falls between pixels, at 23.5 for 48 pixels. The mark's centre lies 15 from it and
  // its radius is 7, so it reaches at most 22 out and stays inside the texture at any angle.
  const float c = (kSize - 1) / 2.0f;
  const glm::vec2 mark{c + std::cos(markAngle) * 15, c + std::sin(markAngle) * 15};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x - c, y - c);
      const bool ring = r > 15 && r < 21;
      const bool dot = std::hypot(x - mark.x, y - mark.y) < 7;
      // The mark is tested first, so it stays white where it covers the ring; pixels in neither
      // keep the transparent fill.
      if (ring || dot) texture->SetPixel(x, y, dot ? Color::white() : color);
    }
  return texture;
}

// The panel comes back hidden, with its reward text bound so that the "$ 0" can be replaced. The
// title and the "REWARD" caption are fixed and are not handed out.
gravelon::StartPanel StartPanel(engine::Entity& parent, const char* title,
                                const std::function<void()>& start) {
  auto& panel = Hidden(ui::Panel(parent, "Start", {{0.5f, 0}, {0, 230}, {440, 170}}).entity());
  ui::Label(panel, "Title", title, {{0.5f, 1}, {0, -28}, {420, 40}}, 30).color = ui::kAccent;
  ui::Label(panel, "RewardLabel", "REWARD", {{0.5f, 1}, {-90, -72}, {140, 30}}, 18);
  auto& reward = ui::Label(panel, "Reward", "$ 0", {{0.5f, 1}, {70, -72}, {200, 34}}, 26);
  ui::Button(panel, "StartButton", "START", {{0.5f, 0}, {0, 38}, {200, 52}}, start);
  return {&panel, &reward};
}

// A trial's full-screen holder, with its start panel moved inside so the two show and
// hide together.
engine::Entity& TrialScreen(engine::Entity& events, const char* name, const char* title,
                            const std::function<void()>& start, gravelon::StartPanel& startPanel) {
  // The holder itself stays active; only the start panel and the gameplay panel inside it begin
  // hidden. A panel is therefore seen only when both it and its holder are active.
  auto& screen = ui::Stretched(events, name);
  startPanel = StartPanel(events, title, start);
  startPanel.panel->transform().SetParent(&screen.transform(), false);
  return screen;
}

// The strip at the top centre that a trial shows while it runs. The trials differ only in its
// width and in what they put on it.
engine::Entity& Gameplay(engine::Entity& parent, float width) {
  return Hidden(ui::Panel(parent, "Gameplay", {{0.5f, 1}, {0, -112}, {width, 64}}).entity());
}

// Fills the trial part of `e`: three trial screens, the two result panels they share and the
// countdown. Every START button calls the same StartEvent(), so the button does not say which
// trial is meant.
void Trials(engine::Entity& events, GameEvents& e) {
  gravelon::TrialStyleEvent& trial = e.gamePlay.trialStyleEvent;
  // Holds `e` by reference, and each START button keeps a copy of this lambda, so `e` must not
  // move or be destroyed while the buttons can be pressed.
  auto start = [&e] { e.StartEvent(); };

  auto& time = TrialScreen(events, "TimeTrial", "TIME TRIAL", start, trial.timeTrial.start);
  auto& timePanel = Gameplay(time, 380);
  trial.timeTrial.gameplay.panel = &timePanel;
  trial.timeTrial.gameplay.time =
      &ui::Label(timePanel, "Time", "00:00.00", {{0, 0.5f}, {105, 0}, {190, 50}}, 34);
  trial.timeTrial.gameplay.checkPoint =
      &ui::Label(timePanel, "CheckPoint", "0/0", {{1, 0.5f}, {-90, 0}, {160, 50}}, 34);

  auto& parkour =
      TrialScreen(events, "ParkourTrial", "PARKOUR TRIAL", start, trial.parkourTrial.start);
  auto& parkourPanel = Gameplay(parkour, 220);
  trial.parkourTrial.gameplay.panel = &parkourPanel;
  trial.parkourTrial.gameplay.checkPoint =
      &ui::Label(parkourPanel, "CheckPoint", "0/0", {{0.5f, 0.5f}, {0, 0}, {200, 50}}, 34);

  auto& explosion =
      TrialScreen(events, "ExplosionTrial", "EXPLOSION TRIAL", start, trial.explosionTrial.start);
  auto& explosionPanel = Gameplay(explosion, 460);
  // The only trial here that has both a clock and an amount; the amount is bound twice, as a
  // percentage text and as a bar, and both need updating together.
  auto& g = trial.explosionTrial.gameplay;
  g.panel = &explosionPanel;
  g.time = &ui::Label(explosionPanel, "Time", "00:00.00", {{0, 0.5f}, {105, 0}, {190, 50}}, 34);
  g.amountText = &ui::Label(explosionPanel, "Amount", "0%", {{1, 0.5f}, {-70, 10}, {120, 36}}, 28);
  g.amountSlider = &ui::Bar(explosionPanel, "AmountBar", {{1, 0.5f}, {-120, -20}, {220, 10}}, 0,
                            {1, 0.35f, 0.1f, 1});

  auto& complete =
      Hidden(ui::Panel(events, "Complete", {{0.5f, 0.5f}, {0, 120}, {520, 150}}).entity());
  ui::Label(complete, "Title", "CHALLENGE COMPLETE", {{0.5f, 1}, {0, -40}, {500, 50}}, 36).color = {
      0.4f, 1, 0.45f, 1};
  trial.eventComplete = {
      &complete, &ui::Label(complete, "Reward", "$ 0", {{0.5f, 0}, {0, 40}, {300, 44}}, 32)};
  auto& failed = Hidden(ui::Panel(events, "Failed", {{0.5f, 0.5f}, {0, 120}, {520, 110}}).entity());
  ui::Label(failed, "Title", "CHALLENGE FAILED", {{0.5f, 0.5f}, {0, 0}, {500, 50}}, 36).color = {
      1, 0.35f, 0.3f, 1};
  trial.eventFailed.panel = &failed;

  auto& countdown = ui::Label(events, "Countdown", "", {{0.5f, 0.5f}, {0, 40}, {500, 220}}, 150);
  countdown.color = ui::kAccent;
  // The text box is 500 by 220 in the middle of the screen, so it must not take clicks meant for
  // what lies beneath it.
  countdown.raycastTarget = false;
  // The source starts without a clip: the count has several, which BuildEventHud() puts into
  // `events.sounds`.
  sounds::UiSource(countdown.entity(), nullptr);
  Hidden(countdown.entity());
  trial.startTimer = &countdown;
}

// Fills the displays that need no START: the speed camera with its flash, the score box, the
// free-style score and the police signs.
void Scoring(engine::Entity& events, GameEvents& e) {
  gravelon::TrialStyleEvent& trial = e.gamePlay.trialStyleEvent;
  auto& flash = ui::FullScreenPanel(events, "CameraFlash", {1, 1, 1, 0.85f});
  // The flash covers the whole screen and would otherwise take every click while it shows.
  flash.raycastTarget = false;
  trial.trafficCamera.whiteFlash = &Hidden(flash.entity());
  auto& camera =
      Hidden(ui::Panel(events, "TrafficCamera", {{1, 0.5f}, {-170, 110}, {300, 110}}).entity());
  ui::Label(camera, "Title", "SPEED CAMERA", {{0.5f, 1}, {0, -22}, {280, 30}}, 20);
  trial.trafficCamera.panel = &camera;
  trial.trafficCamera.targetSpeed =
      &ui::Label(camera, "Speed", "", {{0.5f, 0}, {0, 36}, {280, 56}}, 44);

  auto& box = Hidden(ui::Panel(events, "ScoreBox", {{1, 0.5f}, {-170, -20}, {300, 100}}).entity());
  ui::Label(box, "Title", "SCORE BOX", {{0.5f, 1}, {0, -22}, {280, 30}}, 20);
  trial.scoreBox = {&box, &ui::Label(box, "Score", "$ 0", {{0.5f, 0}, {0, 32}, {280, 50}}, 40)};

  // Free style: hidden by its opacity, which the runs fade.
  auto& style = ui::Node(events, "FreeStyle", {{0, 1}, {170, -150}, {300, 140}});
  // Opacity alone does not stop an element from catching the pointer, so raycasts are switched off
  // as well; otherwise the unseen display would still block its corner of the screen.
  auto& group = style.Add<engine::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  auto& f = e.gamePlay.freeStyleEvent;
  f.panel = &group;
  auto& wheel = ui::Node(style, "Wheel", {{0, 0.5f}, {40, 10}, {64, 64}}).Add<engine::Image>();
  wheel.raycastTarget = false;
  f.wheelUI.wheel = &wheel;
  f.wheelUI.wheelBar = &ui::Bar(style, "WheelBar", {{0, 0}, {150, 14}, {280, 10}}, 0);
  f.wheelUI.audioSource = &sounds::UiSource(style, nullptr);
  f.score = &ui::Label(style, "Score", "", {{0, 0.5f}, {180, 20}, {220, 56}}, 44,
                       engine::TextAnchor::MiddleLeft);
  f.status = &ui::Label(style, "Status", "", {{0, 1}, {180, -14}, {220, 30}}, 24,
                        engine::TextAnchor::MiddleLeft);
  f.status->color = ui::kAccent;
  const float up = 3.14159f / 2;
  // The order counts, as the sprites go in by position: four for bikes, then two for cars. A car's
  // mark lies opposite the bike's for the same stunt: drift at 0 (right) against pi (left), jump
  // at +pi/2 against -pi/2. A bike's wheelie and jump share a place, so only the ring's colour
  // tells them apart.
  f.wheelUI.sprites = {Icon("BikeWheelie", {0.3f, 0.85f, 0.4f, 1}, up),
                       Icon("BikeStoppie", {0.95f, 0.8f, 0.2f, 1}, -up),
                       Icon("BikeDrifting", {0.3f, 0.6f, 1, 1}, 0),
                       Icon("BikeJumping", {0.8f, 0.4f, 1, 1}, up),
                       Icon("CarDrifting", {0.3f, 0.6f, 1, 1}, 3.14159f),
                       Icon("CarJumping", {0.8f, 0.4f, 1, 1}, -up)};

  // This node stays active. The lights and the arrest sign are hidden one by one, so the lights
  // can show without the sign; the penalty bar is inside the sign and shows only with it.
  auto& police = ui::Node(events, "Police", {{0, 1}, {150, -40}, {240, 70}});
  auto& lights = Hidden(ui::Node(police, "Lights", {{0.5f, 1}, {0, -12}, {200, 22}}));
  ui::Panel(lights, "Red", {{0, 0.5f}, {50, 0}, {96, 20}}, {1, 0.1f, 0.1f, 1});
  ui::Panel(lights, "Blue", {{1, 0.5f}, {-50, 0}, {96, 20}}, {0.15f, 0.3f, 1, 1});
  e.policeLights = &lights;
  auto& arrested = Hidden(ui::Node(police, "Arrested", {{0.5f, 0}, {0, 18}, {240, 40}}));
  ui::Label(arrested, "Text", "POLICE! STOP", {{0.5f, 1}, {0, -10}, {240, 24}}, 18);
  e.policeArrested = &arrested;
  e.policeSlider =
      &ui::Bar(arrested, "Penalty", {{0.5f, 0}, {0, 6}, {200, 8}}, 0, {1, 0.2f, 0.2f, 1});
}

// A flat arrow in front of the camera that turns toward the next checkpoint.
engine::Transform& Arrow(engine::Camera& camera) {
  auto& arrow = camera.entity().AddChild("ChallengeArrow");
  arrow.transform().localPosition = {0, 0.35f, 4.5f};
  // The arrow turns about the vertical only; its shape leans back so that the camera,
  // about level with it, sees its face.
  auto& face = arrow.AddChild("Face");
  // The lean is on the child, so setting the rotation of the outer arrow, which is the transform
  // handed out, does not undo it.
  face.transform().set_localEulerAngles({-40, 0, 0});
  auto draw = [&face](const char* name, const glm::vec3& size, const glm::vec3& at, float yaw) {
    auto& part = face.AddChild(name);
    part.transform().localPosition = at;
    part.transform().set_localEulerAngles({0, yaw, 0});
    auto& r = part.Add<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Box(size);
    r.sharedMaterials = {city::CityMaterial("Marker")};
    r.castShadows = false;
  };
  draw("Shaft", {0.14f, 0.05f, 0.6f}, {0, 0, -0.25f}, 0);
  // A square turned by 45 degrees puts a corner forward: half its diagonal is about 0.25, so the
  // tip lies near z = 0.35. The shaft runs from -0.55 to 0.05 and ends inside the square, which
  // leaves no gap.
  draw("Head", {0.36f, 0.05f, 0.36f}, {0, 0, 0.1f}, 45);
  arrow.SetActive(false);
  return arrow.transform();
}

}  // namespace

// The HUD must already hold its "ResetCheckpoint" button, because this binds the existing one
// instead of making it. `events` keeps pointers into both the HUD and the camera's arrow.
void BuildEventHud(engine::Entity& hud, engine::Camera& camera, GameEvents& events) {
  auto& root = ui::Stretched(hud, "Events");
  auto& fade = ui::FullScreenPanel(root, "FadeBackground", {0, 0, 0, 0.35f});
  // Both tints span the screen, so they let clicks through to the buttons they cover.
  fade.raycastTarget = false;
  events.gamePlay.fadeBackground = &Hidden(fade.entity());
  auto& effect = ui::FullScreenPanel(root, "Effect", {1, 1, 1, 0.15f});
  effect.raycastTarget = false;
  events.gamePlay.trialStyleEvent.effect = &effect;
  Hidden(effect.entity());
  Trials(root, events);
  Scoring(root, events);
  events.gamePlay.trialStyleEvent.arrow = &Arrow(camera);
  events.ResetChackPointButton = &Child(hud, "ResetCheckpoint");

  gravelon::Sounds& s = events.sounds;
  s.StartEvent = Clip("EventStart", 0.6f, "ui:event-start");
  s.countDown3 = Clip("CountDown3", 0.3f, "ui:count-3");
  s.countDown2 = Clip("CountDown2", 0.3f, "ui:count-2");
  s.countDown1 = Clip("CountDown1", 0.3f, "ui:count-1");
  s.countStart = Clip("CountStart", 0.6f, "ui:count-go");
  s.positiveSounds = {Clip("Positive1", 0.5f, "ui:positive-1"),
                      Clip("Positive2", 0.5f, "ui:positive-2")};
  // Unlike the clips above, this is a source with its clip already set, placed on the "Events"
  // node, which is not hidden here.
  s.nextPoint = &sounds::UiSource(root, Clip("NextPoint", 0.3f, "ui:checkpoint"));
}

}  // namespace content::game
