#include "content/garage/online_panels.h"

#include "content/ui_builder.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"
#include "online/online_lobby.h"

namespace content::garage {
namespace {

using gravelon::NetworkPanels;
using gravelon::OnlineLobby;

constexpr float kRowHeight = 56;

// Lays the room rows out top-down in the order they were made.
class StackedRows : public engine::Component {
 public:
  void OnLateFrame() override {
    float y = -kRowHeight / 2;
    for (const auto& child : entity().children()) {
      auto* rect = child->Get<engine::RectTransform>();
      if (!rect || !child->active()) continue;
      rect->anchoredPosition = {0, y};
      y -= kRowHeight + 4;
    }
  }
};

const engine::Template& RoomRow() {
  static const engine::Template prefab("RoomRow", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Place({0.5f, 1}, {0, 0}, {860, kRowHeight});
    root.Add<engine::Image>().color = ui::kButton;
    auto& entry = root.Add<gravelon::RoomListEntry>();
    entry.RoomNameText = &ui::Label(root, "Name", "", {{0, 0.5f}, {110, 0}, {200, 40}}, 24,
                                    engine::TextAnchor::MiddleLeft);
    entry.WeatherText = &ui::Label(root, "Weather", "WEATHER", {{0, 0.5f}, {310, 0}, {150, 40}});
    entry.PlayersText = &ui::Label(root, "Players", "0/0", {{0, 0.5f}, {440, 0}, {100, 40}});
    entry.PingText = &ui::Label(root, "Ping", "0", {{0, 0.5f}, {540, 0}, {90, 40}});
    entry.locked =
        &ui::Label(root, "Locked", "LOCKED", {{0, 0.5f}, {640, 0}, {100, 40}}, 18).entity();
    entry.JoinButton =
        &ui::Button(root, "Join", "JOIN", {{1, 0.5f}, {-70, 0}, {120, 44}}, [&entry] {
           entry.JoinRoom();
         }).entity();
    entry.FullText = &ui::Label(root, "Full", "FULL", {{1, 0.5f}, {-70, 0}, {120, 44}}).entity();
    entry.FullText->SetActive(false);
  });
  return prefab;
}

engine::Entity& Overlay(engine::Entity& root, const char* name, const char* title) {
  auto& panel = ui::Panel(root, name, {{0.5f, 0.5f}, {0, -20}, {980, 560}}).entity();
  ui::Label(panel, "Title", title, {{0.5f, 1}, {0, -36}, {600, 50}}, 34);
  panel.SetActive(false);
  return panel;
}

}  // namespace

