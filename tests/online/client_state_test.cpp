// The networking client's phases against every event: where each one leads, or that it
// is refused, and which connection each phase shows the lobby and the game.
#include <gtest/gtest.h>

#include <optional>

#include "online/client_state.h"

namespace gravelon {
namespace {

using P = ClientPhase;
using S = ClientState;
constexpr std::optional<P> No = std::nullopt;  // refused
constexpr std::optional<P> Cg = P::Connecting, Cd = P::Connected, Lb = P::InLobby,
                           Aw = P::AwaitingRoomScene, Rc = P::Reconnecting,
                           RA = P::ReconnectingAwaitingRoomScene, Sb = P::SeatTakenBack,
                           SA = P::SeatTakenBackAwaitingRoomScene, Dg = P::Disconnecting,
                           Dd = P::Disconnected;

struct Row {
  P from;
  S connection;
  // In the order of ClientEvent: Connect, Disconnect, NoTicket, Welcomed, HelloRefused,
  // LobbyJoined, LeaveLobby, RoomJoined, AwaitRoomScene, RoomSceneKnown, LinkLost,
  // LinkEnded, RetryDue, ResumeDeadline.
  std::optional<P> next[kClientEventCount];
};

// clang-format off
constexpr Row kRows[] = {
  //                                        Cnct Disc NoTk Welc HRef LbJn LvLb RmJn Awat Scen Lost End  Rtry Dead
  {P::PeerCreated, S::PeerCreated,         {Cg,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No}},
  {P::Connecting, S::Connecting,           {No,  Dg,  Dd,  Cd,  Cg,  No,  No,  No,  No,  No,  Dd,  Dd,  No,  No}},
  {P::Connected, S::Connected,             {No,  Dg,  No,  No,  No,  Lb,  No,  Cd,  Aw,  No,  Rc,  Dd,  No,  No}},
  {P::InLobby, S::Connected,               {No,  Dg,  No,  No,  No,  Lb,  Cd,  Cd,  No,  No,  Rc,  Dd,  No,  No}},
  {P::AwaitingRoomScene, S::Connected,     {No,  Dg,  No,  No,  No,  No,  No,  Aw,  Aw,  Cd,  RA,  Dd,  No,  No}},
  {P::Reconnecting, S::Reconnecting,       {No,  Dg,  No,  Sb,  No,  No,  No,  No,  RA,  No,  Rc,  Dd,  Rc,  Dd}},
  {P::ReconnectingAwaitingRoomScene, S::Reconnecting,
                                           {No,  Dg,  No,  SA,  No,  No,  No,  No,  RA,  No,  RA,  Dd,  RA,  Dd}},
  {P::SeatTakenBack, S::Connected,         {No,  Dg,  No,  No,  No,  No,  No,  Cd,  SA,  No,  Rc,  Dd,  No,  No}},
  {P::SeatTakenBackAwaitingRoomScene, S::Connected,
                                           {No,  Dg,  No,  No,  No,  No,  No,  Aw,  SA,  No,  RA,  Dd,  No,  No}},
  {P::Disconnecting, S::Disconnecting,     {No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  Dd,  Dd,  No,  No}},
  {P::Disconnected, S::Disconnected,       {Cg,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No,  No}},
};
// clang-format on
static_assert(std::size(kRows) == kClientPhaseCount, "a row for every phase");
static_assert(kClientEventCount == 14, "a column for every event");

std::string Shown(const std::optional<P>& phase) {
  return phase ? std::string(ClientPhaseName(*phase)) : "refused";
}

TEST(ClientPhaseTest, EveryPhaseHandlesOrRefusesEveryEvent) {
  for (int i = 0; i < kClientPhaseCount; ++i) {
    const Row& row = kRows[i];
    ASSERT_EQ(static_cast<int>(row.from), i) << "rows in the order of the phases";
    EXPECT_EQ(ConnectionOf(row.from), row.connection) << ClientPhaseName(row.from);
    for (int e = 0; e < kClientEventCount; ++e) {
      const auto event = static_cast<ClientEvent>(e);
      EXPECT_EQ(Shown(NextClientPhase(row.from, event)), Shown(row.next[e]))
          << ClientPhaseName(row.from) << " + " << ClientEventName(event);
    }
  }
}

}  // namespace
}  // namespace gravelon
