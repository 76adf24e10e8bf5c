#include "runner/embedded_server/embedded_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/real_time_waits.h"
#include "engine/session_resets.h"
#include "server/config/server_config.h"
#include "server/gravelond.h"
#include "server/room_host/hosted_server.h"
#include "server/version.h"

namespace runner {
namespace {

using server::room_host::HostedServer;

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

enum class PortHolder { kNobody, kCompatibleServer, kOther };

// Who answers on the shared TCP port: a gravelond of our protocol, nobody (the connection
// is refused), or some other program (a different answer, or none within the timeout).
// Blocks for up to its timeouts: never on the main thread.
PortHolder WhoHolds(int port) {
  httplib::Client client(kLoopback, port);
  client.set_connection_timeout(0, 300'000);
  client.set_read_timeout(1, 0);
  auto reply = client.Get("/v1/health");
  if (!reply)
    return reply.error() == httplib::Error::Connection ? PortHolder::kNobody : PortHolder::kOther;
  if (reply->status != 200) return PortHolder::kOther;
  const auto json = nlohmann::json::parse(reply->body, nullptr, false);
  const bool ours = json.is_object() && json.value("service", "") == "gravelond" &&
                    json.value("protocol", 0) == server::kHttpProtocolVersion;
  return ours ? PortHolder::kCompatibleServer : PortHolder::kOther;
}

// Nothing holds the UDP port on the loopback address (a socket of our own can bind it).
bool UdpPortFree(int port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return true;  // the room service will say what is wrong
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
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

// What a windowed game's look found: the URL to use or why there is none, and the server
// it started when it started one.
struct Found {
  std::string url, error;
  HostedServer hosted;
};

std::string TakenBy(int port) {
  return "TCP port " + std::to_string(port) +
         " is taken by a program that is not a compatible accounts server";
}

// The look of a windowed game, on its own thread: the server already on the shared port,
// or one started there.
Found Look(server::ServerConfig config) {
  const int port = config.port;
  switch (WhoHolds(port)) {
    case PortHolder::kCompatibleServer:
      engine::log::Info("using the accounts server already running on this machine");
      return {.url = UrlOf(port)};
    case PortHolder::kOther: return {.error = TakenBy(port)};
    case PortHolder::kNobody: break;
  }
  // Something else holds the rooms' UDP port: any free one serves, since every room
  // ticket names the port of the rooms beside the server that issued it.
  if (!UdpPortFree(config.rooms.port)) {
    engine::log::Warning("UDP port {} is taken: the rooms take a free port", config.rooms.port);
    config.rooms.port = 0;
  }
  auto started = server::room_host::StartHostedServer({.config = config});
  if (started) {
    const int bound = started.value().accounts->port();
    return {.url = UrlOf(bound), .hosted = std::move(started.value())};
  }
  // Another game may have started one on the shared port meanwhile.
  switch (WhoHolds(port)) {
    case PortHolder::kCompatibleServer: return {.url = UrlOf(port)};
    case PortHolder::kOther: return {.error = TakenBy(port)};
    case PortHolder::kNobody: break;
  }
  return {.error = "the embedded server could not start: " + started.error().message};
}

struct State {
  HostedServer hosted;                               // empty while this process hosts none
  std::optional<engine::Task<std::string>> looking;  // a windowed game's look
  std::jthread looker;                               // its thread
  std::mutex mutex;
  std::optional<Found> found;  // what the look found, until the main thread takes it
};

State& S() {
  static State state;
  return state;
}

void Hosting(HostedServer server) {
  auto& hosted = S().hosted;
  hosted = std::move(server);
  engine::log::Info("hosting the accounts server on port {} and its rooms on UDP port {}",
                    hosted.accounts->port(), hosted.rooms->port());
}

std::optional<Found> TakeFound() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.found, std::nullopt);
}

engine::Task<std::string> Ended(std::string url, std::string error) {
  engine::TaskSource<std::string> source;
  if (url.empty())
    source.SetError(std::move(error));
  else
    source.SetResult(std::move(url));
  return source.task();
}

}  // namespace

engine::Task<std::string> EmbeddedServer::Find(const EmbeddedServerOptions& options) {
  auto& s = S();
  if (s.hosted.accounts) return Ended(UrlOf(s.hosted.accounts->port()), {});
  if (s.looking && !s.looking->ready()) return *s.looking;
  server::ServerConfig config;
  config.listenAddress = kLoopback;
  config.threads = 4;
  if (options.roomPeerTimeoutMs > 0) config.rooms.peerTimeoutMs = options.roomPeerTimeoutMs;
  if (options.roomSeatGraceMs > 0) config.rooms.seatGraceMs = options.roomSeatGraceMs;
  KeepServerLogOffStandardOutput();
  if (options.headless) {
    config.port = 0;
    config.rooms.port = 0;
    config.dataDir = options.dataDir / "gravelond";
    auto started = server::room_host::StartHostedServer({.config = config});
    if (!started)
      return Ended({}, "the embedded server could not start: " + started.error().message);
    Hosting(std::move(started.value()));
    return Ended(UrlOf(s.hosted.accounts->port()), {});
  }
  config.port = SharedPort();
  // The room service's UDP port sits beside the HTTP one (47111 by default), so a moved
  // shared port moves both.
  config.rooms.port = config.port == server::kDefaultHttpPort ? server::kDefaultRoomPort
                                                              : (config.port % 65535) + 1;
  config.dataDir = server::DefaultDataDir();
  // No timeout of its own: the look's connections have theirs, and a look that has not
  // ended is never started again beside itself.
  engine::TaskSource<std::string> answer;
  s.looking = answer.task();
  // The frame loop takes what the look found at the start of the frame after it ends; the
  // look is waited on in real time.
  s.looker = std::jthread([config, answer, session = engine::SessionResets::current(),
                           waiting = engine::RealTimeWait()] {
    Found found = Look(config);
    {
      std::lock_guard lock(S().mutex);
      S().found = std::move(found);
    }
    engine::MainThread::Post(session, [answer]() mutable {
      std::optional<Found> found = TakeFound();
      if (!found) return;
      if (found->hosted.accounts) Hosting(std::move(found->hosted));
      if (found->url.empty())
        answer.SetError(std::move(found->error));
      else
        answer.SetResult(std::move(found->url));
    });
  });
  return answer.task();
}

void EmbeddedServer::Stop() {
  auto& s = S();
  if (s.looker.joinable()) s.looker.join();
  s.looking.reset();
  if (std::optional<Found> found = TakeFound()) found->hosted.Stop();
  s.hosted.Stop();
  s.hosted = {};
}

}  // namespace runner
