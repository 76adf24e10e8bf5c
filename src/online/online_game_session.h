#pragma once
// What the game scene asks of the online connection, without the wire types: the
// disconnection event, the local player's published name, and leaving. Main thread.
#include <functional>
#include <string>

#include "engine/lifetime.h"

namespace gravelon {

// Calls `handler` when the connection ends, for as long as `owner` lives. An end the
// player did not ask for (the server gone, a seat that could not be taken back after a
// lost link) is remembered for the garage to tell.
void OnOnlineDisconnected(const engine::Lifetime& owner, std::function<void()> handler);
// The name of the cause that last ended an online game against the player's wish, once;
// empty when there is none to tell.
std::string TakeLostGameCause();
// The local player's "PlayerName" property, else its nickname.
std::string LocalPlayerName();
// Leaves the room (giving up the seat) and disconnects.
void LeaveRoomAndDisconnect();

}  // namespace gravelon
