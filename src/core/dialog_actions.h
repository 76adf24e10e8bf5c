#pragma once
// What the dialogs' buttons do. The dialog lives in core, the actions in the subsystems
// above it: each subsystem binds its group while its controller is loaded (the garage's
// menu, the account service, the online lobby) and unbinds it when it goes. A dialog
// whose group is unbound logs a warning and still closes.
#include <functional>
#include <string>

namespace gravelon {

struct GarageDialogActions {
  std::function<void()> playClick;
  std::function<void()> buyVehicle;
  std::function<void(int tuningPower)> buyTuning;  // -1: the menu's own pending upgrade
  std::function<void()> clearVehicle;
  std::function<void()> saveVehicle;
  std::function<void()> dontSaveVehicle;
  std::function<void()> saveSkin;
  std::function<void()> dontSaveSkin;
  std::function<void()> clearData;
};

struct AccountDialogActions {
  std::function<void()> signOut;
  std::function<void(const std::string& name)> updateDisplayName;
};

struct LobbyDialogActions {
  std::function<void(const std::string& name)> updateRoomName;
  std::function<void(const std::string& password)> updateRoomPassword;
  // The password typed to join a room, checked against `expectedAddRoomPassword`.
  std::function<std::string()> expectedAddRoomPassword;
  std::function<void(const std::string& password)> updateAddRoomPassword;
  // When bound, the typed join password goes to the room service, which checks it, in
  // place of the comparison above.
  std::function<void(const std::string& password)> joinWithPassword;
};

// The bound groups; null while their owner is not loaded. The owner keeps the group
// alive and clears the pointer when it goes (only when it still points at its own).
struct DialogActions {
  static inline GarageDialogActions* garage = nullptr;
  static inline AccountDialogActions* account = nullptr;
  static inline LobbyDialogActions* lobby = nullptr;
};

}  // namespace gravelon
