// One log line per request with its status and time, and never a token or a credential.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <sstream>

#include "server/test_server.h"

namespace gravelon::server::testing {
namespace {

class RequestLogTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    previous_ = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    auto logger = std::make_shared<spdlog::logger>("request-log-test", sink);
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
  }
  void TearDown() override {
    spdlog::set_default_logger(previous_);
    ServerFixture::TearDown();
  }
  std::ostringstream lines_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(RequestLogTest, EachRequestLogsItsStatusAndTimeButNoSecret) {
  const Session player = SignInAnonymously("phone");
  Get("/v1/me", player.token);
  Get("/v1/me", "wrong-token");
  Post("/v1/sign-out", nullptr, player.token);
  const std::string log = lines_.str();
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
