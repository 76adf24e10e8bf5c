#pragma once
// A Google ID token verifier pointed at a fake provider on loopback, at a fixed time,
// with helpers that sign tokens the way Google does (and ways it does not).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/identity/google_id_token_verifier.h"
#include "server/identity/httplib_fetcher.h"
#include "server_identity/fake_identity_provider.h"
#include "server_identity/identity_test_support.h"
#include "server_identity/test_rsa_key.h"

namespace testsupport {

inline constexpr std::int64_t kTestNow = 1'800'000'000;  // unix seconds
inline constexpr const char* kWebClientId = "1234-web.apps.googleusercontent.com";

inline const TestRsaKey& ProviderKey() { return TestRsaKey::OfBits(2048); }
inline const TestRsaKey& RotatedKey() { return TestRsaKey::OfBits(3072); }
inline const TestRsaKey& SmallKey() { return TestRsaKey::OfBits(1024); }

inline nlohmann::json GoodHeader(const std::string& keyId = "key-1") {
  return {{"alg", "RS256"}, {"kid", keyId}, {"typ", "JWT"}};
}

inline nlohmann::json GoodClaims(std::int64_t now = kTestNow) {
  return {{"iss", "https://accounts.google.com"},
          {"azp", kWebClientId},
          {"aud", kWebClientId},
          {"sub", "110169484474386276334"},
          {"email", "rider@example.com"},
          {"email_verified", true},
          {"name", "Rider"},
          {"iat", now - 10},
          {"exp", now + 3590}};
}

inline std::string SignedBy(const TestRsaKey& key, const nlohmann::json& header,
                            const nlohmann::json& claims) {
  return CompactToken(header, claims,
                      [&](const std::string& input) { return key.SignRs256(input); });
}

// The Play Games client the tests configure, and the one code the fake provider then
// accepts: "code-1" with the verifier "pkce", for player "g123" named "Ridge".
inline constexpr const char* kGamesClientId = "games-client";
inline constexpr const char* kGamesClientSecret = "games-secret";
inline constexpr const char* kGamesRedirectUri = "https://gravelon.example/oauth";
inline void AcceptOneGamesCode(FakeIdentityProvider& provider) {
  provider.ExpectClient(kGamesClientId, kGamesClientSecret);
  provider.AcceptCode({.code = "code-1",
                       .codeVerifier = "pkce",
                       .redirectUri = kGamesRedirectUri,
                       .playerId = "g123",
                       .displayName = "Ridge"});
}

class GoogleTokenFixture : public testing::Test {
 protected:
  void SetUp() override {
    provider.ServeKeys({ProviderKey().Jwk("key-1"), SmallKey().Jwk("small")});
  }

  FakeIdentityProvider provider;
  FakeWallClock clock{kTestNow};
  server::identity::HttplibFetcher fetcher{{.urlPolicy = {.allowLoopbackHttp = true}}};
  server::identity::GoogleIdTokenVerifier verifier{
      {.jwksUrl = provider.JwksUrl(),
       .audience = kWebClientId,
       .leeway = std::chrono::seconds(60),
       .minimumKeyRefetchInterval = std::chrono::seconds(30)},
      fetcher,
      clock.Wall()};
};

}  // namespace testsupport
