/*
 * Fills one row of the room list from a room's data and passes a press of its join button on to
 * the lobby. Initialize has to run before JoinRoom, because the join uses the name stored there
 * and GetInfo does not set it.
 */
#include "online/room_list_entry.h"

#include "online/network_client.h"
#include "online/online_lobby.h"

namespace gravelon {

void RoomListEntry::Initialize(const std::string& name, std::uint8_t, std::uint8_t) {
  roomName = name;
  if (RoomNameText) RoomNameText->text = name;
}

void RoomListEntry::GetInfo(const RoomInfo* info) {
  if (!info) return;
  cacheInfo = *info;
  if (RoomNameText) RoomNameText->text = info->Name;
  // A room without a known weather leaves the text as it was.
  if (const int weather = RoomWeatherIndex(*info); weather >= 0 && WeatherText)
    WeatherText->text = kRoomWeatherNames[weather];
  if (locked) locked->SetActive(RoomIsLocked(*info));
  if (PlayersText)
    PlayersText->text = std::to_string(info->PlayerCount) + "/" + std::to_string(info->MaxPlayers);
  if (PingText) PingText->text = std::to_string(NetworkClient::Get().GetPing());
  // A closed room is not joinable even with free places: open at 8/8 shows FULL, closed at 3/8
  // shows RUNNING.
  const bool joinable = info->IsOpen && info->PlayerCount < info->MaxPlayers;
  if (JoinButton) JoinButton->SetActive(joinable);
  if (FullText) {
    FullText->SetActive(!joinable);
    if (auto* text = FullText->FindInChildren<engine::Text>(); text && !joinable)
      text->text = info->IsOpen ? "FULL" : "RUNNING";
  }
}

void RoomListEntry::JoinRoom() {
  // The lobby runs the join: this row may be rebuilt before the server answers.
  if (OnlineLobby::manage) OnlineLobby::manage->JoinListedRoom(roomName);
}

}  // namespace gravelon
