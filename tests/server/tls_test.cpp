// TLS when a certificate is configured; plain HTTP refused off loopback unless --insecure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "server/test_server.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;

class TlsTest : public ServerFixture {
 protected:
  // The directory is created first because the certificate and key paths set below lie inside it.
  void Configure(ServerConfig& config) override {
    fs::create_directories(dataDir_);
    WriteSelfSignedCertificate(dataDir_);
    config.tlsCertificate = dataDir_ / "cert.pem";
    config.tlsPrivateKey = dataDir_ / "key.pem";
  }
};

TEST_F(TlsTest, WithACertificateTheServerSpeaksOnlyTls) {
  ASSERT_TRUE(server_->tls());
  httplib::SSLClient secure("127.0.0.1", server_->port());
  secure.enable_server_certificate_verification(false);  // self-signed, made above
  auto health = secure.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  auto plain = client_->Get("/v1/health");
  // Either outcome counts as a refusal: no response at all, or a response whose status is not 200.
  EXPECT_TRUE(!plain || plain->status != 200);
}

TEST(PlainHttpTest, IsRefusedOffLoopbackUnlessInsecure) {
  ServerConfig config;
  config.listenAddress = "0.0.0.0";
  config.port = 0;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  config.dataDir = fs::temp_directory_path() / ("gravelond-plain-test-" + std::to_string(getpid()));
  auto refused = Gravelond::Start({.config = config});
  // Reading the error below needs a refused start, so the test stops here if the server came up.
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("--insecure"), std::string::npos);
  fs::remove_all(config.dataDir);
}

}  // namespace
}  // namespace server::testing
