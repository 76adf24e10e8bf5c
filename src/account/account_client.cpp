/*
 * Turns account, room-ticket and cloud-file calls into HTTP exchanges on the client's worker and
 * their JSON answers into ApiReply values. Sign-ins go through SignInCall, whose answer
 * AdoptSession stores as the new session; calls for a signed-in player go through SignedInCall and
 * SendSignedIn, which add the bearer token and may renew the session once. SignOut runs its own
 * exchange, and the health calls need no session. The secrets live in one Shared block under a
 * mutex, and code works on copies of them, so no lock is held during a network exchange.
 */
#include "account/account_client.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace gravelon {

// Held by shared_ptr so that a queued or running exchange keeps the secrets alive by itself. Read
// through Snapshot and write through Store: both the calling thread and the worker touch them.
struct AccountClient::Shared {
  explicit Shared(AccountCredentials file) : credentials(std::move(file)) {}
  std::mutex mutex;
  AccountCredentials credentials;
  AccountSecrets secrets;

  // Returns a copy, so the caller can build requests from it after the lock is gone. The copy does
  // not follow later changes; take a new one after a renewal.
  AccountSecrets Snapshot() {
    std::lock_guard lock(mutex);
    return secrets;
  }
  // Replaces all three fields at once, so start from a Snapshot and change what differs, or the
  // other fields are lost.
  void Store(const AccountSecrets& next) {
    std::lock_guard lock(mutex);
    // Unchanged secrets cost no file write, for example a sign-out when no session is held.
    if (next == secrets) return;
    secrets = next;
    // Saved while the lock is still held, so two stores reach the file in the same order as they
    // reach memory.
    credentials.Save(secrets);
  }
};

