#pragma once
// The component on every dialog: its texts and the handlers bound to its buttons. Each
// handler carries out the confirmed action, then closes the dialog (click sound, then
// the dialog is destroyed). A handler whose target is not in the scene logs a warning
// and still closes.
#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

class NotificationUI : public engine::Component {
 public:
  engine::Text* title = nullptr;
  engine::Text* massage = nullptr;
  engine::InputField* input = nullptr;  // the text field of input dialogs
  // The upgrade a tuning purchase dialog was opened for (0..3); -1 until it is set.
  // Dialogs stack, so the menu's own pending upgrade may belong to a later one.
  int tuningPower = -1;

  void CurrentMassage(const std::string& titleText, const std::string& massageText);

  void CloseNotification();
  void BuyVehicle();
  void BuyTuning();
  void ClearVehicle();
  void SaveVehicle();
  void DontSaveVehicle();
  void SaveSkin();
  void DontSaveSkin();
  void SignOutGame();
  void ClearDataGame();
  void AcceptInputUsername(engine::InputField* field);
  void AcceptInputRoomName(engine::InputField* field);
  void AcceptInputRoomPassword(engine::InputField* field);
  void AcceptInputAddRoomPassword(engine::InputField* field);
};

}  // namespace gravelon
