#pragma once
// How results become HTTP answers: a status and a JSON body {"error":{"code","message"}}.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/result.h"

namespace server {

int HttpStatusOf(ErrorCode code);
void ReplyError(httplib::Response& response, const Error& error);
void ReplyJson(httplib::Response& response, const nlohmann::json& body, int status = 200);
// 429 with Retry-After in whole seconds (at least 1).
void ReplyRateLimited(httplib::Response& response, std::int64_t retryAfterMs);

}  // namespace server
