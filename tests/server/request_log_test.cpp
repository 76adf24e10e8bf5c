// One log line per request with its status and time, and never a token or a credential.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "server/test_server.h"

namespace gravelon::server::testing {
namespace {

// The request threads log while the test reads, so the lines are read under the sink's lock.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    text_.append(msg.payload.data(), msg.payload.size());
    text_ += '\n';
  }
  void flush_() override {}

 private:
  std::string text_;
};

class RequestLogTest : public ServerFixture {
 protected:
  void SetUp() override {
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
  // The log once it holds `lines` lines, or after two seconds: a request's line may be
  // written just after its answer reached the client.
  std::string LogOf(long lines) {
    for (int i = 0; i < 200; ++i) {
      const std::string text = sink_->Text();
      if (std::count(text.begin(), text.end(), '\n') >= lines) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return sink_->Text();
  }
  std::shared_ptr<LineSink> sink_ = std::make_shared<LineSink>();
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(RequestLogTest, EachRequestLogsItsStatusAndTimeButNoSecret) {
  const Session player = SignInAnonymously("phone");
  Get("/v1/me", player.token);
  Get("/v1/me", "wrong-token");
  Post("/v1/sign-out", nullptr, player.token);
  const std::string log = LogOf(4);
  EXPECT_NE(log.find("POST /v1/sign-in/anonymous 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/me 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /v1/me 401"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /v1/sign-out 204"), std::string::npos) << log;
  EXPECT_NE(log.find(" ms"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
  for (const std::string& secret :
       {player.token, Credential("phone"), std::string("wrong-token")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace gravelon::server::testing
