/*
 * Makes Ed25519 keys and turns them into PEM text and back through in-memory OpenSSL BIOs. Both
 * readers pass their result through OnlyEd25519, so a caller gets either an owning Ed25519 key or
 * null.
 */
#include "server/tickets/ticket_keys.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

namespace server {
namespace {

struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;

// Takes ownership at once, so a key of another type is freed here; a null from a failed read
// passes through.
TicketKey OnlyEd25519(EVP_PKEY* key) {
  TicketKey owned(key);
  if (owned && EVP_PKEY_get_id(owned.get()) != EVP_PKEY_ED25519) owned.reset();
  return owned;
}

// The bytes belong to the BIO and go when it is freed, hence the copy.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return std::string(data, std::size_t(length));
}

}  // namespace

void PkeyDeleter::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

TicketKey GenerateTicketKey() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (!key) throw std::runtime_error("cannot generate an Ed25519 key");
  return TicketKey(key);
}

TicketKey PrivateTicketKeyFromPem(std::string_view pem) {
  // This BIO reads straight from `pem` without copying, so the text must outlive the read.
  Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  return OnlyEd25519(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

TicketKey PublicTicketKeyFromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  return OnlyEd25519(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

std::string PrivateKeyPem(const EVP_PKEY& key) {
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(bio.get(), &key, nullptr, nullptr, 0, nullptr, nullptr);
  return BioText(bio.get());
}

std::string PublicKeyPem(const EVP_PKEY& key) {
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PUBKEY(bio.get(), &key);
  return BioText(bio.get());
}

}  // namespace server
