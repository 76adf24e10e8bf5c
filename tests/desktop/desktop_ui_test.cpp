// The desktop front end's window-free parts: the mouse on the widgets, the text
// markup, and the mixing of the engine's audio sources.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/audio/mixer.h"
#include "desktop/audio/synth.h"
#include "desktop/ui/pointer.h"
#include "desktop/ui/rich_text.h"
#include "desktop/ui/widget_geometry.h"
#include "engine/engine.h"
#include "engine/object_path.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "support/game_widgets.h"

namespace {

// A 1280 x 720 screen shows the canvas at its reference size, so canvas units are pixels
// with the origin at the lower left and the canvas centre at (640, 360).
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before Boot, which builds the scene; the widgets can be found by path only after
    // that. The callbacks write to this fixture's clicks and ended.
    engine::Scenes::Register(0, "Widgets", [this](engine::Scene& s) {
      gravelon::testing::AddGameWidgets(
          s, [this] { ++clicks; }, [this](const std::string& t) { ended.push_back(t); });
    });
    engine.Boot();
    pointer.SetScreen({1280, 720});
  }
  void Click(glm::vec2 p) {
    pointer.Down(p);
    pointer.Up(p);
  }
  // The path must name an existing object that carries a T: the result is dereferenced unchecked.
  template <class T>
  T& Get(const char* path) {
    return *engine::FindByPath(path)->Get<T>();
  }

  engine::Engine engine;
  desktop::UiPointer pointer;
  int clicks = 0;
  // The final text of each edit, in the order the edits ended.
  std::vector<std::string> ended;
};

TEST_F(PointerTest, ClicksAndDragsWorkTheControlsUnderThePointer) {
  Click({600, 560});
  EXPECT_EQ(clicks, 1);
  // Pressed, then released elsewhere: no click.
  pointer.Down({600, 560});
  pointer.Move({600, 400});
  pointer.Up({600, 400});
  EXPECT_EQ(clicks, 1);

  auto& toggle = Get<engine::Toggle>("Canvas/Switch");
  Click({640, 460});
  EXPECT_TRUE(toggle.isOn());
  Click({560, 460});  // on the checkmark: still the toggle
  EXPECT_FALSE(toggle.isOn());

  auto& slider = Get<engine::Slider>("Canvas/Volume");
  // The same rectangle as the slider's own, so the test aims at the track inside it and not at the
  // widget's edges.
  const desktop::SliderGeometry g = desktop::SliderParts({{440, 345}, {840, 375}});
  // The press alone sets the value, before any move or release.
  pointer.Down({g.track.min.x, 360});
  EXPECT_FLOAT_EQ(slider.value(), 0);
  pointer.Move({g.track.min.x + g.track.size().x * 0.75f, 300});  // the drag goes on off the slider
  pointer.Up({g.track.min.x + g.track.size().x * 0.75f, 300});
  // Three quarters along the track reads 7.5, as the slider runs from 0 to 10.
  EXPECT_NEAR(slider.value(), 7.5f, 1e-3);

  auto& dropdown = Get<engine::Dropdown>("Canvas/Pick");
  Click({640, 260});
  ASSERT_EQ(pointer.openDropdown(), &dropdown);
  // Worked out from the closed dropdown's rectangle, its three options and the screen; the third
  // row is index 2, captioned "c".
  const auto rows = desktop::DropdownRows({{540, 240}, {740, 280}}, 3, {1280, 720});
  Click(rows[2].center());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(pointer.openDropdown(), nullptr);
  EXPECT_EQ(dropdown.captionText->text, "c");

  auto& picker = Get<engine::ColorPicker>("Canvas/Paint");
  const desktop::ColorPickerGeometry parts = desktop::ColorPickerParts({{940, 280}, {1140, 440}});
  Click(parts.hue.min + parts.hue.size() * glm::vec2(0.5f, 0.5f));
  EXPECT_NEAR(picker.h(), 0.5f, 0.01f);
  // Saturation follows x and value follows y. Only the last point of the drag counts, (0.5, 0.25)
  // and not (0.9, 0.9), and the hue picked before must survive it.
  pointer.Down(parts.square.min + parts.square.size() * glm::vec2(0.9f, 0.9f));
  pointer.Move(parts.square.min + parts.square.size() * glm::vec2(0.5f, 0.25f));
  pointer.Up(parts.square.min + parts.square.size() * glm::vec2(0.5f, 0.25f));
  EXPECT_NEAR(picker.s(), 0.5f, 0.01f);
  EXPECT_NEAR(picker.v(), 0.25f, 0.01f);
  EXPECT_NEAR(picker.h(), 0.5f, 0.01f);
}

