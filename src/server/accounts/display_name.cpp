/*
 * Turns the shared text rule's message into a Status, where an empty message means the name is
 * fine.
 */
#include "server/accounts/display_name.h"

namespace server {

Status CheckDisplayName(std::string_view name) {
  std::string problem = protocol::ShownTextProblem(protocol::ShownText::kDisplayName, name);
  if (!problem.empty()) return MakeError(ErrorCode::kInvalidDisplayName, std::move(problem));
  return Ok{};
}

}  // namespace server
