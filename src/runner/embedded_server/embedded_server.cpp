#include "runner/embedded_server/embedded_server.h"

#include <httplib.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "server/config/server_config.h"
#include "server/gravelond.h"
#include "server/room_host/hosted_server.h"
#include "server/version.h"

namespace runner {
namespace {

// The accounts server and its rooms; empty while this process hosts none.
server::room_host::HostedServer& Hosted() {
  static server::room_host::HostedServer server;
  return server;
}

constexpr const char* kLoopback = "127.0.0.1";

// The server logs through spdlog's default logger, which writes to standard output. In
// the game that is where scripts' dumps go, so a hosted server's lines go to standard
// error instead, warnings and errors only.
void KeepServerLogOffStandardOutput() {
  static const bool routed = [] {
    auto logger = spdlog::stderr_color_mt("gravelond");
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
    return true;
  }();
  (void)routed;
}

// A gravelond of our protocol answers on the shared port.
bool CompatibleServerAt(int port) {
  httplib::Client client(kLoopback, port);
  client.set_connection_timeout(0, 300'000);
  client.set_read_timeout(1, 0);
  auto reply = client.Get("/v1/health");
  if (!reply || reply->status != 200) return false;
  const auto json = nlohmann::json::parse(reply->body, nullptr, false);
  return json.is_object() && json.value("service", "") == "gravelond" &&
         json.value("protocol", 0) == server::kHttpProtocolVersion;
}

// The shared port a windowed game probes and hosts on. GRAVELON_LOCAL_SERVER_PORT moves it
// (tests run windowed games side by side); anything but a port number is ignored.
int SharedPort() {
  const char* text = std::getenv("GRAVELON_LOCAL_SERVER_PORT");
  if (!text || !*text) return server::kDefaultHttpPort;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  if (*end != '\0' || port < 1 || port > 65535) {
    engine::log::Warning("GRAVELON_LOCAL_SERVER_PORT={} is not a port; using {}",
                         engine::log::Printable(text), server::kDefaultHttpPort);
    return server::kDefaultHttpPort;
  }
  return static_cast<int>(port);
}

std::string UrlOf(int port) {
  return "http://" + std::string(kLoopback) + ":" + std::to_string(port);
}

}  // namespace

std::optional<std::string> EmbeddedServer::Find(const EmbeddedServerOptions& options,
                                                std::string* error) {
  auto& hosted = Hosted();
  if (hosted.accounts) return UrlOf(hosted.accounts->port());
  server::ServerConfig config;
  config.listenAddress = kLoopback;
  if (options.headless) {
    config.port = 0;
    config.rooms.port = 0;
    config.dataDir = options.dataDir / "gravelond";
  } else {
    config.port = SharedPort();
    // The room service's UDP port sits beside the HTTP one (47111 by default), so a moved
    // shared port moves both.
    config.rooms.port = config.port == server::kDefaultHttpPort ? server::kDefaultRoomPort
                                                                : (config.port % 65535) + 1;
    if (CompatibleServerAt(config.port)) {
      engine::log::Info("using the accounts server already running on this machine");
      return UrlOf(config.port);
    }
    config.dataDir = server::DefaultDataDir();
  }
  config.threads = 4;
  if (options.roomPeerTimeoutMs > 0) config.rooms.peerTimeoutMs = options.roomPeerTimeoutMs;
  if (options.roomSeatGraceMs > 0) config.rooms.seatGraceMs = options.roomSeatGraceMs;
  KeepServerLogOffStandardOutput();
  auto started = server::room_host::StartHostedServer({.config = config});
  // Another game may have started one on the shared port meanwhile.
  if (!started && !options.headless && CompatibleServerAt(config.port)) return UrlOf(config.port);
  // Something else holds the rooms' UDP port: any free one serves, since every room
  // ticket names the port of the rooms beside the server that issued it.
  if (!started && !options.headless && config.rooms.port != 0) {
    engine::log::Warning("UDP port {} is taken: the rooms take a free port", config.rooms.port);
    config.rooms.port = 0;
    started = server::room_host::StartHostedServer({.config = config});
  }
  if (!started) {
    if (error) *error = "the embedded server could not start: " + started.error().message;
    return std::nullopt;
  }
  hosted = std::move(started.value());
  engine::log::Info("hosting the accounts server on port {} and its rooms on UDP port {}",
                    hosted.accounts->port(), hosted.rooms->port());
  return UrlOf(hosted.accounts->port());
}

void EmbeddedServer::Stop() {
  auto& hosted = Hosted();
  hosted.Stop();
  hosted = {};
}

}  // namespace runner
