#pragma once
// What the game scene asks of the online connection, without the wire types: the
// disconnection event, the local player's published name, and leaving. Main thread.
#include <functional>
#include <string>

#include "engine/lifetime.h"

namespace gravelon {

// Calls `handler` when the connection ends, for as long as `owner` lives. An end the
// player did not ask for (the server gone, a seat that could not be taken back after a
// lost link) is left for the next scene to tell, as "Connection Error: " and its cause.
void OnOnlineDisconnected(const engine::Lifetime& owner, std::function<void()> handler);
// The local player's "PlayerName" property, else its nickname.
std::string LocalPlayerName();
// Leaves the room (giving up the seat) and disconnects.
void LeaveRoomAndDisconnect();

}  // namespace gravelon
