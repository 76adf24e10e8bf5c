/*
 * Feeds the Google ID token verifier a table of tokens, each a good one or a good one with one
 * thing wrong, and checks the exact refusal phrase. Tokens whose claims or header are edited are
 * signed after the edit, while malformed ones are put together from raw parts. The fixture
 * supplies the fake provider, the fixed clock and the verifier. A last test checks which identity
 * fields an accepted token yields.
 */
#include "server/identity/google_id_token_verifier.h"

#include <gtest/gtest.h>

#include "codec/base64.h"
#include "server_identity/google_token_fixture.h"

namespace {

using codec::EncodeBase64Url;
using server::IdentityFailure;
using server::IdentityProvider;
using namespace testsupport;

using Edit = std::function<void(nlohmann::json& header, nlohmann::json& claims)>;

// The edit runs before signing, so the signature covers the changed content and the edited field
// is what the verifier has to object to. Passing another key leaves the header's key id as it was,
// which is how a token signed by the wrong key is made.
std::string Signed(const Edit& edit, const TestRsaKey& key = ProviderKey()) {
  nlohmann::json header = GoodHeader();
  nlohmann::json claims = GoodClaims();
  edit(header, claims);
  return SignedBy(key, header, claims);
}

// Joins the parts as they are, with no encoding or signing, so a case can supply text that is not
// valid base64url.
std::string Parts(std::string_view header, std::string_view payload, std::string_view signature) {
  return std::string(header) + "." + std::string(payload) + "." + std::string(signature);
}

const std::string kGoodPayloadPart = EncodeBase64Url(GoodClaims().dump());
// 256 bytes is the length of an RS256 signature from a 2048-bit key. The content is filler, so
// cases using it must be refused for something other than the signature.
const std::string kSomeSignaturePart = EncodeBase64Url(std::string(256, 'x'));

struct TokenCase {
  const char* name;
  std::function<std::string()> token;
  // Compared in full with the reason, not as a prefix.
  const char* refusal;  // nullptr: accepted
};

TEST_F(GoogleTokenFixture, AcceptsOnlyWhatGoogleWouldHaveSigned) {
  // The leeway is 60 seconds on both sides of kTestNow, 1800000000. An exp of 1799999940 is
  // accepted and 1799999939 is expired; an iat of 1800000060 is accepted and 1800000061 is not yet
  // valid. The fixture also serves the 1024-bit key under the id "small", so that case gets past
  // the key lookup and is refused for its size.
  const TokenCase cases[] = {
      {"a valid token", [] { return Signed([](auto&, auto&) {}); }, nullptr},
      {"the other accepted issuer",
       [] { return Signed([](auto&, auto& c) { c["iss"] = "accounts.google.com"; }); }, nullptr},
      {"an audience list holding ours",
       [] { return Signed([](auto&, auto& c) {
              // The braces build a JSON array of two strings, the form a token with several
              // audiences uses.
              c["aud"] = {"another-client", kWebClientId};
            }); },
       nullptr},
      {"expired but within the leeway",
       [] { return Signed([](auto&, auto& c) { c["exp"] = kTestNow - 60; }); }, nullptr},
      {"issued within the leeway ahead",
       [] { return Signed([](auto&, auto& c) { c["iat"] = kTestNow + 60; }); }, nullptr},

      {"alg none, unsigned",
       [] {
         return Parts(EncodeBase64Url(R"({"alg":"none","kid":"key-1"})"), kGoodPayloadPart, "");
       },
       "alg is not RS256"},
      {"HS256 keyed with the provider's public key",
       [] {
         // The provider's public key is no secret, so anyone could compute this HMAC. The refusal
         // has to come from the algorithm name, before the key is put to any use.
         nlohmann::json header = GoodHeader();
         header["alg"] = "HS256";
         return CompactToken(header, GoodClaims(), [](const std::string& input) {
           return HmacSha256(ProviderKey().PublicPem(), input);
         });
       },
       "alg is not RS256"},
      {"alg in lower case", [] { return Signed([](auto& h, auto&) { h["alg"] = "rs256"; }); },
       "alg is not RS256"},
      {"no alg", [] { return Signed([](auto& h, auto&) { h.erase("alg"); }); }, "alg is not RS256"},
      {"an unknown kid", [] { return Signed([](auto& h, auto&) { h["kid"] = "key-9"; }); },
       "unknown key id"},
      {"no kid", [] { return Signed([](auto& h, auto&) { h.erase("kid"); }); }, "no key id"},
      {"signed by another key under our kid",
       [] { return Signed([](auto&, auto&) {}, RotatedKey()); }, "bad signature"},
      {"a signature with one bit flipped",
       [] {
         return CompactToken(GoodHeader(), GoodClaims(), [](const std::string& input) {
           std::string signature = ProviderKey().SignRs256(input);
           // Flips the lowest bit of one byte inside the 256-byte signature, so its length stays
           // right and only the signature check can catch it.
           signature[100] ^= 0x01;
           return signature;
         });
       },
       "bad signature"},
      {"claims changed after signing",
       [] {
         const std::string token = Signed([](auto&, auto&) {});
         nlohmann::json claims = GoodClaims();
         claims["sub"] = "someone-else";
         // The first dot ends the header and the last one starts the signature. The new payload
         // goes between them, keeping the original header and signature.
         const std::size_t first = token.find('.'), second = token.rfind('.');
         return token.substr(0, first + 1) + EncodeBase64Url(claims.dump()) + token.substr(second);
       },
       "bad signature"},
      {"a key below 2048 bits",
       [] { return Signed([](auto& h, auto&) { h["kid"] = "small"; }, SmallKey()); },
       "key too small"},
      {"the wrong aud", [] { return Signed([](auto&, auto& c) { c["aud"] = "other-client"; }); },
       "wrong audience"},
      {"an audience list without ours",
       [] { return Signed([](auto&, auto& c) {
              c["aud"] = {"a", "b"};
            }); }, "wrong audience"},
      {"no aud", [] { return Signed([](auto&, auto& c) { c.erase("aud"); }); }, "wrong audience"},
      {"the wrong iss",
       [] { return Signed([](auto&, auto& c) { c["iss"] = "https://evil.example"; }); },
       "wrong issuer"},
      {"an issuer with a trailing slash",
       [] { return Signed([](auto&, auto& c) { c["iss"] = "https://accounts.google.com/"; }); },
       "wrong issuer"},
      {"expired beyond the leeway",
       [] { return Signed([](auto&, auto& c) { c["exp"] = kTestNow - 61; }); }, "expired"},
      {"exp as a string",
       [] { return Signed([](auto&, auto& c) { c["exp"] = std::to_string(kTestNow + 100); }); },
       "no expiry"},
      {"issued in the future beyond the leeway",
       [] { return Signed([](auto&, auto& c) { c["iat"] = kTestNow + 61; }); }, "not yet valid"},
      {"nbf in the future beyond the leeway",
       [] { return Signed([](auto&, auto& c) { c["nbf"] = kTestNow + 61; }); }, "not yet valid"},
      {"no subject", [] { return Signed([](auto&, auto& c) { c.erase("sub"); }); }, "no subject"},

      {"padding on the header",
       [] { return Parts(EncodeBase64Url(GoodHeader().dump()) + "=", kGoodPayloadPart, "AAAA"); },
       "malformed base64url"},
      {"the standard alphabet in the payload",
       [] { return Parts(EncodeBase64Url(GoodHeader().dump()), "ab+/", kSomeSignaturePart); },
       "malformed base64url"},
      {"a signature part that is not base64url",
       [] { return Parts(EncodeBase64Url(GoodHeader().dump()), kGoodPayloadPart, "*"); },
       "malformed base64url"},
      {"a header that is not JSON",
       [] { return Parts(EncodeBase64Url("{\"alg\":"), kGoodPayloadPart, kSomeSignaturePart); },
       "malformed JSON"},
      {"a payload that is not JSON",
       [] {
         // The text {sub} decodes as base64url but is not JSON. The filler signature shows that
         // the payload is parsed before the signature is judged.
         return Parts(EncodeBase64Url(GoodHeader().dump()), EncodeBase64Url("{sub}"),
                      kSomeSignaturePart);
       },
       "malformed JSON"},
      {"a header that is an array",
       [] { return Parts(EncodeBase64Url("[\"RS256\"]"), kGoodPayloadPart, kSomeSignaturePart); },
       "header is not an object"},
      {"a header that is a string",
       [] { return Parts(EncodeBase64Url("\"RS256\""), kGoodPayloadPart, kSomeSignaturePart); },
       "header is not an object"},
      {"a payload that is an array",
       [] {
         // An empty array is valid JSON, so parsing succeeds and the refusal comes from the type
         // check.
         return Parts(EncodeBase64Url(GoodHeader().dump()), EncodeBase64Url("[]"),
                      kSomeSignaturePart);
       },
       "payload is not an object"},
      {"two parts", [] { return std::string("eyJhbGciOiJSUzI1NiJ9.e30"); }, "not a compact JWS"},
      {"four parts", [] { return Signed([](auto&, auto&) {}) + ".e30"; }, "not a compact JWS"},
      {"empty", [] { return std::string(); }, "not a compact JWS"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = verifier.Verify(c.token());
    if (c.refusal == nullptr) {
      EXPECT_TRUE(result.ok()) << ReasonOf(result);
    } else {
      // kInvalid blames the token; kUnreachable would mean that the keys could not be had.
      EXPECT_EQ(FailureOf(result), IdentityFailure::kInvalid);
      // The exact phrase shows that the token was refused for the flaw under test and not for some
      // other one.
      EXPECT_EQ(ReasonOf(result), c.refusal);
    }
  }
}

TEST_F(GoogleTokenFixture, ReturnsTheSubjectAndOnlyAVerifiedEmail) {
  const auto verified = verifier.Verify(Signed([](auto&, auto&) {}));
  ASSERT_TRUE(verified.ok()) << ReasonOf(verified);
  EXPECT_EQ(verified->provider, IdentityProvider::kGoogle);
  EXPECT_EQ(verified->subject, "110169484474386276334");
  EXPECT_EQ(verified->displayName, "Rider");
  EXPECT_EQ(verified->email, "rider@example.com");

  // An unverified address does not refuse the sign-in; the identity comes back without an email.
  const auto unverified =
      verifier.Verify(Signed([](auto&, auto& c) { c["email_verified"] = false; }));
  ASSERT_TRUE(unverified.ok()) << ReasonOf(unverified);
  EXPECT_FALSE(unverified->email.has_value());
}

}  // namespace
