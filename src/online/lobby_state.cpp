#include "online/lobby_state.h"

namespace gravelon {

std::optional<LobbyState> NextLobbyState(LobbyState from, LobbyEvent event) {
  using enum LobbyState;
  const bool joining = from == Joining || from == JoiningWithTypedPassword;
  const bool starting = from == StartingAsCreator || from == StartingAsJoiner;
  switch (event) {
    // One creation or join at a time, and none once the menu is reloading: a second
    // press would fail as a taken name while the player is already in the new room.
    case LobbyEvent::CreatePressed:
      if (from == Idle) return Creating;
      break;
    case LobbyEvent::RowJoin:
      if (from == Idle) return Joining;
      break;
    case LobbyEvent::RowAsksPassword:
      if (from == Idle) return Idle;
      break;
    case LobbyEvent::PasswordTyped:
      if (from == Idle) return JoiningWithTypedPassword;
      break;
    // Connecting belongs to a lobby that is doing nothing else; the client itself refuses
    // a second connection.
    case LobbyEvent::ConnectPressed:
    case LobbyEvent::Connected:
    case LobbyEvent::LobbyEntered:
      if (from == Idle) return Idle;
      break;
    // Choices that start nothing here: the region is for the next connection, the panels
    // and the leave button work whatever is under way.
    case LobbyEvent::RegionChosen:
    case LobbyEvent::PanelChosen:
    case LobbyEvent::LeavePressed: return from;
    // A load that has started stays started (`startingGame` holds until the menu reloads);
    // anything else ends with the reload.
    case LobbyEvent::Disconnected:
    case LobbyEvent::AuthenticationFailed: return starting ? from : Resetting;
    // Once a join has started the rows stay as they are: the player is leaving the list.
    case LobbyEvent::RoomListChanged:
      if (from == Idle || from == Creating || from == Resetting) return from;
      break;
    case LobbyEvent::RoomCreated:
      if (from == Creating) return Created;
      break;
    case LobbyEvent::CreateFailed:
      if (from == Creating) return Resetting;
      break;
    // The creator's join is its creation; a second answer to the same join (the load asks
    // again) changes nothing.
    case LobbyEvent::RoomJoined:
      if (joining) return Joined;
      break;
    case LobbyEvent::WrongPassword:
      if (joining) return Idle;  // back on the list, or asked for the password
      break;
    case LobbyEvent::JoinFailed:
      if (joining) return Resetting;
      // The load's repeated join refused (the room gone meanwhile) still reloads the menu.
      if (from == StartingAsJoiner) return from;
      break;
    // A second start is ignored.
    case LobbyEvent::StartAsCreator:
      if (!starting) return StartingAsCreator;
      break;
    case LobbyEvent::StartAsJoiner:
      if (!starting) return StartingAsJoiner;
      break;
    case LobbyEvent::LoadDue:
      if (starting) return from;
      break;
  }
  return std::nullopt;
}

std::string_view LobbyStateName(LobbyState state) {
  switch (state) {
    case LobbyState::Idle: return "Idle";
    case LobbyState::Creating: return "Creating";
    case LobbyState::Joining: return "Joining";
    case LobbyState::JoiningWithTypedPassword: return "JoiningWithTypedPassword";
    case LobbyState::Created: return "Created";
    case LobbyState::Joined: return "Joined";
    case LobbyState::StartingAsCreator: return "StartingAsCreator";
    case LobbyState::StartingAsJoiner: return "StartingAsJoiner";
    case LobbyState::Resetting: return "Resetting";
  }
  return "Unknown";
}

std::string_view LobbyEventName(LobbyEvent event) {
  switch (event) {
    case LobbyEvent::CreatePressed: return "CreatePressed";
    case LobbyEvent::RowJoin: return "RowJoin";
    case LobbyEvent::RowAsksPassword: return "RowAsksPassword";
    case LobbyEvent::PasswordTyped: return "PasswordTyped";
    case LobbyEvent::ConnectPressed: return "ConnectPressed";
    case LobbyEvent::RegionChosen: return "RegionChosen";
    case LobbyEvent::PanelChosen: return "PanelChosen";
    case LobbyEvent::LeavePressed: return "LeavePressed";
    case LobbyEvent::Connected: return "Connected";
    case LobbyEvent::LobbyEntered: return "LobbyEntered";
    case LobbyEvent::Disconnected: return "Disconnected";
    case LobbyEvent::AuthenticationFailed: return "AuthenticationFailed";
    case LobbyEvent::RoomListChanged: return "RoomListChanged";
    case LobbyEvent::RoomCreated: return "RoomCreated";
    case LobbyEvent::CreateFailed: return "CreateFailed";
    case LobbyEvent::RoomJoined: return "RoomJoined";
    case LobbyEvent::WrongPassword: return "WrongPassword";
    case LobbyEvent::JoinFailed: return "JoinFailed";
    case LobbyEvent::StartAsCreator: return "StartAsCreator";
    case LobbyEvent::StartAsJoiner: return "StartAsJoiner";
    case LobbyEvent::LoadDue: return "LoadDue";
  }
  return "Unknown";
}

}  // namespace gravelon
