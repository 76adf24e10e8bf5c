// Room tickets: verified with the public key alone, single use, 60 s, tamper-evident.
#include "server/tickets/room_ticket.h"

#include <gtest/gtest.h>

#include <fstream>

#include "codec/base64.h"
#include "server/test_server.h"
#include "server/tickets/ticket_keys.h"

namespace server::testing {
namespace {

using std::chrono::seconds;

// A fixed instant makes each expiry check plain arithmetic, independent of the machine's clock.
const TicketTime kNow = TicketTime(std::chrono::milliseconds(1'800'000'000'000));

// The public key is made by a round trip through PEM, so the verifying side holds no private half.
// privateKey must stay declared first, because members are initialised in declaration order and
// publicKey's initialiser reads it.
struct Keys {
  TicketKey privateKey = GenerateTicketKey();
  TicketKey publicKey = PublicTicketKeyFromPem(PublicKeyPem(*privateKey));
};

TEST(RoomTicketTest, AFreshTicketVerifiesWithThePublicKeyOnce) {
  Keys keys;
  ASSERT_TRUE(keys.publicKey);
  UsedTicketSet used;
  const std::string ticket = IssueRoomTicket(*keys.privateKey, "player-1", "Rider", kNow);
  // 59 s is inside the 60 s life. The second try below uses an earlier time, 1 s, so expiry cannot
  // explain its refusal and only the shared UsedTicketSet can.
  auto claims = VerifyRoomTicket(*keys.publicKey, ticket, kNow + seconds(59), used);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, "player-1");
  EXPECT_EQ(claims->nickname, "Rider");
  EXPECT_EQ(claims->expiresAt, kNow + seconds(60));
  auto again = VerifyRoomTicket(*keys.publicKey, ticket, kNow + seconds(1), used);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), TicketRefusal::kAlreadyUsed);
}

TEST(RoomTicketTest, AnExpiredTicketIsRefused) {
  Keys keys;
  UsedTicketSet used;
  const std::string ticket = IssueRoomTicket(*keys.privateKey, "p", "Rider", kNow);
  // Exactly 60 s is already too late: a ticket is good while now is before expiresAt, not at it.
  // Together with the 59 s case above this pins the boundary.
  auto late = VerifyRoomTicket(*keys.publicKey, ticket, kNow + seconds(60), used);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), TicketRefusal::kExpired);
}

TEST(RoomTicketTest, EveryChangedByteIsRefused) {
  Keys keys;
  const std::string ticket = IssueRoomTicket(*keys.privateKey, "player-1", "Rider", kNow);
  for (std::size_t i = 0; i < ticket.size(); ++i) {
    // 'A' and 'x' belong to the base64url alphabet, so those changes can still decode and must be
    // caught by later checks, while '.' is the separator and shifts where the parts split.
    for (const char replacement : {'A', 'x', '.'}) {
      // Replacing a character with itself would leave the genuine ticket, which verifies.
      if (ticket[i] == replacement) continue;
      std::string changed = ticket;
      changed[i] = replacement;
      // A new set for each variant means no refusal can come from an earlier use.
      UsedTicketSet used;
      EXPECT_FALSE(VerifyRoomTicket(*keys.publicKey, changed, kNow, used)) << i;
    }
  }
  UsedTicketSet used;
  // The remaining shapes are a ticket one character short, an empty one and one of 5000
  // characters; each must give a refusal.
  EXPECT_FALSE(VerifyRoomTicket(*keys.publicKey, ticket.substr(0, ticket.size() - 1), kNow, used));
  EXPECT_FALSE(VerifyRoomTicket(*keys.publicKey, "", kNow, used));
  EXPECT_FALSE(VerifyRoomTicket(*keys.publicKey, std::string(5000, 'a'), kNow, used));
}

TEST(RoomTicketTest, AnotherServersKeyIsRefused) {
  Keys ours;
  Keys theirs;
  UsedTicketSet used;
  const std::string ticket = IssueRoomTicket(*theirs.privateKey, "p", "Rider", kNow);
  // The ticket is well formed and issued at the very time it is checked, so the key is the one
  // thing wrong and the reason must be kBadSignature.
  auto refused = VerifyRoomTicket(*ours.publicKey, ticket, kNow, used);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), TicketRefusal::kBadSignature);
}

TEST(RoomTicketTest, PublicKeyFilesOfAnotherKindAreRefused) {
  // Text without a key gives an empty result that tests as false, so callers have to check it
  // before dereferencing.
  EXPECT_FALSE(PublicTicketKeyFromPem("not a key"));
  EXPECT_FALSE(PrivateTicketKeyFromPem(""));
}

class RoomTicketEndpointTest : public ServerFixture {};

TEST_F(RoomTicketEndpointTest, ASignedInPlayerGetsATicketBoundToIdAndNickname) {
  const Session player = SignInAnonymously("phone");
  EXPECT_EQ(Post("/v1/rooms/ticket", nullptr)->status, 401);
  // A player who has not chosen a display name still gets a ticket, under the nickname "Player".
  const auto unnamed = JsonOf(Post("/v1/rooms/ticket", nullptr, player.token));
  EXPECT_EQ(unnamed["nickname"], "Player");
  // This goes through client_ directly because the fixture's Put sends application/octet-stream,
  // and this request is sent as JSON.
  ASSERT_EQ(client_
                ->Put("/v1/me/display-name", {{"Authorization", "Bearer " + player.token}},
                      R"({"displayName":"Rider"})", "application/json")
                ->status,
            200);
  const auto reply = JsonOf(Post("/v1/rooms/ticket", nullptr, player.token));
  ASSERT_TRUE(reply.contains("ticket")) << reply.dump();
  // The room service knows only the public key, as a file beside the database.
  std::ifstream file(dataDir_ / "room_ticket_key.pub.pem");
  const TicketKey publicKey =
      PublicTicketKeyFromPem(std::string(std::istreambuf_iterator<char>(file), {}));
  ASSERT_TRUE(publicKey);
  UsedTicketSet used;
  // The server under test takes its time from nowMs_, so the ticket has to be verified against
  // that value. The wall clock would have no relation to its expiry.
  const TicketTime now{std::chrono::milliseconds(nowMs_.load())};
  auto claims = VerifyRoomTicket(*publicKey, reply["ticket"].get<std::string>(), now, used);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, player.playerId);
  EXPECT_EQ(claims->nickname, "Rider");
  // The ticket never holds the session token.
  EXPECT_EQ(codec::DecodeBase64Url(reply["ticket"].get<std::string>().substr(
                                       0, reply["ticket"].get<std::string>().find('.')))
                ->find(player.token),
            std::string::npos);
}

}  // namespace
}  // namespace server::testing
