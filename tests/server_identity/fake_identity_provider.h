#pragma once
// A stand-in for Google's identity endpoints on loopback, plain HTTP on a port of its
// own: a JWKS endpoint serving whatever keys a test sets, an OAuth token endpoint that
// exchanges the codes a test registers, and a player-info endpoint for the access tokens
// it handed out. Starts in the constructor and stops in the destructor (or at Stop(),
// after which its URLs refuse connections like a provider that is down).
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace testsupport {

struct FakeAuthorisationCode {
  std::string code;
  std::string codeVerifier;
  std::string redirectUri;
  std::string playerId;
  std::string displayName;
  std::string idToken;  // handed back with the access token when not empty
};

class FakeIdentityProvider {
 public:
  FakeIdentityProvider();
  ~FakeIdentityProvider();
  FakeIdentityProvider(const FakeIdentityProvider&) = delete;
  FakeIdentityProvider& operator=(const FakeIdentityProvider&) = delete;

  std::string JwksUrl() const { return origin_ + "/jwks"; }
  std::string TokenUrl() const { return origin_ + "/token"; }
  std::string PlayerInfoUrl() const { return origin_ + "/players/me"; }

  // The JWKS document's "keys" array, and its Cache-Control header.
  void ServeKeys(std::vector<nlohmann::json> keys,
                 std::string cacheControl = "public, max-age=3600");
  int jwksRequests() const;
  // From now on the JWKS endpoint answers `status` with `body` instead of the keys.
  void FailKeySet(int status, std::string body = "{}");

  void ExpectClient(std::string clientId, std::string clientSecret);
  // Each code exchanges once, with its own verifier and redirect URI.
  void AcceptCode(FakeAuthorisationCode code);
  int tokenRequests() const;
  // Until called again with 200, the token endpoint answers `status`.
  void FailTokenEndpoint(int status);
  // The form field names of the last token request, sorted.
  std::vector<std::string> lastTokenRequestFields() const;

  void Stop();

 private:
  void Route();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string origin_;
  mutable std::mutex mutex_;
  nlohmann::json keys_ = nlohmann::json::array();
  std::string cacheControl_;
  int jwksRequests_ = 0;
  bool keySetFails_ = false;
  int keySetStatus_ = 200;
  std::string keySetFailureBody_;
  std::string clientId_;
  std::string clientSecret_;
  std::vector<FakeAuthorisationCode> codes_;
  std::vector<FakeAuthorisationCode> issued_;  // by access token "access-" + code
  int tokenRequests_ = 0;
  int tokenStatus_ = 200;
  std::vector<std::string> tokenRequestFields_;
};

}  // namespace testsupport
