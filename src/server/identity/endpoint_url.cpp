/*
 * Splits a provider URL into scheme, host, port and path, and refuses those the policy does not
 * allow. ParseEndpointUrl checks the characters of the whole URL first, then cuts off the path,
 * then separates host and port. The plain HTTP rule comes last because it needs the finished host.
 * Each refusal goes through Fail, which writes the reason only if the caller passed a place for
 * it.
 */
#include "server/identity/endpoint_url.h"

#include <arpa/inet.h>

#include <charconv>

namespace server::identity {
namespace {

bool IsLoopbackLiteral(const std::string& host) {
  // The one IPv6 spelling accepted; a longer form of the same address fails the IPv4 parse below
  // and is refused.
  if (host == "[::1]") return true;
  in_addr address{};
  // Only a literal address: a name could resolve anywhere.
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<EndpointUrl> Fail(std::string* problem, const char* why) {
  if (problem) *problem = why;
  return std::nullopt;
}

}  // namespace

std::string EndpointUrl::Origin() const {
  return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<EndpointUrl> ParseEndpointUrl(std::string_view url, UrlPolicy policy,
                                            std::string* problem) {
  EndpointUrl parsed;
  std::string_view rest;
  if (url.starts_with("https://")) {
    parsed.scheme = "https";
    parsed.port = 443;
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    parsed.scheme = "http";
    parsed.port = 80;
    rest = url.substr(7);
  } else {
    return Fail(problem, "the URL must start with https://");
  }
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\' || c == '@')
      return Fail(problem, "the URL holds a space, a control character, '\\' or '@'");
  }
  const std::size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  parsed.path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
  // The path starts at the first '/', '?' or '#', so any '#' in the URL is in it and one search is
  // enough.
  if (parsed.path.find('#') != std::string::npos) return Fail(problem, "the URL has a fragment");
  if (parsed.path.front() == '?') parsed.path.insert(0, "/");

  std::string_view host = authority;
  std::string_view port;
  // An IPv6 literal has colons of its own, so the port is looked for only after the bracket:
  // "[::1]:8080" gives host "[::1]" and port "8080".
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(problem, "the URL's host is malformed");
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Fail(problem, "the URL's host is malformed");
      port = after.substr(1);
    }
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return Fail(problem, "the URL has no host");
  parsed.host = std::string(host);
  // With no port, or nothing after the colon, the scheme's 443 or 80 stands.
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first non-digit without an error, so "80a" is caught only by
    // comparing end.
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
      return Fail(problem, "the URL's port is not a number from 1 to 65535");
    parsed.port = value;
  }
  if (parsed.scheme == "http") {
    if (!policy.allowLoopbackHttp) return Fail(problem, "plain http is not allowed: use https");
    if (!IsLoopbackLiteral(parsed.host))
      return Fail(problem, "plain http is allowed only to a loopback address");
  }
  return parsed;
}

}  // namespace server::identity
