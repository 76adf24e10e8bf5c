#pragma once
// What the online lobby is doing, as one value, and the one place that decides how it
// moves: NextLobbyState. Every button, dialog answer and networking event the lobby gets
// is first put to it; one the current state refuses changes nothing and has no effect.
// The panel shown (`CurrentPanel`) is not part of it: the panels can be switched
// whatever the lobby is doing.
#include <optional>
#include <string_view>

namespace gravelon {

enum class LobbyState {
  Idle,                      // nothing under way: connecting, browsing, choosing
  Creating,                  // a room asked for, the service's answer awaited
  Joining,                   // a join sent with the remembered password, or none
  JoiningWithTypedPassword,  // a join sent with the password just typed in the dialog
  Created,                   // the new room is ours: the load starts at once
  Joined,                    // in the room joined: the half second before the load
  StartingAsCreator,         // the online load runs (`startingGame`), as the room's creator
  StartingAsJoiner,          // the same as a joiner (`isPlayerJoinRoom`)
  Resetting,                 // a failure or a lost connection: the menu reloads
};
inline constexpr int kLobbyStateCount = static_cast<int>(LobbyState::Resetting) + 1;

enum class LobbyEvent {
  // ---- the player
  CreatePressed,    // the settings panel's Create
  RowJoin,          // a row's JOIN for a room joined at once (no lock, or a remembered password)
  RowAsksPassword,  // a row's JOIN for a locked room without a remembered password
  PasswordTyped,    // the room password dialog's answer
  ConnectPressed,   // CONNECT
  RegionChosen,     // a region button
  PanelChosen,      // a panel button (back included)
  LeavePressed,     // the leave button
  // ---- the networking client
  Connected,             // connected and ready for matchmaking
  LobbyEntered,          // the client is in the lobby
  Disconnected,          // the connection ended
  AuthenticationFailed,  // the service refused the player's sign-in
  RoomListChanged,       // the rows would be rebuilt (the cache follows in any state)
  RoomCreated,
  CreateFailed,
  RoomJoined,
  WrongPassword,  // the join was refused for its password
  JoinFailed,     // the join was refused for another reason
  // ---- the lobby's own steps
  StartAsCreator,  // `CallLoadRace(false)`
  StartAsJoiner,   // `CallLoadRace(true)`
  LoadDue,         // the load's wait is over: the room's scene is asked for
};
inline constexpr int kLobbyEventCount = static_cast<int>(LobbyEvent::LoadDue) + 1;

// The state that `event` leads to from `from`; nothing when `from` refuses it. A handled
// event may leave the state as it was.
std::optional<LobbyState> NextLobbyState(LobbyState from, LobbyEvent event);

std::string_view LobbyStateName(LobbyState state);
std::string_view LobbyEventName(LobbyEvent event);

}  // namespace gravelon
