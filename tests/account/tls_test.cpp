// The game's client verifies the server's certificate: an unknown one is refused, the one
// named by [online] ca_file is trusted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/main_thread.h"
#include "engine/session_resets.h"
#include "platform/http/http_client.h"
#include "server/test_server.h"

namespace gravelon::account_test {
namespace {

namespace fs = std::filesystem;
using platform::http::Response;
using server::testing::WriteSelfSignedCertificate;

// Runs the test server over HTTPS with a certificate signed by itself, and asks for its health
// with a client built anew for each CA file.
class ClientTlsTest : public server::testing::ServerFixture {
 protected:
  void Configure(server::ServerConfig& config) override {
    // The directory has to exist before the certificate and key are written into it, and the
    // config then names those two files.
    fs::create_directories(dataDir_);
    WriteSelfSignedCertificate(dataDir_);
    config.tlsCertificate = dataDir_ / "cert.pem";
    config.tlsPrivateKey = dataDir_ / "key.pem";
  }

  Response Health(const std::string& caFile) {
    engine::SessionResets::BeginSession();
    std::string error;
    auto client = platform::http::CreateHttpClient(
        {.url = "https://127.0.0.1:" + std::to_string(server_->port()), .caFile = caFile}, &error);
    EXPECT_TRUE(client) << error;
    if (!client) return {};
    auto task = client->Run<Response>(
        [](platform::http::HttpConnection& c, std::string&) {
          return c.Send({.path = "/v1/health", .timeoutSeconds = 5});
        },
        10);
    // The 10 seconds here exceed the request's own 5, so a slow server shows up as a finished task
    // and not as an abandoned wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.ready() && std::chrono::steady_clock::now() < limit) {
      // No game loop runs in this test, so the work queued for the main thread is run by hand
      // until the task is ready.
      engine::MainThread::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This function is no coroutine, so it takes the awaiter itself and reads the result from it.
    auto result = task.operator co_await().await_resume();
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value() : Response{};
  }
};

TEST_F(ClientTlsTest, AnUntrustedCertificateIsRefusedAndTheConfiguredOneIsTrusted) {
  const Response refused = Health("");
  // A refused handshake still gives an ok task. It shows in the response, which is unanswered and
  // carries a transport error.
  EXPECT_FALSE(refused.answered());
  EXPECT_NE(refused.transportError.find("not trusted"), std::string::npos)
      << refused.transportError;

  // A self-signed certificate is its own issuer, so the server's cert.pem also serves as the
  // client's CA file.
  const Response trusted = Health((dataDir_ / "cert.pem").string());
  EXPECT_EQ(trusted.status, 200) << trusted.transportError;
}

}  // namespace
}  // namespace gravelon::account_test
