#pragma once
// Room tickets: a signed-in player's single-use pass into a room, signed by the accounts
// server with its Ed25519 key and checked by a room server with the public key alone, so
// the session token never travels over the room transport.
//
// Wire form: base64url(claims JSON) "." base64url(Ed25519 signature of the claims JSON).
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <openssl/types.h>

#include "server/result.h"

namespace server {

using TicketTime = std::chrono::system_clock::time_point;

inline constexpr std::chrono::seconds kRoomTicketLifetime{60};
// Tickets longer than this are refused before any parsing.
inline constexpr std::size_t kRoomTicketMaxLength = 1024;

struct RoomTicketClaims {
  std::string playerId;
  std::string nickname;
  std::string ticketId;  // random; what makes the ticket single use
  TicketTime issuedAt;
  TicketTime expiresAt;
};

// The tickets already admitted, kept until they expire. Shared by the threads of one room
// server; tickets used on another room server are not known to it.
class UsedTicketSet {
 public:
  // False when `ticketId` was used before; remembers it until `expiresAt`.
  bool MarkUsed(const std::string& ticketId, TicketTime expiresAt, TicketTime now);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, TicketTime> used_;
  TicketTime nextPrune_{};
};

// `privateKey` is an Ed25519 private key. Returns the ticket text; the claims' ticket id
// and times are filled in here (`now` to `now` + 60 s).
std::string IssueRoomTicket(EVP_PKEY& privateKey, std::string_view playerId,
                            std::string_view nickname, TicketTime now);

enum class TicketRefusal { kMalformed, kBadSignature, kExpired, kAlreadyUsed };
const char* TicketRefusalName(TicketRefusal refusal);

// Checks the signature with `publicKey` first, then the expiry, then single use.
Result<RoomTicketClaims, TicketRefusal> VerifyRoomTicket(EVP_PKEY& publicKey,
                                                         std::string_view ticket, TicketTime now,
                                                         UsedTicketSet& used);

}  // namespace server
