/*
 * Supplies the status names and the clock that task deadlines are measured against.
 */
#include "engine/task.h"

#include "engine/engine.h"

namespace engine {

const char* ToString(TaskStatus status) {
  switch (status) {
    case TaskStatus::Pending: return "pending";
    case TaskStatus::Ok: return "ok";
    case TaskStatus::Failed: return "failed";
    case TaskStatus::Cancelled: return "cancelled";
    case TaskStatus::TimedOut: return "timed out";
  }
  // Reached only by a value outside the enum.
  return "unknown";
}

namespace task_detail {
std::optional<double> Now() {
  // Without an engine, LimitTo sets no deadline.
  if (!Engine::exists()) return std::nullopt;
  return Engine::instance().time().unscaledTime;
}
}  // namespace task_detail

}  // namespace engine
