/*
 * Opening the tab or a changed watch() value schedules a fill, and pending_ keeps OnFrame from
 * scheduling another meanwhile.
 */
#include "garage/tab_fill.h"

namespace gravelon {

void TabFill::OnActivated() {
  if (tabButton) tabButton->color = litColor;
  Schedule();
}

void TabFill::OnDeactivated() {
  if (tabButton) tabButton->color = idleColor;
  pending_ = false;  // the wait ends with the tab
}

void TabFill::OnFrame() {
  if (!pending_ && watch && watch() != shown_) Schedule();
}

void TabFill::Schedule() {
  pending_ = true;
  StartSequence(FillSoon());
}

engine::Sequence TabFill::FillSoon() {
  co_await engine::NextFrame();
  pending_ = false;
  // Read before fill() runs, so a change the fill itself makes brings another fill.
  if (watch) shown_ = watch();
  if (fill) fill();
}

}  // namespace gravelon
