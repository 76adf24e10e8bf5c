// The hello: a checked ticket lets a connection in; anything else ends it with a cause.
#include "protocol/codec.h"
#include "protocol/version.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

// Connects by hand instead of through Player, because the Welcome itself is under test.
// FakeTickets splits "ticket:p1:Rider12" into the id p1 and the nickname Rider12, which differ so
// that a mix-up shows.
TEST_F(RoomServiceTest, AGoodTicketIsWelcomedWithTheServersInstanceAndTheTicketsNickname) {
  ProtocolClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", port_));
  client.Send(Hello{.protocolVersion = kProtocolVersion, .ticket = "ticket:p1:Rider12"});
  auto welcome = client.WaitFor<Welcome>(kWaitMs);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->instanceId, service_->instanceId());
  EXPECT_EQ(welcome->playerId, "p1");
  EXPECT_EQ(welcome->nickname, "Rider12");
}

struct Refusal {
  const char* what;
  std::uint32_t version;
  std::string ticket;
  DisconnectCause cause;
  // Left empty where the wording is not checked, as in the version case.
  std::string message;
};

TEST_F(RoomServiceTest, RefusedHellosEndTheConnectionWithTheirCause) {
  auto first = Player("p1");  // uses "ticket:p1:p1" once
  // The message for the 5000-character ticket is not one that FakeTickets gives, although the
  // ticket also lacks its prefix: the length is refused before the ticket check is asked.
  const std::vector<Refusal> cases = {
      {"bad ticket", kProtocolVersion, "forged", DisconnectCause::kAuthenticationFailed,
       "room ticket is not valid"},
      {"used ticket", kProtocolVersion, "ticket:p1:p1", DisconnectCause::kAuthenticationFailed,
       "room ticket was already used"},
      {"oversized ticket", kProtocolVersion, std::string(5000, 't'),
       DisconnectCause::kAuthenticationFailed, "invalid room ticket"},
      {"other version", kProtocolVersion + 1, "ticket:p2:p2", DisconnectCause::kProtocolMismatch,
       ""},
  };
  for (const Refusal& c : cases) {
    ProtocolClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port_)) << c.what;
    client.Send(Hello{.protocolVersion = c.version, .ticket = c.ticket});
    auto refused = client.WaitFor<HelloRefused>(kWaitMs);
    ASSERT_TRUE(refused) << c.what;
    // The cause arrives twice, in the refusal message and as the reason for the disconnect, and
    // the two must agree. The refusal has to be delivered before the connection closes.
    EXPECT_EQ(refused->cause, static_cast<std::uint32_t>(c.cause)) << c.what;
    if (!c.message.empty()) EXPECT_EQ(refused->message, c.message) << c.what;
    EXPECT_TRUE(client.WaitForDisconnect(kWaitMs)) << c.what;
    EXPECT_EQ(client.disconnectCause(), c.cause) << c.what;
  }
}

// JoinLobby is a well-formed message, yet before the hello it ends the connection just as garbage
// would.
TEST_F(RoomServiceTest, NothingButAHelloIsReadBeforeIt) {
  ProtocolClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", port_));
  client.Send(JoinLobby{});
  EXPECT_TRUE(client.WaitForDisconnect(kWaitMs));
  EXPECT_EQ(client.disconnectCause(), DisconnectCause::kMalformedMessage);
}

TEST_F(RoomServiceTest, AConnectionThatNeverSaysHelloIsDropped) {
  server::rooms::RoomLimits limits;
  limits.helloTimeoutMs = 200;
  // The fixture's service is already running with its own limits, so it is replaced by one whose
  // hello timeout is 200 ms. The client must connect after that.
  RestartService(limits);
  ProtocolClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", port_));
  EXPECT_TRUE(client.WaitForDisconnect(kWaitMs));
  EXPECT_EQ(client.disconnectCause(), DisconnectCause::kHelloTimeout);
}

TEST_F(RoomServiceTest, PingIsAnsweredWithTheClientsTime) {
  auto client = Player("p1");
  client->Send(Ping{.clientTimeMicros = 4242});
  auto pong = client->WaitFor<Pong>(kWaitMs);
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->clientTimeMicros, 4242u);
  EXPECT_GT(pong->serverTimeMicros, 0u);
}

TEST_F(RoomServiceTest, AShutdownReachesClientsAsItsCause) {
  auto client = Player("p1");
  // Stopped beside the client, which answers the goodbye meanwhile.
  std::jthread stopping([this] { StopService(); });
  EXPECT_TRUE(client->WaitForDisconnect(kWaitMs));
  // Waits until the service has stopped completely before the cause is checked.
  stopping.join();
  EXPECT_EQ(client->disconnectCause(), DisconnectCause::kServerShutdown);
  EXPECT_EQ(DisconnectCauseName(client->disconnectCause()), "ServerShutdown");
}

}  // namespace
}  // namespace rooms_test
