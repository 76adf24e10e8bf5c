// gravelond over loopback, the server pinned to one core: anonymous sign-ins per second with
// their p99 latency, and 100 KB cloud saves per second against a raw write and fsync of the
// same bytes in the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kServerCpu = 0;
constexpr int kConnections = 8;

void PinTo(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int cpu : cpus) CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// The real program on one core, with a fresh data folder on the disk the tests use.
class PinnedServer {
 public:
  PinnedServer() {
    dataDir_ = fs::temp_directory_path() / ("gravelond-bench-" + std::to_string(getpid()));
    fs::remove_all(dataDir_);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      PinTo({kServerCpu});
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(GRAVELOND_BINARY, GRAVELOND_BINARY, "--data", dataDir_.c_str(), "--port", "0",
            "--print-port", "--no-rate-limits", "--no-rooms", "--threads",
            std::to_string(kConnections).c_str(), "--log-level", "error", nullptr);
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd wait{.fd = out[0], .events = POLLIN, .revents = 0};
    char c = 0;
    while (poll(&wait, 1, 10'000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    // The client runs on the other cores, so it never takes the server's.
    std::vector<int> others;
    for (int cpu = 0; cpu < int(std::thread::hardware_concurrency()); ++cpu) {
      if (cpu != kServerCpu) others.push_back(cpu);
    }
    PinTo(others);
  }
  ~PinnedServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dataDir_);
  }
  int port() const { return port_; }
  const fs::path& dataDir() const { return dataDir_; }

 private:
  fs::path dataDir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

std::string Credential(int client, int n) {
  return "bench-device-" + std::to_string(client) + "-" + std::to_string(n) + std::string(32, 'c');
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// `requestsPerClient` sign-ins from each of kConnections keep-alive clients at once. With
// `returning`, every device has signed in before (the game's start-up); else each is new.
void RunSignIns(benchmark::State& state, bool returning) {
  PinnedServer server;
  if (server.port() == 0) return state.SkipWithError("gravelond did not start");
  const int requestsPerClient = int(state.range(0));
  constexpr int kDevicesPerClient = 64;
  if (returning) {
    httplib::Client warm("127.0.0.1", server.port());
    for (int c = 0; c < kConnections; ++c) {
      for (int d = 0; d < kDevicesPerClient; ++d) {
        warm.Post("/v1/sign-in/anonymous",
                  nlohmann::json({{"deviceCredential", Credential(c, d)}}).dump(),
                  "application/json");
      }
    }
  }
  for (auto _ : state) {
    std::vector<std::vector<double>> latencies(kConnections);
    std::atomic<int> failures{0};
    const auto started = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kConnections; ++c) {
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        latencies[c].reserve(std::size_t(requestsPerClient));
        for (int n = 0; n < requestsPerClient; ++n) {
          const std::string body =
              nlohmann::json({{"deviceCredential", returning ? Credential(c, n % kDevicesPerClient)
                                                             : Credential(c, 1000 + n)}})
                  .dump();
          const auto sent = Clock::now();
          auto reply = client.Post("/v1/sign-in/anonymous", body, "application/json");
          latencies[c].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          if (!reply || reply->status != 200) ++failures;
        }
      });
    }
    for (auto& client : clients) client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.SetIterationTime(seconds);
    std::vector<double> all;
    for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
    state.counters["sign_ins_per_second"] = double(all.size()) / seconds;
    state.counters["p50_ms"] = Percentile(all, 0.50);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["failures"] = failures.load();
  }
}

void BM_AnonymousSignInReturningDevice(benchmark::State& state) { RunSignIns(state, true); }
void BM_AnonymousSignInNewDevice(benchmark::State& state) { RunSignIns(state, false); }

// Sequential 100 KB saves of one player's "GameData", against the same count of raw 100 KB
// writes, each followed by fsync, appended to a file in the same data folder.
void BM_CloudSave100KB(benchmark::State& state) {
  PinnedServer server;
  if (server.port() == 0) return state.SkipWithError("gravelond did not start");
  const int saves = int(state.range(0));
  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  auto signedIn = client.Post("/v1/sign-in/anonymous",
                              nlohmann::json({{"deviceCredential", Credential(0, 0)}}).dump(),
                              "application/json");
  if (!signedIn || signedIn->status != 200) return state.SkipWithError("no sign-in");
  const auto session = nlohmann::json::parse(signedIn->body);
  const httplib::Headers auth = {
      {"Authorization", "Bearer " + session["sessionToken"].get<std::string>()}};
  const std::string path =
      "/v1/players/" + session["playerId"].get<std::string>() + "/files/GameData";
  // Every save a different 100 KB, as a profile upload is: an unchanged tail would let the
  // database rewrite only the pages that changed.
  std::mt19937 random(7);
  std::vector<std::string> files(std::size_t(saves), std::string(100 * 1024, '\0'));
  for (auto& file : files) {
    for (auto& byte : file) byte = char(random());
  }

  for (auto _ : state) {
    // The raw writes first, so that the server's own background work after its saves
    // cannot slow them.
    const fs::path raw = server.dataDir() / "raw-write-bench";
    const int fd = open(raw.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto rawStarted = Clock::now();
    for (int n = 0; n < saves; ++n) {
      const std::string& bytes = files[std::size_t(n)];
      if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || fsync(fd) != 0) {
        close(fd);
        return state.SkipWithError("raw write failed");
      }
    }
    const double rawSeconds = std::chrono::duration<double>(Clock::now() - rawStarted).count();
    close(fd);
    fs::remove(raw);

    std::vector<double> latencies;
    const auto started = Clock::now();
    for (int n = 0; n < saves; ++n) {
      const auto sent = Clock::now();
      auto reply = client.Put(path, auth, files[std::size_t(n)], "application/octet-stream");
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      if (!reply || reply->status != 200) return state.SkipWithError("a save failed");
    }
    const double saveSeconds = std::chrono::duration<double>(Clock::now() - started).count();

    state.SetIterationTime(saveSeconds);
    state.counters["saves_per_second"] = saves / saveSeconds;
    state.counters["raw_write_fsync_per_second"] = saves / rawSeconds;
    state.counters["save_cost_vs_raw"] = saveSeconds / rawSeconds;
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
  }
}

}  // namespace

BENCHMARK(BM_AnonymousSignInReturningDevice)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnonymousSignInNewDevice)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudSave100KB)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
