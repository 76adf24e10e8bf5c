#pragma once
// A provider URL split for the HTTP client, and the rule on which ones may be used:
// HTTPS always; plain HTTP only to a loopback address, and only when the configuration
// allows it (the fake providers of tests and a local development setup).
#include <optional>
#include <string>
#include <string_view>

namespace server::identity {

struct EndpointUrl {
  std::string scheme;  // "https" or "http"
  std::string host;    // as written, brackets of an IPv6 literal kept
  int port = 0;
  std::string path;  // with the query, "/" when absent

  std::string Origin() const;  // scheme://host:port
};

struct UrlPolicy {
  bool allowLoopbackHttp = false;
};

// nullopt with `problem` set when the URL is malformed or not allowed by `policy`.
std::optional<EndpointUrl> ParseEndpointUrl(std::string_view url, UrlPolicy policy,
                                            std::string* problem = nullptr);

}  // namespace server::identity
