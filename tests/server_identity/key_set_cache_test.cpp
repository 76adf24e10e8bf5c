/*
 * Checks when the verifier fetches the provider's key set and when it answers from the keys it
 * holds. The tests move a fake clock and count the requests that reach the fake provider, so no
 * test has to wait for real time. They cover expiry by max-age, refetching for unknown key ids,
 * failed fetches and concurrent callers. Unless a test sets its own, the fixture's keys last 3600
 * seconds and refetches are at least 30 seconds apart.
 */
#include "server/identity/key_set_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server_identity/google_token_fixture.h"

namespace {

using server::IdentityFailure;
using namespace testsupport;
using std::chrono::seconds;

// The key and the key id are chosen separately, so a test can name an id that the provider does
// not serve.
std::string TokenFor(const TestRsaKey& key, const std::string& keyId) {
  return SignedBy(key, GoodHeader(keyId), GoodClaims());
}

TEST_F(GoogleTokenFixture, FetchesTheKeySetOnceForManyTokens) {
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(verifier.Verify(TokenFor(ProviderKey(), "key-1")).ok());
    // Twenty steps of 60 seconds make 1200, well inside the 3600-second key lifetime and the
    // token's own expiry.
    clock.Advance(seconds(60));
  }
  EXPECT_EQ(provider.jwksRequests(), 1);
}

TEST_F(GoogleTokenFixture, RefetchesOnceWhenTheProviderRotatesInANewKey) {
  ASSERT_TRUE(verifier.Verify(TokenFor(ProviderKey(), "key-1")).ok());
  // One second past the 30-second refetch interval, so the unknown id key-2 is allowed to trigger
  // a fetch although the cached keys have not expired.
  clock.Advance(seconds(31));
  provider.ServeKeys({ProviderKey().Jwk("key-1"), RotatedKey().Jwk("key-2")});
  const auto rotated = verifier.Verify(TokenFor(RotatedKey(), "key-2"));
  EXPECT_TRUE(rotated.ok()) << ReasonOf(rotated);
  // The new set still holds key-1, so this is answered without a third request.
  EXPECT_TRUE(verifier.Verify(TokenFor(ProviderKey(), "key-1")).ok());
  EXPECT_EQ(provider.jwksRequests(), 2);
}

TEST_F(GoogleTokenFixture, UnknownKeyIdsRefetchAtMostOncePerInterval) {
  ASSERT_TRUE(verifier.Verify(TokenFor(ProviderKey(), "key-1")).ok());
  clock.Advance(seconds(31));
  // A flood of made-up key ids: one refetch, then refusals from the cache.
  for (int i = 0; i < 50; ++i) {
    // Signed with the real key, so the made-up id is the reason for refusal.
    const auto result = verifier.Verify(TokenFor(ProviderKey(), "made-up-" + std::to_string(i)));
    ASSERT_EQ(FailureOf(result), IdentityFailure::kInvalid);
    ASSERT_EQ(ReasonOf(result), "unknown key id");
  }
  // One request for the first token and one for the whole flood.
  EXPECT_EQ(provider.jwksRequests(), 2);
  // Exactly 30 seconds after the last fetch is enough to permit another.
  clock.Advance(seconds(30));
  EXPECT_EQ(ReasonOf(verifier.Verify(TokenFor(ProviderKey(), "made-up"))), "unknown key id");
  EXPECT_EQ(provider.jwksRequests(), 3);
}

TEST_F(GoogleTokenFixture, KeepsKeysForTheirMaxAge) {
  provider.ServeKeys({ProviderKey().Jwk("key-1")}, "public, max-age=600, must-revalidate");
  const std::string token = SignedBy(ProviderKey(), GoodHeader(), GoodClaims());
  ASSERT_TRUE(verifier.Verify(token).ok());
  clock.Advance(seconds(599));
  ASSERT_TRUE(verifier.Verify(token).ok());
  EXPECT_EQ(provider.jwksRequests(), 1);
  // 599 + 2 = 601 seconds, just past the max-age of 600. The token itself is valid for 3590
  // seconds, so it is still accepted after the refetch.
  clock.Advance(seconds(2));
  ASSERT_TRUE(verifier.Verify(token).ok());
  EXPECT_EQ(provider.jwksRequests(), 2);
}

