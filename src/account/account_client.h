#pragma once
// The game's side of the accounts and cloud-save server's HTTP API. Each call is an
// awaited task that resumes on the main thread; the requests run on the HTTP client's
// worker. A signed-in call whose session the server refuses (401) signs in again once
// with the device credential and is sent again, unless that sign-in comes back as another
// player. The secrets (device credential, session) are kept by AccountCredentials; the
// client writes them when they change. Main thread, except where said.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "account/account_credentials.h"
#include "engine/task.h"
#include "platform/http/http_client.h"

namespace gravelon {

// What went wrong with a call the server (or the connection) answered.
struct ApiError {
  int httpStatus = 0;  // 0: no answer (the connection failed)
  std::string code;    // the server's wire code ("already_linked", ...); "unreachable"
  std::string message;
};

// A call's answer: its value or the error. The task around it fails only by timing out
// or being cancelled.
template <class T>
struct ApiReply {
  std::optional<T> value;
  ApiError error;
  bool ok() const { return value.has_value(); }
};

struct ServerHealth {
  std::string service;  // "gravelond"
  int protocol = 0;
  std::string instance;
  // The server speaks the protocol this game was built for.
  bool compatible() const;
};

struct SignedIn {
  std::string playerId;
  bool created = false;  // a new player
};

struct PlayerProfile {
  std::string playerId;
  std::string displayName;          // empty: never set
  std::vector<std::string> linked;  // "google", "play_games"
};

struct CloudFile {
  std::string key;
  std::int64_t size = 0;
  std::int64_t version = 0;
};

struct LoadedFile {
  std::string bytes;
  std::int64_t version = 0;
};

// A signed pass into the room service, used once at its hello.
struct RoomTicket {
  std::string ticket;
  std::string playerId;
  std::string nickname;
  int roomPort = 0;  // the room service's UDP port on the server's host; 0: not said
};

// The server's HTTP protocol version this game speaks.
inline constexpr int kAccountProtocolVersion = 1;
// How long the reachability test waits for /v1/health, in seconds.
inline constexpr float kReachabilityTimeoutSeconds = 2;

class AccountClient {
 public:
  // `credentials` names the secrets' file; read now.
  AccountClient(std::unique_ptr<platform::http::HttpClient> http, AccountCredentials credentials);
  ~AccountClient();

  engine::Task<ApiReply<ServerHealth>> Health();
  // The server answered /v1/health with a compatible protocol in time.
  engine::Task<bool> Reachable();

  // Signs in with this device's credential (made and kept at the first call).
  engine::Task<ApiReply<SignedIn>> SignInAnonymously();
  engine::Task<ApiReply<SignedIn>> SignInWithGoogle(std::string idToken);
  engine::Task<ApiReply<SignedIn>> SignInWithPlayGames(std::string code, std::string verifier,
                                                       std::string redirectUri);
  engine::Task<ApiReply<bool>> LinkGoogle(std::string idToken);
  engine::Task<ApiReply<bool>> LinkPlayGames(std::string code, std::string verifier,
                                             std::string redirectUri);
  // Revokes the session on the server and forgets it here; the device credential stays.
  engine::Task<ApiReply<bool>> SignOut();

  engine::Task<ApiReply<PlayerProfile>> Me();
  // The name the server stored.
  engine::Task<ApiReply<std::string>> UpdateDisplayName(std::string name);
  // A ticket for the room service, for the signed-in player.
  engine::Task<ApiReply<RoomTicket>> IssueRoomTicket();

  engine::Task<ApiReply<std::vector<CloudFile>>> ListFiles();
  engine::Task<ApiReply<LoadedFile>> LoadFile(std::string key);
  // Saves `bytes` under `key`; with `replacesVersion` the server refuses (409,
  // "version_conflict") when the cloud copy is not that version any more.
  engine::Task<ApiReply<CloudFile>> SaveFile(std::string key, std::string bytes,
                                             std::optional<std::int64_t> replacesVersion);

  // A session is held (the last sign-in was not signed out).
  bool HasSession() const;
  // The player of the session or of the last one; empty before any sign-in.
  std::string PlayerId() const;

  // Shared with the worker: the secrets and their file.
  struct Shared;

 private:
  std::unique_ptr<platform::http::HttpClient> http_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace gravelon