TEST_F(PointerTest, WhatIsOnTopOrLockedTakesTheClickAndEmptySpaceIsATouch) {
  Click({725, 560});  // the cover drawn over the button's end
  Click({240, 560});  // inside a group that is not interactable
  EXPECT_EQ(clicks, 0);
  // Both presses landed on widgets, so they must not reach the game as touches even though no
  // click came of them.
  EXPECT_TRUE(pointer.FrameTouches().empty());

  // False means no widget took the press, which makes it a touch.
  EXPECT_FALSE(pointer.Down({100, 100}));
  pointer.Move({130, 110});
  // Each FrameTouches call stands for one frame and moves the touch on a phase. The move made
  // before the first call does not hide Began; it is reported a frame later, as (130, 110) - (100,
  // 100) = (30, 10).
  auto began = pointer.FrameTouches();
  ASSERT_EQ(began.size(), 1u);
  EXPECT_EQ(began[0].phase, engine::TouchPhase::Began);
  auto still = pointer.FrameTouches();
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(still[0].deltaPosition, glm::vec2(30, 10));
  EXPECT_EQ(pointer.FrameTouches()[0].phase, engine::TouchPhase::Stationary);
  pointer.Up({130, 110});
  EXPECT_EQ(pointer.FrameTouches()[0].phase, engine::TouchPhase::Ended);
  // Ended is reported for one frame, then the touch is gone.
  EXPECT_TRUE(pointer.FrameTouches().empty());
}

TEST_F(PointerTest, AFocusedFieldTakesTypingUpToItsLimitAndReturnEndsTheEdit) {
  auto& field = Get<engine::InputField>("Canvas/Name");
  Click({340, 160});
  ASSERT_EQ(pointer.focused(), &field);
  pointer.TypeText("abc");
  EXPECT_TRUE(pointer.Key(engine::KeyCode::Backspace));
  // The limit is five characters: "abc" less one is "ab", then d, the accented letter and f fill
  // it, and g and h are dropped. The literal is split because \xA9 followed directly by f would be
  // read as one longer hex escape.
  pointer.TypeText(
      "d\xC3\xA9"
      "fgh");  // an accented letter counts as one
  EXPECT_EQ(field.text(),
            "abd\xC3\xA9"
            "f");
  // Typing and deleting do not report an end; only finishing the edit does.
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(pointer.Key(engine::KeyCode::Return));
  EXPECT_EQ(pointer.focused(), nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"abd\xC3\xA9"
                                            "f"});

  // Escape puts back the text the edit began with; a click elsewhere keeps the new one.
  Click({340, 160});
  pointer.TypeText("x");
  pointer.Key(engine::KeyCode::Escape);
  EXPECT_EQ(field.text(),
            "abd\xC3\xA9"
            "f");
  Click({340, 160});
  pointer.Key(engine::KeyCode::Backspace);
  Click({100, 100});
  EXPECT_EQ(field.text(), "abd\xC3\xA9");
  // Return, Escape and the click elsewhere have each ended one edit.
  EXPECT_EQ(ended.size(), 3u);
}

