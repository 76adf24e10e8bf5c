#pragma once
// The production HttpFetcher: cpp-httplib over HTTPS with the system's certificate store
// and host name checks. A URL that the policy refuses is never contacted. One connection
// per call, so it is safe to share between request threads.
#include <chrono>

#include "server/identity/endpoint_url.h"
#include "server/identity/http_fetcher.h"

namespace server::identity {

struct HttplibFetcherConfig {
  UrlPolicy urlPolicy;
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds readTimeout{5000};
};

class HttplibFetcher final : public HttpFetcher {
 public:
  explicit HttplibFetcher(HttplibFetcherConfig config) : config_(config) {}
  HttpAnswer Get(const std::string& url, const std::string& bearerToken = {}) override;
  HttpAnswer PostForm(const std::string& url, const FormFields& fields) override;

 private:
  HttplibFetcherConfig config_;
};

}  // namespace server::identity
