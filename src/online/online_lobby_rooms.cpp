// The lobby's rooms: settings, creating, the room list, joining with the server-checked
// password, leaving, and the load into the online game.
#include "core/device_store.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/math_functions.h"
#include "engine/random.h"
#include "online/network_client.h"
#include "online/online_lobby.h"
#include "protocol/error_codes.h"
#include "protocol/limits.h"

namespace gravelon {
namespace {

void ShowLoading(const std::string& title) {
  if (GameLoading::manage) GameLoading::manage->ShowLoading(title, "");
}
void HideLoading() {
  if (GameLoading::manage) GameLoading::manage->HideLoading();
}
glm::vec3 RandomColor() {
  const float r = engine::Random::value();
  const float g = engine::Random::value();
  return {r, g, engine::Random::value()};
}

}  // namespace

// Only opens the dialog. The typed name comes back through dialogActions_ to UpdateRoomName; the
// room password takes the same path to UpdateRoomPassword.
void OnlineLobby::ChangeRoomName() {
  GameNotification::Show(NotificationMode::roomName, "room Name", "Change room name ?");
}

void OnlineLobby::ChangeRoomPassword() {
  GameNotification::Show(NotificationMode::roomPassword, "room Password", "add room password ?");
}

// Keeps the value apart from its label, so CreateRoom works from the member even when the settings
// panel has no text bound.
void OnlineLobby::UpdateRoomName(const std::string& name) {
  roomName = name;
  if (panels.settings.roomName) panels.settings.roomName->text = name;
}

void OnlineLobby::UpdateRoomPassword(const std::string& password) {
  roomPassword = password;
  if (panels.settings.roomPassword) panels.settings.roomPassword->text = password;
}

// Sets the password remembered for joining other players' rooms, which is separate from
// roomPassword, the one given to a room created here.
void OnlineLobby::UpdateAddRoomPassword(const std::string& password) { addRoomPassword = password; }

void OnlineLobby::CreateRoom() {
  if (!Apply(LobbyEvent::CreatePressed)) return;
  protocol::CreateRoom request{.name = roomName};
  request.properties["FreeStyle"] = std::string("FreeStyle");
  if (panels.settings.wheater) {
    const int weather = panels.settings.wheater->value();
    // The dropdown's index is also the index into the names, so it must stay within 0 to 4. Index
    // 2 puts kRoomWeatherNames[2] under the "Sunny" key, whatever weather that is, and stores 2 on
    // the device.
    if (weather >= 0 && weather < 5) {
      request.properties["Sunny"] = std::string(kRoomWeatherNames[weather]);
      DeviceStore::WriteInt("CurrentGameWeather", weather);
    }
  }
  request.properties[""] = roomPassword;
  request.listedKeys = {"FreeStyle", "Sunny", ""};
  // A missing dropdown gives -1, which fails the range test below and leaves the request's own
  // default for maxPlayers. Choices 0 to 2 pick from kRoomSizes.
  const int size = panels.settings.maxPlayersDrop ? panels.settings.maxPlayersDrop->value() : -1;
  if (size >= 0 && size < 3) request.maxPlayers = protocol::kRoomSizes[size];
  NetworkClient::Get().CreateRoom(std::move(request));
  ShowLoading("CREATING SERVER...");
}

void OnlineLobby::OnCreatedRoom() {
  if (!Apply(LobbyEvent::RoomCreated)) return;
  ShowLoading("Starting Game...");
  // The creator is already in the room, so the load starts straight away, without the join's extra
  // half second.
  CallLoadRace(false);
}

void OnlineLobby::OnCreateRoomFailed(int code, const std::string& message) {
  if (!Apply(LobbyEvent::CreateFailed)) return;
  HideLoading();
  GameNotification::Show(
      NotificationMode::warning, "SORRY",
      (code == protocol::error_code::kRoomNameTaken ? "Room Name Already Exists: " : "Error: ") +
          message);
  StartSequence(ResetMenu());
}

void OnlineLobby::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
  // Merged before the state is asked: an update changes only the rooms it names, so one skipped
  // here would be missing from the cache when the list is next drawn.
  UpdateCachedRoomList(rooms);
  if (!Apply(LobbyEvent::RoomListChanged)) return;
  ClearRoomListView();
  UpdateRoomListView();
}

void OnlineLobby::ClearRoomListView() {
  for (auto& [name, entry] : roomListEntries)
    if (entry) engine::Destroy(&entry->entity());
  // The map holds plain pointers to the destroyed rows, so it has to be emptied together with
  // them.
  roomListEntries.clear();
}

