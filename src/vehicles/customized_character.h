#pragma once
// The rider: a skin and five kinds of clothing, chosen once per profile and worn by
// the garage's rider and by the rider of every local vehicle. Every piece exists on
// the model from the start; choosing one shows it and hides the others of its kind.
// On its first frame the rider dresses from the profile or, sitting on another
// player's vehicle online, from that player's published choices.
#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "platform/network/network_view.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class CustomizedCharacter : public engine::Component {
 public:
  using Pieces = std::vector<engine::Handle<engine::Entity>>;
  struct Head {
    Pieces Eyewear, Hat;
  };
  struct Body {
    Pieces Top, Bottoms;
  };
  struct Foot {
    Pieces Shoes;
  };
  struct CharacterParts {
    std::vector<std::shared_ptr<engine::Material>> skins;
    Head head;
    Body body;
    Foot foot;
  };

  CharacterParts characterParts;
  engine::Handle<engine::MeshRenderer> characterSkin;  // the body whose material is the skin
  int Skin = 0;                                        // index into skins; there is no "none"
  // 0 = none, n = piece n - 1 of its list.
  int Eyewear = 0, Hat = 0, Top = 0, Bottom = 0, Shoes = 0;
  // The vehicle the rider sits on, and its network view; none for the garage rider.
  engine::Handle<platform::VehicleController> controller;
  engine::Handle<platform::network::NetworkView> networkView;

  void SetHumanSkin(int skin);
  void SetHumanEyeWear(int eyeWear);
  void SetHumanHat(int hat);
  void SetHumanTop(int top);
  void SetHumanButtom(int buttom);
  void SetHumanShoes(int shoes);

  void LoadFromDevice();
  void LoadFromOnline();
  // Stores the six choices, then starts the cloud save step.
  void SaveSkin();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  static void ShowPiece(const Pieces& pieces, int choice);
  // An index beyond the lists (an older profile, another player's game) becomes 0.
  int ValidSkin(int skin) const;
  static int ValidPiece(int choice, const Pieces& pieces);
};

}  // namespace gravelon
