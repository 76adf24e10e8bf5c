#pragma once
// A stand-in for Google's OAuth endpoints on loopback (plain HTTP, a port of its own), as
// strict as the real ones about what the game sends: the authorisation endpoint checks
// the client, the loopback redirect URI and the S256 challenge, and redirects with a code
// and the game's state as its user decides (sign in, cancel, or never finish); the token
// endpoint exchanges each code once, for its own verifier and redirect URI, for an ID
// token. Starts in the constructor, stops in the destructor.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gravelon::account_test {

class FakeOAuthProvider {
 public:
  explicit FakeOAuthProvider(std::string clientId);
  ~FakeOAuthProvider();
  FakeOAuthProvider(const FakeOAuthProvider&) = delete;
  FakeOAuthProvider& operator=(const FakeOAuthProvider&) = delete;

  std::string AuthorizationUrl() const { return origin_ + "/authorize"; }
  std::string TokenUrl() const { return origin_ + "/token"; }

  enum class User { SignsIn, Cancels, NeverFinishes };
  // What the player does in the browser at the next authorisations, and as whom.
  void SetUser(User user, std::string account = "player");

  // The ID token the token endpoint hands out for `account`; the code of its n-th sign-in.
  static std::string IdTokenFor(const std::string& account) { return "id-token-of-" + account; }
  static std::string CodeFor(const std::string& account, int n) {
    return "code-" + std::to_string(n) + "-of-" + account;
  }

  // Takes a code once, as a token endpoint does: true when it was issued, not yet used, and
  // `verifier` and `redirectUri` are those of its authorisation.
  bool Redeem(const std::string& code, const std::string& verifier, const std::string& redirectUri);

  int authorizations() const;
  int tokenRequests() const;
  // The query of the last authorisation request.
  std::map<std::string, std::string> lastAuthorization() const;

 private:
  struct Issued {
    std::string challenge, redirectUri, account;
  };
  void Route();

  std::string clientId_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string origin_;
  mutable std::mutex mutex_;
  User user_ = User::SignsIn;
  std::string account_ = "player";
  std::map<std::string, int> signIns_;  // per account
  std::map<std::string, Issued> codes_;
  std::map<std::string, std::string> lastAuthorization_;
  int authorizations_ = 0;
  int tokenRequests_ = 0;
};

}  // namespace gravelon::account_test
