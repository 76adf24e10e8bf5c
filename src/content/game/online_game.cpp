#include "content/game/online_game.h"

#include "content/city/city_navigation.h"
#include "content/game/driving_effects.h"
#include "content/named_child.h"
#include "content/ui_builder.h"
#include "content/vehicles/vehicle_spawn.h"
#include "engine/template.h"
#include "online/online_vehicles.h"
#include "online/reconnect_notice.h"
#include "online/room_chat.h"

namespace content::game {
namespace {

constexpr float kItemHeight = 26, kItemStep = 28, kListPadding = 4;

const engine::Template& FriendItem() {
  static const engine::Template prefab("Friend", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Place({0.5f, 1}, {0, 0}, {212, kItemHeight});
    root.Add<engine::Image>().color = engine::Color::white();
    // Dark on the player's colour: the colours are bright, white among them. A name of
    // the widest letters, "(You)" before it, shrinks to fit.
    auto& name = ui::Label(root, "Name", "", {{0.5f, 0.5f}, {0, 0}, {204, 24}}, 17);
    name.color = {0.05f, 0.05f, 0.07f, 1};
    name.bestFit = true;
  });
  return prefab;
}

// The player list top-down, one item under the other, its backing as tall as the items.
class StackedItems : public engine::Component {
 public:
  void OnLateFrame() override {
    float y = -kListPadding - kItemHeight / 2;
    int count = 0;
    for (const auto& child : entity().children())
      if (auto* rect = child->Get<engine::RectTransform>(); rect && !child->destroyQueued()) {
        rect->anchoredPosition = {0, y};
        y -= kItemStep;
        ++count;
      }
    auto* own = entity().Get<engine::RectTransform>();
    own->sizeDelta.y = count * kItemStep - (kItemStep - kItemHeight) + 2 * kListPadding;
  }
};

// The chat's band on the canvas: from kChatLeft, kChatWidth wide, kChatBottom above the
// bottom edge (clear of the steering wheel's top at 460) and kChatTop below the top edge
// (clear of the CHAT button's bottom at 122).
constexpr float kChatLeft = 10, kChatWidth = 450, kChatBottom = 466, kChatTop = 126;
constexpr float kInputHeight = 46;
// At the band's 1280 x 720 height of 128, with the input row open, four 16-point lines fit.
constexpr std::size_t kChatLines = 4;

// `o` anchored to its parent's left edge at `left`, `width` wide, and stretched over its
// parent's height less `bottom` below and `top` above.
void Band(engine::Entity& o, float left, float width, float bottom, float top) {
  auto* rect = o.Get<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {0, 1};
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {left + width / 2, (bottom - top) / 2};
  rect->sizeDelta = {width, -(bottom + top)};
}

// `o` stretched over its parent less `side` left and right, `top` and `bottom`.
void Inset(engine::Entity& o, float side, float top, float bottom) {
  auto* rect = o.Get<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {0, (bottom - top) / 2};
  rect->sizeDelta = {-2 * side, -(top + bottom)};
}

// "RECONNECTING..." under the score bar while the link is being made again.
void AddReconnectNotice(engine::Scene& scene, engine::Entity& hud) {
  auto& label =
      ui::Label(hud, "Reconnecting", "RECONNECTING...", {{0.5f, 1}, {0, -95}, {300, 30}}, 22);
  label.color = ui::kAccent;
  label.entity().SetActive(false);
  scene.CreateRoot("ReconnectNotice").Add<gravelon::ReconnectNotice>().notice = &label.entity();
}

}  // namespace

void AddOnlineGame(engine::Scene& scene, engine::Entity& canvas, GameHud& hud,
                   gravelon::GamePlayManager& manager) {
  auto& vehicles = scene.CreateRoot("OnlineVehicles").Add<gravelon::OnlineVehicles>();
  vehicles.instantiate = [](const gravelon::VehicleProperties& entry, const glm::vec3& at,
                            const glm::quat& facing) {
    gravelon::VehicleProperties* vehicle = vehicles::SpawnDrivable(entry, at, facing);
    if (vehicle) {
      AddDrivingEffects(vehicle->entity());
      city::BindRoadReset(vehicle->entity());
    }
    return vehicle;
  };

  // The chat sits left, between the CHAT and CLOSE buttons above and the steering below,
  // in the band no control, dial or bar uses; it stretches with the window's height so
  // that a wider window narrows the band rather than pushing it over the steering.
  // Two panels: the band's own backing, and the player list's beside it.
  auto& panel = ui::Node(canvas, "Chat", {{0, 0}, {0, 0}, {0, 0}});
  Band(panel, kChatLeft, kChatWidth, kChatBottom, kChatTop);
  auto& back = ui::Stretched(panel, "Back").Add<engine::Image>();
  back.color = ui::kPanel;
  auto& chatObject = scene.CreateRoot("RoomChat");
  auto& chat = chatObject.Add<gravelon::RoomChat>();
  chat.chatTextMassages = &ui::Label(panel, "Messages", "", {{0, 0}, {0, 0}, {0, 0}}, 16,
                                     engine::TextAnchor::UpperLeft);
  // Long messages wrap into more lines than there is room for: the newest show.
  chat.chatTextMassages->showEnd = true;
  Inset(chat.chatTextMassages->entity(), 10, 4, kInputHeight + 4);
  chat.shownLines = kChatLines;
  // The player list hangs to the right of the chat on a panel of its own, its top level
  // with the chat's; fifteen players reach about as low as the chat.
  auto& list = ui::Panel(panel, "Players", {{1, 1}, {125, 0}, {220, 0}}).entity();
  list.Get<engine::RectTransform>()->pivot = {0.5f, 1};
  list.Add<StackedItems>();
  chat.playersList = &list.transform();
  chat.friendItem = &FriendItem();
  auto& input = ui::Panel(panel, "Input",
                          {{0.5f, 0}, {0, kInputHeight / 2 + 2}, {kChatWidth - 10, kInputHeight}})
                    .entity();
  chat.inputMassage = &ui::InputField(input, "Field", {{0, 0.5f}, {175, 0}, {340, 38}}, "say...",
                                      static_cast<int>(gravelon::RoomChat::kMaxMessageChars));
  ui::Button(input, "Send", "SEND", {{1, 0.5f}, {-47, 0}, {80, 38}},
             [&chat] { chat.SendUserMassage(); });
  input.SetActive(false);
  panel.SetActive(false);
  chat.chatRoomUI = &panel;
  chat.onlineMode = [] {
    return gravelon::GamePlayManager::manage && gravelon::GamePlayManager::manage->OnlineMode;
  };
  // Under the pause menu and the loading screens, which came before it.
  for (const char* over : {"Pause", "LoadingPanel", "Loading"})
    Child(canvas, over).transform().SetParent(&canvas.transform(), false);
  hud.ui.chatRoomUI = &panel;
  hud.ui.chatRoomInputUI = &input;
  manager.onlineChat = &panel;
  if (hud.ui.gameUIRect) AddReconnectNotice(scene, *hud.ui.gameUIRect);
}

}  // namespace content::game
