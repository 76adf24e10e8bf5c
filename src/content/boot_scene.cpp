/*
 * Assembles the boot scene from code: camera, music player, canvas with title, start button and
 * loading bar, and the controller that runs them. The widgets are created first because the
 * controller is then handed pointers to them. Pressing the start button calls the controller's
 * StartGame.
 */
#include "content/boot_scene.h"

#include "content/sounds.h"
#include "content/ui_builder.h"
#include "core/dont_destroy.h"
#include "core/screen_fade.h"
#include "core/starting.h"
#include "engine/render/renderer.h"

namespace content {
namespace {

// A black image stretched over its parent, with a fade from 0 to 1 in 1.5 s. The template is
// static because the controller keeps its address after the scene is built.
const engine::Template& FadeOut() {
  static const engine::Template prefab("FadeOut", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Stretch();
    root.Add<engine::Image>().color = engine::Color::black();
    auto& fade = root.Add<gravelon::ScreenFade>();
    fade.from = 0;
    fade.to = 1;
    fade.duration = 1.5f;
  });
  return prefab;
}

}  // namespace

void BuildBootScene(engine::Scene& scene) {
  auto& camera = scene.CreateRoot("Main Camera");
  camera.tag = "MainCamera";
  camera.Add<engine::Camera>().backgroundColor = {0.02f, 0.02f, 0.04f, 1};
  camera.Add<engine::AudioListener>();

  auto& music = scene.CreateRoot("Music");
  music.tag = "music";
  auto& player = music.Add<engine::AudioSource>();
  player.clip = sounds::Music();
  player.loop = true;
  player.playWhenCreated = true;
  player.outputAudioMixerGroup = engine::AudioMixer::Get("music").masterGroup();
  music.Add<gravelon::DontDestroy>();

  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  // Larger than the screen, of any shape up to 21:9, so that the tilt drift (125 each
  // way) never shows an edge.
  auto& background = ui::Panel(canvas, "Background", {{0.5f, 0.5f}, {0, 100}, {2000, 1450}},
                               {0.12f, 0.16f, 0.24f, 1});
  ui::Label(canvas, "Title", "GRAVELON", {{0.5f, 0.5f}, {0, 120}, {900, 140}}, 110);
  // Left empty here; the controller gets a pointer to it as gameVersion.
  auto& version = ui::Label(canvas, "Version", "", {{1, 0}, {-90, 30}, {160, 40}}, 22,
                            engine::TextAnchor::MiddleRight);
  auto& start = ui::Button(canvas, "StartButton", "START", {{0.5f, 0.5f}, {0, -120}, {320, 90}});
  start.entity().Get<engine::Image>()->color = ui::kAccent;

  // Groups the bar, its back and its text, so that hiding this one node hides them together.
  auto& loadingPanel = ui::Node(canvas, "LoadingPanel", {{0.5f, 0}, {0, 90}, {900, 80}});
  ui::Panel(loadingPanel, "BarBack", {{0.5f, 0.5f}, {0, 0}, {800, 18}}, {0.2f, 0.2f, 0.25f, 1});
  // Has the same place and size as BarBack and starts at 0, in step with the "0 %" text.
  auto& bar = ui::Bar(loadingPanel, "Bar", {{0.5f, 0.5f}, {0, 0}, {800, 18}}, 0);
  auto& barText = ui::Label(loadingPanel, "Text", "0 %", {{0.5f, 0.5f}, {0, 36}, {200, 30}}, 22);
  loadingPanel.SetActive(false);

  auto& controller = scene.CreateRoot("Starting").Add<gravelon::Starting>();
  // These point into the scene's own objects, so they hold as long as those objects do.
  controller.panelEffects = {&FadeOut(), &loadingPanel, &bar, &barText};
  controller.CanvasRoot = &canvas.transform();
  controller.gameVersion = &version;
  controller.background = background.entity().Get<engine::RectTransform>();
  controller.musicMixer = &engine::AudioMixer::Get("music");
  // The capture refers to the controller in the scene, not to a local of this function, so it
  // stays valid after the build returns.
  start.onClick.AddListener([&controller] { controller.StartGame(); });
}

}  // namespace content
