#pragma once
// What /v1/health reports about this build.

namespace server {

// The server program's release (the project's version, set by the build).
const char* ServerVersion();

// The HTTP API's version: raised when a change would break a released client.
inline constexpr int kHttpProtocolVersion = 1;

}  // namespace server