void OnlineLobby::UpdateCachedRoomList(const std::vector<RoomInfo>& roomList) {
  for (const RoomInfo& info : roomList) {
    // A room that was closed or hidden leaves the cache just like a removed one. Rooms the update
    // doesn't mention stay as they are.
    if (info.IsOpen && info.IsVisible && !info.RemovedFromList)
      cachedRoomList[info.Name] = info;
    else
      cachedRoomList.erase(info.Name);
  }
}

// Adds a row for each cached room and removes none, so callers run ClearRoomListView first;
// otherwise the old rows would stay beside the new ones.
void OnlineLobby::UpdateRoomListView() {
  if (!panels.join.roomInfo || !panels.join.infoList) return;
  for (const auto& [name, info] : cachedRoomList) {
    engine::Entity& row = panels.join.roomInfo->Spawn(panels.join.infoList);
    row.transform().localScale = glm::vec3(1);
    auto* entry = row.Get<RoomListEntry>();
    if (!entry) continue;
    // Limits the count before narrowing it to a byte: 300 becomes 255, where a bare cast would
    // wrap it to 44, and -1 becomes 0.
    auto clamp = [](int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); };
    entry->Initialize(info.Name, clamp(info.PlayerCount), clamp(info.MaxPlayers));
    // Passes the address of the cached entry itself. A std::map keeps its elements in place while
    // others come and go, but erasing this room ends that address.
    entry->GetInfo(&info);
    roomListEntries[name] = entry;
  }
}

void OnlineLobby::JoinListedRoom(const std::string& name) {
  // Remembered before any check, since the password dialog and the wrong-password path find the
  // room by this name later.
  currentRoomInfo = name;
  auto it = cachedRoomList.find(name);
  if (it == cachedRoomList.end()) return;
  const RoomInfo& room = it->second;
  // A full or closed room is ignored without a notice. With 4 of 4 players nothing is sent, and a
  // MaxPlayers of 0 also counts as full.
  if (room.PlayerCount >= room.MaxPlayers || !room.IsOpen) return;
  if (RoomIsLocked(room)) {
    // The password typed correctly once is tried first; the server says if it fits.
    if (addRoomPassword.empty()) {
      if (Apply(LobbyEvent::RowAsksPassword)) AskForPassword(name);
      return;
    }
    return SendJoin(room, addRoomPassword, LobbyEvent::RowJoin);
  }
  SendJoin(room, "", LobbyEvent::RowJoin);
}

void OnlineLobby::AskForPassword(const std::string& name) {
  currentRoomInfo = name;
  // The dialog reads this through expectedAddRoomPassword, so an earlier value must not remain
  // when it opens.
  currentaddRoomPassword.clear();
  GameNotification::Show(NotificationMode::addRoomPassword, "room Password",
                         "please enter room password");
}

void OnlineLobby::JoinWithTypedPassword(const std::string& password) {
  if (!currentRoomInfo) return;
  // Looked up again by name because the list may have changed while the dialog was open. If the
  // room has gone, nothing is sent.
  auto it = cachedRoomList.find(*currentRoomInfo);
  if (it == cachedRoomList.end()) return;
  SendJoin(it->second, password, LobbyEvent::PasswordTyped);
}

void OnlineLobby::SendJoin(const RoomInfo& room, const std::string& password, LobbyEvent event) {
  // Asked before the two members are written, so a refused second tap can't replace the room and
  // password of the join already under way.
  if (!Apply(event)) return;
  joiningRoom_ = room.Name;
  joiningPassword_ = password;
  NetworkClient::Get().JoinRoom(room.Name, password);
}

void OnlineLobby::OnJoinedRoom() {
  // In the room, the half second before the load is still part of the join.
  if (!Apply(LobbyEvent::RoomJoined)) return;
  auto it = cachedRoomList.find(joiningRoom_);
  // Takes a copy, because the cache can change during the wait that follows. If the room has
  // already left the list, its name alone is enough for the load.
  const RoomInfo room = it != cachedRoomList.end() ? it->second : RoomInfo{.Name = joiningRoom_};
  // The password is remembered only now that the join has succeeded; JoinListedRoom then tries it
  // on the next locked room.
  if (RoomIsLocked(room)) UpdateAddRoomPassword(joiningPassword_);
  if (const int weather = RoomWeatherIndex(room); weather >= 0)
    DeviceStore::WriteInt("CurrentGameWeather", weather);
  SetPlayerCustomProperties(RandomColor());
  StartSequence(OnlineLoadLevel(room));
}

// The room is taken by value so that it lives in the sequence's own frame. A reference to the
// caller's local would dangle after the wait.
engine::Sequence OnlineLobby::OnlineLoadLevel(RoomInfo room) {
  NetworkClient& client = NetworkClient::Get();
  if (client.InLobby()) client.LeaveLobby();
  co_await engine::WaitSeconds(0.5f);
  // Must be set before CallLoadRace, since LoadLevelAsync takes the room's name from it, as does
  // JoinPrivateRoom.
  myCacheInfo = std::move(room);
  CallLoadRace(true);
}

