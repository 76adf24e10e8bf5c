// Room tickets reach room servers from players. The first byte chooses: 0, the rest is a
// ticket as received; otherwise the rest is signed as claims first, so that the claims
// reader behind the signature check gets fuzzed too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <openssl/evp.h>

#include "codec/base64.h"
#include "server/tickets/room_ticket.h"
#include "server/tickets/ticket_keys.h"

using namespace server;

namespace {

std::string SignedAsClaims(EVP_PKEY& key, std::string_view claims);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TicketKey key = GenerateTicketKey();
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string ticket = data[0] == 0 ? std::string(rest) : SignedAsClaims(*key, rest);
  UsedTicketSet used;
  const auto now = TicketTime(std::chrono::seconds(1'800'000'000));
  auto claims = VerifyRoomTicket(*key, ticket, now, used);
  if (claims) {
    if (claims->expiresAt <= now) std::abort();
    // Single use holds for whatever was admitted.
    if (VerifyRoomTicket(*key, ticket, now, used)) std::abort();
  }
  return 0;
}

namespace {

// A ticket whose claims are `claims` verbatim, built the way IssueRoomTicket signs.
std::string SignedAsClaims(EVP_PKEY& key, std::string_view claims) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char signature[64];
  std::size_t length = sizeof signature;
  EVP_DigestSignInit(context, nullptr, nullptr, nullptr, &key);
  EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(claims.data()),
                 claims.size());
  EVP_MD_CTX_free(context);
  return codec::EncodeBase64Url(claims) + "." +
         codec::EncodeBase64Url(std::string_view(reinterpret_cast<const char*>(signature), length));
}

}  // namespace
