// Verifying a Google ID token as the accounts server does at each Google sign-in: the
// strict parse, the RS256 signature against the cached 2048-bit key, the claims. The key
// set comes from memory, so this is the server's cost alone, without the provider.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "server/identity/compact_jws.h"
#include "server/identity/google_id_token_verifier.h"
#include "server_identity/test_rsa_key.h"

namespace {

using namespace server::identity;

// The token's times and the verifier's clock both hang on this one instant. With iat at kNow - 10
// and exp at kNow + 3590, the token is 10 s into a 3600 s life at every iteration, so a long run
// cannot expire it.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr const char* kAudience = "1234-web.apps.googleusercontent.com";

// Answers every Get, whatever its arguments, with a set holding one public key. Its id "key-1" has
// to match the kid in the token's header.
class KeySetInMemory final : public HttpFetcher {
 public:
  HttpAnswer Get(const std::string&, const std::string&) override {
    nlohmann::json keys = nlohmann::json::array();
    keys.push_back(testsupport::TestRsaKey::OfBits(2048).Jwk("key-1"));
    return {.reached = true,
            .status = 200,
            .body = nlohmann::json{{"keys", keys}}.dump(),
            .cacheControl = "max-age=86400"};
  }
  HttpAnswer PostForm(const std::string&, const FormFields&) override { return {}; }
};

std::string GoogleLikeToken() {
  const nlohmann::json header = {{"alg", "RS256"}, {"kid", "key-1"}, {"typ", "JWT"}};
  const nlohmann::json claims = {{"iss", "https://accounts.google.com"},
                                 {"azp", kAudience},
                                 {"aud", kAudience},
                                 {"sub", "110169484474386276334"},
                                 {"email", "rider@example.com"},
                                 {"email_verified", true},
                                 {"name", "Rider"},
                                 {"picture", "https://lh3.googleusercontent.com/a/abcdefghijkl"},
                                 {"iat", kNow - 10},
                                 {"exp", kNow + 3590}};
  // Signs with the same 2048-bit test key that KeySetInMemory publishes; with another key the
  // signature would not verify.
  return testsupport::CompactToken(header, claims, [](const std::string& input) {
    return testsupport::TestRsaKey::OfBits(2048).SignRs256(input);
  });
}

void BM_VerifyGoogleIdToken(benchmark::State& state) {
  KeySetInMemory fetcher;
  GoogleIdTokenVerifier verifier({.audience = kAudience}, fetcher, [] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(kNow));
  });
  const std::string token = GoogleLikeToken();
  // This untimed call proves that the token is accepted, so the loop does not measure an early
  // refusal, and it keeps first-call work such as fetching the keys out of the timing. After
  // SkipWithError the loop body does not run.
  if (!verifier.Verify(token).ok()) state.SkipWithError("the token was refused");
  for (auto _ : state) benchmark::DoNotOptimize(verifier.Verify(token));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyGoogleIdToken)->Unit(benchmark::kMicrosecond);

// Times the parse alone on the same kind of token, with no key set or clock, to set against the
// full verification.
void BM_ParseCompactJws(benchmark::State& state) {
  const std::string token = GoogleLikeToken();
  for (auto _ : state) benchmark::DoNotOptimize(ParseCompactJws(token));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseCompactJws)->Unit(benchmark::kMicrosecond);

}  // namespace
