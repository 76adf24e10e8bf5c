/*
 * Builds the JSON replies and maps each error code to its HTTP status. Errors and rate limits both
 * end in ReplyJson, so they share one body format.
 */
#include "server/http/replies.h"

#include <string>

namespace server {

// There is no default label, so a compiler that checks enum switches can point out a new code
// without a status. The final return covers values outside the enum.
int HttpStatusOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::kInvalidRequest:
    case ErrorCode::kInvalidDisplayName:
    case ErrorCode::kInvalidKey: return 400;
    case ErrorCode::kUnauthorized:
    case ErrorCode::kInvalidIdentity: return 401;
    case ErrorCode::kForbidden: return 403;
    case ErrorCode::kNotFound: return 404;
    case ErrorCode::kVersionConflict:
    case ErrorCode::kAlreadyLinked:
    case ErrorCode::kProviderAlreadyLinked: return 409;
    case ErrorCode::kTooLarge:
    case ErrorCode::kQuotaExceeded: return 413;
    case ErrorCode::kRateLimited: return 429;
    case ErrorCode::kProviderNotConfigured: return 501;
    case ErrorCode::kProviderUnavailable: return 503;
    case ErrorCode::kInternal: return 500;
  }
  return 500;
}

// dump() throws on a string that is not valid UTF-8, so text from outside must be checked before
// it gets here.
void ReplyJson(httplib::Response& response, const nlohmann::json& body, int status) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void ReplyError(httplib::Response& response, const Error& error) {
  // Internal failures are logged by the caller; the client learns only that one happened.
  const std::string message = error.code == ErrorCode::kInternal ? "internal error" : error.message;
  ReplyJson(response, {{"error", {{"code", ErrorCodeName(error.code)}, {"message", message}}}},
            HttpStatusOf(error.code));
}

void ReplyRateLimited(httplib::Response& response, std::int64_t retryAfterMs) {
  // Rounds up so that a client does not come back early: 1000 ms gives 1, 1001 ms gives 2, and 0
  // is raised to 1.
  const std::int64_t seconds = std::max<std::int64_t>(1, (retryAfterMs + 999) / 1000);
  response.set_header("Retry-After", std::to_string(seconds));
  ReplyError(response, MakeError(ErrorCode::kRateLimited, "too many requests: retry later"));
}

}  // namespace server
