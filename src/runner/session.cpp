#include "runner/session.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "account/account_server.h"
#include "content/scenes.h"
#include "core/application_events.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/random.h"
#include "engine/session_resets.h"
#include "online/enet/enet_transport.h"
#include "online/transport_factory.h"
#include "platform/gallery/gallery_picker.h"
#include "platform/http/stand_in_browser.h"
#include "runner/embedded_server/embedded_server.h"
#include "settings/game_config.h"

extern char** environ;

namespace runner {
namespace {

// Opens a link with the desktop's handler. The URL is one argument of xdg-open, never
// text for a shell.
void OpenWithDesktop(const std::string& url) {
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  if (const int failure = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ)) {
    engine::log::Warning("cannot open {}: xdg-open could not start ({})",
                         engine::log::Printable(url), std::strerror(failure));
    return;
  }
  // Reap it in the background so no zombie is left.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// Where the account flows find their server: the command line, then gravelon.toml, then
// the embedded default.
void ConfigureAccounts(const SessionOptions& options) {
  const auto& config = gravelon::GameConfig::Get();
  gravelon::AccountServerSettings settings{
      .server = options.server.empty() ? config.onlineServer : options.server,
      .caFile = config.onlineCaFile,
      .regions = config.onlineRegions,
      .google = {.clientId = config.googleClientId,
                 .clientSecret = config.googleClientSecret,
                 .authorizationEndpoint = config.googleAuthEndpoint,
                 .tokenEndpoint = config.googleTokenEndpoint},
      .playGames = {.clientId = config.playGamesClientId,
                    .scopes = config.playGamesScopes,
                    .authorizationEndpoint = config.googleAuthEndpoint,
                    .tokenEndpoint = config.googleTokenEndpoint},
      // Headless runs have no browser: the stand-in completes sign-ins on this machine.
      .signInBrowser = options.headless
                           ? gravelon::SignInBrowser(platform::http::OpenInStandInBrowser)
                           : nullptr};
  EmbeddedServerOptions embedded{.headless = options.headless,
                                 .dataDir = engine::App::dataFolder(),
                                 .roomPeerTimeoutMs = options.embeddedRoomPeerTimeoutMs,
                                 .roomSeatGraceMs = options.embeddedRoomSeatGraceMs};
  gravelon::AccountServer::Configure(std::move(settings),
                                     [embedded] { return EmbeddedServer::Find(embedded); });
}

}  // namespace

void IdentifyGame() { engine::App::SetIdentity("gravelon", GRAVELON_VERSION); }

Session::Session(const SessionOptions& options) {
  IdentifyGame();
  // Every piece of process-wide state back to its default, then this session's choices.
  engine::SessionResets::BeginSession();
  engine::App::SetDataFolder(options.dataDir ? *options.dataDir : engine::App::DefaultDataFolder());
  engine::App::SetLinkOpener(options.headless ? nullptr : OpenWithDesktop);
  engine::Random::InitState(options.seed);
  ConfigureAccounts(options);
  gravelon::InstallTransportFactory(gravelon::CreateEnetTransport);
  // Headless runs answer the picker from the script (`pick-file`), never from a window.
  platform::gallery::GalleryPicker::UseSystemChooser(!options.headless);

  engine_ = std::make_unique<engine::Engine>();
  gravelon::ApplicationEvents::Bind(*engine_);
  engine_->SetPhysicsBackend(engine::CreateBulletPhysicsServer());
  content::RegisterScenes();
  engine_->Boot(0);
}

Session::~Session() {
  if (!quit_) Quit();
  engine_.reset();
  gravelon::ProfileStore::Close();
  // The client goes before the server it talks to.
  gravelon::AccountServer::Configure({});
  EmbeddedServer::Stop();
}

void Session::Quit() {
  if (quit_) return;
  quit_ = true;
  gravelon::ApplicationEvents::Quit();
}

}  // namespace runner
