#pragma once
// The online screen of the garage: chooses the region, connects, enters the lobby, and
// switches between its four panels (disconnected, lobby, room settings, room list);
// creates rooms, lists them and joins them (the room service checks passwords), then
// starts the online game. What it is doing is one LobbyState, moved only as
// NextLobbyState allows (lobby_state.h). One instance lives in the garage scene, reachable
// through `manage`; the connection it opens outlives it (NetworkClient). Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/dialog_actions.h"
#include "core/panel_effects.h"
#include "engine/object.h"
#include "engine/real_time_waits.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "online/lobby_state.h"
#include "online/room_info.h"
#include "online/room_list_entry.h"

namespace gravelon {

class VehicleProperties;
class CustomizedCharacter;

enum class NetworkPanels { Disconnected = 0, Lobby = 1, Settings = 2, Join = 3 };

// What the lobby takes from the garage around it; the garage binds these.
struct OnlineLobbyMenu {
  std::function<VehicleProperties*()> vehicle;  // the garage's current vehicle
  std::function<CustomizedCharacter*()> rider;  // the garage's rider
  std::function<void()> fadeOut;                // plays the menu's fade-out overlay
  PanelEffects* effects = nullptr;              // the loading panel, bar and text
};

class OnlineLobby : public engine::Component {
 public:
  static inline OnlineLobby* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("OnlineLobby::manage", [] { manage = nullptr; });

  struct LobbyPanel {
    engine::Entity* root = nullptr;
  };
  struct SettingsPanel {
    engine::Entity* root = nullptr;
    engine::Text* roomName = nullptr;
    engine::Text* roomPassword = nullptr;
    engine::Dropdown* maxPlayersDrop = nullptr;
    engine::Dropdown* wheater = nullptr;
  };
  struct JoinPanel {
    engine::Entity* root = nullptr;
    engine::Transform* infoList = nullptr;
    const engine::Template* roomInfo = nullptr;  // the row template (with a RoomListEntry)
  };
  struct Panels {
    LobbyPanel lobby;
    SettingsPanel settings;
    JoinPanel join;
  } panels;
  engine::Entity* ConectedPanel = nullptr;
  engine::Entity* DiscounctedPanel = nullptr;
  std::map<std::string, RoomInfo> cachedRoomList;
  std::map<std::string, RoomListEntry*> roomListEntries;
  std::vector<engine::Entity*> PanelsList;
  std::optional<RoomInfo> myCacheInfo;
  std::string roomName, roomPassword, currentaddRoomPassword, addRoomPassword;
  engine::Text* currentRegionT = nullptr;
  // The room whose row was tapped last, by name: rows come and go with every list.
  std::optional<std::string> currentRoomInfo;
  VehicleProperties* cuurentVehicle = nullptr;
  CustomizedCharacter* cuurentSkin = nullptr;
  // Both follow the state (set where it changes): the online load has started, as a join.
  bool isPlayerJoinRoom = false;
  bool startingGame = false;
  OnlineLobbyMenu menu;

  void OnCreated() override;
  void OnDestroyed() override;

  // Whether the networking client is connected (false while it never connected).
  static bool ClientConnected();

  // ---- connection, regions and panels
  void SelectNetworkPanel(NetworkPanels current);
  void CheckOnlineNetwork();
  void RoomSettings() { SelectNetworkPanel(NetworkPanels::Settings); }
  void JoinRoom() { SelectNetworkPanel(NetworkPanels::Join); }
  void BackToLobby() { SelectNetworkPanel(NetworkPanels::Lobby); }
  void DisconnectedOnlineNetwork() { SelectNetworkPanel(NetworkPanels::Disconnected); }
  void CurrentRegion(const std::string& region);
  void ConnectOnlineNetwork();
  void OnOnlinePlayerNameChanged();
  NetworkPanels currentPanel() const { return CurrentPanel; }

  // ---- rooms
  void ChangeRoomName();
  void ChangeRoomPassword();
  virtual void UpdateRoomName(const std::string& name);
  virtual void UpdateRoomPassword(const std::string& password);
  virtual void UpdateAddRoomPassword(const std::string& password);
  void CreateRoom();
  void LeaveRoom();
  void JoinPrivateRoom();
  void CallLoadRace(bool join);
  engine::Sequence OnlineLoadLevelGame(float waitTime);
  engine::Sequence LoadLevelAsync();
  void ClearRoomListView();
  void UpdateCachedRoomList(const std::vector<RoomInfo>& roomList);
  void UpdateRoomListView();
  // A row's join: the room by name, with the remembered password for a locked room.
  void JoinListedRoom(const std::string& name);
  // The password typed in the room password dialog: the server checks it.
  void JoinWithTypedPassword(const std::string& password);
  LobbyState state() const { return state_; }
  bool joinPending() const {
    return state_ == LobbyState::Joining || state_ == LobbyState::JoiningWithTypedPassword;
  }
  bool createPending() const { return state_ == LobbyState::Creating; }

  // ---- appearance
  // Publishes the twenty groups of the local player's appearance; `color` is RGB 0..1.
  void SetPlayerCustomProperties(const glm::vec3& color);

  // The sequence that loads the menu again after 1 second.
  engine::Sequence ResetMenu();

 private:
  void OnConnectedToMaster();
  void OnJoinedLobby();
  void OnDisconnected(const std::string& causeName);
  void OnCustomAuthenticationFailed(const std::string& message);
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms);
  void OnCreatedRoom();
  void OnJoinedRoom();
  void OnCreateRoomFailed(int code, const std::string& message);
  void OnJoinRoomFailed(int code, const std::string& message);
  // Puts `event` to the state (NextLobbyState); false, and nothing changes, when the state
  // refuses it.
  bool Apply(LobbyEvent event);
  void SubscribeToClient();
  void AskForPassword(const std::string& name);
  // `event`: RowJoin or PasswordTyped.
  void SendJoin(const RoomInfo& room, const std::string& password, LobbyEvent event);
  engine::Sequence OnlineLoadLevel(RoomInfo room);

  NetworkPanels CurrentPanel = NetworkPanels::Disconnected;
  LobbyDialogActions dialogActions_;
  LobbyState state_ = LobbyState::Idle;
  std::string joiningRoom_;
  std::string joiningPassword_;  // what the join carries (and the load's repeated join)
  std::shared_ptr<engine::SceneLoad> levelLoading_;
  // The room list on screen changes at the room service's ticks, in real time.
  engine::RealTimeWatch listShown_{[this] { return RoomListShown(); }};
  bool RoomListShown() const;
};

}  // namespace gravelon
