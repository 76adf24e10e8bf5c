/*
 * Maps the /v1 HTTP routes onto the account and file services and turns their results into
 * replies. InstallHttpApi creates one Routes object that all request threads share; its handlers
 * keep no state of their own between requests. A handler that acts for a player starts with
 * SignedIn or Owner, which either yields the player id or has already written the refusal, so the
 * handler must then return without touching the response. After that it parses the body, calls the
 * service and sends JSON, except that a loaded file goes out as raw bytes and a sign-out has no
 * body.
 */
#include "server/http/http_api.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "server/http/replies.h"
#include "server/http/request_bodies.h"
#include "server/tickets/room_ticket.h"
#include "server/version.h"

namespace server {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;

// Request header of a save, naming the version the client believes it overwrites. Loads answer
// with the other header, and a save reports its new version in JSON.
constexpr const char* kReplacesVersionHeader = "Gravelon-Replaces-Version";
constexpr const char* kVersionHeader = "Gravelon-Version";

// For errors from parsers and services. ReplyError replaces the text of an internal error, so the
// detail must be logged here first or it is lost.
void ReplyFailure(Response& response, const Error& error) {
  if (error.code == ErrorCode::kInternal) spdlog::error("request failed: {}", error.message);
  ReplyError(response, error);
}

Json SignInJson(const SignInResult& result) {
  return {{"playerId", result.playerId},
          {"sessionToken", result.sessionToken},
          {"expiresAt", result.expiresAtMs},
          {"created", result.created}};
}

// Shared by listing and saving, so both describe a file in the same form. Times stay in
// milliseconds although the JSON key drops the suffix.
Json FileJson(const FileInfo& file) {
  return {{"key", file.key},
          {"size", file.size},
          {"version", file.version},
          {"updatedAt", file.updatedAtMs}};
}

// A missing header reads as an empty string and gives nullopt, as does the bare prefix of 7
// characters; "Bearer x" gives "x". The prefix must match exactly, case included.
std::optional<std::string> BearerToken(const Request& request) {
  std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  if (header.size() <= kPrefix.size() || !header.starts_with(kPrefix)) return std::nullopt;
  return header.substr(kPrefix.size());
}

// The routes, sharing the services; each handler is short and says what it answers.
class Routes {
 public:
  explicit Routes(const HttpApiParts& parts) : p_(parts) {}

  // In the file routes the first capture is the player id, which cannot contain a slash, and the
  // second is the file key, which can. Owner, LoadFile and SaveFile read these captures by number,
  // so changing the groups means changing them too.
  void Install(httplib::Server& server) {
    server.Get("/v1/health", [this](const Request&, Response& r) { Health(r); });
    server.Post("/v1/sign-in/anonymous", Bind(&Routes::SignInAnonymous));
    server.Post("/v1/sign-in/google", Bind(&Routes::SignInGoogle));
    server.Post("/v1/sign-in/play-games", Bind(&Routes::SignInPlayGames));
    server.Post("/v1/sign-out", Bind(&Routes::SignOut));
    server.Get("/v1/me", Bind(&Routes::Me));
    server.Put("/v1/me/display-name", Bind(&Routes::DisplayName));
    server.Post("/v1/me/identities/google", Bind(&Routes::LinkGoogle));
    server.Post("/v1/me/identities/play-games", Bind(&Routes::LinkPlayGames));
    server.Get(R"(/v1/players/([^/]+)/files)", Bind(&Routes::ListFiles));
    server.Get(R"(/v1/players/([^/]+)/files/(.+))", Bind(&Routes::LoadFile));
    server.Put(R"(/v1/players/([^/]+)/files/(.+))", Bind(&Routes::SaveFile));
    server.Post("/v1/rooms/ticket", Bind(&Routes::RoomTicket));
  }

 private:
  using Method = void (Routes::*)(const Request&, Response&);
  // The handler holds a bare pointer to this object, so Routes must stay alive while the server
  // can still call it; InstallHttpApi sees to that.
  httplib::Server::Handler Bind(Method method) {
    return [this, method](const Request& q, Response& r) { (this->*method)(q, r); };
  }

  // The signed-in player, or nullopt once the answer (401, 429) is written.
  std::optional<std::string> SignedIn(const Request& request, Response& response) {
    const auto token = BearerToken(request);
    if (!token) {
      ReplyError(response, MakeError(ErrorCode::kUnauthorized, "sign in first"));
      return std::nullopt;
    }
    auto player = p_.accounts.Authenticate(*token);
    if (!player) {
      ReplyFailure(response, player.error());
      return std::nullopt;
    }
    // Take returns the milliseconds to wait, and 0 lets the request through. It runs after
    // authentication because the limit is counted by player id, so a request with a rejected token
    // costs no player anything.
    if (const auto waitMs = p_.perPlayer.Take(player.value(), p_.clock())) {
      ReplyRateLimited(response, waitMs);
      return std::nullopt;
    }
    return std::move(player.value());
  }

