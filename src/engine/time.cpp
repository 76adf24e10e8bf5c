/*
 * Answers time queries from the engine's clock record, switching deltaTime and time to the
 * fixed-step values while inFixedStep is set.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace engine {

float Time::deltaTime() {
  auto& t = Engine::instance().time();
  return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::unscaledDeltaTime() { return Engine::instance().time().unscaledDelta; }
float Time::fixedDeltaTime() { return Engine::instance().time().fixedDelta; }
void Time::set_fixedDeltaTime(float s) {
  // Keeps the step above zero; a NaN fails the comparison and also becomes 0.0001.
  Engine::instance().time().fixedDelta = s > 0.0001f ? s : 0.0001f;
}
float Time::timeScale() { return Engine::instance().time().scale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::set_timeScale(float s) { Engine::instance().time().scale = s < 0 ? 0 : s; }
double Time::time() {
  auto& t = Engine::instance().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return Engine::instance().time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::instance().time().realtime; }
int Time::frameCount() { return Engine::instance().time().frame; }

}  // namespace engine
