#include "content/game/online_game.h"

#include "content/game/driving_effects.h"
#include "content/ui_builder.h"
#include "content/vehicles/vehicle_spawn.h"
#include "engine/prefab.h"
#include "online/online_vehicles.h"
#include "online/room_chat.h"

namespace content::game {
namespace {

const engine::Prefab& FriendItem() {
  static const engine::Prefab prefab("Friend", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0, 0}, {220, 30});
    root.AddComponent<engine::Image>().color = engine::Color::white();
    ui::Label(root, "Name", "", {{0.5f, 0.5f}, {0, 0}, {210, 28}}, 18);
  });
  return prefab;
}

// The player list top-down, one item under the other.
class StackedItems : public engine::Component {
 public:
  void LateUpdate() override {
    float y = -18;
    for (const auto& child : gameObject().children())
      if (auto* rect = child->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {0, y};
        y -= 34;
      }
  }
};

}  // namespace

void AddOnlineGame(engine::Scene& scene, engine::GameObject& canvas, GameHud& hud,
                   gravelon::GamePlayManager& manager) {
  auto& vehicles = scene.CreateRoot("OnlineVehicles").AddComponent<gravelon::OnlineVehicles>();
  vehicles.instantiate = [](const gravelon::VehicleProperties& entry, const glm::vec3& at,
                            const glm::quat& facing) {
    gravelon::VehicleProperties* vehicle = vehicles::SpawnDrivable(entry, at, facing);
    if (vehicle) AddDrivingEffects(vehicle->gameObject());
    return vehicle;
  };

  auto& panel = ui::Panel(canvas, "Chat", {{1, 1}, {-190, -200}, {360, 320}}).gameObject();
  auto& chatObject = scene.CreateRoot("RoomChat");
  auto& chat = chatObject.AddComponent<gravelon::RoomChat>();
  chat.chatTextMassages = &ui::Label(panel, "Messages", "", {{0.5f, 1}, {0, -100}, {340, 190}}, 16,
                                     engine::TextAnchor::UpperLeft);
  auto& list = ui::Node(panel, "Players", {{0, 1}, {-120, 0}, {220, 300}});
  list.AddComponent<StackedItems>();
  chat.playersList = &list.transform();
  chat.friendItem = &FriendItem();
  auto& input = ui::Panel(panel, "Input", {{0.5f, 0}, {0, 30}, {340, 50}}).gameObject();
  chat.inputMassage = &ui::InputField(input, "Field", {{0, 0.5f}, {130, 0}, {250, 40}}, "say...",
                                      static_cast<int>(gravelon::RoomChat::kMaxMessageChars));
  ui::Button(input, "Send", "SEND", {{1, 0.5f}, {-40, 0}, {70, 40}},
             [&chat] { chat.SendUserMassage(); });
  input.SetActive(false);
  panel.SetActive(false);
  chat.chatRoomUI = &panel;
  chat.onlineMode = [] {
    return gravelon::GamePlayManager::manage && gravelon::GamePlayManager::manage->OnlineMode;
  };
  hud.ui.chatRoomUI = &panel;
  hud.ui.chatRoomInputUI = &input;
  manager.onlineChat = &panel;
}

}  // namespace content::game