  // The signed-in player when it is the one the path names; another player's files are
  // refused whatever the token.
  std::optional<std::string> Owner(const Request& request, Response& response) {
    auto player = SignedIn(request, response);
    if (!player) return std::nullopt;
    // Only for routes whose first capture is a player id. The comparison comes before any file
    // lookup, so the 403 is the same whether or not the file exists.
    if (request.matches[1].str() != *player) {
      ReplyError(response, MakeError(ErrorCode::kForbidden, "these are another player's files"));
      return std::nullopt;
    }
    return player;
  }

  // Needs no token and calls no service, so it answers even when accounts or files fail.
  void Health(Response& response) {
    ReplyJson(response, {{"service", "gravelond"},
                         {"version", ServerVersion()},
                         {"protocol", kHttpProtocolVersion},
                         {"instance", p_.instanceId}});
  }

  // Common ending of the three sign-ins, which differ only in the body they parse and the service
  // call they make.
  void ReplySignIn(Response& response, const Result<SignInResult>& result) {
    if (!result) return ReplyFailure(response, result.error());
    ReplyJson(response, SignInJson(result.value()));
  }

  // Sign-ins take no bearer token, as this is where a client gets one. A malformed body is
  // answered before the account service is called.
  void SignInAnonymous(const Request& request, Response& response) {
    auto body = ParseAnonymousSignInBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    ReplySignIn(response, p_.accounts.SignInAnonymously(body->deviceCredential));
  }

  void SignInGoogle(const Request& request, Response& response) {
    auto body = ParseGoogleSignInBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    ReplySignIn(response, p_.accounts.SignInWithGoogle(body->idToken, body->deviceCredential));
  }

  void SignInPlayGames(const Request& request, Response& response) {
    auto body = ParsePlayGamesSignInBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    ReplySignIn(response, p_.accounts.SignInWithPlayGames(body->code, body->deviceCredential));
  }

  // Reads the token itself instead of going through SignedIn, so signing out is not held back by
  // the per-player limit. The account service decides what an unknown token means.
  void SignOut(const Request& request, Response& response) {
    const auto token = BearerToken(request);
    if (!token) return ReplyError(response, MakeError(ErrorCode::kUnauthorized, "sign in first"));
    if (auto done = p_.accounts.SignOut(*token); !done) return ReplyFailure(response, done.error());
    response.status = 204;
  }

  void Me(const Request& request, Response& response) {
    const auto player = SignedIn(request, response);
    if (!player) return;
    auto profile = p_.accounts.Profile(*player);
    if (!profile) return ReplyFailure(response, profile.error());
    ReplyJson(response, {{"playerId", profile->player.id},
                         {"displayName", profile->player.displayName},
                         {"linked", profile->linkedProviders},
                         {"createdAt", profile->player.createdAtMs},
                         {"lastSeenAt", profile->player.lastSeenAtMs}});
  }

  // Checks the session before the body, so a request without a valid token gets 401 even when its
  // JSON is broken. The reply carries the name the service returned, not the one sent.
  void DisplayName(const Request& request, Response& response) {
    const auto player = SignedIn(request, response);
    if (!player) return;
    auto body = ParseDisplayNameBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    auto stored = p_.accounts.UpdateDisplayName(*player, body->displayName);
    if (!stored) return ReplyFailure(response, stored.error());
    ReplyJson(response, {{"displayName", stored.value()}});
  }

  // The provider string is what the client receives in the reply; it plays no part in the linking,
  // which is finished by now.
  void ReplyLinked(Response& response, const Status& linked, const char* provider) {
    if (!linked) return ReplyFailure(response, linked.error());
    ReplyJson(response, {{"linked", provider}});
  }

  void LinkGoogle(const Request& request, Response& response) {
    const auto player = SignedIn(request, response);
    if (!player) return;
    auto body = ParseGoogleLinkBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    ReplyLinked(response, p_.accounts.LinkGoogle(*player, body.value()), "google");
  }

  void LinkPlayGames(const Request& request, Response& response) {
    const auto player = SignedIn(request, response);
    if (!player) return;
    auto body = ParsePlayGamesLinkBody(request.body);
    if (!body) return ReplyFailure(response, body.error());
    ReplyLinked(response, p_.accounts.LinkPlayGames(*player, body.value()), "play_games");
  }

