#pragma once
// Rooms that other players host, as the garage's lobby lists them, and the way into the
// room list with them on screen.
#include <optional>
#include <string>

#include "online_net/online_test_support.h"

namespace gravelon::online_test {

class RoomsTest : public OnlineGameTest {
 protected:
  // Another player's room, in the game scene, listed with its weather (none: no "Sunny") and
  // password.
  server::rooms::ProtocolClient& HostRoom(const std::string& name,
                                          const std::optional<std::string>& weather,
                                          const std::string& password, int maxPlayers = 5) {
    auto& host = OtherPlayer("host-of-" + name);
    protocol::PropertyTable properties{{"FreeStyle", std::string("FreeStyle")}, {"", password}};
    if (weather) properties["Sunny"] = *weather;
    host.Send(protocol::CreateRoom{.name = name,
                                   .maxPlayers = maxPlayers,
                                   .properties = std::move(properties),
                                   .listedKeys = {"FreeStyle", "Sunny", ""}});
    EXPECT_TRUE(host.WaitFor<protocol::RoomJoined>(2000)) << name;
    // Already playing: a joiner follows the host into the game scene.
    host.Send(protocol::LoadScene{.sceneIndex = 2});
    return host;
  }

  // The garage's room list, connected, once every named room has its row.
  OnlineLobby& RoomList(std::initializer_list<const char*> rooms) {
    OnlineLobby& lobby = OpenGarage();
    lobby.JoinRoom();
    lobby.ConnectOnlineNetwork();
    EXPECT_TRUE(RunUntil([&] {
      for (const char* room : rooms)
        if (!lobby.roomListEntries.count(room)) return false;
      return true;
    }));
    return lobby;
  }

  // A room-list event as the service sends it, here for a room that changed.
  static void ListEvent(const std::string& name, bool open = true, bool visible = true,
                        bool removed = false) {
    NetworkClient::Get().roomListUpdate.Invoke(std::vector<protocol::RoomListing>{
        {.name = name,
         .playerCount = 1,
         .maxPlayers = 5,
         .open = open,
         .visible = visible,
         .removed = removed,
         .listedProperties = {{"FreeStyle", std::string("FreeStyle")}, {"", std::string()}}}});
  }

  bool InGameScene(float seconds = 10) {
    return RunUntil([] { return engine::Scenes::Active()->buildIndex() == 2; }, seconds);
  }
};

inline bool Active(const engine::Entity* o) { return o && o->activeInTree(); }

}  // namespace gravelon::online_test
