// Settings from gravelond.toml and the checks made before serving.
#include "server/config/server_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace server {
namespace {

// Checks the two steps that settings pass through: LoadConfigFile lays a TOML file over the values
// already in a ServerConfig, and CheckConfig decides whether the result may be served. No server
// is started.
TEST(ServerConfigTest, TheFileOverridesOnlyWhatItNames) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("gravelond-config-test-" + std::to_string(getpid()) + ".toml");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(path) << "[server]\nport = 4000\nlisten = \"0.0.0.0\"\n"
                         "[limits]\ngame_data_max_bytes = 1024\n"
                         "[google]\nweb_client_id = \"web-client\"\n"
                         "[rooms]\nseat_grace_ms = 5000\n";
  ServerConfig config;
  ASSERT_TRUE(LoadConfigFile(path, config));
  EXPECT_EQ(config.port, 4000);
  EXPECT_EQ(config.listenAddress, "0.0.0.0");
  EXPECT_EQ(config.files.sizes.gameDataMaxBytes, 1024);
  EXPECT_EQ(config.identity.googleWebClientId, "web-client");
  // Comparing with a default-constructed config keeps this true when a default changes.
  EXPECT_EQ(config.threads, ServerConfig{}.threads);
  EXPECT_EQ(config.rooms.seatGraceMs, 5000);
  // Naming one setting of [rooms] leaves the others in that section alone.
  EXPECT_EQ(config.rooms.peerTimeoutMs, RoomSettings{}.peerTimeoutMs);
  // Opening the file again truncates it, so the unclosed table header is all that is left to
  // parse.
  std::ofstream(path) << "[server\nport = ";
  EXPECT_FALSE(LoadConfigFile(path, config));
  std::filesystem::remove(path);
}

TEST(ServerConfigTest, PlainHttpIsOnlyForLoopbackUnlessInsecure) {
  const auto check = [](std::string address, bool insecure, bool tls) {
    ServerConfig config;
    config.listenAddress = std::move(address);
    config.insecure = insecure;
    if (tls) {
      config.tlsCertificate = "cert.pem";
      config.tlsPrivateKey = "key.pem";
    }
    return bool(CheckConfig(config));
  };
  EXPECT_TRUE(check("127.0.0.1", false, false));
  EXPECT_TRUE(check("::1", false, false));
  EXPECT_FALSE(check("0.0.0.0", false, false));
  EXPECT_FALSE(check("192.168.1.4", false, false));
  EXPECT_TRUE(check("0.0.0.0", true, false));
  // Either the insecure switch or a certificate with its key opens a non-loopback address.
  EXPECT_TRUE(check("0.0.0.0", false, true));
}

TEST(ServerConfigTest, ACertificateWithoutItsKeyIsRefused) {
  ServerConfig config;
  config.tlsCertificate = "cert.pem";
  EXPECT_FALSE(CheckConfig(config));
}

}  // namespace
}  // namespace server
