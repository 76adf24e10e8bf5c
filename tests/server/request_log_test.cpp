// One log line per request with its status and time, and never a token or a credential.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "server/test_server.h"

namespace server::testing {
namespace {

// Keeps the formatted lines; a line is logged after its answer is sent, so tests wait for it.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // The wait checks its condition under the same mutex that guards lines_, so a line added before
  // the wait begins still counts. After five seconds it returns whatever has arrived, so a missing
  // line shows up as a failed expectation with the log printed, not as a hang.
  std::string WaitForLines(std::size_t count) {
    std::unique_lock lock(linesMutex_);
    added_.wait_for(lock, std::chrono::seconds(5), [&] { return lines_.size() >= count; });
    std::string all;
    for (const auto& line : lines_) all += line;
    return all;
  }

 protected:
  // The base class calls this with its own mutex held, which is what guards formatter_.
  // linesMutex_ is separate and covers only the exchange with the waiting test.
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    {
      std::lock_guard lock(linesMutex_);
      lines_.emplace_back(formatted.data(), formatted.size());
    }
    added_.notify_all();
  }
  void flush_() override {}

 private:
  std::mutex linesMutex_;
  std::condition_variable added_;
  std::vector<std::string> lines_;
};

class RequestLogTest : public ServerFixture {
 protected:
  void SetUp() override {
    // The base must run first: it sets the level of the registered loggers to warn, which would
    // silence the info lines of a logger installed earlier. Starting the server before the swap
    // also keeps its start-up output out of the line count.
    ServerFixture::SetUp();
    previous_ = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("request-log-test", sink_);
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
  }
  void TearDown() override {
    spdlog::set_default_logger(previous_);
    ServerFixture::TearDown();
  }
  std::shared_ptr<LineSink> sink_ = std::make_shared<LineSink>();
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(RequestLogTest, EachRequestLogsItsStatusAndTimeButNoSecret) {
  const Session player = SignInAnonymously("phone");
  Get("/v1/me", player.token);
  Get("/v1/me", "wrong-token");
  Post("/v1/sign-out", nullptr, player.token);
  // Four lines are due: the sign-in made by the helper, two reads of /v1/me and the sign-out.
  const std::string log = sink_->WaitForLines(4);
  EXPECT_NE(log.find("POST /v1/sign-in/anonymous 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/me 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/me 401"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /v1/sign-out 204"), std::string::npos) << log;
  EXPECT_NE(log.find(" ms"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
  // The refused token is checked too, since a failed request must not leak what it carried.
  for (const std::string& secret :
       {player.token, Credential("phone"), std::string("wrong-token")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace server::testing
