/*
 * Serves a small OAuth authorisation-code flow with PKCE on a loopback port, from a thread the
 * object owns. The authorisation route checks the request and then answers as the current user
 * setting says; a sign-in stores its code with the challenge, redirect URI and account. The token
 * route, or a test calling Redeem directly, later uses up that entry. Handlers run on server
 * threads while tests change the user and read the counters, so one mutex guards that shared
 * state.
 */
#include "account/fake_oauth_provider.h"

#include <httplib.h>
#include <openssl/sha.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace gravelon::account_test {
namespace {

// BASE64URL(SHA-256(verifier)), written out here rather than taken from the game's code.
std::string S256(const std::string& verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Digest bytes enter at the low end of bits, and held counts the bits not yet written. The first
  // byte makes 8: one character goes out and 2 bits stay. The second makes 10 and leaves 4, the
  // third makes 12 and leaves none.
  unsigned bits = 0;
  int held = 0;
  for (unsigned char byte : digest) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) out += kAlphabet[(bits >> (held -= 6)) & 63];
  }
  // 32 bytes are 256 bits: 42 characters take 252, and the last 4 are shifted left by 2 to form
  // the 43rd. No padding is added, which is why the authorisation route expects a challenge of 43
  // characters.
  if (held) out += kAlphabet[(bits << (6 - held)) & 63];
  return out;
}

bool IsLoopbackRedirect(const std::string& uri) { return uri.rfind("http://127.0.0.1:", 0) == 0; }

void Refuse(httplib::Response& response, int status, const std::string& error) {
  response.status = status;
  response.set_content(nlohmann::json{{"error", error}}.dump(), "application/json");
}

}  // namespace

FakeOAuthProvider::FakeOAuthProvider(std::string clientId)
    : clientId_(std::move(clientId)), server_(std::make_unique<httplib::Server>()) {
  // Routes are registered before the thread listens, and binding comes first because origin_ needs
  // the chosen port. The wait at the end means that the server is already running when the
  // constructor returns.
  Route();
  const int port = server_->bind_to_any_port("127.0.0.1");
  origin_ = "http://127.0.0.1:" + std::to_string(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeOAuthProvider::~FakeOAuthProvider() {
  // Stopping makes listen_after_bind return; without it the join would never end.
  server_->stop();
  thread_.join();
}

void FakeOAuthProvider::SetUser(User user, std::string account) {
  std::lock_guard lock(mutex_);
  user_ = user;
  account_ = std::move(account);
}

int FakeOAuthProvider::authorizations() const {
  std::lock_guard lock(mutex_);
  return authorizations_;
}
int FakeOAuthProvider::tokenRequests() const {
  std::lock_guard lock(mutex_);
  return tokenRequests_;
}
std::map<std::string, std::string> FakeOAuthProvider::lastAuthorization() const {
  std::lock_guard lock(mutex_);
  return lastAuthorization_;
}

bool FakeOAuthProvider::Redeem(const std::string& code, const std::string& verifier,
                               const std::string& redirectUri) {
  std::lock_guard lock(mutex_);
  const auto it = codes_.find(code);
  if (it == codes_.end()) return false;
  const Issued issued = it->second;
  codes_.erase(it);  // once, whatever the outcome
  return S256(verifier) == issued.challenge && redirectUri == issued.redirectUri;
}

void FakeOAuthProvider::Route() {
  server_->Get("/authorize", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    // Counted and recorded before the checks, so a refused request shows up in both too.
    ++authorizations_;
    lastAuthorization_.clear();
    for (const auto& [name, value] : request.params) lastAuthorization_.emplace(name, value);
    const std::string redirect = request.get_param_value("redirect_uri");
    if (request.get_param_value("client_id") != clientId_ || !IsLoopbackRedirect(redirect) ||
        request.get_param_value("response_type") != "code" ||
        request.get_param_value("code_challenge_method") != "S256" ||
        request.get_param_value("code_challenge").size() != 43 ||
        request.get_param_value("state").empty())
      return Refuse(response, 400, "invalid_request");
    const std::string state = httplib::detail::encode_query_param(request.get_param_value("state"));
    switch (user_) {
      case User::NeverFinishes:
        response.set_content("<p>Choose an account</p>", "text/html");
        return;
      case User::Cancels:
        response.set_redirect(redirect + "?error=access_denied&state=" + state);
        return;
      case User::SignsIn: break;
    }
    // The count starts at zero and is raised first, so an account's first sign-in gets number 1,
    // as in code-1-of-ben.
    const std::string code = CodeFor(account_, ++signIns_[account_]);
    codes_[code] = {request.get_param_value("code_challenge"), redirect, account_};
    response.set_redirect(redirect + "?code=" + httplib::detail::encode_query_param(code) +
                          "&state=" + state);
  });
  server_->Post("/token", [this](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      ++tokenRequests_;
    }
    const std::string code = request.get_param_value("code");
    std::string account;
    {
      // The account is read first because Redeem erases the entry. The lock ends with this block
      // because Redeem takes the same mutex, which is not recursive.
      std::lock_guard lock(mutex_);
      const auto it = codes_.find(code);
      if (it != codes_.end()) account = it->second.account;
    }
    if (request.get_param_value("grant_type") != "authorization_code" ||
        request.get_param_value("client_id") != clientId_)
      return Refuse(response, 400, "invalid_client");
    if (account.empty() || !Redeem(code, request.get_param_value("code_verifier"),
                                   request.get_param_value("redirect_uri")))
      return Refuse(response, 400, "invalid_grant");
    response.set_content(nlohmann::json{{"access_token", "access-" + code},
                                        {"token_type", "Bearer"},
                                        {"expires_in", 3600},
                                        {"id_token", IdTokenFor(account)}}
                             .dump(),
                         "application/json");
  });
}

}  // namespace gravelon::account_test
