#include "content/vehicles/rider.h"

#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "content/vehicles/mesh_kit.h"
#include "vehicles/material_wave.h"

namespace content::vehicles {
namespace {

using engine::Color;
using engine::Mesh;

// Where each body segment's box centre sits, for one pose. Boxes are sized in Figure.
struct Frames {
  glm::mat4 torso, head, upperArm[2], foreArm[2], thigh[2], shin[2], foot[2];
};

struct Angles {
  float hipY, lean, arm, elbow, thigh, knee;
};

glm::mat4 T(float x, float y, float z) { return glm::translate(glm::mat4(1), {x, y, z}); }
// Positive pitch swings a hanging limb backward and tips the torso forward.
glm::mat4 Pitch(float degrees) {
  return glm::rotate(glm::mat4(1), glm::radians(degrees), {1, 0, 0});
}

Frames FramesFor(RiderPose pose) {
  const Angles a = pose == RiderPose::Standing ? Angles{0.95f, 0, -5, -10, 0, 0}
                   : pose == RiderPose::Seated ? Angles{0, -10, -55, -30, -85, 80}
                                               : Angles{0, 25, -50, -15, -50, 75};
  Frames f;
  const glm::mat4 spine = T(0, a.hipY, 0) * Pitch(a.lean);
  f.torso = spine * T(0, 0.27f, 0);
  f.head = spine * T(0, 0.68f, 0);
  for (int s = 0; s < 2; ++s) {
    const float side = s ? 1.0f : -1.0f;
    const glm::mat4 shoulder = spine * T(side * 0.25f, 0.5f, 0) * Pitch(a.arm);
    f.upperArm[s] = shoulder * T(0, -0.15f, 0);
    f.foreArm[s] = shoulder * T(0, -0.3f, 0) * Pitch(a.elbow) * T(0, -0.14f, 0);
    const glm::mat4 hip = T(side * 0.1f, a.hipY, 0) * Pitch(a.thigh);
    f.thigh[s] = hip * T(0, -0.22f, 0);
    const glm::mat4 knee = hip * T(0, -0.44f, 0) * Pitch(a.knee);
    f.shin[s] = knee * T(0, -0.21f, 0);
    f.foot[s] = knee * T(0, -0.44f, 0.06f) * Pitch(-a.knee - a.thigh);
  }
  return f;
}

// Segment box sizes; clothing inflates them.
const glm::vec3 kTorso{0.38f, 0.52f, 0.22f}, kHead{0.22f, 0.26f, 0.24f},
    kUpperArm{0.1f, 0.3f, 0.1f}, kForeArm{0.09f, 0.28f, 0.09f}, kThigh{0.15f, 0.44f, 0.16f},
    kShin{0.12f, 0.42f, 0.12f}, kFoot{0.11f, 0.07f, 0.26f};

void Box(Mesh& mesh, const glm::mat4& at, const glm::vec3& size, float inflate = 1,
         const glm::vec3& offset = glm::vec3(0)) {
  AppendTransformed(mesh, *Mesh::Box(size * inflate), at * T(offset.x, offset.y, offset.z));
}

std::shared_ptr<Mesh> Build(const std::string& name, const std::function<void(Mesh&)>& fill) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  fill(*mesh);
  return mesh;
}

struct PieceDef {
  const char* name;
  Color color;
  std::function<void(Mesh&, const Frames&)> shape;
  bool waves = false;  // loose cloth that ripples with speed
};

const std::vector<PieceDef>& Eyewear() {
  static const std::vector<PieceDef> defs = {
      {"Sunglasses",
       {0.05f, 0.05f, 0.05f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.2f, 0.05f, 0.02f}, 1, {0, 0.03f, 0.125f});
       }},
      {"Goggles",
       {0.9f, 0.5f, 0.1f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.21f, 0.08f, 0.04f}, 1, {0, 0.03f, 0.13f});
         Box(m, f.head, {0.235f, 0.03f, 0.25f}, 1, {0, 0.03f, 0});
       }},
      {"Visor",
       {0.2f, 0.4f, 0.9f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.24f, 0.09f, 0.02f}, 1, {0, 0.02f, 0.14f});
       }},
  };
  return defs;
}

