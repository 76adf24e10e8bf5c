// gravelond: the accounts and cloud-save server and the room service. With no arguments it
// serves plain HTTP on 127.0.0.1:47110 and rooms on UDP 47111 from $XDG_DATA_HOME/gravelond;
// `gravelond bots N` loads its own room service with N bots. See docs/hosting.md.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "server/config/server_config.h"
#include "server/gravelond.h"
#include "server/identity/gravelond_identity.h"
#include "server/room_host/bot_load.h"
#include "server/room_host/hosted_server.h"

namespace {

using server::ServerConfig;

// Flags win over the file; each is applied only when given.
struct Flags {
  // Empty means --config was not given; main then looks at the default place.
  std::filesystem::path configFile;
  std::string listen;
  // Ports use -1 for "not given" because 0 is a real request, for any free port.
  int port = -1;
  int roomPort = -1;
  bool noRooms = false;
  std::filesystem::path data;
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsPrivateKey;
  bool insecure = false;
  // Zero or less counts as not given, so --threads 0 keeps the configured number.
  int threads = 0;
  bool noRateLimits = false;
  std::filesystem::path portFile;
  bool printPort = false;
  std::string logLevel = "info";
};

// Must run after the settings file is loaded, or the file would overwrite the flags. The switches
// work one way: --insecure can turn plain HTTP on and --no-rooms can turn rooms off, but leaving
// them out does not undo what the file says.
void Apply(const Flags& flags, ServerConfig& config) {
  if (!flags.listen.empty()) config.listenAddress = flags.listen;
  if (flags.port >= 0) config.port = flags.port;
  if (flags.roomPort >= 0) config.rooms.port = flags.roomPort;
  if (flags.noRooms) config.rooms.enabled = false;
  if (!flags.data.empty()) config.dataDir = flags.data;
  if (!flags.tlsCertificate.empty()) config.tlsCertificate = flags.tlsCertificate;
  if (!flags.tlsPrivateKey.empty()) config.tlsPrivateKey = flags.tlsPrivateKey;
  if (flags.insecure) config.insecure = true;
  if (flags.threads > 0) config.threads = flags.threads;
  if (flags.noRateLimits) config.rateLimits = false;
}

}  // namespace

