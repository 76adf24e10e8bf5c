/*
 * Makes RSA keys with OpenSSL and derives from them the JWK, PEM text and RS256 signatures that
 * tests need. Keys are obtained through OfBits, which builds and caches them; the other methods
 * just read the shared key. SigningInput yields the text that CompactToken passes to its signer,
 * which may use SignRs256 or HmacSha256.
 */
#include "server_identity/test_rsa_key.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace testsupport {
namespace {

// Returns the number as big-endian bytes without leading zeros, the form a JWK expects before
// base64url: an exponent of 65537 gives the three bytes 01 00 01.
std::string BignumBytes(EVP_PKEY* key, const char* name) {
  // Must start null: OpenSSL then allocates the number, and this function has to free it.
  BIGNUM* value = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &value) != 1) throw std::runtime_error("no RSA param");
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(value)), '\0');
  BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(value);
  return bytes;
}

}  // namespace

TestRsaKey::TestRsaKey(int bits) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits));
  if (!key) throw std::runtime_error("RSA key generation failed");
  // Copies of a TestRsaKey share one key, which is freed with the last of them.
  key_ = std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

const TestRsaKey& TestRsaKey::OfBits(int bits) {
  static std::mutex mutex;
  static std::map<int, TestRsaKey> keys;
  // Held during generation too, so two threads asking for the same size can't both make a key. The
  // returned reference stays valid because std::map doesn't move its elements on insertion.
  std::lock_guard lock(mutex);
  auto found = keys.find(bits);
  if (found == keys.end()) found = keys.emplace(bits, TestRsaKey(bits)).first;
  return found->second;
}

nlohmann::json TestRsaKey::Jwk(const std::string& keyId) const {
  using codec::EncodeBase64Url;
  return {{"kty", "RSA"},
          {"alg", "RS256"},
          {"use", "sig"},
          {"kid", keyId},
          {"n", EncodeBase64Url(BignumBytes(key_.get(), OSSL_PKEY_PARAM_RSA_N))},
          {"e", EncodeBase64Url(BignumBytes(key_.get(), OSSL_PKEY_PARAM_RSA_E))}};
}

std::string TestRsaKey::PublicPem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PUBKEY(bio.get(), key_.get());
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  // `data` points into the BIO's own buffer and has no terminator, so it is copied by length
  // before the BIO is freed.
  return std::string(data, static_cast<std::size_t>(size));
}

std::string TestRsaKey::SignRs256(std::string_view bytes) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  std::size_t size = 0;
  // With a null output the first EVP_DigestSign call reports just the room needed, 256 bytes for a
  // 2048-bit key; the second call signs.
  if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    throw std::runtime_error("RS256 signing failed");
  std::string signature(size, '\0');
  if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    throw std::runtime_error("RS256 signing failed");
  signature.resize(size);
  return signature;
}

std::string HmacSha256(std::string_view secret, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, &size);
  // The MAC is 32 raw bytes that may include zeros, hence the explicit length.
  return std::string(reinterpret_cast<char*>(out), size);
}

std::string SigningInput(const nlohmann::json& header, const nlohmann::json& payload) {
  using codec::EncodeBase64Url;
  return EncodeBase64Url(header.dump()) + "." + EncodeBase64Url(payload.dump());
}

}  // namespace testsupport
