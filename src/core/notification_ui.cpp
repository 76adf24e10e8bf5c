#include "core/notification_ui.h"

#include "account/user_service.h"
#include "core/game_notification.h"
#include "engine/log.h"
#include "garage/main_menu.h"
#include "online/online_lobby.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {
namespace {

MainMenu* Menu(const char* handler) {
  if (!MainMenu::manage) engine::log::Warning("{}: the garage is not loaded", handler);
  return MainMenu::manage;
}
UserService* Users(const char* handler) {
  if (!UserService::manage) engine::log::Warning("{}: the account service is not loaded", handler);
  return UserService::manage;
}
OnlineLobby* Lobby(const char* handler) {
  if (!OnlineLobby::manage) engine::log::Warning("{}: the online lobby is not loaded", handler);
  return OnlineLobby::manage;
}

void ShowError(const std::string& title, const std::string& message) {
  GameNotification::Show(NotificationMode::error, title, message);
}

std::string TextOf(engine::InputField* field) { return field ? field->text() : std::string(); }

bool NameLengthOk(const std::string& text) {
  const int n = Utf16Length(text);
  return n >= 4 && n <= 10;
}

}  // namespace

int Utf16Length(const std::string& s) {
  int units = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += (c >= 0xF0) ? 2 : 1;      // four-byte sequences need a surrogate pair
  }
  return units;
}

void NotificationUI::CurrentMassage(const std::string& titleText, const std::string& massageText) {
  if (title) title->text = titleText;
  if (massage) massage->text = massageText;
}

void NotificationUI::CloseNotification() {
  if (MainMenu* menu = MainMenu::manage; menu && menu->clickSound) menu->clickSound->Play();
  engine::Destroy(&gameObject());
}

void NotificationUI::BuyVehicle() {
  if (MainMenu* menu = Menu("BuyVehicle")) menu->BuyCurrentVehicle();
  CloseNotification();
}

void NotificationUI::BuyTuning() {
  if (MainMenu* menu = Menu("BuyTuning")) {
    if (tuningPower >= 0) menu->currentTuningPower = tuningPower;
    menu->BuyCurrentTuningPower();
  }
  CloseNotification();
}

void NotificationUI::ClearVehicle() {
  if (MainMenu* menu = Menu("ClearVehicle")) {
    menu->ClearCurrentVehicle();
    if (menu->clearSound) menu->clearSound->Play();
  }
  CloseNotification();
}

void NotificationUI::SaveVehicle() {
  if (MainMenu* menu = Menu("SaveVehicle")) {
    if (menu->CurrentVehicle)
      menu->CurrentVehicle->SaveVehicle();
    else
      engine::log::Warning("SaveVehicle: no vehicle is shown");
  }
  CloseNotification();
}

void NotificationUI::DontSaveVehicle() {
  if (MainMenu* menu = Menu("DontSaveVehicle"))
    menu->InstantiateVehicle(menu->currentVehicleGarage, menu->currentVehicleType);
  CloseNotification();
}

void NotificationUI::SaveSkin() {
  if (MainMenu* menu = Menu("SaveSkin"); menu && menu->DriverSkin) menu->DriverSkin->SaveSkin();
  CloseNotification();
}

void NotificationUI::DontSaveSkin() {
  if (MainMenu* menu = Menu("DontSaveSkin"); menu && menu->DriverSkin)
    menu->DriverSkin->LoadFromDevice();
  CloseNotification();
}

void NotificationUI::SignOutGame() {
  if (UserService* users = Users("SignOutGame")) users->SignOut();
  CloseNotification();
}

void NotificationUI::ClearDataGame() {
  if (MainMenu* menu = Menu("ClearDataGame")) menu->ExitGame();
  CloseNotification();
}

void NotificationUI::AcceptInputUsername(engine::InputField* field) {
  const std::string text = TextOf(field);
  if (!NameLengthOk(text))
    ShowError("Display name", "display name must be more than 3 and less 10 words");
  else if (UserService* users = Users("AcceptInputUsername"))
    users->UpdateProfileDisplayname(text);
  CloseNotification();
}

void NotificationUI::AcceptInputRoomName(engine::InputField* field) {
  const std::string text = TextOf(field);
  if (!NameLengthOk(text))
    ShowError("room name", "room name must be more than 3 and less 10 words");
  else if (OnlineLobby* lobby = Lobby("AcceptInputRoomName"))
    lobby->UpdateRoomName(text);
  CloseNotification();
}

void NotificationUI::AcceptInputRoomPassword(engine::InputField* field) {
  if (OnlineLobby* lobby = Lobby("AcceptInputRoomPassword"))
    lobby->UpdateRoomPassword(TextOf(field));
  CloseNotification();
}

void NotificationUI::AcceptInputAddRoomPassword(engine::InputField* field) {
  const std::string text = TextOf(field);
  if (OnlineLobby* lobby = Lobby("AcceptInputAddRoomPassword")) {
    if (text != lobby->currentaddRoomPassword)
      ShowError("wrong password", "please enter correct password");
    else
      lobby->UpdateAddRoomPassword(text);
  }
  CloseNotification();
}

}  // namespace gravelon