TEST(RichText, MarkupBecomesStyledRuns) {
  using desktop::TextRun;
  const engine::Color white = engine::Color::white();
  const engine::Color orange{1, 0.6f, 0, 1};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Hex pairs are divided by 255: 99 is 153 / 255 = 0.6, and an optional fourth pair is the alpha.
  // Nested tags add up, so y is both bold and red, and a closing tag brings back the style outside
  // it.
  const Case cases[] = {
      {"plain", {{"plain", white, 20, false}}},
      {"a <color=#FF9900>b</color> c",
       {{"a ", white, 20, false}, {"b", orange, 20, false}, {" c", white, 20, false}}},
      {"<size=40><b>BIG</b></size>!", {{"BIG", white, 40, true}, {"!", white, 20, false}}},
      {"<color=#FF990080>half</color>", {{"half", {1, 0.6f, 0, 128 / 255.0f}, 20, false}}},
      {"<b>x<color=red>y</color></b>",
       {{"x", white, 20, true}, {"y", engine::Color::red(), 20, true}}},
      // Not markup: shown as typed.
      {"1 < 2 <size=big> <z>", {{"1 < 2 <size=big> <z>", white, 20, false}}},
      {"<color=#12>x", {{"<color=#12>x", white, 20, false}}},
  };
  for (const Case& c : cases) {
    const auto runs = desktop::ParseRichText(c.text, white, 20);
    // The loop indexes both lists by i, so a differing count has to stop the test here.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      // Green is enough to tell the colours here apart: 1 in white, 0.6 in orange, 0 in red.
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3) << c.text;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3) << c.text;
      EXPECT_EQ(runs[i].size, c.runs[i].size) << c.text;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.text;
    }
  }
  // With the last argument false the tags are kept as plain text.
  EXPECT_EQ(desktop::ParseRichText("<b>raw</b>", white, 20, false)[0].text, "<b>raw</b>");
}

