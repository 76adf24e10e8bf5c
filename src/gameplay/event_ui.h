#pragma once
// What the events show and play: plain records of scene references, filled by the game
// scene's builder. Every reference may be absent (a test builds only what it reads); the
// referenced objects belong to the game scene and live as long as GameEvents does.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/color.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace gravelon {

// The event modes; stored nowhere, but kept at these numbers like the rest of the design.
enum class TotalEvents { Free = 0, TimeTrial = 1, ParkourTrial = 2, ExplosionTrial = 3 };

struct MainScore {
  engine::Text* score = nullptr;   // the game score
  engine::Text* events = nullptr;  // challenges won
};

// A challenge's start panel: shown while the player stands in its zone.
struct StartPanel {
  engine::Entity* panel = nullptr;
  engine::Text* reward = nullptr;  // "$ 2500"
};

struct TimeTrial {
  engine::Color effectColor{0.2f, 0.6f, 1, 0.18f};
  StartPanel start;
  struct {
    engine::Entity* panel = nullptr;
    engine::Text* time = nullptr;        // time left, mm:ss.cc
    engine::Text* checkPoint = nullptr;  // "k/N"
  } gameplay;
};

struct ParkourTrial {
  engine::Color effectColor{0.3f, 1, 0.4f, 0.18f};
  StartPanel start;
  struct {
    engine::Entity* panel = nullptr;
    engine::Text* checkPoint = nullptr;
  } gameplay;
};

struct ExplosionTrial {
  engine::Color effectColor{1, 0.35f, 0.1f, 0.18f};
  StartPanel start;
  struct {
    engine::Entity* panel = nullptr;
    engine::Text* time = nullptr;
    engine::Text* amountText = nullptr;     // "45%"
    engine::Image* amountSlider = nullptr;  // fill: percentage / 100
  } gameplay;
};

struct TrafficCamera {
  engine::Entity* panel = nullptr;
  engine::Text* targetSpeed = nullptr;  // "134 <size=30>KM/H</size>" or "TOO SLOW"
  engine::Entity* whiteFlash = nullptr;
};

struct ScoreBox {
  engine::Entity* panel = nullptr;
  engine::Text* freeScore = nullptr;  // "$ 1234"
};

struct TrialStyleEvent {
  // The countdown text; an AudioSource on its object plays the countdown's sounds.
  engine::Text* startTimer = nullptr;
  engine::Transform* arrow = nullptr;  // a 3D arrow turned toward arrowTarget
  engine::Transform* arrowTarget = nullptr;
  TimeTrial timeTrial;
  ParkourTrial parkourTrial;
  ExplosionTrial explosionTrial;
  TrafficCamera trafficCamera;
  ScoreBox scoreBox;
  struct {
    engine::Entity* panel = nullptr;
    engine::Text* reward = nullptr;
  } eventComplete;
  struct {
    engine::Entity* panel = nullptr;
  } eventFailed;
  engine::Image* effect = nullptr;  // full-screen tint during a challenge
};

// The stunt icons of the free-style display.
struct Sprites {
  std::shared_ptr<engine::Texture2D> bikeWheelie, bikeStoppie, bikeDrifting, bikeJumping,
      carDrifting, carJumping;
};

struct WheelUI {
  engine::Image* wheel = nullptr;              // the current stunt's icon
  engine::Image* wheelBar = nullptr;           // fill: the stunt bar, at most 0.7
  engine::AudioSource* audioSource = nullptr;  // plays the rating sounds
  Sprites sprites;
};

struct FreeStyleEvent {
  WheelUI wheelUI;
  engine::CanvasGroup* panel = nullptr;  // its opacity fades the whole display
  engine::Text* score = nullptr;         // points with the multiplier label in markup
  engine::Text* status = nullptr;        // the rating word
};

struct GamePlay {
  MainScore mainScore;
  FreeStyleEvent freeStyleEvent;
  TrialStyleEvent trialStyleEvent;
  engine::Entity* fadeBackground = nullptr;  // full-screen fade, shown for 3 s
};

struct Sounds {
  std::shared_ptr<engine::AudioClip> StartEvent, countDown3, countDown2, countDown1, countStart;
  std::vector<std::shared_ptr<engine::AudioClip>> positiveSounds;  // the rating words' sounds
  engine::AudioSource* nextPoint = nullptr;                        // played at each checkpoint
};

}  // namespace gravelon
