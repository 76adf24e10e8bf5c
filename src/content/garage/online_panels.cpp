/*
 * Builds the online panels in code: the controls come first, then an OnlineLobby on the menu's
 * entity receives pointers to them, and last the buttons get listeners that call that lobby. The
 * disconnected panel stays visible at the start, while three overlays of the same size and place
 * lie hidden over it. The lobby is given the list node and the RoomRow template for its rooms;
 * StackedRows then decides in its late pass which rows show and where. Scrolling changes just an
 * index, which that pass brings back into range.
 */
#include "content/garage/online_panels.h"

#include <algorithm>
#include <vector>

#include "content/ui_builder.h"
#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "online/online_lobby.h"

namespace content::garage {
namespace {

using gravelon::NetworkPanels;
using gravelon::OnlineLobby;

constexpr float kRowHeight = 40, kRowGap = 4;
// Nine rows fit the list; more scroll.
constexpr float kListHeight = 9 * kRowHeight + 8 * kRowGap;

// Lays the room rows out top-down in the order they were made, as many as the list's
// height holds from the first one shown; the rest wait below or above, hidden. The wheel
// over the list and the arrow buttons move the rows shown by one.
class StackedRows : public engine::Component {
 public:
  engine::Entity* up = nullptr;  // shown while rows wait above, and below
  engine::Entity* down = nullptr;

  // Makes no range check: first_ may go below zero or past the end until OnLateFrame, which knows
  // the row count, clamps it.
  void Scroll(int rows) { first_ += rows; }

  // Just the sign of the wheel counts, so a frame with movement shifts the list by one row however
  // far the wheel turned. A positive value lowers first_ and brings earlier rows into view. If
  // ScreenRectOf gives no rectangle, the wheel does nothing.
  void OnFrame() override {
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel == 0) return;
    const glm::vec2 screen(engine::Display::width, engine::Display::height);
    if (auto rect = engine::ScreenRectOf(entity(), screen);
        rect && rect->Contains(engine::Input::mousePosition()))
      Scroll(wheel > 0 ? -1 : 1);
  }

  // Lays out anew from the current children, so added or removed rows need not be reported here.
  // The entity must have a RectTransform, as its height is read without a check.
  void OnLateFrame() override {
    std::vector<engine::Entity*> rows;
    // Rows queued for destruction can still be among the children; counting them would leave holes
    // in the list.
    for (const auto& child : entity().children())
      if (child->Get<engine::RectTransform>() && !child->destroyQueued())
        rows.push_back(child.get());
    const auto* list = entity().Get<engine::RectTransform>();
    // n rows need n * 44 - 4 units, so the gap is added before dividing: (392 + 4) / 44 gives 9.
    // The 0.01 keeps a quotient just under a whole number from losing a row in the cast, and a
    // list too low for one row still shows one.
    const int shown = std::max(
        1, static_cast<int>((list->sizeDelta.y + kRowGap) / (kRowHeight + kRowGap) + 0.01f));
    const int count = static_cast<int>(rows.size());
    // With 12 rows and 9 shown the last valid start is 3. This pulls the view back when rows
    // disappear, and holds it at 0 when they all fit.
    first_ = std::clamp(first_, 0, std::max(0, count - shown));
    // Positions run down from the list's top edge: -20, -64, -108 and so on. Hidden rows take no
    // space.
    float y = -kRowHeight / 2;
    for (int i = 0; i < count; ++i) {
      const bool inView = i >= first_ && i < first_ + shown;
      if (rows[i]->active() != inView) rows[i]->SetActive(inView);
      if (!inView) continue;
      rows[i]->Get<engine::RectTransform>()->anchoredPosition = {0, y};
      y -= kRowHeight + kRowGap;
    }
    if (up) up->SetActive(first_ > 0);
    if (down) down->SetActive(first_ + shown < count);
  }

