#pragma once
// The accounts and cloud-save HTTP API (/v1/...), installed on a cpp-httplib server.
#include <httplib.h>

#include <atomic>
#include <string>

#include "server/accounts/account_service.h"
#include "server/accounts/cloud_files.h"
#include "server/clock.h"
#include "server/limits/rate_limiter.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace server {

struct HttpApiParts {
  AccountService& accounts;
  CloudFiles& files;
  RateLimiter& perAddress;
  RateLimiter& perPlayer;
  EVP_PKEY& ticketKey;  // private; signs room tickets
  std::string instanceId;
  Clock clock;
  // The UDP port of the room service beside this server; 0 while none runs.
  const std::atomic<int>& roomPort;
};

// Installs the routes, the body caps, the rate limits and the request log. `parts` must
// outlive `server`'s listening.
void InstallHttpApi(httplib::Server& server, const HttpApiParts& parts);

}  // namespace server
