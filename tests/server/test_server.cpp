/*
 * Starts a real server on the loopback address for each test and replaces what it would take from
 * outside: the time and the identity providers. The server gets a pointer to identity_ and a clock
 * that reads nowMs_, so a test can change both while server threads run, which is why that state
 * is atomic or held under a mutex. A test scripts the fake, sends requests through Post, Put and
 * Get, and reads the replies with JsonOf and ErrorCodeOf. SetUp must have succeeded before a
 * request is sent, and TearDown releases client, server and folder in that order.
 */
#include "server/test_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include <random>

namespace server::testing {

void WriteSelfSignedCertificate(const std::filesystem::path& folder) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* certificate = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  // The certificate is valid for 3600 seconds from now by the system clock; the fixture's movable
  // clock plays no part.
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  // The first -1 lets OpenSSL measure the string, the second appends the entry at the end, and 0
  // starts a new name component.
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Using the subject as issuer and signing with the certificate's own key makes it self-signed.
  // Signing comes last because the signature covers the fields set above.
  X509_set_issuer_name(certificate, name);
  X509_sign(certificate, key, EVP_sha256());
  FILE* out = std::fopen((folder / "cert.pem").c_str(), "w");
  PEM_write_X509(out, certificate);
  std::fclose(out);
  out = std::fopen((folder / "key.pem").c_str(), "w");
  // With no cipher given the key is written unencrypted, so it can be loaded without a passphrase.
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  // The certificate holds its own reference to the key, so both objects are freed here.
  X509_free(certificate);
  EVP_PKEY_free(key);
}

void FakeIdentityProviders::AcceptGoogle(const std::string& idToken, const std::string& subject,
                                         std::optional<std::string> name) {
  std::lock_guard lock(mutex_);
  // Registering a token again replaces its earlier identity.
  google_[idToken] = {
      .provider = IdentityProvider::kGoogle, .subject = subject, .displayName = std::move(name)};
}

void FakeIdentityProviders::AcceptPlayGames(const std::string& code, const std::string& subject) {
  std::lock_guard lock(mutex_);
  playGames_[code] = {.provider = IdentityProvider::kPlayGames, .subject = subject};
}

// Callers pass one of the two maps by reference without locking, and it is read only once the lock
// is taken here. They must not hold mutex_ themselves, since std::mutex cannot be locked twice by
// one thread. A found entry stays in the map, so a token or code works repeatedly.
IdentityResult FakeIdentityProviders::Lookup(
    const std::map<std::string, VerifiedIdentity, std::less<>>& known, std::string_view key) {
  if (unreachable_) return IdentityError{.failure = IdentityFailure::kUnreachable};
  std::lock_guard lock(mutex_);
  const auto it = known.find(key);
  if (it == known.end()) return IdentityError{.failure = IdentityFailure::kInvalid};
  return it->second;
}

IdentityResult FakeIdentityProviders::VerifyGoogleIdToken(std::string_view idToken) {
  return Lookup(google_, idToken);
}

IdentityResult FakeIdentityProviders::ExchangePlayGamesCode(std::string_view code,
                                                            std::string_view codeVerifier,
                                                            std::string_view redirectUri) {
  if (codeVerifier.empty() || redirectUri.empty()) {
    return IdentityError{.failure = IdentityFailure::kInvalid};
  }
  // The callback is copied under the lock and called after its release, so it may take its time or
  // call back into this object without a deadlock.
  CodeRedeemer redeem;
  {
    std::lock_guard lock(mutex_);
    redeem = redeem_;
  }
  // An installed redeemer is an extra condition: the code must also be known to Lookup. It runs
  // before the unreachable check, so its refusal gives kInvalid even during a simulated outage.
  if (redeem && !redeem(std::string(code), std::string(codeVerifier), std::string(redirectUri)))
    return IdentityError{.failure = IdentityFailure::kInvalid};
  return Lookup(playGames_, code);
}

void FakeIdentityProviders::RedeemPlayGamesCodesWith(CodeRedeemer redeem) {
  std::lock_guard lock(mutex_);
  redeem_ = std::move(redeem);
}

void ServerFixture::SetUp() {
  spdlog::set_level(spdlog::level::warn);
  std::random_device random;
  // Two random numbers in the name keep tests that run at the same time out of each other's
  // folders.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("gravelond-test-" + std::to_string(random()) + std::to_string(random()));
  ServerConfig config;
  // Port 0 lets the system choose a free port; the client below asks the server which one it got.
  config.port = 0;
  config.dataDir = dataDir_;
  config.rateLimits = false;
  config.threads = 8;
  // Called after the defaults are set and before the start, so an override has the last word.
  Configure(config);
  auto started = Gravelond::Start(
      {.config = config, .identity = &identity_, .clock = [this] { return nowMs_.load(); }});
  ASSERT_TRUE(started) << started.error().message;
  server_ = std::move(started.value());
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
}

void ServerFixture::TearDown() {
  client_.reset();
  server_.reset();
  std::error_code ignored;
  // The error_code overload does not report filesystem errors by throwing, so a failed removal
  // does not fail the test.
  std::filesystem::remove_all(dataDir_, ignored);
}

static httplib::Headers Auth(const std::string& token, httplib::Headers extra = {}) {
  // An empty token adds no header, which is how tests send a request without a session. Headers is
  // a multimap, so an Authorization entry already in extra would be kept beside this one.
  if (!token.empty()) extra.emplace("Authorization", "Bearer " + token);
  return extra;
}

httplib::Result ServerFixture::Post(const std::string& path, const nlohmann::json& body,
                                    const std::string& token) {
  // A null body is sent as an empty string and not as the text "null".
  return client_->Post(path, Auth(token), body.is_null() ? "" : body.dump(), "application/json");
}

httplib::Result ServerFixture::Put(const std::string& path, const std::string& body,
                                   const std::string& token, const httplib::Headers& extra) {
  return client_->Put(path, Auth(token, extra), body, "application/octet-stream");
}

httplib::Result ServerFixture::Get(const std::string& path, const std::string& token) {
  return client_->Get(path, Auth(token));
}

std::string ServerFixture::Credential(const std::string& deviceTag) {
  // The result depends on the tag alone, so one tag always means one device. "phone" gives 5 + 40
  // = 45 characters.
  return deviceTag + std::string(40, 'x');
}

Session ServerFixture::SignInAnonymously(const std::string& deviceTag) {
  auto reply = Post("/v1/sign-in/anonymous", {{"deviceCredential", Credential(deviceTag)}});
  EXPECT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no answer");
  // The failure is already recorded above. The empty Session lets the test run on, and its empty
  // token then sends no Authorization header.
  if (!reply || reply->status != 200) return {};
  const auto json = nlohmann::json::parse(reply->body);
  return {json["playerId"], json["sessionToken"]};
}

std::string ServerFixture::FilePath(const Session& session, const std::string& key) const {
  return "/v1/players/" + session.playerId + "/files/" + key;
}

// No answer gives a JSON null, and a body that does not parse gives a discarded value instead of
// an exception. Neither is an object, so ErrorCodeOf turns both into an empty string.
nlohmann::json JsonOf(const httplib::Result& result) {
  if (!result) return nullptr;
  return nlohmann::json::parse(result->body, nullptr, false);
}

std::string ErrorCodeOf(const httplib::Result& result) {
  const auto json = JsonOf(result);
  if (!json.is_object() || !json.contains("error")) return "";
  // For a body of {"error":{"code":"unauthorized"}} this returns "unauthorized".
  return json["error"]["code"];
}

}  // namespace server::testing