const std::vector<PieceDef>& Hats() {
  static const std::vector<PieceDef> defs = {
      {"Helmet",
       {0.85f, 0.1f, 0.1f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, kHead, 1.3f, {0, 0.02f, 0});
       }},
      {"Cap",
       {0.1f, 0.2f, 0.6f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.24f, 0.07f, 0.26f}, 1, {0, 0.13f, 0});
         Box(m, f.head, {0.2f, 0.02f, 0.12f}, 1, {0, 0.1f, 0.17f});
       }},
      {"Beanie",
       {0.2f, 0.5f, 0.25f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.25f, 0.13f, 0.27f}, 1, {0, 0.1f, 0});
       }},
      {"Bandana",
       {0.7f, 0.1f, 0.4f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.head, {0.235f, 0.06f, 0.255f}, 1, {0, 0.09f, 0});
       }},
  };
  return defs;
}

const std::vector<PieceDef>& Tops() {
  static const std::vector<PieceDef> defs = {
      {"Leather Jacket",
       {0.12f, 0.1f, 0.08f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.torso, kTorso, 1.1f);
         for (int s = 0; s < 2; ++s) {
           Box(m, f.upperArm[s], kUpperArm, 1.25f);
           Box(m, f.foreArm[s], kForeArm, 1.25f);
         }
       },
       true},
      {"Hoodie",
       {0.5f, 0.5f, 0.55f},
       [](Mesh& m, const Frames& f) {
         Box(m, f.torso, kTorso, 1.12f);
         Box(m, f.head, {0.26f, 0.2f, 0.08f}, 1, {0, -0.05f, -0.14f});
         for (int s = 0; s < 2; ++s) Box(m, f.upperArm[s], kUpperArm, 1.3f);
       },
       true},
      {"Race Vest",
       {0.95f, 0.75f, 0.1f},
       [](Mesh& m, const Frames& f) { Box(m, f.torso, kTorso, 1.08f); }},
  };
  return defs;
}

const std::vector<PieceDef>& Bottoms() {
  static const std::vector<PieceDef> defs = {
      {"Jeans",
       {0.15f, 0.25f, 0.5f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) {
           Box(m, f.thigh[s], kThigh, 1.12f);
           Box(m, f.shin[s], kShin, 1.15f);
         }
       }},
      {"Leather Pants",
       {0.08f, 0.08f, 0.08f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) {
           Box(m, f.thigh[s], kThigh, 1.1f);
           Box(m, f.shin[s], kShin, 1.12f);
         }
       }},
      {"Cargo Shorts",
       {0.45f, 0.4f, 0.25f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) Box(m, f.thigh[s], kThigh, 1.2f);
       }},
  };
  return defs;
}

const std::vector<PieceDef>& Shoes() {
  static const std::vector<PieceDef> defs = {
      {"Boots",
       {0.25f, 0.15f, 0.08f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) {
           Box(m, f.foot[s], kFoot, 1.2f);
           Box(m, f.shin[s], {0.14f, 0.16f, 0.14f}, 1, {0, -0.14f, 0});
         }
       }},
      {"Sneakers",
       {0.9f, 0.9f, 0.9f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) Box(m, f.foot[s], kFoot, 1.15f);
       }},
      {"Racing Shoes",
       {0.8f, 0.1f, 0.1f},
       [](Mesh& m, const Frames& f) {
         for (int s = 0; s < 2; ++s) Box(m, f.foot[s], kFoot, 1.1f);
       }},
  };
  return defs;
}

