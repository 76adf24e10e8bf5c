/*
 * Checks which endpoint URLs are accepted under a given policy and how an accepted one splits into
 * origin and path. Https passes without the loopback flag, while plain http needs both the flag
 * and a literal loopback address.
 */
#include "server/identity/endpoint_url.h"

#include <gtest/gtest.h>

namespace {

using server::identity::ParseEndpointUrl;
using server::identity::UrlPolicy;

TEST(EndpointUrl, PlainHttpOnlyToLoopbackAndOnlyWhenAllowed) {
  struct Case {
    const char* url;
    bool allowLoopbackHttp;
    bool accepted;
  };
  // The whole 127 block counts as loopback, but a host name that merely begins with such an
  // address does not, nor does an address placed before an @, where it is user information. Port
  // 65536 is one past the 16-bit limit.
  const Case cases[] = {
      {"https://www.googleapis.com/oauth2/v3/certs", false, true},
      {"https://[2001:db8::1]:8443/keys", false, true},
      {"http://127.0.0.1:4000/jwks", true, true},
      {"http://127.8.9.10:4000/jwks", true, true},
      {"http://[::1]:4000/jwks", true, true},
      {"http://127.0.0.1:4000/jwks", false, false},
      {"http://www.googleapis.com/oauth2/v3/certs", true, false},
      {"http://localhost:4000/jwks", true, false},  // a name may resolve off the machine
      {"http://10.0.0.1/jwks", true, false},
      {"http://127.0.0.1.example.com/jwks", true, false},
      {"http://127.0.0.1@evil.example/jwks", true, false},
      {"https://user@www.googleapis.com/", false, false},
      {"ftp://www.googleapis.com/", true, false},
      {"https://:443/", false, false},
      {"https://host:0/", false, false},
      {"https://host:65536/", false, false},
      {"https://host:44x/", false, false},
      {"https://host/a b", false, false},
      {"https://host/#fragment", false, false},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from an earlier case cannot satisfy the check
    // below.
    std::string problem;
    const auto parsed = ParseEndpointUrl(c.url, UrlPolicy{c.allowLoopbackHttp}, &problem);
    EXPECT_EQ(parsed.has_value(), c.accepted) << c.url << ": " << problem;
    if (!c.accepted) EXPECT_FALSE(problem.empty()) << c.url;
  }
}

TEST(EndpointUrl, SplitsOriginAndPath) {
  const auto parsed = ParseEndpointUrl("https://oauth2.googleapis.com/token?x=1", {});
  ASSERT_TRUE(parsed);
  // The default https port is written out in the origin.
  EXPECT_EQ(parsed->Origin(), "https://oauth2.googleapis.com:443");
  EXPECT_EQ(parsed->path, "/token?x=1");
  const auto bare = ParseEndpointUrl("http://[::1]:8080", UrlPolicy{true});
  ASSERT_TRUE(bare);
  // An IPv6 host keeps its brackets, which separate its colons from the port's.
  EXPECT_EQ(bare->Origin(), "http://[::1]:8080");
  EXPECT_EQ(bare->path, "/");
}

}  // namespace
