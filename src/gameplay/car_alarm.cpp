#include "gameplay/car_alarm.h"

#include "engine/random.h"

namespace gravelon {

void CarAlarm::AlarmActive() { StartSequence(Sound()); }

engine::Sequence CarAlarm::Sound() {
  const int run = ++run_;
  if (auto* alarm = carAlarm.get()) alarm->SetActive(true);
  co_await engine::WaitSeconds(engine::Random::Range(kShortest, kLongest));
  // A later knock owns the alarm now: only the latest run switches it off.
  if (run != run_) co_return;
  if (auto* alarm = carAlarm.get()) alarm->SetActive(false);
}

}  // namespace gravelon