// Level of the left channel over frames from up to, but not including, to. The samples are
// interleaved, hence 2 * i, and to must be greater than from because the sum is divided by their
// difference.
float Rms(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += stereo[2 * i] * stereo[2 * i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(Mixing, SourcesPlayThroughTheirMixerGroupWithPitchAndOneShotsOnce) {
  // Mixers are shared by name across the process, so a volume set by another test could otherwise
  // carry over.
  engine::AudioMixer::ResetAll();
  auto tone = std::make_shared<engine::AudioClip>("tone", 1.0f);
  // One second at 44100 Hz, matching the length given to the clip.
  tone->samples.resize(44100);
  for (std::size_t i = 0; i < tone->samples.size(); ++i)
    tone->samples[i] = 0.5f * std::sin(i * 0.05f);
  // Has no samples of its own, only a recipe name for the synthesizer.
  auto click = std::make_shared<engine::AudioClip>("click", 0.08f, "ui:click");

  engine::Engine engine;
  engine::AudioSource* source = nullptr;
  engine::Scenes::Register(0, "Sound", [&](engine::Scene& s) {
    source = &s.CreateRoot("Speaker").Add<engine::AudioSource>();
    source->clip = tone;
    source->outputAudioMixerGroup = engine::AudioMixer::Get("game").masterGroup();
  });
  engine.Boot();
  // Nothing has called Play: the source starts with its scene.
  ASSERT_TRUE(source->isPlaying());

  desktop::SoundBank bank;
  desktop::AudioScene scene;
  // Renders interleaved stereo through a new mixer each time, so no voice is left over from the
  // render before.
  auto render = [&](float seconds) {
    desktop::Mixer mixer(44100);
    mixer.Submit(scene.Collect(bank));
    std::vector<float> out(static_cast<std::size_t>(seconds * 44100) * 2);
    mixer.Render(out.data(), static_cast<int>(out.size() / 2));
    return out;
  };
  // Skips the first 2205 frames, 50 ms, to measure the steady tone. A sine of amplitude 0.5 has an
  // RMS of 0.5 / sqrt(2), about 0.354.
  const float full = Rms(render(0.5f), 2205, 22050);
  EXPECT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.02f);
  // The group volume is in decibels: 20 * log10(0.5) is -6.0206, half the amplitude.
  engine::AudioMixer::Get("game").SetFloat("volume", -6.0206f);
  EXPECT_NEAR(Rms(render(0.5f), 2205, 22050) / full, 0.5f, 0.02f);
  // The listener's volume is linear and multiplies the group's: 0.5 * 0.5 = 0.25.
  engine::AudioListener::set_volume(0.5f);
  EXPECT_NEAR(Rms(render(0.5f), 2205, 22050) / full, 0.25f, 0.02f);
  // Both volumes go back to full, as the checks below compare with the first level.
  engine::AudioListener::set_volume(1);
  engine::AudioMixer::Get("game").SetFloat("volume", 0);
  // A paused source is silent and sounds again when resumed.
  source->Pause();
  EXPECT_LT(Rms(render(0.5f), 2205, 22050), 1e-4f);
  source->UnPause();
  EXPECT_NEAR(Rms(render(0.5f), 2205, 22050), full, 0.02f);

  // At twice the pitch the one-second clip is over in half a second.
  source->pitch = 2;
  const auto fast = render(0.75f);
  // Frames 4410 to 19845 are 0.1 s to 0.45 s, while the clip still sounds; 23152 to 33075 start at
  // 0.525 s, just after its end at frame 22050.
  EXPECT_GT(Rms(fast, 4410, 19845), 0.3f);
  EXPECT_LT(Rms(fast, 23152, 33075), 1e-4f);

  // A one-shot sounds in the frame it was played and is not started again later.
  source->pitch = 1;
  // Silences the tone, so that whatever is heard next is the click.
  source->Stop();
  source->PlayOneShot(click);
  // One mixer is kept for all the frames here, unlike in render, so a one-shot submitted again
  // would be heard in it.
  desktop::Mixer mixer(44100);
  std::vector<float> out(2 * 2205);
  mixer.Submit(scene.Collect(bank));
  mixer.Render(out.data(), 2205);
  EXPECT_GT(Rms(out, 0, 2205), 0.01f);
  // The 0.08 s click is 3528 frames long and runs out in the second 2205-frame buffer. The last of
  // these buffers must therefore be silent unless the click was started again.
  for (int frame = 0; frame < 3; ++frame) {
    engine.Tick(1 / 60.0f);
    mixer.Submit(scene.Collect(bank));
    mixer.Render(out.data(), 2205);
  }
  EXPECT_LT(Rms(out, 0, 2205), 1e-4f);
}

TEST(Synthesis, EveryRecipeSoundsWithinRangeAndLoopsJoinSmoothly) {
  // Includes names with no recipe of their own, such as engine:unknown:3 and something:new, which
  // must still make a sound.
  const char* recipes[] = {"music:loop",      "ui:click",         "ui:clear", "engine:v8:1",
                           "engine:single:0", "engine:unknown:3", "turbo:1",  "gearbox:2",
                           "shift:0",         "muffler:1",        "horn:3",   "siren:0",
                           "siren:1",         "something:new",    "skid:0",   "impact:0",
                           "impact:2",        "ambient:city"};
  for (const char* recipe : recipes) {
    const float seconds = std::string_view(recipe) == "music:loop" ? 8.0f : 1.0f;
    const auto s = desktop::Synthesize(recipe, seconds, 22050);
    ASSERT_GT(s.size(), 100u) << recipe;
    // jump is the largest step between neighbouring samples, the yardstick for the loop's seam
    // below.
    float peak = 0, jump = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(s[i]));
      if (i > 0) jump = std::max(jump, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.02f) << recipe;
    EXPECT_LE(peak, 1.0f) << recipe;
    const std::string_view r(recipe);
    // The kinds held to a smooth seam; others, such as ui:click and impact:0, are checked for
    // level alone.
    if (r.starts_with("engine") || r.starts_with("horn") || r.starts_with("siren") ||
        r.starts_with("music") || r.starts_with("skid") || r.starts_with("ambient")) {
      // The step from the last sample back to the first is no bigger than the steps inside.
      EXPECT_LE(std::abs(s.front() - s.back()), jump * 1.5f + 1e-3f) << recipe;
    }
  }
}

}  // namespace
