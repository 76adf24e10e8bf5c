// The room service as gravelond runs it: a ticket from POST /v1/rooms/ticket admits its
// player once, under the name the accounts server knows; anything else is refused.
#include <gtest/gtest.h>

#include "protocol/server_messages.h"
#include "server/room_host/hosted_server.h"
#include "server/rooms/protocol_client.h"
#include "server/test_server.h"
#include "server/tickets/ticket_keys.h"

namespace server::testing {
namespace {

using ::server::rooms::ProtocolClient;

// Runs the accounts server and the room service together in hosted_, while keeping the base
// fixture's helpers usable by pointing client_ at the new accounts port. server_ stays null during
// these tests.
class RoomsInGravelondTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // The fixture's accounts server goes; one with its room service takes its place.
    client_.reset();
    // The first server must be gone before the second opens the same data folder. The base
    // TearDown copes with the empty pointer this leaves.
    server_.reset();
    ServerConfig config;
    config.port = 0;
    config.dataDir = dataDir_;
    config.rateLimits = false;
    config.threads = 4;
    config.rooms.port = 0;
    // The hosted server keeps using this fixture's identity_ and nowMs_, so AdvanceClock and the
    // scripted identities work on it as before, and it must be stopped before the fixture is
    // destroyed.
    auto started = ::server::room_host::StartHostedServer(
        {.config = config, .identity = &identity_, .clock = [this] { return nowMs_.load(); }});
    ASSERT_TRUE(started) << started.error().message;
    hosted_ = std::move(started.value());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", hosted_.accounts->port());
  }
  void TearDown() override {
    // Both services stop and are released before the base class deletes the data folder they were
    // started on.
    hosted_.Stop();
    hosted_ = {};
    ServerFixture::TearDown();
  }

  // A failure is recorded without ending the test, and the result is then an empty string, either
  // because no answer came or because the reply has no "ticket" field.
  std::string Ticket(const Session& session) {
    auto answer = Post("/v1/rooms/ticket", nullptr, session.token);
    EXPECT_TRUE(answer && answer->status == 200) << (answer ? answer->body : "no answer");
    return answer ? JsonOf(answer).value("ticket", "") : "";
  }

  // The Welcome a new connection gets for `ticket`, or the refusal's message.
  std::variant<protocol::Welcome, std::string> Present(const std::string& ticket) {
    auto player = std::make_unique<ProtocolClient>();
    if (!player->Connect("127.0.0.1", hosted_.rooms->port())) return "no connection";
    player->Send(protocol::Hello{.protocolVersion = protocol::kProtocolVersion, .ticket = ticket});
    // Other kinds of message are passed over; just a Welcome or a HelloRefused settles the
    // attempt.
    auto answer = player->WaitForAny(
        [](const protocol::ServerMessage& m) {
          return std::holds_alternative<protocol::Welcome>(m) ||
                 std::holds_alternative<protocol::HelloRefused>(m);
        },
        3000);
    // The connection is kept until the fixture goes, not closed on return. A second Present with
    // the same ticket therefore runs while the first client object still exists.
    players_.push_back(std::move(player));
    // Connection trouble comes back in the same string alternative as a refusal, so tests must
    // compare the text and not just see that a string came back.
    if (!answer) return "no answer";
    if (auto* welcome = std::get_if<protocol::Welcome>(&*answer)) return *welcome;
    return std::get<protocol::HelloRefused>(*answer).message;
  }

  ::server::room_host::HostedServer hosted_;
  std::vector<std::unique_ptr<ProtocolClient>> players_;
};

TEST_F(RoomsInGravelondTest, ATicketFromTheApiAdmitsItsPlayerOnceUnderItsName) {
  identity_.AcceptGoogle("google-token", "g-1", "Rider");
  const auto signedIn = JsonOf(Post(
      "/v1/sign-in/google", {{"idToken", "google-token"}, {"deviceCredential", Credential("a")}}));
  const Session rider{signedIn["playerId"], signedIn["sessionToken"]};
  const std::string ticket = Ticket(rider);

  const auto first = Present(ticket);
  ASSERT_TRUE(std::holds_alternative<protocol::Welcome>(first)) << std::get<std::string>(first);
  EXPECT_EQ(std::get<protocol::Welcome>(first).playerId, rider.playerId);
  EXPECT_EQ(std::get<protocol::Welcome>(first).nickname, "Rider");

  // The clock has not moved since the ticket was issued, so the refusal is about reuse and not
  // about age.
  const auto again = Present(ticket);
  ASSERT_TRUE(std::holds_alternative<std::string>(again));
  EXPECT_EQ(std::get<std::string>(again), "the room ticket was already used");
}

TEST_F(RoomsInGravelondTest, TicketsNotSignedByThisServerOrTooOldAreRefused) {
  const Session player = SignInAnonymously("anon");
  // This ticket is not presented until the end of the test, so its late refusal cannot be blamed
  // on an earlier use.
  const std::string genuine = Ticket(player);
  const auto otherKey = GenerateTicketKey();
  ASSERT_TRUE(otherKey);
  // The foreign ticket is stamped with the server's own time, which leaves its signing key as the
  // reason for refusal.
  const auto now = TicketTime(std::chrono::milliseconds(nowMs_.load()));
  std::string tampered = genuine;
  // Half way to the dot lies inside the claims part. Flipping the lowest bit changes the character
  // whatever it was, for example 'b' to 'c', and keeps the length.
  tampered[genuine.find('.') / 2] ^= 1;  // a claim byte changed under the signature
  struct Case {
    const char* name;
    std::string ticket;
    const char* message;
  };
  const Case cases[] = {
      {"signed by another key", IssueRoomTicket(*otherKey, player.playerId, "Player", now),
       "the room ticket is not valid"},
      {"claims changed", tampered, "the room ticket is not valid"},
      {"not a ticket", "garbage", "the room ticket is not valid"},
  };
  for (const auto& c : cases) {
    const auto answer = Present(c.ticket);
    ASSERT_TRUE(std::holds_alternative<std::string>(answer)) << c.name;
    EXPECT_EQ(std::get<std::string>(answer), c.message) << c.name;
  }
  // One second past the lifetime: with the 60 s that room_ticket_test.cpp expects, the clock moves
  // 61,000 ms.
  AdvanceClock(std::chrono::milliseconds(kRoomTicketLifetime).count() + 1000);
  const auto late = Present(genuine);
  ASSERT_TRUE(std::holds_alternative<std::string>(late));
  EXPECT_EQ(std::get<std::string>(late), "the room ticket has expired: sign in again");
}

}  // namespace
}  // namespace server::testing
