// TLS when a certificate is configured; plain HTTP refused off loopback unless --insecure.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>

#include "server/test_server.h"

namespace gravelon::server::testing {
namespace {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1, written as PEM files into `folder`.
void WriteSelfSignedCertificate(const fs::path& folder) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* certificate = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509_sign(certificate, key, EVP_sha256());
  FILE* out = std::fopen((folder / "cert.pem").c_str(), "w");
  PEM_write_X509(out, certificate);
  std::fclose(out);
  out = std::fopen((folder / "key.pem").c_str(), "w");
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(certificate);
  EVP_PKEY_free(key);
}

class TlsTest : public ServerFixture {
 protected:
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
  EXPECT_TRUE(!plain || plain->status != 200);
}

TEST(PlainHttpTest, IsRefusedOffLoopbackUnlessInsecure) {
  ServerConfig config;
  config.listenAddress = "0.0.0.0";
  config.port = 0;
  config.dataDir = fs::temp_directory_path() / ("gravelond-plain-test-" + std::to_string(getpid()));
  auto refused = Gravelond::Start({.config = config});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("--insecure"), std::string::npos);
  fs::remove_all(config.dataDir);
}

}  // namespace
}  // namespace gravelon::server::testing
