// The online lobby's states against every event it gets: where each one leads, or that
// it is refused.
#include <gtest/gtest.h>

#include <optional>

#include "online/lobby_state.h"

namespace gravelon {
namespace {

using L = LobbyState;
constexpr std::optional<L> No = std::nullopt;  // refused
constexpr std::optional<L> Id = L::Idle, Cr = L::Creating, Jn = L::Joining,
                           Jt = L::JoiningWithTypedPassword, Cd = L::Created, Jd = L::Joined,
                           Sc = L::StartingAsCreator, Sj = L::StartingAsJoiner, Rs = L::Resetting;

struct Row {
  L from;
  // In the order of LobbyEvent: CreatePressed, RowJoin, RowAsksPassword, PasswordTyped,
  // ConnectPressed, RegionChosen, PanelChosen, LeavePressed, Connected, LobbyEntered,
  // Disconnected, AuthenticationFailed, RoomListChanged, RoomCreated, CreateFailed,
  // RoomJoined, WrongPassword, JoinFailed, StartAsCreator, StartAsJoiner, LoadDue.
  std::optional<L> next[kLobbyEventCount];
};

// clang-format off
constexpr Row kRows[] = {
  //                          Crt  Row  Ask  Typd Cnct Regn Panl Leav Cntd Lbby Disc Auth List Made CrFl Jond WrPw JnFl StCr StJn Load
  {L::Idle,                  {Cr,  Jn,  Id,  Jt,  Id,  Id,  Id,  Id,  Id,  Id,  Rs,  Rs,  Id,  No,  No,  No,  No,  No,  Sc,  Sj,  No}},
  {L::Creating,              {No,  No,  No,  No,  No,  Cr,  Cr,  Cr,  No,  No,  Rs,  Rs,  Cr,  Cd,  Rs,  No,  No,  No,  Sc,  Sj,  No}},
  {L::Joining,               {No,  No,  No,  No,  No,  Jn,  Jn,  Jn,  No,  No,  Rs,  Rs,  No,  No,  No,  Jd,  Id,  Rs,  Sc,  Sj,  No}},
  {L::JoiningWithTypedPassword,
                             {No,  No,  No,  No,  No,  Jt,  Jt,  Jt,  No,  No,  Rs,  Rs,  No,  No,  No,  Jd,  Id,  Rs,  Sc,  Sj,  No}},
  {L::Created,               {No,  No,  No,  No,  No,  Cd,  Cd,  Cd,  No,  No,  Rs,  Rs,  No,  No,  No,  No,  No,  No,  Sc,  Sj,  No}},
  {L::Joined,                {No,  No,  No,  No,  No,  Jd,  Jd,  Jd,  No,  No,  Rs,  Rs,  No,  No,  No,  No,  No,  No,  Sc,  Sj,  No}},
  {L::StartingAsCreator,     {No,  No,  No,  No,  No,  Sc,  Sc,  Sc,  No,  No,  Sc,  Sc,  No,  No,  No,  No,  No,  No,  No,  No,  Sc}},
  {L::StartingAsJoiner,      {No,  No,  No,  No,  No,  Sj,  Sj,  Sj,  No,  No,  Sj,  Sj,  No,  No,  No,  No,  No,  Sj,  No,  No,  Sj}},
  {L::Resetting,             {No,  No,  No,  No,  No,  Rs,  Rs,  Rs,  No,  No,  Rs,  Rs,  Rs,  No,  No,  No,  No,  No,  Sc,  Sj,  No}},
};
// clang-format on
static_assert(std::size(kRows) == kLobbyStateCount, "a row for every state");
static_assert(kLobbyEventCount == 21, "a column for every event");

std::string Shown(const std::optional<L>& state) {
  return state ? std::string(LobbyStateName(*state)) : "refused";
}

TEST(LobbyStateTest, EveryStateHandlesOrRefusesEveryEvent) {
  for (int i = 0; i < kLobbyStateCount; ++i) {
    const Row& row = kRows[i];
    ASSERT_EQ(static_cast<int>(row.from), i) << "rows in the order of the states";
    for (int e = 0; e < kLobbyEventCount; ++e) {
      const auto event = static_cast<LobbyEvent>(e);
      EXPECT_EQ(Shown(NextLobbyState(row.from, event)), Shown(row.next[e]))
          << LobbyStateName(row.from) << " + " << LobbyEventName(event);
    }
  }
}

}  // namespace
}  // namespace gravelon
