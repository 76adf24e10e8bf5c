/*
 * Derives a public-only key from the signing key once, at construction, then verifies tickets
 * against that key, the current time and the set of tickets already used. That set lives in this
 * object, so it starts empty with each new instance. A verified ticket becomes claims; a refusal
 * becomes a short message for the player.
 */
#include "server/room_host/signed_ticket_check.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace server::room_host {
namespace {

// The caller owns the returned key. The first call, with a null buffer, asks only for the length
// (32 bytes for Ed25519); the second copies the bytes.
EVP_PKEY* PublicHalf(EVP_PKEY& signingKey) {
  std::size_t length = 0;
  if (EVP_PKEY_get_raw_public_key(&signingKey, nullptr, &length) != 1) {
    throw std::runtime_error("room ticket key: no public half");
  }
  std::vector<unsigned char> raw(length);
  EVP_PKEY_get_raw_public_key(&signingKey, raw.data(), &length);
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), length);
  if (!key) throw std::runtime_error("room ticket key: cannot make its public key");
  return key;
}

// What the player is shown; the details stay in the server's log.
const char* RefusalMessage(server::TicketRefusal refusal) {
  using server::TicketRefusal;
  // Malformed tickets and bad signatures share the general message below, so the player is not
  // told which it was.
  switch (refusal) {
    case TicketRefusal::kExpired: return "the room ticket has expired: sign in again";
    case TicketRefusal::kAlreadyUsed: return "the room ticket was already used";
    case TicketRefusal::kMalformed:
    case TicketRefusal::kBadSignature: break;
  }
  return "the room ticket is not valid";
}

}  // namespace

SignedTicketCheck::SignedTicketCheck(EVP_PKEY& signingKey, server::Clock clock)
    : publicKey_(PublicHalf(signingKey), EVP_PKEY_free), clock_(std::move(clock)) {}

SignedTicketCheck::~SignedTicketCheck() = default;

std::optional<server::rooms::TicketClaims> SignedTicketCheck::Check(std::string_view ticket,
                                                                    std::string* why) {
  // The clock's reading is taken as a count of milliseconds.
  const server::TicketTime now{std::chrono::milliseconds(clock_())};
  auto verified = server::VerifyRoomTicket(*publicKey_, ticket, now, used_);
  if (!verified) {
    if (why) *why = RefusalMessage(verified.error());
    return std::nullopt;
  }
  return server::rooms::TicketClaims{.playerId = std::move(verified->playerId),
                                     .nickname = std::move(verified->nickname)};
}

}  // namespace server::room_host