 private:
  int first_ = 0;
};

// The template object is made once, on the first call, and later calls return the same one. Its
// lambda puts a row's controls on the given root and hands them to the RoomListEntry there.
const engine::Template& RoomRow() {
  static const engine::Template prefab("RoomRow", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Place({0.5f, 1}, {0, 0}, {860, kRowHeight});
    root.Add<engine::Image>().color = ui::kButton;
    auto& entry = root.Add<gravelon::RoomListEntry>();
    // A name is up to ten characters of any width: the widest shrink to fit.
    entry.RoomNameText = &ui::Label(root, "Name", "", {{0, 0.5f}, {112, 0}, {200, 36}}, 24,
                                    engine::TextAnchor::MiddleLeft);
    entry.RoomNameText->bestFit = true;
    entry.WeatherText = &ui::Label(root, "Weather", "WEATHER", {{0, 0.5f}, {300, 0}, {150, 36}});
    entry.PlayersText = &ui::Label(root, "Players", "0/0", {{0, 0.5f}, {430, 0}, {90, 36}});
    entry.PingText = &ui::Label(root, "Ping", "0", {{0, 0.5f}, {530, 0}, {90, 36}});
    entry.locked =
        &ui::Label(root, "Locked", "LOCKED", {{0, 0.5f}, {635, 0}, {100, 36}}, 18).entity();
    auto& join = ui::Button(root, "Join", "JOIN", {{1, 0.5f}, {-66, 0}, {120, 34}},
                            [&entry] { entry.JoinRoom(); });
    join.entity().FindInChildren<engine::Text>()->fontSize = 22;
    join.entity().Get<engine::Image>()->color = ui::kAccent;  // apart from the row
    entry.JoinButton = &join.entity();
    // FULL takes exactly the place of the join button, so the two are alternatives; a row starts
    // with the button shown.
    entry.FullText = &ui::Label(root, "Full", "FULL", {{1, 0.5f}, {-66, 0}, {120, 34}}).entity();
    entry.FullText->SetActive(false);
  });
  return prefab;
}

// Opaque: the disconnected panel under it does not show through.
constexpr engine::Color kOverlay{ui::kPanel.r, ui::kPanel.g, ui::kPanel.b, 1};

engine::Entity& Overlay(engine::Entity& root, const char* name, const char* title) {
  auto& panel = ui::Panel(root, name, {{0.5f, 0.5f}, {0, -20}, {980, 560}}, kOverlay).entity();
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
  // Both arrays are read with the same index, so their order must match. The buttons stand at x =
  // -360, -180, 0, 180 and 360, with 20 units between their edges.
  const char* codes[] = {"us", "asia", "in", "eu", "jp"};
  const char* labels[] = {"USA", "ASIA", "INDIA", "EUROPE", "JAPAN"};
  // Null until the OnlineLobby is added further down. The listeners copy this pointer, so they
  // must be attached after that; the region buttons are kept in a vector until then.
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

  // The list hangs from below the title down to above the back button.
  auto& join = Overlay(root, "Join", "ROOMS");
  auto& list = ui::Node(join, "InfoList", {{0.5f, 1}, {0, -76}, {880, kListHeight}});
  // With the pivot on the top edge the list runs from 76 to 468 below the panel's top. The back
  // button begins at 491, which leaves 23 units free.
  list.Get<engine::RectTransform>()->pivot = {0.5f, 1};
  auto& rows = list.Add<StackedRows>();
  auto& joinBack = ui::Button(join, "Back", "BACK", {{0.5f, 0}, {0, 44}, {240, 50}});
  // The arrows stand in the 50 units between the list's right edge and the panel's. `rows` refers
  // to the component itself, so the listeners hold nothing local to this function.
  auto& upButton = ui::Button(join, "Up", "\xE2\x96\xB2", {{1, 1}, {-25, -96}, {40, 40}},
                              [&rows] { rows.Scroll(-1); });
  auto& downButton = ui::Button(join, "Down", "\xE2\x96\xBC", {{1, 1}, {-25, -452}, {40, 40}},
                                [&rows] { rows.Scroll(1); });
  rows.up = &upButton.entity();
  rows.down = &downButton.entity();
  rows.up->SetActive(false);
  rows.down->SetActive(false);

  // Under the top bar, below the balance.
  auto& connected =
      ui::Label(root, "Connected", "ONLINE", {{1, 1}, {-90, -92}, {140, 30}}, 20).entity();
  auto& offline =
      ui::Label(root, "Offline", "OFFLINE", {{1, 1}, {-90, -92}, {140, 30}}, 20).entity();
  // ONLINE and OFFLINE share one rectangle, so one of them has to be hidden; the start is offline.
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
    // Vehicle and rider are read when the functions are called, so the lobby gets the present
    // choice and not the one at build time. The vehicle is null while MainMenu::manage is null.
    // `menu` is held by reference and must live as long as these functions are used.
    l.menu = {.vehicle =
                  [] {
                    return gravelon::MainMenu::manage ? gravelon::MainMenu::manage->CurrentVehicle
                                                      : nullptr;
                  },
              .rider = [&menu] { return menu.DriverSkin; },
              .fadeOut = [&menu] { menu.FadeOutImage(); },
              .effects = &menu.panelEffects};
  }
  // Each listener keeps its own copy of the code, since `codes` and `i` are gone by the time a
  // button is pressed.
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
