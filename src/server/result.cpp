/*
 * Translates error codes into their fixed wire names, one case per code, with "internal" as the
 * fallback for a value outside the enum. Clients match on these strings, so an existing one must
 * not change.
 */
#include "server/result.h"

namespace server {

const char* ErrorCodeName(ErrorCode code) {
  // Without a default case, a compiler with switch warnings on can point to a newly added code
  // that has no name here.
  switch (code) {
    case ErrorCode::kInvalidRequest: return "invalid_request";
    case ErrorCode::kUnauthorized: return "unauthorized";
    case ErrorCode::kForbidden: return "forbidden";
    case ErrorCode::kNotFound: return "not_found";
    case ErrorCode::kVersionConflict: return "version_conflict";
    case ErrorCode::kAlreadyLinked: return "already_linked";
    case ErrorCode::kProviderAlreadyLinked: return "provider_already_linked";
    case ErrorCode::kInvalidDisplayName: return "invalid_display_name";
    case ErrorCode::kInvalidKey: return "invalid_key";
    case ErrorCode::kTooLarge: return "too_large";
    case ErrorCode::kQuotaExceeded: return "quota_exceeded";
    case ErrorCode::kInvalidIdentity: return "invalid_identity";
    case ErrorCode::kProviderUnavailable: return "provider_unavailable";
    case ErrorCode::kProviderNotConfigured: return "provider_not_configured";
    case ErrorCode::kRateLimited: return "rate_limited";
    case ErrorCode::kInternal: return "internal";
  }
  return "internal";
}

}  // namespace server
