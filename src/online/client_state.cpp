#include "online/client_state.h"

namespace gravelon {
namespace {

using enum ClientPhase;

bool Welcomed(ClientPhase p) {
  return p == Connected || p == InLobby || p == AwaitingRoomScene || p == SeatTakenBack ||
         p == SeatTakenBackAwaitingRoomScene;
}
bool Resuming(ClientPhase p) { return p == Reconnecting || p == ReconnectingAwaitingRoomScene; }
bool AwaitingScene(ClientPhase p) {
  return p == AwaitingRoomScene || p == ReconnectingAwaitingRoomScene ||
         p == SeatTakenBackAwaitingRoomScene;
}
// Between a connect and the end of its link.
bool Live(ClientPhase p) { return p != PeerCreated && p != Disconnected; }

}  // namespace

std::optional<ClientPhase> NextClientPhase(ClientPhase from, ClientEvent event) {
  switch (event) {
    case ClientEvent::Connect:
      // One connection at a time: while one is up or under way (a seat being taken back
      // included), a connect changes nothing.
      if (!Live(from)) return Connecting;
      break;
    case ClientEvent::Disconnect:
      if (Live(from) && from != Disconnecting) return Disconnecting;
      break;
    case ClientEvent::NoTicket:
      // A resuming client hears a missing ticket as its try's end (LinkLost, LinkEnded).
      if (from == Connecting) return Disconnected;
      break;
    case ClientEvent::Welcomed:
      if (from == Connecting) return Connected;
      if (from == Reconnecting) return SeatTakenBack;
      if (from == ReconnectingAwaitingRoomScene) return SeatTakenBackAwaitingRoomScene;
      break;
    case ClientEvent::HelloRefused:
      // Told once as an authentication failure; the link's end follows. A refused resume
      // is only that end.
      if (from == Connecting) return from;
      break;
    case ClientEvent::LobbyJoined:
      if (from == Connected || from == InLobby) return InLobby;
      break;
    case ClientEvent::LeaveLobby:
      if (from == InLobby) return Connected;
      break;
    case ClientEvent::RoomJoined:
      // A room leaves the lobby behind; the resumed seat's snapshot ends the resume.
      if (from == Connected || from == InLobby || from == SeatTakenBack) return Connected;
      if (from == AwaitingRoomScene || from == SeatTakenBackAwaitingRoomScene)
        return AwaitingRoomScene;
      break;
    case ClientEvent::AwaitRoomScene:
      if (from == Connected || from == AwaitingRoomScene) return AwaitingRoomScene;
      if (Resuming(from)) return ReconnectingAwaitingRoomScene;
      if (from == SeatTakenBack || from == SeatTakenBackAwaitingRoomScene)
        return SeatTakenBackAwaitingRoomScene;
      break;
    case ClientEvent::RoomSceneKnown:
      // Until the seat is back, the room's scene waits with the rest of the room.
      if (from == AwaitingRoomScene) return Connected;
      break;
    case ClientEvent::LinkLost:
      if (Welcomed(from) || Resuming(from))
        return AwaitingScene(from) ? ReconnectingAwaitingRoomScene : Reconnecting;
      // Nothing to take back yet, or a disconnection asked for: the link is simply over.
      if (Live(from)) return Disconnected;
      break;
    case ClientEvent::LinkEnded:
      if (Live(from)) return Disconnected;
      break;
    case ClientEvent::RetryDue:
      if (Resuming(from)) return from;
      break;
    case ClientEvent::ResumeDeadline:
      if (Resuming(from)) return Disconnected;
      break;
  }
  return std::nullopt;
}

ClientState ConnectionOf(ClientPhase phase) {
  if (Welcomed(phase)) return ClientState::Connected;
  if (Resuming(phase)) return ClientState::Reconnecting;
  switch (phase) {
    case PeerCreated: return ClientState::PeerCreated;
    case Connecting: return ClientState::Connecting;
    case Disconnecting: return ClientState::Disconnecting;
    default: return ClientState::Disconnected;
  }
}

std::string_view ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::PeerCreated: return "PeerCreated";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Connected: return "Connected";
    case ClientState::Disconnecting: return "Disconnecting";
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Reconnecting: return "Reconnecting";
  }
  return "Unknown";
}

std::string_view ClientPhaseName(ClientPhase phase) {
  switch (phase) {
    case PeerCreated: return "PeerCreated";
    case Connecting: return "Connecting";
    case Connected: return "Connected";
    case InLobby: return "InLobby";
    case AwaitingRoomScene: return "AwaitingRoomScene";
    case Reconnecting: return "Reconnecting";
    case ReconnectingAwaitingRoomScene: return "ReconnectingAwaitingRoomScene";
    case SeatTakenBack: return "SeatTakenBack";
    case SeatTakenBackAwaitingRoomScene: return "SeatTakenBackAwaitingRoomScene";
    case Disconnecting: return "Disconnecting";
    case Disconnected: return "Disconnected";
  }
  return "Unknown";
}

std::string_view ClientEventName(ClientEvent event) {
  switch (event) {
    case ClientEvent::Connect: return "Connect";
    case ClientEvent::Disconnect: return "Disconnect";
    case ClientEvent::NoTicket: return "NoTicket";
    case ClientEvent::Welcomed: return "Welcomed";
    case ClientEvent::HelloRefused: return "HelloRefused";
    case ClientEvent::LobbyJoined: return "LobbyJoined";
    case ClientEvent::LeaveLobby: return "LeaveLobby";
    case ClientEvent::RoomJoined: return "RoomJoined";
    case ClientEvent::AwaitRoomScene: return "AwaitRoomScene";
    case ClientEvent::RoomSceneKnown: return "RoomSceneKnown";
    case ClientEvent::LinkLost: return "LinkLost";
    case ClientEvent::LinkEnded: return "LinkEnded";
    case ClientEvent::RetryDue: return "RetryDue";
    case ClientEvent::ResumeDeadline: return "ResumeDeadline";
  }
  return "Unknown";
}

}  // namespace gravelon
