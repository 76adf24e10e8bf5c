/*
 * Issues signed, single-use room tickets and checks them. IssueRoomTicket writes the claims as
 * JSON, signs exactly those bytes and joins both parts in base64url; VerifyRoomTicket goes the
 * other way and reads the claims only once the signature holds. Both must agree on the claim names
 * and on times in Unix milliseconds. The only state kept between calls is the caller's
 * UsedTicketSet, which a ticket enters as the last step of a successful check.
 */
#include "server/tickets/room_ticket.h"

#include <openssl/evp.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "codec/base64.h"
#include "server/crypto/secrets.h"

namespace server {
namespace {

using Json = nlohmann::json;
using std::chrono::milliseconds;

struct MdContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextDeleter>;

// Drops what is below a millisecond, so times read back from a ticket can be slightly earlier than
// the ones it was issued with.
std::int64_t ToUnixMs(TicketTime time) {
  return std::chrono::duration_cast<milliseconds>(time.time_since_epoch()).count();
}

TicketTime FromUnixMs(std::int64_t ms) { return TicketTime(milliseconds(ms)); }

std::string Sign(EVP_PKEY& key, std::string_view message) {
  MdContext context(EVP_MD_CTX_new());
  // An Ed25519 signature is 64 bytes. EVP_DigestSign takes `length` as the room available and sets
  // it to the bytes written.
  std::size_t length = 64;
  std::string signature(length, '\0');
  // The digest argument stays null because Ed25519 does its own hashing; it also takes the whole
  // message in one call, not in pieces.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, &key) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
    throw std::runtime_error("cannot sign a room ticket");
  }
  signature.resize(length);
  return signature;
}

bool SignatureHolds(EVP_PKEY& key, std::string_view message, std::string_view signature) {
  MdContext context(EVP_MD_CTX_new());
  // EVP_DigestVerify can return 0 or a negative number on failure, so only exactly 1 counts as a
  // match; a failed setup reads as a mismatch too.
  return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, &key) == 1 &&
         EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                          signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

}  // namespace

bool UsedTicketSet::MarkUsed(const std::string& ticketId, TicketTime expiresAt, TicketTime now) {
  std::lock_guard lock(mutex_);
  // The full sweep runs at most once per ticket lifetime: after one at second 100, the next waits
  // for a call at second 160 or later. It drops only entries whose expiry has passed, which
  // VerifyRoomTicket already refuses as expired.
  if (now >= nextPrune_) {
    std::erase_if(used_, [now](const auto& entry) { return entry.second < now; });
    nextPrune_ = now + kRoomTicketLifetime;
  }
  // One emplace under the lock both looks up and records the id, so of two threads bringing the
  // same ticket just one gets true.
  return used_.emplace(ticketId, expiresAt).second;
}

std::string IssueRoomTicket(EVP_PKEY& privateKey, std::string_view playerId,
                            std::string_view nickname, TicketTime now) {
  const Json claims = {{"pid", playerId},
                       {"nick", nickname},
                       {"tid", RandomToken(16)},
                       {"iat", ToUnixMs(now)},
                       {"exp", ToUnixMs(now + kRoomTicketLifetime)}};
  // The signature covers this exact text, so it is dumped once and used for both parts. dump()
  // throws when a string is not valid UTF-8.
  const std::string payload = claims.dump();
  return codec::EncodeBase64Url(payload) + "." + codec::EncodeBase64Url(Sign(privateKey, payload));
}

const char* TicketRefusalName(TicketRefusal refusal) {
  switch (refusal) {
    case TicketRefusal::kMalformed: return "malformed";
    case TicketRefusal::kBadSignature: return "bad_signature";
    case TicketRefusal::kExpired: return "expired";
    case TicketRefusal::kAlreadyUsed: return "already_used";
  }
  return "malformed";
}

Result<RoomTicketClaims, TicketRefusal> VerifyRoomTicket(EVP_PKEY& publicKey,
                                                         std::string_view ticket, TicketTime now,
                                                         UsedTicketSet& used) {
  if (ticket.size() > kRoomTicketMaxLength) return TicketRefusal::kMalformed;
  // '.' is not in the base64url alphabet, so the first one ends the payload.
  const auto dot = ticket.find('.');
  if (dot == std::string_view::npos) return TicketRefusal::kMalformed;
  const auto payload = codec::DecodeBase64Url(ticket.substr(0, dot));
  const auto signature = codec::DecodeBase64Url(ticket.substr(dot + 1));
  if (!payload || !signature) return TicketRefusal::kMalformed;
  if (!SignatureHolds(publicKey, *payload, *signature)) return TicketRefusal::kBadSignature;

  // With exceptions off, text that is not JSON gives a discarded value, which fails the is_object
  // test.
  const Json claims = Json::parse(*payload, nullptr, /*allow_exceptions=*/false);
  if (!claims.is_object()) return TicketRefusal::kMalformed;
  const auto text = [&](const char* name) -> const std::string* {
    const auto it = claims.find(name);
    return it != claims.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
  };
  const auto number = [&](const char* name) -> std::optional<std::int64_t> {
    const auto it = claims.find(name);
    if (it == claims.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
  };
  // These pointers lead into `claims`, so `result` copies the strings before it goes away.
  const auto* playerId = text("pid");
  const auto* nickname = text("nick");
  const auto* ticketId = text("tid");
  const auto issuedAt = number("iat");
  const auto expiresAt = number("exp");
  if (!playerId || !nickname || !ticketId || !issuedAt || !expiresAt) {
    return TicketRefusal::kMalformed;
  }
  RoomTicketClaims result{.playerId = *playerId,
                          .nickname = *nickname,
                          .ticketId = *ticketId,
                          .issuedAt = FromUnixMs(*issuedAt),
                          .expiresAt = FromUnixMs(*expiresAt)};
  // The expiry instant itself is too late: with exp 1060000, a ticket passes at 1059999 and is
  // refused at 1060000.
  if (now >= result.expiresAt) return TicketRefusal::kExpired;
  // Comes last, so a ticket refused for another reason does not use up its id.
  if (!used.MarkUsed(result.ticketId, result.expiresAt, now)) return TicketRefusal::kAlreadyUsed;
  return result;
}

}  // namespace server
