/*
 * Connects a dialog's buttons to the action groups that other subsystems bind in DialogActions. A
 * handler looks up its group, runs the action if it is bound, and then closes the dialog whatever
 * the outcome. The handlers that take typed text may check it first, and a rejected text opens a
 * separate error dialog in place of the action. The action runs before the close, while this
 * component and its fields are still there to be read.
 */
#include "core/notification_ui.h"

#include "core/dialog_actions.h"
#include "core/game_notification.h"
#include "engine/log.h"
#include "protocol/shown_text.h"

namespace gravelon {
namespace {

// Returns the pointer even when it is null, so that a handler can log and test it in one if
// statement. The handler name tells the log which button was pressed.
GarageDialogActions* Garage(const char* handler) {
  if (!DialogActions::garage) engine::log::Warning("{}: the garage is not loaded", handler);
  return DialogActions::garage;
}
AccountDialogActions* Account(const char* handler) {
  if (!DialogActions::account)
    engine::log::Warning("{}: the account service is not loaded", handler);
  return DialogActions::account;
}
LobbyDialogActions* Lobby(const char* handler) {
  if (!DialogActions::lobby) engine::log::Warning("{}: the online lobby is not loaded", handler);
  return DialogActions::lobby;
}

// Runs a bound action; an unbound one (a group that binds only part of it) does nothing.
template <class F, class... Args>
void Run(const F& action, Args&&... args) {
  // An empty std::function throws when called, so an action left unbound has to be skipped here.
  if (action) action(std::forward<Args>(args)...);
}

void ShowError(const std::string& title, const std::string& message) {
  GameNotification::Show(NotificationMode::error, title, message);
}

// A missing field counts as empty text, which then goes through the same checks as typed text.
std::string TextOf(engine::InputField* field) { return field ? field->text() : std::string(); }

}  // namespace

void NotificationUI::CurrentMassage(const std::string& titleText, const std::string& massageText) {
  if (title) title->text = titleText;
  if (massage) massage->text = massageText;
}

void NotificationUI::CloseNotification() {
  // Reads the pointer directly instead of through Garage: a dialog closed outside the garage just
  // goes without the click, and no warning is logged.
  if (GarageDialogActions* garage = DialogActions::garage) Run(garage->playClick);
  engine::Destroy(&entity());
}

void NotificationUI::BuyVehicle() {
  if (GarageDialogActions* garage = Garage("BuyVehicle")) Run(garage->buyVehicle);
  CloseNotification();
}

void NotificationUI::BuyTuning() {
  // Passes this dialog's own upgrade, for example 2 when it was opened for upgrade 2; a dialog
  // that was never told passes -1, and the menu's pending upgrade applies.
  if (GarageDialogActions* garage = Garage("BuyTuning")) Run(garage->buyTuning, tuningPower);
  CloseNotification();
}

void NotificationUI::ClearVehicle() {
  if (GarageDialogActions* garage = Garage("ClearVehicle")) Run(garage->clearVehicle);
  CloseNotification();
}

void NotificationUI::SaveVehicle() {
  if (GarageDialogActions* garage = Garage("SaveVehicle")) Run(garage->saveVehicle);
  CloseNotification();
}

void NotificationUI::DontSaveVehicle() {
  if (GarageDialogActions* garage = Garage("DontSaveVehicle")) Run(garage->dontSaveVehicle);
  CloseNotification();
}

void NotificationUI::SaveSkin() {
  if (GarageDialogActions* garage = Garage("SaveSkin")) Run(garage->saveSkin);
  CloseNotification();
}

void NotificationUI::DontSaveSkin() {
  if (GarageDialogActions* garage = Garage("DontSaveSkin")) Run(garage->dontSaveSkin);
  CloseNotification();
}

void NotificationUI::SignOutGame() {
  if (AccountDialogActions* account = Account("SignOutGame")) Run(account->signOut);
  CloseNotification();
}

void NotificationUI::ClearDataGame() {
  // Clearing the data belongs to the garage's group, so this button needs the garage loaded, not
  // the account service.
  if (GarageDialogActions* garage = Garage("ClearDataGame")) Run(garage->clearData);
  CloseNotification();
}

void NotificationUI::AcceptInputUsername(engine::InputField* field) {
  const std::string text = TextOf(field);
  // Other players see the name: the servers' own rule, so that what passes here is stored.
  if (std::string problem = protocol::ShownTextProblem(protocol::ShownText::kDisplayName, text);
      !problem.empty())
    ShowError("Display name", problem);
  else if (AccountDialogActions* account = Account("AcceptInputUsername"))
    Run(account->updateDisplayName, text);
  CloseNotification();
}

void NotificationUI::AcceptInputRoomName(engine::InputField* field) {
  const std::string text = TextOf(field);
  // The same check as for display names, under the room name's own rule; the lobby is looked up
  // only once the name has passed.
  if (std::string problem = protocol::ShownTextProblem(protocol::ShownText::kRoomName, text);
      !problem.empty())
    ShowError("room name", problem);
  else if (LobbyDialogActions* lobby = Lobby("AcceptInputRoomName"))
    Run(lobby->updateRoomName, text);
  CloseNotification();
}

void NotificationUI::AcceptInputRoomPassword(engine::InputField* field) {
  if (LobbyDialogActions* lobby = Lobby("AcceptInputRoomPassword"))
    Run(lobby->updateRoomPassword, TextOf(field));
  CloseNotification();
}

void NotificationUI::AcceptInputAddRoomPassword(engine::InputField* field) {
  const std::string text = TextOf(field);
  if (LobbyDialogActions* lobby = Lobby("AcceptInputAddRoomPassword")) {
    // The room service comes first when it is bound: the text goes to it unchecked, and the early
    // return skips the comparison below, so a wrong password is not reported from here.
    if (lobby->joinWithPassword) {
      Run(lobby->joinWithPassword, text);
      CloseNotification();
      return;
    }
    const std::string expected =
        lobby->expectedAddRoomPassword ? lobby->expectedAddRoomPassword() : std::string();
    // The comparison is exact, including case and spaces: "Abc " does not match "Abc", and
    // updateAddRoomPassword is then not called.
    if (text != expected)
      ShowError("wrong password", "please enter correct password");
    else
      Run(lobby->updateAddRoomPassword, text);
  }
  CloseNotification();
}

}  // namespace gravelon