TEST_F(GoogleTokenFixture, AKeySetThatMayNotBeCachedIsStillKeptForTheRefetchInterval) {
  provider.ServeKeys({ProviderKey().Jwk("key-1")}, "no-store");
  // The clock does not move, so all ten checks fall within the refetch interval.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(verifier.Verify(TokenFor(ProviderKey(), "key-1")).ok());
  EXPECT_EQ(provider.jwksRequests(), 1);
}

TEST_F(GoogleTokenFixture, AnUnreachableProviderIsUnavailableNotInvalid) {
  // Stopped before the first check, so there are no cached keys to fall back on.
  provider.Stop();
  const auto result = verifier.Verify(TokenFor(ProviderKey(), "key-1"));
  EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
  EXPECT_EQ(ReasonOf(result), "key set unreachable");
  // A token refused before any key is needed is still refused as invalid.
  EXPECT_EQ(FailureOf(verifier.Verify("not.a-token")), IdentityFailure::kInvalid);
}

TEST_F(GoogleTokenFixture, AProviderThatGoesDownAfterTheKeysExpireIsUnavailable) {
  provider.ServeKeys({ProviderKey().Jwk("key-1")}, "max-age=60");
  const std::string token = SignedBy(ProviderKey(), GoodHeader(), GoodClaims());
  ASSERT_TRUE(verifier.Verify(token).ok());
  provider.Stop();
  // The 60-second keys have expired but the token has not, so the failure comes from the missing
  // key set.
  clock.Advance(seconds(61));
  EXPECT_EQ(FailureOf(verifier.Verify(token)), IdentityFailure::kUnreachable);
}

TEST(GoogleKeySet, AFailingKeySetIsUnavailableWithItsOwnReason) {
  struct Case {
    int status;
    const char* body;
    const char* reason;
  };
  // The last case is valid JSON with an object where the keys array belongs, so parsing alone does
  // not catch it.
  const Case cases[] = {
      {503, "{}", "key set answered 503"},
      {404, "<html>", "key set answered 404"},
      {200, "<html>not a key set</html>", "key set malformed"},
      {200, R"({"keys": {"kid": "key-1"}})", "key set malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // A new provider, clock and verifier for each case, so that a remembered failure or request
    // count does not carry over.
    FakeIdentityProvider provider;
    provider.FailKeySet(c.status, c.body);
    FakeWallClock clock(kTestNow);
    server::identity::HttplibFetcher fetcher({.urlPolicy = {.allowLoopbackHttp = true}});
    server::identity::GoogleIdTokenVerifier verifier(
        {.jwksUrl = provider.JwksUrl(), .audience = kWebClientId}, fetcher, clock.Wall());
    const auto result = verifier.Verify(TokenFor(ProviderKey(), "key-1"));
    EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
    EXPECT_EQ(ReasonOf(result), c.reason);
    // Failures are not retried on every request either.
    verifier.Verify(TokenFor(ProviderKey(), "key-1"));
    // The clock has not moved since the failed fetch, so the second check is answered without a
    // new request.
    EXPECT_EQ(provider.jwksRequests(), 1);
  }
}

TEST_F(GoogleTokenFixture, ConcurrentFirstSignInsShareOneFetch) {
  const std::string token = TokenFor(ProviderKey(), "key-1");
  // Atomic because eight threads add to it; 8 threads of 10 checks give the 80 expected below.
  std::atomic<int> accepted = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) accepted += verifier.Verify(token).ok() ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(accepted, 80);
  EXPECT_EQ(provider.jwksRequests(), 1);
}

TEST(GoogleKeySet, PlainHttpToAProviderOffLoopbackIsNeverContacted) {
  FakeWallClock clock(kTestNow);
  // Allowed for loopback only: the address below is never asked, whatever answers there.
  server::identity::HttplibFetcher fetcher({.urlPolicy = {.allowLoopbackHttp = true}});
  server::identity::GoogleIdTokenVerifier verifier(
      {.jwksUrl = "http://192.0.2.1/jwks", .audience = kWebClientId}, fetcher, clock.Wall());
  // Installed before the check so that it catches the message. The result says just that the
  // provider is unreachable, and the log shows that the URL policy was the cause and not a failed
  // connection.
  SpdlogCapture log;
  const auto result = verifier.Verify(TokenFor(ProviderKey(), "key-1"));
  EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
  EXPECT_NE(log.Text().find("plain http is allowed only to a loopback address"), std::string::npos)
      << log.Text();
}

}  // namespace