namespace {

using Json = nlohmann::json;
using platform::http::HttpConnection;
using platform::http::Request;
using platform::http::Response;

// Passed both as the request's own timeout and as the limit of the task around it, so a renewal
// and a resend share the one task limit.
constexpr float kCallSeconds = 10;
constexpr float kFileSeconds = 30;  // a profile with decals is megabytes

// A missing field and one of another type both read as empty, so callers test for empty instead of
// catching exceptions. `json` must be an object or null.
std::string Text(const Json& json, const char* name) {
  const auto it = json.find(name);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Integers only: a missing field, a string such as "7" or a fraction such as 7.5 gives 0.
std::int64_t Number(const Json& json, const char* name) {
  const auto it = json.find(name);
  return it != json.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Builds the error for an answer the caller has already rejected. With no answer the status is 0
// and the transport's text is the message; otherwise the code and message come from the body's
// "error" object.
ApiError ErrorOf(const Response& response) {
  if (!response.answered()) return {0, "unreachable", response.transportError};
  ApiError error{.httpStatus = response.status};
  // The `false` turns off exceptions: a body that is not JSON, such as a proxy's HTML page,
  // becomes a discarded value that fails is_object below.
  const Json json = Json::parse(response.body, nullptr, false);
  if (json.is_object() && json.contains("error") && json["error"].is_object()) {
    error.code = Text(json["error"], "code");
    error.message = Text(json["error"], "message");
  }
  // Leaves `code` empty when the server gave none, but the message is filled in: a bare 502 reads
  // "the server answered 502".
  if (error.message.empty())
    error.message = "the server answered " + std::to_string(response.status);
  return error;
}

// Server-made identifiers and our keys go into paths as they are: refuse anything else.
bool IsPathSafe(const std::string& text) {
  // Empty would leave a hole in the path, so FilesRequest tests for an absent key before asking.
  if (text.empty() || text.size() > 128) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
      return false;
  // Dots are allowed inside names, but these two alone are path steps: "/v1/players/../files"
  // would name another resource. "a.b" passes, "a/b" has already failed on the slash.
  return text != "." && text != "..";
}

// A null `body` sends no body at all, while an empty object sends "{}". The path is used as given,
// without escaping.
Request JsonRequest(std::string method, std::string path, const Json& body, float seconds) {
  return Request{.method = std::move(method),
                 .path = std::move(path),
                 .body = body.is_null() ? std::string() : body.dump(),
                 .timeoutSeconds = seconds};
}

// `T` cannot be deduced from the error, so callers name it.
template <class T>
ApiReply<T> Failure(ApiError error) {
  return ApiReply<T>{.value = std::nullopt, .error = std::move(error)};
}

// The sign-in answer: the new session becomes the held one.
std::optional<SignedIn> AdoptSession(AccountClient::Shared& shared, const Response& response) {
  const Json json = Json::parse(response.body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // `created` is optional and defaults to false; the player and token are required below.
  SignedIn in{.playerId = Text(json, "playerId"), .created = json.value("created", false)};
  const std::string token = Text(json, "sessionToken");
  // Checked before anything is stored, so an incomplete answer leaves the held session as it was.
  if (in.playerId.empty() || token.empty()) return std::nullopt;
  // Starting from the current secrets keeps the device credential, which the answer does not
  // carry.
  AccountSecrets next = shared.Snapshot();
  next.sessionToken = token;
  next.playerId = in.playerId;
  shared.Store(next);
  return in;
}

// Worker: a session again for the same player, after the server refused the held one.
bool RenewSession(HttpConnection& connection, AccountClient::Shared& shared) {
  const AccountSecrets before = shared.Snapshot();
  // Without a credential there is nothing to sign in with, and without a known player the answer
  // could not be compared.
  if (before.deviceCredential.empty() || before.playerId.empty()) return false;
  const Response response =
      connection.Send(JsonRequest("POST", "/v1/sign-in/anonymous",
                                  {{"deviceCredential", before.deviceCredential}}, kCallSeconds));
  if (response.status != 200) return false;
  const Json json = Json::parse(response.body, nullptr, false);
  // The device credential may lead to another player than the held session's. Adopting that
  // session would send the pending call, perhaps a file save, to the wrong account, so the player
  // is compared before AdoptSession stores anything.
  if (!json.is_object() || Text(json, "playerId") != before.playerId) return false;
  return AdoptSession(shared, response).has_value();
}

using MakeRequest = std::function<std::optional<Request>(const AccountSecrets&)>;

// Worker: a call for the signed-in player, signing in again once after a 401.
Response SendSignedIn(HttpConnection& connection, AccountClient::Shared& shared,
                      const MakeRequest& make, ApiError& refused) {
  // At most two rounds. A first 401 followed by a successful renewal loops; a second 401 is
  // returned as it is, so a server that keeps refusing cannot hold the worker here.
  for (int attempt = 0;; ++attempt) {
    // Taken again in each round, so the second one carries the token RenewSession has just stored.
    const AccountSecrets secrets = shared.Snapshot();
    if (secrets.sessionToken.empty()) {
      // A filled `refused` means nothing was sent in this round and the returned Response is
      // empty; callers must look at `refused` first.
      refused = {401, "unauthorized", "sign in first"};
      return {};
    }
    // Built anew for each round from that round's secrets, so `make` must be callable twice and
    // must not move its captures out.
    auto request = make(secrets);
    if (!request) {
      refused = {0, "invalid_request", "the player or file name cannot be used"};
      return {};
    }
    request->headers["Authorization"] = "Bearer " + secrets.sessionToken;
    Response response = connection.Send(*request);
    // When the renewal fails, the caller gets the original 401, not the renewal's own error.
    if (response.status != 401 || attempt > 0 || !RenewSession(connection, shared)) return response;
  }
}

}  // namespace

// An exact match: a newer protocol is as incompatible as an older one, and an absent number reads
// as 0, which does not match 1.
bool ServerHealth::compatible() const {
  return service == "gravelond" && protocol == kAccountProtocolVersion;
}

AccountClient::AccountClient(std::unique_ptr<platform::http::HttpClient> http,
                             AccountCredentials credentials)
    : http_(std::move(http)), shared_(std::make_shared<Shared>(std::move(credentials))) {
  // No lock is needed: no exchange has been given `shared_` yet.
  shared_->secrets = shared_->credentials.Load();
}

// The worker is joined first: no exchange outlives what it uses.
AccountClient::~AccountClient() { http_.reset(); }

// Looks at the held token without asking the server, which may have ended that session already.
bool AccountClient::HasSession() const { return !shared_->Snapshot().sessionToken.empty(); }
std::string AccountClient::PlayerId() const { return shared_->Snapshot().playerId; }

// Succeeds for any JSON object answered with 200, even from another service or protocol; the
// caller decides with compatible().
engine::Task<ApiReply<ServerHealth>> AccountClient::Health() {
  using Reply = ApiReply<ServerHealth>;
  return http_->Run<Reply>(
      [](HttpConnection& connection, std::string&) {
        const Response response =
            connection.Send(JsonRequest("GET", "/v1/health", nullptr, kReachabilityTimeoutSeconds));
        if (response.status != 200) return Failure<ServerHealth>(ErrorOf(response));
        const Json json = Json::parse(response.body, nullptr, false);
        if (!json.is_object()) return Failure<ServerHealth>({200, "invalid", "not a server"});
        return Reply{.value = ServerHealth{.service = Text(json, "service"),
                                           .protocol = static_cast<int>(Number(json, "protocol")),
                                           .instance = Text(json, "instance")}};
      },
      kReachabilityTimeoutSeconds);
}

// Folds every failure into false: no answer, a status other than 200, a body that is not an
// object, or a wrong service or protocol. Use Health when the reason matters.
engine::Task<bool> AccountClient::Reachable() {
  return http_->Run<bool>(
      [](HttpConnection& connection, std::string&) {
        const Response response =
            connection.Send(JsonRequest("GET", "/v1/health", nullptr, kReachabilityTimeoutSeconds));
        if (response.status != 200) return false;
        const Json json = Json::parse(response.body, nullptr, false);
        return json.is_object() &&
               ServerHealth{.service = Text(json, "service"),
                            .protocol = static_cast<int>(Number(json, "protocol"))}
                   .compatible();
      },
      kReachabilityTimeoutSeconds);
}

namespace {

// Shared by the three ways to sign in. A 401 here is a plain failure: there is no session to renew
// yet.
engine::Task<ApiReply<SignedIn>> SignInCall(platform::http::HttpClient& http,
                                            std::shared_ptr<AccountClient::Shared> shared,
                                            std::string path, Json body) {
  return http.Run<ApiReply<SignedIn>>(
      [shared, path = std::move(path), body = std::move(body)](HttpConnection& connection,
                                                               std::string&) {
        const Response response = connection.Send(JsonRequest("POST", path, body, kCallSeconds));
        if (response.status != 200) return Failure<SignedIn>(ErrorOf(response));
        // The session is stored on the worker, before the task resumes, so HasSession is already
        // true when the caller sees the reply.
        auto in = AdoptSession(*shared, response);
        if (!in) return Failure<SignedIn>({200, "invalid", "the sign-in answer is incomplete"});
        return ApiReply<SignedIn>{.value = std::move(*in)};
      },
      kCallSeconds);
}

// Common path of the calls that need a session. `make` builds the request from the current
// secrets, and `parse` turns a 2xx answer into the value or gives nullopt for one it cannot use.
// Both run on the worker, so they capture copies and not the client.
template <class T>
engine::Task<ApiReply<T>> SignedInCall(platform::http::HttpClient& http,
                                       std::shared_ptr<AccountClient::Shared> shared,
                                       MakeRequest make,
                                       std::function<std::optional<T>(const Response&)> parse,
                                       float seconds) {
  return http.Run<ApiReply<T>>(
      [shared, make = std::move(make), parse = std::move(parse)](HttpConnection& connection,
                                                                 std::string&) {
        ApiError refused;
        const Response response = SendSignedIn(connection, *shared, make, refused);
        // Must come before the status test: a refused call has an empty Response, which ErrorOf
        // would report as a connection failure.
        if (!refused.code.empty()) return Failure<T>(std::move(refused));
        // Integer division takes the whole class: 204 / 100 is 2 and passes, 304 / 100 is 3 and
        // fails.
        if (response.status / 100 != 2) return Failure<T>(ErrorOf(response));
        auto value = parse(response);
        if (!value) return Failure<T>({response.status, "invalid", "unexpected answer"});
        return ApiReply<T>{.value = std::move(*value)};
      },
      seconds);
}

// Turns a failed parse and a non-object alike into null, so callers need one is_null test. A
// discarded parse result is not null by itself.
Json ParsedObject(const Response& response) {
  Json json = Json::parse(response.body, nullptr, false);
  return json.is_object() ? json : Json();
}

// For calls where a 2xx status says it all; the body is ignored.
std::optional<bool> Done(const Response&) { return true; }

}  // namespace

engine::Task<ApiReply<SignedIn>> AccountClient::SignInAnonymously() {
  AccountSecrets secrets = shared_->Snapshot();
  // The credential is stored before the request leaves. If the answer is lost, the next attempt
  // sends the same credential and not a fresh one.
  if (secrets.deviceCredential.empty()) {
    secrets.deviceCredential = AccountCredentials::NewDeviceCredential();
    shared_->Store(secrets);
  }
  return SignInCall(*http_, shared_, "/v1/sign-in/anonymous",
                    {{"deviceCredential", secrets.deviceCredential}});
}

// Sends the device credential along with the Google token, creating it first if this device has
// none.
engine::Task<ApiReply<SignedIn>> AccountClient::SignInWithGoogle(std::string idToken) {
  AccountSecrets secrets = shared_->Snapshot();
  if (secrets.deviceCredential.empty()) {
    secrets.deviceCredential = AccountCredentials::NewDeviceCredential();
    shared_->Store(secrets);
  }
  return SignInCall(
      *http_, shared_, "/v1/sign-in/google",
      {{"idToken", std::move(idToken)}, {"deviceCredential", secrets.deviceCredential}});
}

// The three values go to the server as given; this side adds the device credential, created on
// first use as in SignInAnonymously.
engine::Task<ApiReply<SignedIn>> AccountClient::SignInWithPlayGames(std::string code,
                                                                    std::string verifier,
                                                                    std::string redirectUri) {
  AccountSecrets secrets = shared_->Snapshot();
  if (secrets.deviceCredential.empty()) {
    secrets.deviceCredential = AccountCredentials::NewDeviceCredential();
    shared_->Store(secrets);
  }
  return SignInCall(*http_, shared_, "/v1/sign-in/play-games",
                    {{"code", std::move(code)},
                     {"codeVerifier", std::move(verifier)},
                     {"redirectUri", std::move(redirectUri)},
                     {"deviceCredential", secrets.deviceCredential}});
}

// Adds an identity to the signed-in player: the held session stays, and the answer's body is not
// read.
engine::Task<ApiReply<bool>> AccountClient::LinkGoogle(std::string idToken) {
  Json body{{"idToken", std::move(idToken)}};
  // `body` is captured by copy and not moved into the request, because a renewed session builds
  // the request a second time.
  return SignedInCall<bool>(
      *http_, shared_,
      [body](const AccountSecrets&) {
        return JsonRequest("POST", "/v1/me/identities/google", body, kCallSeconds);
      },
      Done, kCallSeconds);
}

engine::Task<ApiReply<bool>> AccountClient::LinkPlayGames(std::string code, std::string verifier,
                                                          std::string redirectUri) {
  Json body{{"code", std::move(code)},
            {"codeVerifier", std::move(verifier)},
            {"redirectUri", std::move(redirectUri)}};
  return SignedInCall<bool>(
      *http_, shared_,
      [body](const AccountSecrets&) {
        return JsonRequest("POST", "/v1/me/identities/play-games", body, kCallSeconds);
      },
      Done, kCallSeconds);
}

// Not built on SignedInCall, which would answer a 401 by opening a new session just to end it.
engine::Task<ApiReply<bool>> AccountClient::SignOut() {
  auto shared = shared_;
  return http_->Run<ApiReply<bool>>(
      [shared](HttpConnection& connection, std::string&) {
        AccountSecrets secrets = shared->Snapshot();
        // With no token there is nothing to revoke, and the call succeeds without contacting the
        // server.
        if (!secrets.sessionToken.empty()) {
          Request request = JsonRequest("POST", "/v1/sign-out", nullptr, kCallSeconds);
          request.headers["Authorization"] = "Bearer " + secrets.sessionToken;
          const Response response = connection.Send(request);
          // 401: the server had already ended it.
          if (response.status / 100 != 2 && response.status != 401)
            return Failure<bool>(ErrorOf(response));
        }
        // Reached after a 2xx, a 401 or no token. After any other answer the token is still held,
        // so signing out can be tried again. The player and device credential stay.
        secrets.sessionToken.clear();
        shared->Store(secrets);
        return ApiReply<bool>{.value = true};
      },
      kCallSeconds);
}

engine::Task<ApiReply<PlayerProfile>> AccountClient::Me() {
  return SignedInCall<PlayerProfile>(
      *http_, shared_,
      [](const AccountSecrets&) { return JsonRequest("GET", "/v1/me", nullptr, kCallSeconds); },
      [](const Response& response) -> std::optional<PlayerProfile> {
        const Json json = ParsedObject(response);
        // Any object is accepted; missing names come out empty.
        if (json.is_null()) return std::nullopt;
        PlayerProfile profile{.playerId = Text(json, "playerId"),
                              .displayName = Text(json, "displayName")};
        // `linked` is optional, and entries that are not strings are skipped without failing the
        // profile.
        if (auto it = json.find("linked"); it != json.end() && it->is_array())
          for (const auto& p : *it)
            if (p.is_string()) profile.linked.push_back(p.get<std::string>());
        return profile;
      },
      kCallSeconds);
}

engine::Task<ApiReply<std::string>> AccountClient::UpdateDisplayName(std::string name) {
  Json body{{"displayName", std::move(name)}};
  return SignedInCall<std::string>(
      *http_, shared_,
      [body](const AccountSecrets&) {
        return JsonRequest("PUT", "/v1/me/display-name", body, kCallSeconds);
      },
      [](const Response& response) -> std::optional<std::string> {
        const Json json = ParsedObject(response);
        // An absent name is an error, while an empty one is passed on as the stored value.
        if (json.is_null() || !json.contains("displayName")) return std::nullopt;
        return Text(json, "displayName");
      },
      kCallSeconds);
}

namespace {

// Builds /v1/players/<player>/files, plus /<key> when `key` is not empty. The empty body is left
// for SaveFile to fill.
std::optional<Request> FilesRequest(const AccountSecrets& secrets, std::string method,
                                    const std::string& key, float seconds) {
  // nullopt makes SendSignedIn report "invalid_request" without sending anything. An empty key is
  // allowed and means the list of files.
  if (!IsPathSafe(secrets.playerId) || (!key.empty() && !IsPathSafe(key))) return std::nullopt;
  std::string path = "/v1/players/" + secrets.playerId + "/files";
  if (!key.empty()) path += "/" + key;
  return JsonRequest(std::move(method), std::move(path), nullptr, seconds);
}

CloudFile FileOf(const Json& json) {
  return {
      .key = Text(json, "key"), .size = Number(json, "size"), .version = Number(json, "version")};
}

}  // namespace

engine::Task<ApiReply<RoomTicket>> AccountClient::IssueRoomTicket() {
  return SignedInCall<RoomTicket>(
      *http_, shared_,
      [](const AccountSecrets&) {
        // The body is "{}", not empty as it would be with a null Json.
        return JsonRequest("POST", "/v1/rooms/ticket", Json::object(), kCallSeconds);
      },
      [](const Response& response) -> std::optional<RoomTicket> {
        const Json json = ParsedObject(response);
        if (json.is_null() || Text(json, "ticket").empty()) return std::nullopt;
        // Range-checked as 64 bits before narrowing, so 65537 becomes 0 and not port 1.
        const std::int64_t port = Number(json, "roomPort");
        return RoomTicket{.ticket = Text(json, "ticket"),
                          .playerId = Text(json, "playerId"),
                          .nickname = Text(json, "nickname"),
                          .roomPort = port > 0 && port < 65536 ? static_cast<int>(port) : 0};
      },
      kCallSeconds);
}

engine::Task<ApiReply<std::vector<CloudFile>>> AccountClient::ListFiles() {
  return SignedInCall<std::vector<CloudFile>>(
      *http_, shared_,
      [](const AccountSecrets& s) { return FilesRequest(s, "GET", "", kCallSeconds); },
      [](const Response& response) -> std::optional<std::vector<CloudFile>> {
        const Json json = ParsedObject(response);
        // `contains` has to come first: operator[] on a const Json needs the key to exist.
        if (json.is_null() || !json.contains("files") || !json["files"].is_array())
          return std::nullopt;
        std::vector<CloudFile> files;
        // Entries that are not objects are dropped, so one odd entry does not lose the list.
        for (const auto& f : json["files"])
          if (f.is_object()) files.push_back(FileOf(f));
        return files;
      },
      kCallSeconds);
}

// The body is the file's raw bytes, not JSON; the version travels in a header.
engine::Task<ApiReply<LoadedFile>> AccountClient::LoadFile(std::string key) {
  return SignedInCall<LoadedFile>(
      *http_, shared_,
      [key](const AccountSecrets& s) { return FilesRequest(s, "GET", key, kFileSeconds); },
      [](const Response& response) -> std::optional<LoadedFile> {
        LoadedFile file{.bytes = response.body};
        // std::stoll throws when the header is missing, not a number or out of range. The bytes
        // are still returned then, with version 0.
        try {
          file.version = std::stoll(response.Header("Gravelon-Version"));
        } catch (const std::exception&) {
          file.version = 0;
        }
        return file;
      },
      kFileSeconds);
}

engine::Task<ApiReply<CloudFile>> AccountClient::SaveFile(
    std::string key, std::string bytes, std::optional<std::int64_t> replacesVersion) {
  // The request maker is held in a std::function, whose copies copy its captures. Sharing the
  // bytes keeps such copies cheap for a file of megabytes.
  auto shared_bytes = std::make_shared<const std::string>(std::move(bytes));
  return SignedInCall<CloudFile>(
      *http_, shared_,
      [key, shared_bytes, replacesVersion](const AccountSecrets& s) {
        auto request = FilesRequest(s, "PUT", key, kFileSeconds);
        if (!request) return request;
        // Copied, not moved: a second round after a 401 needs the same bytes again.
        request->body = *shared_bytes;
        request->contentType = "application/octet-stream";
        // Without a version no header is sent, which differs from sending 0.
        if (replacesVersion)
          request->headers["Gravelon-Replaces-Version"] = std::to_string(*replacesVersion);
        return request;
      },
      [](const Response& response) -> std::optional<CloudFile> {
        const Json json = ParsedObject(response);
        if (json.is_null()) return std::nullopt;
        return FileOf(json);
      },
      kFileSeconds);
}

}  // namespace gravelon
