#pragma once
// A room service on a loopback port, served by its own thread, and protocol clients
// that connect to it. The service is only touched from its thread while it runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "protocol/client_messages.h"
#include "protocol/server_messages.h"
#include "rooms/fake_tickets.h"
#include "server/rooms/protocol_client.h"
#include "server/rooms/room_service.h"

namespace rooms_test {

// Long enough for a loaded CI machine; every wait ends as soon as its message arrives.
inline constexpr std::uint32_t kWaitMs = 3000;
// For "nothing arrives" on the vehicle state channel, which Settle cannot close: how long
// a test listens before it concludes so.
inline constexpr std::uint32_t kQuietMs = 300;

class RoomServiceTest : public testing::Test {
 protected:
  void SetUp() override { StartService(server::rooms::RoomLimits{}); }
  // A fixture that keeps clients of its own lets them go first: their goodbyes reach the
  // service, which would otherwise give the unanswered ones a moment as it stops.
  void TearDown() override { StopService(); }

  void StartService(server::rooms::RoomLimits limits) {
    service_ = std::make_unique<server::rooms::RoomService>(server::rooms::RoomServiceConfig{
        .address = "127.0.0.1", .port = 0, .limits = limits, .tickets = tickets_});
    std::string why;
    ASSERT_TRUE(service_->Start(&why)) << why;
    port_ = service_->port();
    thread_ = std::jthread([this](std::stop_token stop) { service_->Run(stop); });
  }
  void StopService() {
    if (thread_.joinable()) {
      thread_.request_stop();
      thread_.join();
    }
    service_.reset();
  }
  // Stops the running service and starts a new one with other limits.
  void RestartService(server::rooms::RoomLimits limits) {
    StopService();
    StartService(limits);
  }

  // A client past its hello, known as `playerId` and `nickname`.
  std::unique_ptr<server::rooms::ProtocolClient> Player(const std::string& playerId,
                                                        const std::string& nickname = "") {
    auto client = std::make_unique<server::rooms::ProtocolClient>();
    EXPECT_TRUE(client->Connect("127.0.0.1", port_));
    EXPECT_TRUE(
        client->Hello("ticket:" + playerId + ":" + (nickname.empty() ? playerId : nickname)));
    return client;
  }

  // Creates `name` with default settings and waits for the answer.
  protocol::RoomJoined Create(server::rooms::ProtocolClient& c, const std::string& name,
                              protocol::CreateRoom settings = {}) {
    settings.name = name;
    c.Send(settings);
    auto joined = c.WaitFor<protocol::RoomJoined>(kWaitMs);
    EXPECT_TRUE(joined) << "no RoomJoined for " << name;
    return joined.value_or(protocol::RoomJoined{});
  }
  protocol::RoomJoined Join(server::rooms::ProtocolClient& c, const std::string& name,
                            const std::string& password = "") {
    c.Send(protocol::JoinRoom{.name = name, .password = password});
    auto joined = c.WaitFor<protocol::RoomJoined>(kWaitMs);
    EXPECT_TRUE(joined) << "no RoomJoined for " << name;
    return joined.value_or(protocol::RoomJoined{});
  }
  // Returns once everything the service sent `c` before it read `c`'s next message is in
  // `c`'s inbox: the service answers each connection's messages in order, and what it
  // sends (vehicle states aside) travels in order on one channel, so a ping's answer comes
  // after all of it. A request of another client that has had its own answer was handled
  // before: whatever it made the service send `c` is in the inbox too, and "nothing
  // arrived" is known without listening for a while.
  void Settle(server::rooms::ProtocolClient& c) {
    const std::uint64_t mark = ++settles_;
    c.Send(protocol::Ping{.clientTimeMicros = mark});
    EXPECT_TRUE(c.WaitFor<protocol::Pong>(kWaitMs, [mark](const protocol::Pong& p) {
      return p.clientTimeMicros == mark;
    })) << "the service did not answer a ping";
  }

  // The failure answering the last request of `c`.
  std::optional<protocol::OperationFailed> Failure(server::rooms::ProtocolClient& c,
                                                   std::uint32_t waitMs = kWaitMs) {
    return c.WaitFor<protocol::OperationFailed>(waitMs);
  }

  FakeTickets tickets_;
  std::unique_ptr<server::rooms::RoomService> service_;
  std::jthread thread_;
  std::uint16_t port_ = 0;
  std::uint64_t settles_ = 0;
};

}  // namespace rooms_test
