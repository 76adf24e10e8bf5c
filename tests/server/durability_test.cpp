// A gravelond child killed with SIGKILL in the middle of a stream of saves keeps every save it
// acknowledged, and its database stays sound.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "server/test_server.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;

// The program itself, as a child process on port 0 that reports its port on a pipe.
class ChildServer {
 public:
  explicit ChildServer(const fs::path& dataDir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string data = dataDir.string();
      execl(GRAVELOND_BINARY, GRAVELOND_BINARY, "--data", data.c_str(), "--port", "0",
            "--print-port", "--no-rate-limits", "--no-rooms", "--log-level", "error", nullptr);
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd wait{.fd = out[0], .events = POLLIN, .revents = 0};
    char c = 0;
    while (poll(&wait, 1, 10'000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
  }
  ~ChildServer() {
    if (pid_ > 0) Kill(SIGTERM);
  }
  int port() const { return port_; }
  void Kill(int signal) {
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Save number n of a key: its bytes say which save it is, and their length varies.
std::string SaveBytes(int n) {
  std::string bytes = "save-" + std::to_string(n) + "-";
  bytes.resize(std::size_t(1000 + (n * 7919) % 60'000), char('a' + n % 26));
  return bytes;
}

std::string IntegrityCheck(const fs::path& database) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &answer, nullptr);
  }
  sqlite3_close(db);
  return answer;
}

TEST(DurabilityTest, AcknowledgedSavesSurviveAKillAtARandomMoment) {
  const fs::path dataDir =
      fs::temp_directory_path() / ("gravelond-durability-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  const std::string credential(40, 'k');
  const nlohmann::json signIn = {{"deviceCredential", credential}};
  std::mt19937 random(std::random_device{}());
  std::map<std::string, int> acknowledged;  // key -> the last save number answered 200
  std::map<std::string, int> attempted;     // key -> the last save number sent
  std::string playerId;
  int next = 0;

  constexpr int kKills = 4;
  for (int round = 0; round <= kKills; ++round) {
    ChildServer child(dataDir);
    ASSERT_GT(child.port(), 0) << "round " << round;
    httplib::Client client("127.0.0.1", child.port());
    auto signedIn = client.Post("/v1/sign-in/anonymous", signIn.dump(), "application/json");
    ASSERT_TRUE(signedIn && signedIn->status == 200);
    const auto session = nlohmann::json::parse(signedIn->body);
    if (round == 0) playerId = session["playerId"];
    // The player made in the first round is still the device's player.
    ASSERT_EQ(session["playerId"], playerId);
    const httplib::Headers auth = {
        {"Authorization", "Bearer " + session["sessionToken"].get<std::string>()}};

    // What the previous round acknowledged is all there, exactly as sent.
    for (const auto& [key, n] : acknowledged) {
      auto loaded = client.Get("/v1/players/" + playerId + "/files/" + key, auth);
      ASSERT_TRUE(loaded && loaded->status == 200) << key;
      const int stored = std::stoi(loaded->body.substr(5));
      EXPECT_GE(stored, n) << key << " lost an acknowledged save";
      EXPECT_LE(stored, attempted[key]) << key;
      EXPECT_EQ(loaded->body, SaveBytes(stored)) << key;
    }

    if (round == kKills) break;

    std::atomic<bool> stop{false};
    std::thread writer([&] {
      while (!stop) {
        const int n = next++;
        const std::string key = "slot" + std::to_string(n % 3);
        attempted[key] = n;
        auto saved = client.Put("/v1/players/" + playerId + "/files/" + key, auth, SaveBytes(n),
                                "application/octet-stream");
        if (!saved) return;  // killed mid-request
        if (saved->status == 200) acknowledged[key] = n;
      }
    });
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution(50, 250)(random)));
    child.Kill(SIGKILL);
    stop = true;
    writer.join();
  }
  EXPECT_EQ(acknowledged.size(), 3u);
  std::printf("%d saves sent over %d kills\n", next, kKills);
  EXPECT_EQ(IntegrityCheck(dataDir / "gravelond.sqlite3"), "ok");
  fs::remove_all(dataDir);
}

}  // namespace
}  // namespace server::testing