void OnlineLobby::OnJoinRoomFailed(int code, const std::string& message) {
  // Read before Apply, which moves the state on and would lose whether the password had been typed
  // or remembered.
  const bool typed = state_ == LobbyState::JoiningWithTypedPassword;
  namespace ec = protocol::error_code;
  if (code == ec::kWrongPassword) {
    // A wrong password keeps the player in the lobby to try again; the other failures below load
    // the menu again.
    if (!Apply(LobbyEvent::WrongPassword)) return;
    // A remembered password that does not fit this room asks for the right one.
    if (!typed && currentRoomInfo) return AskForPassword(*currentRoomInfo);
    GameNotification::Show(NotificationMode::error, "wrong password",
                           "please enter correct password");
    // Draws the rows afresh from the cache, which takes in updates even when the state refuses to
    // redraw them.
    ClearRoomListView();
    UpdateRoomListView();
    return;
  }
  if (!Apply(LobbyEvent::JoinFailed)) return;
  HideLoading();
  const char* prefix = code == ec::kAccountAlreadyInRoom ? "Player Name Already Exists: "
                       : code == ec::kRoomDoesNotExist   ? "Game Dose Not Exist: "
                       : code == ec::kRoomClosed         ? "Game Runing "
                       : code == ec::kRoomFull           ? "Game Full "
                                                         : "Error: ";
  GameNotification::Show(NotificationMode::warning, "SORRY", prefix + message);
  StartSequence(ResetMenu());
}

// Does nothing until a join has stored its room in myCacheInfo.
void OnlineLobby::JoinPrivateRoom() {
  if (myCacheInfo) CallLoadRace(true);
}

// The common start for both sides: publishes the appearance, moves the state, covers the menu and
// begins the delayed load. The appearance is sent before the state is asked, so it goes out even
// when the start is then refused.
void OnlineLobby::CallLoadRace(bool join) {
  SetPlayerCustomProperties(RandomColor());
  if (!join) NetworkClient::Get().SetRoomOpen(true);
  // Sets `isPlayerJoinRoom` and `startingGame`; a second start stops here.
  if (!Apply(join ? LobbyEvent::StartAsJoiner : LobbyEvent::StartAsCreator)) return;
  if (menu.fadeOut) menu.fadeOut();
  if (menu.effects && menu.effects->loadingPanel) menu.effects->loadingPanel->SetActive(true);
  StartSequence(OnlineLoadLevelGame(0.5f));
  DeviceStore::WriteBool("StartingGameOnline", true);
}

engine::Sequence OnlineLobby::OnlineLoadLevelGame(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  // The state is asked again after the wait, so if something else moved it meanwhile, the load can
  // still be refused.
  if (Apply(LobbyEvent::LoadDue)) StartSequence(LoadLevelAsync());
}

engine::Sequence OnlineLobby::LoadLevelAsync() {
  NetworkClient& client = NetworkClient::Get();
  // The joiner sends its join again with the password kept from SendJoin, while the creator asks
  // the client to load the game scene.
  if (isPlayerJoinRoom) {
    if (myCacheInfo) client.JoinRoom(myCacheInfo->Name, joiningPassword_);
  } else {
    client.LoadLevel(protocol::kGameSceneIndex);
  }
  client.AwaitRoomScene();
  while (true) {
    // Fetched anew each frame, because there may be no load yet; until one exists the progress
    // counts as 0.
    const auto& load = client.levelLoading();
    const float progress = load ? load->progress() : 0.0f;
    if (progress >= 1) break;
    if (menu.effects && menu.effects->loadingBar) {
      engine::Image& bar = *menu.effects->loadingBar;
      if (menu.effects->loadingText)
        menu.effects->loadingText->text =
            std::to_string(static_cast<int>(bar.fillAmount * 100)) + " %";
      // The bar aims a tenth ahead of the real progress, at half a unit per second at most. At
      // progress 0.5 the target is 0.6, and a frame of 0.02 seconds moves a bar at 0.55 to 0.56.
      // It never runs backwards.
      if (bar.fillAmount < progress + 0.1f)
        bar.fillAmount = engine::math::StepToward(bar.fillAmount, progress + 0.1f,
                                                  engine::GameClock::frameSeconds() / 2);
    }
    // Gives the frame back to the engine; without it the loop would hold the main thread.
    co_await engine::NextFrame();
  }
}

void OnlineLobby::LeaveRoom() {
  // When the state refuses, no request is sent and no loading panel appears.
  if (!Apply(LobbyEvent::LeavePressed)) return;
  NetworkClient::Get().LeaveRoom(true);
  ShowLoading("LEAVING ROOM ...");
}

}  // namespace gravelon