  void ListFiles(const Request& request, Response& response) {
    const auto player = Owner(request, response);
    if (!player) return;
    auto files = p_.files.List(*player);
    if (!files) return ReplyFailure(response, files.error());
    // Starts as an explicit array: a default Json is null, and a player with no files would get
    // null instead of [].
    Json list = Json::array();
    for (const auto& file : files.value()) list.push_back(FileJson(file));
    ReplyJson(response, {{"files", std::move(list)}});
  }

  void LoadFile(const Request& request, Response& response) {
    const auto player = Owner(request, response);
    if (!player) return;
    auto file = p_.files.Load(*player, request.matches[2].str());
    if (!file) return ReplyFailure(response, file.error());
    // The body is the file's raw bytes, with no room for metadata, so the version travels in a
    // header. A client can send it back when it saves.
    response.set_header(kVersionHeader, std::to_string(file->info.version));
    response.set_content(std::move(file->bytes), "application/octet-stream");
  }

  void SaveFile(const Request& request, Response& response) {
    const auto player = Owner(request, response);
    if (!player) return;
    // Stays empty when the header is absent, which Save can tell apart from an explicit 0.
    std::optional<std::int64_t> replaces;
    if (request.has_header(kReplacesVersionHeader)) {
      const std::string text = request.get_header_value(kReplacesVersionHeader);
      std::int64_t value = -1;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole header must be one non-negative number. "12" passes; "12a" stops before the end,
      // "-1" is negative, and an empty or overflowing value sets the error code. Refusing these
      // keeps a garbled header from being taken for a save without a version.
      if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return ReplyError(response, MakeError(ErrorCode::kInvalidRequest,
                                              "the replaced version must be a number"));
      }
      replaces = value;
    }
    auto saved = p_.files.Save(*player, request.matches[2].str(), request.body, replaces);
    if (!saved) return ReplyFailure(response, saved.error());
    ReplyJson(response, FileJson(saved.value()));
  }

  // The profile is read for the display name alone, and the same nickname goes into the ticket and
  // the reply. The room port is loaded once, so the value tested is the value sent even if another
  // thread changes it meanwhile; when it is 0 the field is left out.
  void RoomTicket(const Request& request, Response& response) {
    const auto player = SignedIn(request, response);
    if (!player) return;
    auto profile = p_.accounts.Profile(*player);
    if (!profile) return ReplyFailure(response, profile.error());
    // The game names a player without a name "Player"; rooms show the same.
    const std::string nickname =
        profile->player.displayName.empty() ? "Player" : profile->player.displayName;
    const auto now = TicketTime(std::chrono::milliseconds(p_.clock()));
    // The clock counts milliseconds, so the lifetime's count is multiplied by 1000: a count of 60
    // at clock 5000 gives 65000.
    nlohmann::json reply{
        {"ticket", IssueRoomTicket(p_.ticketKey, *player, nickname, now)},
        {"playerId", *player},
        {"nickname", nickname},
        {"expiresAt", p_.clock() + std::int64_t(kRoomTicketLifetime.count()) * 1000}};
    // The game finds the rooms on this server's host at this port.
    if (const int roomPort = p_.roomPort.load(); roomPort > 0) reply["roomPort"] = roomPort;
    ReplyJson(response, reply);
  }

  // A copy of the struct, but its reference members still point at the caller's services,
  // limiters, key and port. Those must outlive the request threads; only the instance id and the
  // clock are held here.
  HttpApiParts p_;
};

}  // namespace

void InstallHttpApi(httplib::Server& server, const HttpApiParts& parts) {
  // Owned by the server's handlers, which live as long as the server.
  auto routes = std::make_shared<Routes>(parts);
  routes->Install(server);
  // This capture is what keeps Routes alive after the function returns, since the route handlers
  // hold only a bare pointer. Replacing the exception handler later would destroy Routes while the
  // routes still use it.
  server.set_exception_handler([routes](const Request&, Response& response, std::exception_ptr e) {
    try {
      // Rethrowing is the way to reach the exception's text, and rethrowing a null pointer is
      // undefined, hence the test.
      if (e) std::rethrow_exception(e);
    } catch (const std::exception& error) {
      spdlog::error("request failed: {}", error.what());
    } catch (...) {
      spdlog::error("request failed with an unknown exception");
    }
    // The client gets a fixed message; the exception's own text goes only to the log.
    ReplyError(response, MakeError(ErrorCode::kInternal, "internal error"));
  });
}

}  // namespace server
