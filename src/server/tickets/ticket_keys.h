#pragma once
// Ed25519 keys for room tickets (OpenSSL), read from and written to PEM text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace server {

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const;
};
// Holds a private key (which also serves as its public key) or only a public key.
using TicketKey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

TicketKey GenerateTicketKey();
// nullopt-like null key when the text is not an Ed25519 key of that kind.
TicketKey PrivateTicketKeyFromPem(std::string_view pem);
TicketKey PublicTicketKeyFromPem(std::string_view pem);
std::string PrivateKeyPem(const EVP_PKEY& key);
std::string PublicKeyPem(const EVP_PKEY& key);

}  // namespace server