std::vector<engine::Entity*> BuildOnlinePanels(engine::Entity& root, gravelon::MainMenu& menu) {
  auto& disconnected =
      ui::Panel(root, "Disconnected", {{0.5f, 0.5f}, {0, -20}, {980, 560}}).entity();
  ui::Label(disconnected, "Title", "ONLINE", {{0.5f, 1}, {0, -36}, {600, 50}}, 36);
  auto& region =
      ui::Label(disconnected, "Region", "REGION : USA", {{0.5f, 1}, {0, -100}, {600, 40}}, 26);
  auto& regions = ui::Node(disconnected, "Regions", {{0.5f, 0.5f}, {0, 40}, {900, 60}});
  const char* codes[] = {"us", "asia", "in", "eu", "jp"};
  const char* labels[] = {"USA", "ASIA", "INDIA", "EUROPE", "JAPAN"};
  OnlineLobby* lobby = nullptr;
  std::vector<engine::Button*> regionButtons;
  for (int i = 0; i < 5; ++i)
    regionButtons.push_back(&ui::Button(regions, std::string("Region-") + codes[i], labels[i],
                                        {{0.5f, 0.5f}, {-360.0f + 180.0f * i, 0}, {160, 50}}));
  auto& connect = ui::Button(disconnected, "Connect", "CONNECT", {{0.5f, 0}, {0, 90}, {280, 70}});
  connect.Get<engine::Image>()->color = ui::kAccent;

  auto& lobbyPanel = Overlay(root, "Lobby", "LOBBY");
  auto& createButton =
      ui::Button(lobbyPanel, "CreateRoom", "CREATE ROOM", {{0.5f, 0.5f}, {-170, 0}, {300, 80}});
  auto& listButton =
      ui::Button(lobbyPanel, "RoomList", "JOIN ROOM", {{0.5f, 0.5f}, {170, 0}, {300, 80}});
  auto& disconnectButton =
      ui::Button(lobbyPanel, "Disconnect", "DISCONNECT", {{0.5f, 0}, {0, 60}, {260, 56}});

  auto& settings = Overlay(root, "Settings", "ROOM SETTINGS");
  auto& nameButton =
      ui::Button(settings, "RoomName", "ROOM NAME", {{0.5f, 1}, {-200, -120}, {260, 56}});
  auto& nameText = ui::Label(settings, "RoomNameText", "", {{0.5f, 1}, {120, -120}, {340, 50}});
  auto& passwordButton =
      ui::Button(settings, "RoomPassword", "PASSWORD", {{0.5f, 1}, {-200, -190}, {260, 56}});
  auto& passwordText =
      ui::Label(settings, "RoomPasswordText", "", {{0.5f, 1}, {120, -190}, {340, 50}});
  ui::Label(settings, "MaxPlayersLabel", "PLAYERS", {{0.5f, 1}, {-200, -260}, {260, 50}});
  auto& maxPlayers =
      ui::Dropdown(settings, "MaxPlayers", {{0.5f, 1}, {120, -260}, {340, 50}}, {"5", "10", "15"});
  ui::Label(settings, "WeatherLabel", "WEATHER", {{0.5f, 1}, {-200, -330}, {260, 50}});
  auto& weather = ui::Dropdown(settings, "Weather", {{0.5f, 1}, {120, -330}, {340, 50}},
                               {"SUNNY", "EVENING", "NIGHT", "RAIN", "SNOW"});
  auto& create = ui::Button(settings, "Create", "CREATE", {{0.5f, 0}, {130, 60}, {240, 60}});
  create.Get<engine::Image>()->color = ui::kAccent;
  auto& settingsBack = ui::Button(settings, "Back", "BACK", {{0.5f, 0}, {-130, 60}, {240, 60}});

  auto& join = Overlay(root, "Join", "ROOMS");
  auto& list = ui::Node(join, "InfoList", {{0.5f, 1}, {0, -90}, {880, 400}});
  list.Add<StackedRows>();
  auto& joinBack = ui::Button(join, "Back", "BACK", {{0.5f, 0}, {0, 50}, {240, 56}});

  auto& connected =
      ui::Label(root, "Connected", "ONLINE", {{1, 1}, {-90, -70}, {140, 30}}, 20).entity();
  auto& offline =
      ui::Label(root, "Offline", "OFFLINE", {{1, 1}, {-90, -70}, {140, 30}}, 20).entity();
  connected.SetActive(false);

  // The scene is not live while it is built: the lobby wakes with these set.
  // On the menu's controller, which is always active: the lobby hears the network and the
  // display name while other panels are shown.
  lobby = &menu.entity().Add<OnlineLobby>();
  {
    OnlineLobby& l = *lobby;
    l.panels.lobby.root = &lobbyPanel;
    l.panels.settings = {&settings, &nameText, &passwordText, &maxPlayers, &weather};
    l.panels.join = {&join, &list.transform(), &RoomRow()};
    l.ConectedPanel = &connected;
    l.DiscounctedPanel = &offline;
    l.currentRegionT = &region;
    l.menu = {.vehicle =
                  [] {
                    return gravelon::MainMenu::manage ? gravelon::MainMenu::manage->CurrentVehicle
                                                      : nullptr;
                  },
              .rider = [&menu] { return menu.DriverSkin; },
              .fadeOut = [&menu] { menu.FadeOutImage(); },
              .effects = &menu.panelEffects};
  }
  for (int i = 0; i < 5; ++i)
    regionButtons[i]->onClick.AddListener(
        [lobby, code = std::string(codes[i])] { lobby->CurrentRegion(code); });
  connect.onClick.AddListener([lobby] { lobby->ConnectOnlineNetwork(); });
  createButton.onClick.AddListener([lobby] { lobby->RoomSettings(); });
  listButton.onClick.AddListener([lobby] { lobby->JoinRoom(); });
  disconnectButton.onClick.AddListener([lobby] { lobby->DisconnectedOnlineNetwork(); });
  nameButton.onClick.AddListener([lobby] { lobby->ChangeRoomName(); });
  passwordButton.onClick.AddListener([lobby] { lobby->ChangeRoomPassword(); });
  create.onClick.AddListener([lobby] { lobby->CreateRoom(); });
  settingsBack.onClick.AddListener([lobby] { lobby->BackToLobby(); });
  joinBack.onClick.AddListener([lobby] { lobby->BackToLobby(); });
  return {&disconnected, &lobbyPanel, &settings, &join};
}

}  // namespace content::garage
