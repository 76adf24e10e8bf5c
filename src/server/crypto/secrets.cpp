/*
 * Wraps OpenSSL's random, digest and comparison calls, turning a failure of the first two into an
 * exception.
 */
#include "server/crypto/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "codec/base64.h"

namespace server {

std::string RandomBytes(std::size_t byteCount) {
  std::string bytes(byteCount, '\0');
  // Throwing here keeps the zero-filled buffer from ever being handed out as a secret.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(byteCount)) != 1) {
    throw std::runtime_error("no random bytes from OpenSSL");
  }
  return bytes;
}

std::string RandomToken(std::size_t byteCount) {
  return codec::EncodeBase64Url(RandomBytes(byteCount));
}

std::string Sha256(std::string_view bytes) {
  std::string digest(32, '\0');
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()),
                 &length, EVP_sha256(), nullptr) != 1 ||
      length != 32) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides; a difference in length therefore returns early.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
