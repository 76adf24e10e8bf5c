/*
 * Reads and sets the time record held by the Engine singleton. Nothing is cached here, so a call
 * returns whatever the record holds at that moment; frameSeconds and seconds switch to the
 * fixed-step values while inFixedStep is set.
 */
#include "engine/game_clock.h"

#include "engine/engine.h"

namespace engine {

float GameClock::frameSeconds() {
  auto& t = Engine::instance().time();
  return t.inFixedStep ? t.fixedDelta : t.delta;
}
float GameClock::realFrameSeconds() { return Engine::instance().time().unscaledDelta; }
float GameClock::fixedStepSeconds() { return Engine::instance().time().fixedDelta; }
float GameClock::speed() { return Engine::instance().time().scale; }
// A negative speed is stored as 0, which stops scaled time.
void GameClock::set_speed(float s) { Engine::instance().time().scale = s < 0 ? 0 : s; }
double GameClock::seconds() {
  auto& t = Engine::instance().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double GameClock::realSeconds() { return Engine::instance().time().unscaledTime; }
double GameClock::wallSecondsSinceStart() { return Engine::instance().time().realtime; }
int GameClock::frameNumber() { return Engine::instance().time().frame; }

}  // namespace engine
