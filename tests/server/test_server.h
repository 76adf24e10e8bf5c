#pragma once
// A gravelond on 127.0.0.1 port 0 in a fresh data folder, with a clock the test moves and
// identity providers the test scripts, plus a small client that speaks its API.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "server/gravelond.h"
#include "server/identity_providers.h"

namespace server::testing {

// A self-signed certificate for 127.0.0.1, written as cert.pem and key.pem into `folder`.
void WriteSelfSignedCertificate(const std::filesystem::path& folder);

// Answers each known token or code with its identity; anything else is refused.
class FakeIdentityProviders : public IdentityProviders {
 public:
  void AcceptGoogle(const std::string& idToken, const std::string& subject,
                    std::optional<std::string> name = std::nullopt);
  void AcceptPlayGames(const std::string& code, const std::string& subject);
  void SetUnreachable(bool unreachable) { unreachable_ = unreachable; }
  // From now on a Play Games code is accepted only when `redeem` also accepts it with the
  // verifier and redirect URI the client sent (a test's authorisation server).
  using CodeRedeemer = std::function<bool(const std::string& code, const std::string& verifier,
                                          const std::string& redirectUri)>;
  void RedeemPlayGamesCodesWith(CodeRedeemer redeem);

  IdentityResult VerifyGoogleIdToken(std::string_view idToken) override;
  IdentityResult ExchangePlayGamesCode(std::string_view code, std::string_view codeVerifier,
                                       std::string_view redirectUri) override;

 private:
  IdentityResult Lookup(const std::map<std::string, VerifiedIdentity, std::less<>>& known,
                        std::string_view key);
  std::mutex mutex_;
  std::map<std::string, VerifiedIdentity, std::less<>> google_;
  std::map<std::string, VerifiedIdentity, std::less<>> playGames_;
  std::atomic<bool> unreachable_{false};
  CodeRedeemer redeem_;
};

struct Session {
  std::string playerId;
  std::string token;
};

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Settings a test changes before StartServer(); SetUp starts one with the defaults.
  virtual void Configure(ServerConfig&) {}

  httplib::Result Post(const std::string& path, const nlohmann::json& body,
                       const std::string& token = "");
  httplib::Result Put(const std::string& path, const std::string& body,
                      const std::string& token = "", const httplib::Headers& extra = {});
  httplib::Result Get(const std::string& path, const std::string& token = "");

  // Signs in anonymously with `deviceCredential` (made long enough from a short tag).
  Session SignInAnonymously(const std::string& deviceTag);
  static std::string Credential(const std::string& deviceTag);
  std::string FilePath(const Session& session, const std::string& key) const;

  void AdvanceClock(std::int64_t ms) { nowMs_ += ms; }

  std::filesystem::path dataDir_;
  FakeIdentityProviders identity_;
  std::atomic<std::int64_t> nowMs_{1'800'000'000'000};
  std::unique_ptr<Gravelond> server_;
  std::unique_ptr<httplib::Client> client_;
};

nlohmann::json JsonOf(const httplib::Result& result);
std::string ErrorCodeOf(const httplib::Result& result);

}  // namespace server::testing
