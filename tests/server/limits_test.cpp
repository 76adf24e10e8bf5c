// Rate limits, body caps read from the announced length, and slow clients.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/limits/token_bucket.h"
#include "server/test_server.h"

namespace server::testing {
namespace {

TEST(TokenBucketTest, GrantsTheBurstThenRefillsAtTheRate) {
  TokenBucket bucket({.ratePerSecond = 2, .burst = 3}, 0);
  EXPECT_EQ(bucket.Take(0), 0);
  EXPECT_EQ(bucket.Take(0), 0);
  EXPECT_EQ(bucket.Take(0), 0);
  EXPECT_EQ(bucket.Take(0), 500);  // one token every 500 ms
  EXPECT_EQ(bucket.Take(250), 250);
  EXPECT_EQ(bucket.Take(500), 0);
  EXPECT_FALSE(bucket.IsFull(500));
  EXPECT_TRUE(bucket.IsFull(2000));
  EXPECT_EQ(bucket.Take(-10'000), 500);  // a clock stepping back refills nothing
}

TEST(TokenBucketTest, TakesACostWholeOrNotAtAll) {
  // The room service's byte budget: a message's size is taken at once.
  struct Case {
    const char* name;
    double cost;
    std::int64_t at;
    std::int64_t wait;
  };
  const Case cases[] = {
      {"within the burst", 600, 0, 0},
      {"more than is left waits for the rest", 600, 0, 200},  // 200 tokens short at 1000/s
      {"nothing was taken by the refusal", 400, 0, 0},
      {"refilled at the rate", 100, 100, 0},
      {"more than the burst never comes", 1001, 10'000, TokenBucket::kNeverMs},
      {"and takes nothing either", 1000, 10'000, 0},
  };
  TokenBucket bucket({.ratePerSecond = 1000, .burst = 1000}, 0);
  for (const Case& c : cases) EXPECT_EQ(bucket.Take(c.at, c.cost), c.wait) << c.name;
}

class RateLimitTest : public ServerFixture {
 protected:
  void Configure(ServerConfig& config) override {
    config.rateLimits = true;
    config.perAddress = {.ratePerSecond = 1, .burst = 5};
    config.perPlayer = {.ratePerSecond = 1, .burst = 2};
  }
};

TEST_F(RateLimitTest, AnAddressOverItsBurstWaitsAndThenRecovers) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(client_->Get("/v1/nothing")->status, 404) << i;
  }
  auto limited = client_->Get("/v1/nothing");
  EXPECT_EQ(limited->status, 429);
  EXPECT_EQ(limited->get_header_value("Retry-After"), "1");
  EXPECT_EQ(ErrorCodeOf(limited), "rate_limited");
  // The health probe is never limited.
  EXPECT_EQ(client_->Get("/v1/health")->status, 200);
  AdvanceClock(1000);
  EXPECT_EQ(client_->Get("/v1/nothing")->status, 404);
}

TEST_F(RateLimitTest, APlayerOverItsBurstWaitsAndThenRecovers) {
  const Session player = SignInAnonymously("phone");
  AdvanceClock(60'000);  // the address bucket is full again
  EXPECT_EQ(Get("/v1/me", player.token)->status, 200);
  EXPECT_EQ(Get("/v1/me", player.token)->status, 200);
  auto limited = Get("/v1/me", player.token);
  EXPECT_EQ(limited->status, 429);
  EXPECT_EQ(limited->get_header_value("Retry-After"), "1");
  AdvanceClock(1000);
  EXPECT_EQ(Get("/v1/me", player.token)->status, 200);
}

// A raw connection, for what a well-behaved client never sends.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
  }
  // Everything until the server closes, or what came within `timeoutMs`.
  std::string ReadUntilClosed(int timeoutMs) {
    std::string received;
    pollfd wait{.fd = fd_, .events = POLLIN, .revents = 0};
    char buffer[4096];
    while (poll(&wait, 1, timeoutMs) == 1) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received.append(buffer, std::size_t(n));
    }
    return received;
  }
  bool closed() const { return closed_; }
  // The status line and headers of the first answer.
  std::string ReadAnswerHead(int timeoutMs) {
    std::string received;
    pollfd wait{.fd = fd_, .events = POLLIN, .revents = 0};
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos && poll(&wait, 1, timeoutMs) == 1) {
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, std::size_t(n));
    }
    return received;
  }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

class BodyCapTest : public ServerFixture {
 protected:
  void Configure(ServerConfig& config) override {
    config.readTimeoutSeconds = 1;
    config.keepAliveSeconds = 1;
  }
};

TEST_F(BodyCapTest, AnOversizedBodyIsRefusedBeforeItIsSent) {
  RawConnection connection(server_->port());
  ASSERT_TRUE(connection.connected());
  // Only the headers: the answer must come without the server waiting for 1 GB.
  connection.Send(
      "POST /v1/sign-in/anonymous HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000\r\n\r\n");
  const std::string reply = connection.ReadAnswerHead(5000);
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 413")) << reply;
}

TEST_F(BodyCapTest, EachRouteHasItsCap) {
  const Session player = SignInAnonymously("phone");
  const std::string bigJson = R"({"displayName":")" + std::string(20'000, 'a') + "\"}";
  const std::string hugeJson = R"({"displayName":")" + std::string(3'000'000, 'a') + "\"}";
  auto name = client_->Put("/v1/me/display-name", {{"Authorization", "Bearer " + player.token}},
                           bigJson, "application/json");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->status, 413);
  // Far over the cap: refused unread, so the client may see the answer or a reset.
  auto huge = client_->Put("/v1/me/display-name", {{"Authorization", "Bearer " + player.token}},
                           hugeJson, "application/json");
  EXPECT_TRUE(!huge || huge->status == 413);
  // A file save may carry much more than a JSON request.
  EXPECT_EQ(Put(FilePath(player, "GameData"), std::string(100'000, 'g'), player.token)->status,
            200);
}

TEST_F(BodyCapTest, ChunkedBodiesAreRefused) {
  RawConnection connection(server_->port());
  connection.Send(
      "POST /v1/sign-in/anonymous HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
  EXPECT_TRUE(connection.ReadAnswerHead(5000).starts_with("HTTP/1.1 411"));
}

TEST_F(BodyCapTest, AClientThatStopsSendingIsDisconnected) {
  RawConnection connection(server_->port());
  connection.Send("POST /v1/sign-in/anonymous HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
  // The read and keep-alive timeouts are 1 s; the connection must be gone well before this.
  const std::string answer = connection.ReadUntilClosed(5000);
  EXPECT_TRUE(connection.closed()) << answer;
}

}  // namespace
}  // namespace server::testing
