/*
 * Assembles the server and owns it while it runs. Start prepares the data folder, database and
 * ticket key, builds the services, installs the request guard and HTTP API, binds the port and
 * runs the accept loop on its own thread. An error return drops what was built so far, so the
 * caller gets a listening server or none. Everything shared sits in one heap-allocated Parts,
 * whose members keep their addresses when ownership passes to Gravelond. Stop, which the
 * destructor also calls, ends the loop and joins the thread.
 */
#include "server/gravelond.h"

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/accounts/account_service.h"
#include "server/accounts/cloud_files.h"
#include "server/crypto/secrets.h"
#include "server/http/http_api.h"
#include "server/http/request_guard.h"
#include "server/limits/rate_limiter.h"
#include "server/storage/sqlite_storage.h"
#include "server/tickets/ticket_keys.h"

namespace server {
namespace {

namespace fs = std::filesystem;

// Gives nullopt only when the file cannot be opened. An empty file gives an empty string, so it
// goes to the key parser instead of counting as absent.
std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mode is set while the file is still empty, before the text goes in. A failure to set it is
// ignored.
bool WritePrivateFile(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  std::error_code ignored;
  fs::permissions(path, perms, ignored);
  out << text;
  // Flushing here brings a buffered write error, such as a full disk, into the result; the
  // destructor would swallow it.
  return bool(out.flush());
}

// The ticket signing key: the configured file, else one made in the data folder at the first
// start, with its public half beside it for the room servers.
Result<TicketKey> LoadOrMakeTicketKey(const ServerConfig& config) {
  const fs::path path = config.ticketPrivateKey.empty() ? config.dataDir / "room_ticket_key.pem"
                                                        : config.ticketPrivateKey;
  // An existing key is always preferred, so the same key survives restarts. A file that does not
  // parse is an error and is not replaced, since a new key would no longer match the public half
  // that room servers already hold.
  if (auto pem = ReadText(path)) {
    TicketKey key = PrivateTicketKeyFromPem(*pem);
    if (!key) return MakeError(ErrorCode::kInternal, path.string() + " is not an Ed25519 key");
    return key;
  }
  // Only the default path may be filled with a new key. A configured file that cannot be read
  // stops the start, so a mistyped path does not quietly bring in another key.
  if (!config.ticketPrivateKey.empty()) {
    return MakeError(ErrorCode::kInternal, "cannot read " + path.string());
  }
  TicketKey key = GenerateTicketKey();
  if (!WritePrivateFile(path, PrivateKeyPem(*key),
                        fs::perms::owner_read | fs::perms::owner_write)) {
    return MakeError(ErrorCode::kInternal, "cannot write " + path.string());
  }
  const fs::path publicPath = config.dataDir / "room_ticket_key.pub.pem";
  // The result is not checked: the server itself signs with the private key, so it can start
  // without this copy.
  WritePrivateFile(publicPath, PublicKeyPem(*key),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::others_read);
  spdlog::info("made the room ticket key; room servers verify with {}", publicPath.string());
  return key;
}

// SSLServer does not throw on a bad certificate or key; it becomes invalid, which Start checks
// through is_valid().
std::unique_ptr<httplib::Server> MakeHttpServer(const ServerConfig& config) {
  if (config.tlsCertificate.empty()) return std::make_unique<httplib::Server>();
  return std::make_unique<httplib::SSLServer>(config.tlsCertificate.c_str(),
                                              config.tlsPrivateKey.c_str());
}

}  // namespace

// Members are destroyed in reverse order, so the HTTP server goes before the services, and those
// before the storage they borrow. Keep that order when adding one. The listener must be joined by
// then, because destroying a joinable thread ends the process.
struct Gravelond::Parts {
  ServerOptions options;
  std::unique_ptr<SqliteStorage> storage;
  std::unique_ptr<AccountService> accounts;
  std::unique_ptr<CloudFiles> files;
  std::unique_ptr<RateLimiter> perAddress;
  std::unique_ptr<RateLimiter> perPlayer;
  TicketKey ticketKey;
  std::string instanceId;
  std::unique_ptr<httplib::Server> http;
  std::thread listener;
  int port = 0;
  // Atomic because SetRoomPort may write it once the listener thread is already serving; it is 0
  // until then.
  std::atomic<int> roomPort{0};
};

Result<std::unique_ptr<Gravelond>> Gravelond::Start(ServerOptions options) {
  // A reference into options, used down to the last log line. That is why options is moved into
  // Parts only at the very end.
  ServerConfig& config = options.config;
  if (config.dataDir.empty()) config.dataDir = DefaultDataDir();
  // Checked before the folder is made, so a refused config leaves nothing on disk.
  if (auto valid = CheckConfig(config); !valid) return valid.error();

  auto parts = std::make_unique<Parts>();
  std::error_code error;
  fs::create_directories(config.dataDir, error);
  if (error) return MakeError(ErrorCode::kInternal, "cannot make " + config.dataDir.string());
  // The folder holds the database and possibly the signing key, so only its owner gets access. An
  // error here is not examined.
  fs::permissions(config.dataDir, fs::perms::owner_all, fs::perm_options::replace, error);
  try {
    parts->storage = std::make_unique<SqliteStorage>(config.dataDir / "gravelond.sqlite3");
  } catch (const std::exception& e) {
    return MakeError(ErrorCode::kInternal, e.what());
  }
  // Needs the data folder to exist already, because a first start writes the key into it.
  auto key = LoadOrMakeTicketKey(config);
  if (!key) return key.error();
  parts->ticketKey = std::move(key.value());
  parts->accounts =
      std::make_unique<AccountService>(*parts->storage, options.identity, options.clock);
  parts->files = std::make_unique<CloudFiles>(*parts->storage, config.files, options.clock);
  parts->perAddress = std::make_unique<RateLimiter>(config.perAddress, config.rateLimits);
  parts->perPlayer = std::make_unique<RateLimiter>(config.perPlayer, config.rateLimits);
  // 9 random bytes make 12 characters, drawn anew at each start.
  parts->instanceId = RandomToken(9);

  parts->http = MakeHttpServer(config);
  httplib::Server& http = *parts->http;
  if (!http.is_valid()) {
    return MakeError(ErrorCode::kInternal, "cannot load the TLS certificate or key");
  }
  const int threads = config.threads;
  // cpp-httplib calls this when listening begins and takes ownership of the pool. The count is
  // captured by value, so the lambda does not depend on config, which is moved from later.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
  // Headers and body go out in separate writes: without this, Nagle's algorithm and the
  // client's delayed ACK add 40 ms to every answer.
  http.set_tcp_nodelay(true);
  http.set_read_timeout(config.readTimeoutSeconds, 0);
  http.set_write_timeout(config.writeTimeoutSeconds, 0);
  http.set_keep_alive_timeout(config.keepAliveSeconds);
  // cpp-httplib closes a kept-alive connection after 5 requests by default; a game talks
  // to the server for a whole session.
  http.set_keep_alive_max_count(1000);
  // The backstop for what the per-route caps of the request guard let through.
  http.set_payload_max_length(
      std::size_t(std::max<std::int64_t>({config.files.sizes.gameDataMaxBytes,
                                          config.files.sizes.otherMaxBytes, kImageSizeLimit}) +
                  (2 << 20)));
  InstallRequestGuard(http, *parts->perAddress, config.files.sizes, options.clock);
  InstallHttpApi(http, {.accounts = *parts->accounts,
                        .files = *parts->files,
                        .perAddress = *parts->perAddress,
                        .perPlayer = *parts->perPlayer,
                        .ticketKey = *parts->ticketKey,
                        .instanceId = parts->instanceId,
                        .clock = options.clock,
                        .roomPort = parts->roomPort});

  // Binding happens on the calling thread, so a port in use is returned as an error instead of
  // being lost in the listener. A failed bind to any port gives a negative number, brought to 0
  // here so that one check covers both branches.
  if (config.port == 0) {
    parts->port = http.bind_to_any_port(config.listenAddress.c_str());
    if (parts->port <= 0) parts->port = 0;
  } else if (http.bind_to_port(config.listenAddress.c_str(), config.port)) {
    parts->port = config.port;
  }
  if (parts->port == 0) {
    return MakeError(ErrorCode::kInternal, "cannot listen on " + config.listenAddress + ":" +
                                               std::to_string(config.port));
  }
  // The captured reference stays valid after Parts is moved, since the server object is on the
  // heap and Stop joins this thread before it is destroyed.
  parts->listener = std::thread([&http] { http.listen_after_bind(); });
  // cpp-httplib has no readiness signal; stop() before the loop runs would be lost.
  while (!http.is_running()) std::this_thread::yield();

  const bool tls = !config.tlsCertificate.empty();
  if (tls) {
    // Logs the bound port, which differs from the configured one when that is 0.
    spdlog::info("gravelond serving HTTPS on {}:{}", config.listenAddress, parts->port);
  } else if (IsLoopbackAddress(config.listenAddress)) {
    spdlog::info("gravelond serving plain HTTP on loopback {}:{}", config.listenAddress,
                 parts->port);
  } else {
    spdlog::warn("gravelond serving PLAIN HTTP on {}:{} (--insecure): tokens travel unencrypted",
                 config.listenAddress, parts->port);
  }
  parts->options = std::move(options);
  return std::unique_ptr<Gravelond>(new Gravelond(std::move(parts)));
}

Gravelond::Gravelond(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Gravelond::~Gravelond() { Stop(); }

// After the first call the thread is no longer joinable, so a later call, such as the
// destructor's, does nothing. The join also waits for requests in progress, because cpp-httplib
// shuts down its pool before the listen call returns.
void Gravelond::Stop() {
  if (!parts_->listener.joinable()) return;
  parts_->http->stop();
  parts_->listener.join();
}

int Gravelond::port() const { return parts_->port; }
const std::string& Gravelond::instanceId() const { return parts_->instanceId; }
bool Gravelond::tls() const { return !parts_->options.config.tlsCertificate.empty(); }
EVP_PKEY& Gravelond::ticketKey() const { return *parts_->ticketKey; }
void Gravelond::SetRoomPort(int port) { parts_->roomPort = port; }

}  // namespace server
