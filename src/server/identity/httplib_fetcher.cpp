/*
 * Carries out the HTTP calls of the identity checks with cpp-httplib. Get and PostForm each hand
 * WithClient a small callback; it checks the URL, sets up a fresh client and runs the callback,
 * and FromResult copies the outcome into an HttpAnswer. Failures to connect come back as an answer
 * with reached false and a reason.
 */
#include "server/identity/httplib_fetcher.h"

#include <httplib.h>

#include <optional>

namespace server::identity {
namespace {

HttpAnswer Unreached(std::string why) {
  HttpAnswer answer;
  answer.failure = std::move(why);
  return answer;
}

HttpAnswer FromResult(const httplib::Result& result) {
  // Only a missing response counts as unreached. An error status such as 500 is still an answer,
  // and judging it is left to the caller.
  if (!result) return Unreached("no answer: " + httplib::to_string(result.error()));
  HttpAnswer answer;
  answer.reached = true;
  answer.status = result->status;
  answer.body = result->body;
  answer.cacheControl = result->get_header_value("Cache-Control");
  return answer;
}

template <class Call>
HttpAnswer WithClient(const HttplibFetcherConfig& config, const std::string& url, Call call) {
  std::string problem;
  // The policy is applied on every call, before a client exists, so a refused URL opens no
  // connection.
  const std::optional<EndpointUrl> endpoint = ParseEndpointUrl(url, config.urlPolicy, &problem);
  if (!endpoint) return Unreached("not contacted: " + problem);
  httplib::Client client(endpoint->Origin());
  if (!client.is_valid()) return Unreached("not contacted: the HTTP client did not start");
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(config.connectTimeout);
  client.set_read_timeout(config.readTimeout);
  // There is no separate write setting, so sending shares the read timeout.
  client.set_write_timeout(config.readTimeout);
  // A redirect could lead off the checked URL, to plain HTTP or another host.
  client.set_follow_location(false);
  return FromResult(call(client, endpoint->path));
}

}  // namespace

HttpAnswer HttplibFetcher::Get(const std::string& url, const std::string& bearerToken) {
  return WithClient(config_, url, [&](httplib::Client& client, const std::string& path) {
    httplib::Headers headers;
    if (!bearerToken.empty()) headers.emplace("Authorization", "Bearer " + bearerToken);
    return client.Get(path, headers);
  });
}

HttpAnswer HttplibFetcher::PostForm(const std::string& url, const FormFields& fields) {
  return WithClient(config_, url, [&](httplib::Client& client, const std::string& path) {
    // Params is a multimap, so a field name given twice is sent twice; the library does the form
    // encoding.
    httplib::Params params(fields.begin(), fields.end());
    return client.Post(path, params);
  });
}

}  // namespace server::identity
