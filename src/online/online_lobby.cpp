// The lobby's connection, regions and panels.
#include "online/online_lobby.h"

#include "account/user_service.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "online/network_client.h"
#include "online/property_convert.h"

namespace gravelon {
namespace {

// Compares the code with each entry in turn. An unknown code gives null, which CurrentRegion takes
// as "leave the label as it is".
const char* RegionLabel(const std::string& region) {
  static const std::pair<const char*, const char*> labels[] = {{"us", "REGION : USA"},
                                                               {"asia", "REGION : ASIA"},
                                                               {"in", "REGION : INDIA"},
                                                               {"eu", "REGION : EUROPE"},
                                                               {"jp", "REGION : JAPAN"}};
  for (const auto& [code, label] : labels)
    if (region == code) return label;
  return nullptr;
}

void ShowLoading(const std::string& title) {
  if (GameLoading::manage) GameLoading::manage->ShowLoading(title, "");
}
void HideLoading() {
  if (GameLoading::manage) GameLoading::manage->HideLoading();
}

}  // namespace

// Reads the pointer itself, so having no client counts as not connected. Stricter than
// CheckOnlineNetwork, where any state but Disconnected and PeerCreated counts as connected.
bool OnlineLobby::ClientConnected() {
  return NetworkClient::manage && NetworkClient::manage->state() == ClientState::Connected;
}

void OnlineLobby::OnCreated() {
  cachedRoomList.clear();
  roomListEntries.clear();
  // SelectNetworkPanel hides whatever is in this list before it shows one root, so a new panel
  // with its own root must be added here too. Null roots are allowed and skipped there.
  PanelsList = {panels.lobby.root, panels.settings.root, panels.join.root};
  NetworkClient& client = NetworkClient::Get();
  client.automaticallySyncScene = true;
  manage = this;
  client.fixedRegion = "us";
  // The dialogs reach the lobby through these callbacks, which capture this. OnDestroyed therefore
  // has to take the table down again. The expected password is read when asked for, not copied
  // now.
  dialogActions_ = {
      .updateRoomName = [this](const std::string& name) { UpdateRoomName(name); },
      .updateRoomPassword = [this](const std::string& password) { UpdateRoomPassword(password); },
      .expectedAddRoomPassword = [this] { return currentaddRoomPassword; },
      .updateAddRoomPassword =
          [this](const std::string& password) { UpdateAddRoomPassword(password); },
      .joinWithPassword = [this](const std::string& password) { JoinWithTypedPassword(password); },
  };
  DialogActions::lobby = &dialogActions_;
  UserService::displayNameChanged.AddListener(
      *this, [this](const std::string&) { OnOnlinePlayerNameChanged(); });
  SubscribeToClient();
}

void OnlineLobby::OnDestroyed() {
  // Both globals are cleared only while they still point at this instance, so a lobby that has
  // already replaced this one keeps its own registration.
  if (manage == this) manage = nullptr;
  if (DialogActions::lobby == &dialogActions_) DialogActions::lobby = nullptr;
}

// The condition behind listShown_: the room list counts as shown only while its panel is chosen
// and the client is in the service's lobby.
bool OnlineLobby::RoomListShown() const {
  return CurrentPanel == NetworkPanels::Join && NetworkClient::manage &&
         NetworkClient::manage->InLobby();
}

// Every listener is registered with this lobby as its owner, because the lambdas capture this and
// the client lives longer than the lobby. A listener added here without the owner could be called
// on a destroyed object.
void OnlineLobby::SubscribeToClient() {
  NetworkClient& client = NetworkClient::Get();
  client.connectedToMaster.AddListener(*this, [this] { OnConnectedToMaster(); });
  client.joinedLobby.AddListener(*this, [this] { OnJoinedLobby(); });
  client.disconnected.AddListener(*this, [this](protocol::DisconnectCause cause) {
    OnDisconnected(std::string(protocol::DisconnectCauseName(cause)));
  });
  client.customAuthenticationFailed.AddListener(
      *this, [this](const std::string& message) { OnCustomAuthenticationFailed(message); });
  client.roomListUpdate.AddListener(*this, [this](const std::vector<protocol::RoomListing>& rooms) {
    std::vector<RoomInfo> infos;
    infos.reserve(rooms.size());
    // Removed rooms are passed on with their flag instead of being filtered out, since
    // UpdateCachedRoomList needs to see them to erase them from the cache.
    for (const auto& r : rooms)
      infos.push_back(RoomInfo{.Name = r.name,
                               .PlayerCount = r.playerCount,
                               .MaxPlayers = r.maxPlayers,
                               .IsOpen = r.open,
                               .IsVisible = r.visible,
                               .RemovedFromList = r.removed,
                               .CustomProperties = FromWire(r.listedProperties)});
    OnRoomListUpdate(infos);
  });
  client.createdRoom.AddListener(*this, [this] { OnCreatedRoom(); });
  client.joinedRoom.AddListener(*this, [this] { OnJoinedRoom(); });
  client.createRoomFailed.AddListener(
      *this, [this](std::int32_t code, const std::string& m) { OnCreateRoomFailed(code, m); });
  client.joinRoomFailed.AddListener(
      *this, [this](std::int32_t code, const std::string& m) { OnJoinRoomFailed(code, m); });
  client.playerEntered.AddListener(*this, [](const RoomPlayer& player) {
    // The nickname was chosen by another player, so it goes through Printable before it reaches
    // the log.
    engine::log::Info("{} entered the room", engine::log::Printable(player.nickname));
  });
}

// The single place where state_ changes. Handlers call it first and return on false, so an event
// that arrives late or twice has no further effect.
bool OnlineLobby::Apply(LobbyEvent event) {
  const std::optional<LobbyState> next = NextLobbyState(state_, event);
  if (!next) return false;
  state_ = *next;
  // Derived from the new state so that they can't drift from it: StartingAsJoiner sets both flags,
  // StartingAsCreator sets only startingGame, and any other state clears both.
  startingGame = state_ == LobbyState::StartingAsCreator || state_ == LobbyState::StartingAsJoiner;
  isPlayerJoinRoom = state_ == LobbyState::StartingAsJoiner;
  return true;
}

// Hides all the roots, shows the chosen one, then refreshes the connection indicators. A refused
// choice leaves the screen and CurrentPanel untouched.
void OnlineLobby::SelectNetworkPanel(NetworkPanels current) {
  if (!Apply(LobbyEvent::PanelChosen)) return;
  CurrentPanel = current;
  for (engine::Entity* root : PanelsList)
    if (root) root->SetActive(false);
  engine::Entity* shown = nullptr;
  switch (current) {
    case NetworkPanels::Disconnected:
      // OnDisconnected also selects this panel, and by then the client may already be down; the
      // test avoids asking for a second disconnect. No root is shown for this case.
      if (NetworkClient::Get().state() != ClientState::Disconnected)
        NetworkClient::Get().Disconnect();
      break;
    case NetworkPanels::Lobby: shown = panels.lobby.root; break;
    case NetworkPanels::Settings: shown = panels.settings.root; break;
    case NetworkPanels::Join: shown = panels.join.root; break;
  }
  if (shown) shown->SetActive(true);
  CheckOnlineNetwork();
  HideLoading();
}

void OnlineLobby::CheckOnlineNetwork() {
  const ClientState state = NetworkClient::Get().state();
  // A connection still being set up counts as connected here, so the two indicators switch as soon
  // as the client leaves its resting states. Exactly one of them is active at a time.
  const bool connected = state != ClientState::Disconnected && state != ClientState::PeerCreated;
  if (ConectedPanel) ConectedPanel->SetActive(connected);
  if (DiscounctedPanel) DiscounctedPanel->SetActive(!connected);
}

void OnlineLobby::CurrentRegion(const std::string& region) {
  if (!Apply(LobbyEvent::RegionChosen)) return;
  // The region is stored even when it has no label; the text on screen then keeps its earlier
  // value.
  NetworkClient::Get().fixedRegion = region;
  if (const char* label = RegionLabel(region); label && currentRegionT)
    currentRegionT->text = label;
}

void OnlineLobby::ConnectOnlineNetwork() {
  if (!Apply(LobbyEvent::ConnectPressed)) return;
  UserService* user = UserService::manage;
  // Without a signed-in user no connection is attempted. The player is told to sign in, and the
  // user service, if there is one, is asked to look for a cached user.
  if (!user || !user->UserSigned) {
    GameNotification::Show(NotificationMode::warning, "SORRY", "you must Signin first !");
    if (user) user->CheckCachedUserAsync();
    return;
  }
  NetworkClient& client = NetworkClient::Get();
  // The name must be set before connecting. An account without a player name gets a random one,
  // such as Player#4821.
  client.nickName = !user->UserplayerName.empty()
                        ? user->UserplayerName
                        : "Player#" + std::to_string(engine::Random::Range(0, 10000));
  // The loading panel appears only if the client accepted the attempt. From here the callbacks
  // carry on: OnConnectedToMaster enters the lobby and OnJoinedLobby shows the panel.
  if (client.ConnectUsingSettings()) ShowLoading("CONNECTING...");
}

void OnlineLobby::OnOnlinePlayerNameChanged() {
  if (UserService::manage) NetworkClient::Get().nickName = UserService::manage->UserplayerName;
}

void OnlineLobby::OnConnectedToMaster() {
  if (!Apply(LobbyEvent::Connected)) return;
  NetworkClient::Get().JoinLobby();
  ShowLoading("ENTERING LOBBY...");
}

void OnlineLobby::OnJoinedLobby() {
  if (!Apply(LobbyEvent::LobbyEntered)) return;
  // A player already looking at the room list stays there. Otherwise SelectNetworkPanel shows the
  // lobby and takes the loading panel down.
  if (CurrentPanel != NetworkPanels::Join) SelectNetworkPanel(NetworkPanels::Lobby);
}

void OnlineLobby::OnDisconnected(const std::string& causeName) {
  if (!Apply(LobbyEvent::Disconnected)) return;
  HideLoading();
  GameNotification::Show(NotificationMode::warning, "SORRY", "Connection Error: " + causeName);
  // Moves the state a second time, with PanelChosen after Disconnected, and updates the indicators
  // before the menu is loaded again.
  SelectNetworkPanel(NetworkPanels::Disconnected);
  StartSequence(ResetMenu());
}

void OnlineLobby::OnCustomAuthenticationFailed(const std::string& message) {
  if (!Apply(LobbyEvent::AuthenticationFailed)) return;
  HideLoading();
  GameNotification::Show(NotificationMode::warning, "SORRY", message);
  StartSequence(ResetMenu());
}

engine::Sequence OnlineLobby::ResetMenu() {
  // The wait leaves the notice on screen for a moment before the scene is replaced.
  co_await engine::WaitSeconds(1);
  engine::Scenes::Load(1);
  HideLoading();
}

}  // namespace gravelon
