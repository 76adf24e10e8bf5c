#pragma once
// Where the accounts and cloud-save server is, and the one client that talks to it. The
// program configures it at the start of each session (gravelon.toml's [online], the
// --server option); with no server configured, the program's embedded-server hook names
// one (a server found on this machine, or one started in this process), and names it
// again whenever the one it named has failed or gone: a game whose server was another
// game's then finds the port free and hosts one itself. The client is made when a server
// is first known and lives until the session ends. Main thread only; nothing here waits
// for the network within a frame.
#include <functional>
#include <map>
#include <string>

#include "account/account_client.h"
#include "account/browser_sign_in.h"
#include "engine/task.h"

namespace gravelon {

struct AccountServerSettings {
  std::string server;  // "https://host:port"; empty: the embedded default
  std::string caFile;  // empty: the system's certificate authorities
  // Region code ("eu", "us", "asia", "jp", "sa") to a server URL; unset regions use
  // `server`.
  std::map<std::string, std::string> regions;
  // The installation's Google and Play Games sign-in clients (none configured: the
  // buttons say this installation has no Google sign-in).
  OAuthClientSettings google;
  OAuthClientSettings playGames = {.scopes = "openid https://www.googleapis.com/auth/games_lite"};
  // Opens the sign-in page; null: the system browser (engine::App::OpenLink).
  SignInBrowser signInBrowser;
};

class AccountServer {
 public:
  // The URL of a server to use when none is configured, or a failure with the reason;
  // called at the first account request, and again at the next one after the server it
  // named failed or stopped answering. The task may end in a later frame.
  using EmbeddedServer = std::function<engine::Task<std::string>()>;

  static void Configure(AccountServerSettings settings, EmbeddedServer embedded = nullptr);
  static const AccountServerSettings& settings();
  // The server for a room region: its own URL, else `server` (empty: the embedded one).
  static std::string UrlForRegion(const std::string& regionCode);

  // The client; null (with an error logged) when no server can be used, and, with no
  // server configured, until the embedded hook has named one (Reachable() waits for it).
  static AccountClient* Client();
  // False when no server will ever be found this session: the configured one cannot be
  // used, or none is configured and there is no embedded hook.
  static bool Usable();
  // The URL the client talks to (the embedded one when none is configured); empty
  // before the client is made.
  static std::string ClientUrl();

  // Internet reachability for the account flows: the device is online (the script
  // command `online off` says it is not) and the server answers /v1/health with a
  // compatible protocol within kReachabilityTimeoutSeconds. Ends at once when offline.
  // With no server configured it first waits for the embedded hook to name one, and asks
  // the hook again when the named one does not answer.
  static engine::Task<bool> Reachable();
};

}  // namespace gravelon