const std::vector<std::shared_ptr<engine::Material>>& Skins() {
  static const std::vector<std::shared_ptr<engine::Material>> skins = {
      Plain("Skin Light", {0.96f, 0.8f, 0.69f}), Plain("Skin Tan", {0.86f, 0.65f, 0.48f}),
      Plain("Skin Brown", {0.6f, 0.42f, 0.3f}), Plain("Skin Dark", {0.36f, 0.24f, 0.17f})};
  return skins;
}

// Meshes and materials are made once per pose and shared by every rider in that pose.
struct PoseAssets {
  std::shared_ptr<Mesh> body;
  std::array<std::vector<std::shared_ptr<Mesh>>, 5> pieces;
};

const std::array<const std::vector<PieceDef>*, 5>& Kinds() {
  static const std::array<const std::vector<PieceDef>*, 5> kinds = {&Eyewear(), &Hats(), &Tops(),
                                                                    &Bottoms(), &Shoes()};
  return kinds;
}

const PoseAssets& AssetsFor(RiderPose pose) {
  static std::array<std::unique_ptr<PoseAssets>, 3> cache;
  auto& slot = cache[static_cast<int>(pose)];
  if (slot) return *slot;
  slot = std::make_unique<PoseAssets>();
  const Frames f = FramesFor(pose);
  slot->body = Build("Rider Body", [&](Mesh& m) {
    Box(m, f.torso, kTorso);
    Box(m, f.head, kHead);
    for (int s = 0; s < 2; ++s) {
      Box(m, f.upperArm[s], kUpperArm);
      Box(m, f.foreArm[s], kForeArm);
      Box(m, f.thigh[s], kThigh);
      Box(m, f.shin[s], kShin);
      Box(m, f.foot[s], kFoot);
    }
  });
  for (int k = 0; k < 5; ++k)
    for (const PieceDef& def : *Kinds()[k])
      slot->pieces[k].push_back(Build(def.name, [&](Mesh& m) { def.shape(m, f); }));
  return *slot;
}

const std::shared_ptr<engine::Material>& PieceMaterial(int kind, std::size_t index) {
  static std::array<std::vector<std::shared_ptr<engine::Material>>, 5> materials;
  auto& list = materials[kind];
  if (list.empty())
    for (const PieceDef& def : *Kinds()[kind])
      list.push_back(Plain(std::string("Cloth ") + def.name, def.color, 0.2f));
  return list[index];
}

}  // namespace

gravelon::CustomizedCharacter& BuildRider(engine::GameObject& parent, RiderPose pose,
                                          const glm::vec3& position,
                                          platform::VehicleController* vehicle) {
  engine::GameObject& root = parent.AddChild("Driver");
  root.transform().localPosition = position;
  const PoseAssets& assets = AssetsFor(pose);
  auto& body = Part(root, "Body", assets.body, Skins()[0]);

  static const char* kKindNames[5] = {"Eyewear", "Hats", "Tops", "Bottoms", "Shoes"};
  std::array<gravelon::CustomizedCharacter::Pieces, 5> pieces;
  for (int k = 0; k < 5; ++k) {
    engine::GameObject& group = root.AddChild(kKindNames[k]);
    const auto& defs = *Kinds()[k];
    for (std::size_t i = 0; i < defs.size(); ++i) {
      auto& renderer = Part(group, defs[i].name, assets.pieces[k][i], PieceMaterial(k, i));
      if (defs[i].waves)
        renderer.gameObject().AddComponent<gravelon::MaterialWave>().vehicle = vehicle;
      renderer.gameObject().SetActive(false);
      pieces[k].emplace_back(&renderer.gameObject());
    }
  }

  auto& character = root.AddComponent<gravelon::CustomizedCharacter>();
  character.characterSkin = &body;
  character.characterParts.skins = Skins();
  character.characterParts.head.Eyewear = pieces[0];
  character.characterParts.head.Hat = pieces[1];
  character.characterParts.body.Top = pieces[2];
  character.characterParts.body.Bottoms = pieces[3];
  character.characterParts.foot.Shoes = pieces[4];
  return character;
}

}  // namespace content::vehicles