// Exit codes: 2 when the settings file fails to load, 1 when the server cannot start or a bots run
// reports a failure, 0 after a normal stop.
int main(int argc, char** argv) {
  CLI::App app{"gravelond: Gravelon's accounts and cloud-save server"};
  Flags flags;
  app.add_option("--config", flags.configFile,
                 "settings file (default $XDG_CONFIG_HOME/gravelond/gravelond.toml, if present)");
  app.add_option("--listen", flags.listen, "address to listen on (default 127.0.0.1)");
  app.add_option("--port", flags.port, "TCP port (default 47110; 0: any free port)");
  app.add_option("--room-port", flags.roomPort,
                 "UDP port of the room service (default 47111; 0: any free port)");
  app.add_flag("--no-rooms", flags.noRooms, "serve accounts and saves only, no room service");
  app.add_option("--data", flags.data, "data folder (default $XDG_DATA_HOME/gravelond)");
  app.add_option("--tls-cert", flags.tlsCertificate, "TLS certificate chain (PEM)");
  app.add_option("--tls-key", flags.tlsPrivateKey, "TLS private key (PEM)");
  app.add_flag("--insecure", flags.insecure, "serve plain HTTP on an address other than loopback");
  app.add_option("--threads", flags.threads,
                 "request threads, one per connection served at once (default 64)");
  app.add_flag("--no-rate-limits", flags.noRateLimits, "grant every request (benchmarks)");
  app.add_option("--port-file", flags.portFile, "write the bound port to this file once listening");
  app.add_flag("--print-port", flags.printPort, "print the bound port on stdout once listening");
  app.add_option("--log-level", flags.logLevel, "trace, debug, info, warn, error or off");
  int botCount = 0;
  int botSeconds = 60;
  auto* bots = app.add_subcommand(
      "bots", "start the server and load its room service with N bots for a while, then report");
  bots->add_option("count", botCount, "how many bots (rooms of 15)")
      ->required()
      ->check(CLI::Range(1, 4000));
  bots->add_option("--seconds", botSeconds, "how long the bots drive (default 60)")
      ->check(CLI::Range(1, 86400));
  // Returns from main here on a bad command line and after --help, before anything has been
  // started.
  CLI11_PARSE(app, argc, argv);

  // Set before the settings are read, so that the messages about them already follow --log-level.
  spdlog::set_level(spdlog::level::from_str(flags.logLevel));
  ServerConfig config;
  const auto configFile = flags.configFile.empty() ? server::DefaultConfigFile() : flags.configFile;
  // A file named with --config is loaded without checking that it exists, so a mistyped path is
  // not silently skipped. The default file is optional and is passed over when absent.
  if (!flags.configFile.empty() || std::filesystem::exists(configFile)) {
    if (auto loaded = server::LoadConfigFile(configFile, config); !loaded) {
      spdlog::error("{}", loaded.error().message);
      return 2;
    }
    spdlog::info("settings from {}", configFile.string());
  }
  Apply(flags, config);
  // Comes after Apply so that it beats both the file and --no-rooms: the bots have nothing to load
  // without the room service.
  if (*bots) config.rooms.enabled = true;

  // A client that hangs up mid-answer must cost a failed write, not the whole server.
  std::signal(SIGPIPE, SIG_IGN);
  // Signals are taken by sigwait below, so block them before any thread starts.
  sigset_t stopSignals;
  // The set has no defined content until it is emptied, so this comes before the two additions.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A bots run ends by itself; Ctrl-C there ends the program at once.
  if (!*bots) pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Problems are warnings: anonymous sign-in and saves work without the providers.
  const auto identitySetup = server::identity::SetupFromSettings(config.identity);
  for (const auto& problem : identitySetup.problems) {
    spdlog::warn("identity settings: {}", problem);
  }
  // Declared before the server, which is given a pointer to it, so that it is destroyed after the
  // server.
  server::identity::GravelondIdentityProviders identity(identitySetup);

  auto server = server::room_host::StartHostedServer({.config = config, .identity = &identity});
  if (!server) {
    spdlog::error("cannot start: {}", server.error().message);
    return 1;
  }
  if (*bots) {
    const auto report =
        server::room_host::RunBotLoad(server.value(), botCount, std::chrono::seconds(botSeconds));
    std::fputs(server::room_host::Describe(report, std::chrono::seconds(botSeconds)).c_str(),
               stdout);
    server.value().Stop();
    // An empty failure text means the run passed, which lets scripts judge it by the exit code.
    return report.failure.empty() ? 0 : 1;
  }
  if (!flags.portFile.empty()) {
    // Written under another name and then renamed, so that a script waiting for the file never
    // reads it half written. For "port.txt" the text goes to "port.txt.tmp" in the same folder,
    // which keeps the rename within one file system.
    const auto temporary = flags.portFile.string() + ".tmp";
    // The unnamed stream closes at the end of this statement, so the number is on file before the
    // rename.
    std::ofstream(temporary) << server.value().accounts->port() << "\n";
    std::filesystem::rename(temporary, flags.portFile);
  }
  // Flushed by hand because stdout is buffered when piped, and the program now sleeps until a
  // signal; the reader would wait for the port until then.
  if (flags.printPort) std::printf("%d\n", server.value().accounts->port()), std::fflush(stdout);
  int signal = 0;
  // The main thread sleeps here until SIGINT or SIGTERM arrives. This relies on both having been
  // blocked above, since otherwise their default action would end the process without Stop.
  sigwait(&stopSignals, &signal);
  spdlog::info("stopping on signal {}", signal);
  server.value().Stop();
  return 0;
}
