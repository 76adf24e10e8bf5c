/*
 * Turns the rows of a table into dialog templates and hands them to the notification spawner.
 * Prefabs() makes one template a row, each of which runs BuildDialog() on its row to fill a new
 * root; NotificationTemplates() then gives each template its named slot by index. The button
 * handlers are member pointers, called on the NotificationUI of the dialog that was built. The
 * templates live in function statics, so the raw pointers in the slots stay valid between scenes.
 * The loading overlay is separate and is built directly under its canvas.
 */
#include "content/dialogs.h"

#include <memory>
#include <vector>

#include "content/ui_builder.h"
#include "core/notification_ui.h"
#include "engine/template.h"

namespace content {
namespace {

using gravelon::NotificationMode;
using gravelon::NotificationUI;
using Handler = void (NotificationUI::*)();
using InputHandler = void (NotificationUI::*)(engine::InputField*);

// A row with a confirm label needs either `confirm` or `confirmInput`: the button calls the first
// if it is set and otherwise calls the second without a check. `confirmInput` also decides whether
// the dialog has an input field.
struct DialogKind {
  const char* name;
  const char* confirmLabel;  // null: only the close button
  Handler confirm;
  InputHandler confirmInput;
  const char* closeLabel;
  Handler other;  // the second button (close unless stated)
};

// The pairing of buttons and handlers, one row a mode, in mode order.
const DialogKind kKinds[gravelon::kNotificationModeCount] = {
    {"buyVehicle", "BUY", &NotificationUI::BuyVehicle, nullptr, "CANCEL", nullptr},
    {"exit", "SIGN OUT", &NotificationUI::SignOutGame, nullptr, "CANCEL", nullptr},
    {"warning", nullptr, nullptr, nullptr, "OK", nullptr},
    {"error", nullptr, nullptr, nullptr, "OK", nullptr},
    {"clearVehicle", "CLEAR", &NotificationUI::ClearVehicle, nullptr, "CANCEL", nullptr},
    {"inputText", "ACCEPT", nullptr, &NotificationUI::AcceptInputUsername, "CANCEL", nullptr},
    {"saveVehcile", "SAVE", &NotificationUI::SaveVehicle, nullptr, "DON'T SAVE",
     &NotificationUI::DontSaveVehicle},
    {"buyTuning", "BUY", &NotificationUI::BuyTuning, nullptr, "CANCEL", nullptr},
    {"saveSkin", "SAVE", &NotificationUI::SaveSkin, nullptr, "DON'T SAVE",
     &NotificationUI::DontSaveSkin},
    {"clearData", "CLEAR", &NotificationUI::ClearDataGame, nullptr, "CANCEL", nullptr},
    {"roomName", "ACCEPT", nullptr, &NotificationUI::AcceptInputRoomName, "CANCEL", nullptr},
    {"roomPassword", "ACCEPT", nullptr, &NotificationUI::AcceptInputRoomPassword, "CANCEL",
     nullptr},
    {"addRoomPassword", "JOIN", nullptr, &NotificationUI::AcceptInputAddRoomPassword, "CANCEL",
     nullptr},
};

// Builds a dialog: a dimmed backdrop that catches clicks, a window with the title, the
// message, the input field of input dialogs, and its buttons.
void BuildDialog(const DialogKind& kind, engine::Entity& root) {
  root.Add<engine::RectTransform>().Stretch();
  root.Add<engine::Image>().color = {0, 0, 0, 0.55f};
  auto& dialog = root.Add<NotificationUI>();
  // The red window is chosen by the row's name, so renaming the "error" row would give it the
  // normal panel colour.
  const bool error = std::string(kind.name) == "error";
  auto& window = ui::Panel(root, "Window", {{0.5f, 0.5f}, {0, 0}, {640, 340}},
                           error ? engine::Color{0.28f, 0.07f, 0.07f, 0.97f} : ui::kPanel)
                     .entity();
  dialog.title = &ui::Label(window, "Title", "", {{0.5f, 1}, {0, -45}, {600, 50}}, 34);
  // Above the input field of an input dialog.
  const ui::Rect message = kind.confirmInput ? ui::Rect{{0.5f, 0.5f}, {0, 45}, {580, 80}}
                                             : ui::Rect{{0.5f, 0.5f}, {0, 25}, {580, 110}};
  dialog.massage = &ui::Label(window, "Message", "", message, 24);
  dialog.massage->bestFit = true;
  dialog.title->bestFit = true;
  if (kind.confirmInput)
    dialog.input = &ui::InputField(window, "Input", {{0.5f, 0.5f}, {0, -40}, {420, 50}}, "...");

  // The listeners copy this pointer, since they outlive this function. The name does not get in
  // the way of the `ui::` calls below, because a lookup before `::` skips variables.
  NotificationUI* ui = &dialog;
  const bool two = kind.confirmLabel != nullptr;
  // With two buttons the centres lie 280 apart and each is 240 wide, which leaves a gap of 40; a
  // lone close button sits in the middle.
  const ui::Rect closeRect =
      two ? ui::Rect{{0.5f, 0}, {140, 55}, {240, 64}} : ui::Rect{{0.5f, 0}, {0, 55}, {240, 64}};
  if (two) {
    auto& confirm =
        ui::Button(window, "Confirm", kind.confirmLabel, {{0.5f, 0}, {-140, 55}, {240, 64}});
    // Marks the confirming button out from the close button beside it.
    confirm.entity().Get<engine::Image>()->color = ui::kAccent;
    if (kind.confirm)
      confirm.onClick.AddListener([ui, h = kind.confirm] { (ui->*h)(); });
    else
      confirm.onClick.AddListener([ui, h = kind.confirmInput] { (ui->*h)(ui->input); });
  }
  // A row without `other` just closes. The two DON'T SAVE rows set it, so there the second button
  // runs their own handler instead of CloseNotification().
  ui::Button(window, "Close", kind.closeLabel, closeRect,
             [ui, h = kind.other] { h ? (ui->*h)() : ui->CloseNotification(); });
}

// Filled on the first call. Each template keeps a reference to its row, which is sound because
// kKinds lives as long as the program, and the unique_ptrs keep a template's address fixed while
// the vector grows.
std::vector<std::unique_ptr<engine::Template>>& Prefabs() {
  static std::vector<std::unique_ptr<engine::Template>> prefabs = [] {
    std::vector<std::unique_ptr<engine::Template>> out;
    for (const DialogKind& kind : kKinds)
      out.push_back(std::make_unique<engine::Template>(
          kind.name, [&kind](engine::Entity& root) { BuildDialog(kind, root); }));
    return out;
  }();
  return prefabs;
}

}  // namespace

// The indices repeat the row order of kKinds by hand: p[6], for example, is the "saveVehcile" row.
// A row inserted or moved there must be matched here, or a slot opens another mode's dialog.
const gravelon::GameNotification::Notifications& NotificationTemplates() {
  static const gravelon::GameNotification::Notifications n = [] {
    auto& p = Prefabs();
    gravelon::GameNotification::Notifications t;
    t.buyVehicle = p[0].get();
    t.exit = p[1].get();
    t.warning = p[2].get();
    t.error = p[3].get();
    t.clearVehicle = p[4].get();
    t.inputText = p[5].get();
    t.saveVehcile = p[6].get();
    t.buyTuning = p[7].get();
    t.saveSkin = p[8].get();
    t.clearData = p[9].get();
    t.roomName = p[10].get();
    t.roomPassword = p[11].get();
    t.addRoomPassword = p[12].get();
    return t;
  }();
  return n;
}

gravelon::GameNotification& AddNotifications(engine::Entity& canvas) {
  auto& spawner = ui::Stretched(canvas, "Notifications").Add<gravelon::GameNotification>();
  spawner.notifications = NotificationTemplates();
  return spawner;
}

gravelon::GameLoading& AddLoadingOverlay(engine::Entity& canvas) {
  auto& host = ui::Stretched(canvas, "Loading");
  // The component sits on the host, not on the panel, so switching the panel off below leaves the
  // object that carries GameLoading active.
  auto& overlay = host.Add<gravelon::GameLoading>();
  auto& panel = ui::FullScreenPanel(host, "LoadingOverlay", {0, 0, 0, 0.8f}).entity();
  overlay.loadingPanel.panel = &panel;
  overlay.loadingPanel.title =
      &ui::Label(panel, "Title", "", {{0.5f, 0.5f}, {0, 40}, {900, 60}}, 40);
  overlay.loadingPanel.massage =
      &ui::Label(panel, "Message", "", {{0.5f, 0.5f}, {0, -20}, {900, 40}}, 24);
  panel.SetActive(false);
  return overlay;
}

}  // namespace content
