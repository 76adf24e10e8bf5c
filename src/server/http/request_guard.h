#pragma once
// What every request passes before its handler: the per-address rate limit and the body
// cap checked on Content-Length before the body is read; and after it, the log line.
#include <httplib.h>

#include "server/accounts/file_key.h"
#include "server/clock.h"
#include "server/limits/rate_limiter.h"

namespace server {

// The largest body a request to `path` may carry: a file's limit for a file save, the
// JSON cap otherwise.
std::int64_t BodyCapFor(const std::string& path, const FileSizeLimits& limits);

// Installs the pre-routing check and the logger. `perAddress` outlives `server`.
void InstallRequestGuard(httplib::Server& server, RateLimiter& perAddress, FileSizeLimits limits,
                         Clock clock);

}  // namespace server
