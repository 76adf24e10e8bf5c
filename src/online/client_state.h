#pragma once
// Where the networking client stands, as one value, and the one place that decides how it
// moves: NextClientPhase. Whatever the client hears or is asked is first put to it; an
// event it refuses in the current phase changes nothing and has no effect.
#include <optional>
#include <string_view>

namespace gravelon {

// The connection as the lobby's indicators, the game's notices and callers that only ask
// "connected?" read it: a view of the phase below, never stored on its own.
enum class ClientState {
  PeerCreated,    // initial: never connected in this session
  Connecting,     // fetching the ticket, then the transport handshake and the hello
  Connected,      // welcomed by the room service, ready for the lobby and rooms
  Disconnecting,  // a disconnection was asked for and is under way
  Disconnected,
  // The link was lost in a room: a new one is being made to take the seat back. Not
  // connected (nothing is sent), yet the room is kept until the seat is back or lost.
  Reconnecting,
};

std::string_view ClientStateName(ClientState state);

// The client's whole state. "Awaiting the room's scene" is the lobby's load: once the
// room has a scene, the client loads it (automatic scene synchronisation). A link lost
// in that wait keeps the wait through the reconnection.
enum class ClientPhase {
  PeerCreated,
  Connecting,
  Connected,          // welcomed; in a room or not, not in the lobby
  InLobby,            // welcomed and in the lobby, hearing the room list
  AwaitingRoomScene,  // welcomed; the room's scene is loaded as soon as it has one
  Reconnecting,       // a lost link in a room: taking the seat back over a new one
  ReconnectingAwaitingRoomScene,
  SeatTakenBack,  // welcomed back over the new link: the room's snapshot comes next
  SeatTakenBackAwaitingRoomScene,
  Disconnecting,
  Disconnected,
};
inline constexpr int kClientPhaseCount = static_cast<int>(ClientPhase::Disconnected) + 1;

enum class ClientEvent {
  Connect,         // ConnectUsingSettings
  Disconnect,      // Disconnect asked
  NoTicket,        // the accounts server gave no ticket for a new connection
  Welcomed,        // the room service's Welcome (over a resuming link: the seat fits)
  HelloRefused,    // the room service turned the hello down
  LobbyJoined,     // the service put the client in the lobby
  LeaveLobby,      // LeaveLobby asked
  RoomJoined,      // a room's snapshot: a join, a repeated join, or the resumed seat's room
  AwaitRoomScene,  // the lobby's load waits for the room's scene
  RoomSceneKnown,  // the room has a scene, and automatic synchronisation is on
  LinkLost,        // silence on a link that holds a seat to take back, while time is left
  LinkEnded,       // the link is over for good: closed, refused, or no seat to resume
  RetryDue,        // the pause before another reconnection try is over
  ResumeDeadline,  // the give-up time since the loss has passed
};
inline constexpr int kClientEventCount = static_cast<int>(ClientEvent::ResumeDeadline) + 1;

// The phase that `event` leads to from `from`; nothing when `from` refuses it. A handled
// event may leave the phase as it was.
std::optional<ClientPhase> NextClientPhase(ClientPhase from, ClientEvent event);
// The connection that a phase stands for.
ClientState ConnectionOf(ClientPhase phase);

std::string_view ClientPhaseName(ClientPhase phase);
std::string_view ClientEventName(ClientEvent event);

}  // namespace gravelon
