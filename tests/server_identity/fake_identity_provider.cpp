/*
 * Runs an HTTP server on its own thread and answers from state that the tests set through the
 * methods here. The setters and the request handlers share that state under one mutex, so a test
 * can change the answers while the server is running. A code moves from codes_ to issued_ when it
 * is exchanged, and the player endpoint then recognises the access token made from it.
 */
#include "server_identity/fake_identity_provider.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

void AnswerJson(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

}  // namespace

// Routes are registered before listening begins, and the port is bound before the thread starts so
// that origin_ is complete when the constructor returns.
FakeIdentityProvider::FakeIdentityProvider() : server_(std::make_unique<httplib::Server>()) {
  Route();
  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("the fake identity provider could not bind");
  origin_ = "http://127.0.0.1:" + std::to_string(port);
  // listen_after_bind blocks until the server stops, hence the separate thread. The loop below
  // holds the constructor until the server reports that it is running.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeIdentityProvider::~FakeIdentityProvider() { Stop(); }

void FakeIdentityProvider::Stop() {
  // After one join the thread is no longer joinable, so the destructor does nothing when a test
  // has already called Stop.
  if (!thread_.joinable()) return;
  // Stopping comes before joining, because the thread ends only when listen_after_bind returns.
  server_->stop();
  thread_.join();
}

void FakeIdentityProvider::ServeKeys(std::vector<nlohmann::json> keys, std::string cacheControl) {
  std::lock_guard lock(mutex_);
  keys_ = nlohmann::json(std::move(keys));
  cacheControl_ = std::move(cacheControl);
}

int FakeIdentityProvider::jwksRequests() const {
  std::lock_guard lock(mutex_);
  return jwksRequests_;
}

void FakeIdentityProvider::ExpectClient(std::string clientId, std::string clientSecret) {
  std::lock_guard lock(mutex_);
  clientId_ = std::move(clientId);
  clientSecret_ = std::move(clientSecret);
}

void FakeIdentityProvider::AcceptCode(FakeAuthorisationCode code) {
  std::lock_guard lock(mutex_);
  codes_.push_back(std::move(code));
}

void FakeIdentityProvider::FailKeySet(int status, std::string body) {
  std::lock_guard lock(mutex_);
  // Nothing resets this flag, so a later ServeKeys does not bring the keys back.
  keySetFails_ = true;
  keySetStatus_ = status;
  keySetFailureBody_ = std::move(body);
}

void FakeIdentityProvider::FailTokenEndpoint(int status) {
  std::lock_guard lock(mutex_);
  tokenStatus_ = status;
}

std::vector<std::string> FakeIdentityProvider::lastTokenRequestFields() const {
  std::lock_guard lock(mutex_);
  return tokenRequestFields_;
}

int FakeIdentityProvider::tokenRequests() const {
  std::lock_guard lock(mutex_);
  return tokenRequests_;
}

void FakeIdentityProvider::Route() {
  server_->Get("/jwks", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    // Counted before the failure branch, so requests that are answered with an error count as
    // well.
    ++jwksRequests_;
    if (keySetFails_) {
      response.status = keySetStatus_;
      return response.set_content(keySetFailureBody_, "application/json");
    }
    if (!cacheControl_.empty()) response.set_header("Cache-Control", cacheControl_);
    AnswerJson(response, 200, {{"keys", keys_}});
  });

  server_->Post("/token", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    ++tokenRequests_;
    tokenRequestFields_.clear();
    // The parameters are kept in a multimap ordered by name, which is what makes the recorded list
    // sorted.
    for (const auto& field : request.params) tokenRequestFields_.push_back(field.first);
    // An exact comparison: a content type with a charset parameter appended gets 400.
    if (request.get_header_value("Content-Type") != "application/x-www-form-urlencoded")
      return AnswerJson(response, 400, {{"error", "invalid_request"}});
    // A forced failure is answered before the client and the code are checked, so the code is not
    // used up and can still be exchanged later.
    if (tokenStatus_ != 200)
      return AnswerJson(response, tokenStatus_, {{"error", "backend_error"}});
    if (request.get_param_value("client_id") != clientId_ ||
        request.get_param_value("client_secret") != clientSecret_)
      return AnswerJson(response, 401, {{"error", "invalid_client"}});
    if (request.get_param_value("grant_type") != "authorization_code")
      return AnswerJson(response, 400, {{"error", "unsupported_grant_type"}});
    // Code, verifier and redirect URI must all match the same entry. A wrong verifier therefore
    // gets invalid_grant and leaves the code in place.
    const auto code = std::find_if(codes_.begin(), codes_.end(), [&](const auto& candidate) {
      return candidate.code == request.get_param_value("code") &&
             candidate.codeVerifier == request.get_param_value("code_verifier") &&
             candidate.redirectUri == request.get_param_value("redirect_uri");
    });
    if (code == codes_.end()) return AnswerJson(response, 400, {{"error", "invalid_grant"}});
    nlohmann::json answer = {
        {"access_token", "access-" + code->code}, {"token_type", "Bearer"}, {"expires_in", 3599}};
    if (!code->idToken.empty()) answer["id_token"] = code->idToken;
    // Copied before the erase, which removes the entry and invalidates the iterator. A second
    // exchange of the same code then finds nothing and gets invalid_grant.
    issued_.push_back(*code);
    codes_.erase(code);
    AnswerJson(response, 200, answer);
  });

  server_->Get("/players/me", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string authorisation = request.get_header_value("Authorization");
    // For code-1 the header must read exactly "Bearer access-code-1". Issued entries are not
    // removed, so the token works for repeated requests.
    const auto player = std::find_if(issued_.begin(), issued_.end(), [&](const auto& issued) {
      return authorisation == "Bearer access-" + issued.code;
    });
    if (player == issued_.end())
      return AnswerJson(response, 401, {{"error", {{"code", 401}, {"status", "UNAUTHENTICATED"}}}});
    AnswerJson(response, 200,
               {{"kind", "games#player"},
                {"playerId", player->playerId},
                {"displayName", player->displayName}});
  });
}

}  // namespace testsupport
