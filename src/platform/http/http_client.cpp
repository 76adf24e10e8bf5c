/*
 * Decides which server URLs a client may use and looks up response headers. CheckEndpointUrl cuts
 * the scheme and host out of the text, then accepts https with any non-empty host and http only
 * with a loopback one.
 */
#include "platform/http/http_client.h"

#include <algorithm>
#include <cctype>

namespace platform::http {
namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which plain char can hold;
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The host of "scheme://host[:port][/...]"; "[::1]" keeps its brackets off.
std::string HostOf(const std::string& rest) {
  if (!rest.empty() && rest[0] == '[') {
    const auto close = rest.find(']');
    // A bracket left open gives an empty host, which CheckEndpointUrl reports as no host.
    return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
  }
  return rest.substr(0, rest.find_first_of(":/"));
}

// 127.x.y.z written as an address: "127.0.0.1.example.com" is a name anyone may own.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return dots == 3;
}

}  // namespace

// Header names ignore case but the map's keys do not, so this scans instead of using find. A
// missing header and an empty one both give an empty string.
std::string Response::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return {};
}

// The text returned continues a sentence: CreateHttpClient puts "the server" and the URL in front
// of it.
std::optional<std::string> CheckEndpointUrl(const std::string& url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return "is not a URL (https://host:port)";
  const std::string scheme = url.substr(0, schemeEnd);
  const std::string host = HostOf(url.substr(schemeEnd + 3));
  if (host.empty()) return "names no host";
  if (scheme == "https") return std::nullopt;
  if (scheme != "http") return "must use https";
  // Sessions and saves would cross the network in the clear.
  if (!IsLoopbackHost(host)) return "uses plain http to a host that is not this machine";
  return std::nullopt;
}

}  // namespace platform::http
