/*
 * Builds a rider from boxes in one of three poses, either as one mesh per item or as parts on a
 * skeleton. A pose starts as a few angles; JointsFor chains them into joint matrices, and
 * SegmentsFromJoints places each box centre relative to its joint. The plain rider multiplies the
 * two and bakes the pose into the vertices, while the rigged one keeps its boxes in joint space
 * and lets the bones carry them. Clothing shapes are written once against Frames and serve both.
 * Kind, bone and side indices are shared between several tables, so their orders must change
 * together.
 */
#include "content/vehicles/rider.h"

#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/vehicles/mesh_kit.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/animator.h"
#include "vehicles/material_wave.h"

namespace content::vehicles {
namespace {

using engine::Color;
using engine::Mesh;

// Where each body segment's box centre sits, for one pose. Boxes are sized in Figure.
struct Frames {
  // Index 0 is the left side (negative x), 1 the right. The builders below set every member,
  // because GLM may leave a default matrix uninitialised.
  glm::mat4 torso, head, upperArm[2], foreArm[2], thigh[2], shin[2], foot[2];
};

// hipY is a height in metres, the rest are degrees of pitch. `arm` is relative to the torso,
// `elbow` to the upper arm and `knee` to the thigh, while `lean` and `thigh` start from the root.
struct Angles {
  float hipY, lean, arm, elbow, thigh, knee;
};

glm::mat4 T(float x, float y, float z) { return glm::translate(glm::mat4(1), {x, y, z}); }
// Positive pitch swings a hanging limb backward and tips the torso forward.
glm::mat4 Pitch(float degrees) {
  return glm::rotate(glm::mat4(1), glm::radians(degrees), {1, 0, 0});
}

// Signs follow Pitch: Seated swings the thigh 85 degrees forward and folds the knee back by 80,
// leaving the shin 5 degrees forward of vertical. Any pose other than the first two gets the
// Riding angles.
Angles AnglesFor(RiderPose pose) {
  return pose == RiderPose::Standing ? Angles{0.95f, 0, -5, -10, 0, 0}
         : pose == RiderPose::Seated ? Angles{0, -10, -55, -30, -85, 80}
                                     : Angles{0, 25, -50, -15, -50, 75};
}

// The joints of a pose, in the rider root's space: each bone turns about its joint.
struct Joints {
  glm::mat4 spine, neck, shoulder[2], elbow[2], wrist[2], hip[2], knee[2], ankle[2];
};

// Each matrix is its parent's matrix times an offset in the parent's space times the joint's own
// pitch, so parents must be computed first. Neck, wrists and ankles add no turn of their own. The
// hips start from the root instead of the spine, so leaning the torso leaves the legs in place.
// Standing puts the ankles at 0.95 - 0.44 - 0.44 = 0.07 above the root.
Joints JointsFor(RiderPose pose) {
  const Angles a = AnglesFor(pose);
  Joints j;
  j.spine = T(0, a.hipY, 0) * Pitch(a.lean);
  j.neck = j.spine * T(0, 0.55f, 0);
  for (int s = 0; s < 2; ++s) {
    const float side = s ? 1.0f : -1.0f;
    j.shoulder[s] = j.spine * T(side * 0.25f, 0.5f, 0) * Pitch(a.arm);
    j.elbow[s] = j.shoulder[s] * T(0, -0.3f, 0) * Pitch(a.elbow);
    j.wrist[s] = j.elbow[s] * T(0, -0.28f, 0);
    j.hip[s] = T(side * 0.1f, a.hipY, 0) * Pitch(a.thigh);
    j.knee[s] = j.hip[s] * T(0, -0.44f, 0) * Pitch(a.knee);
    j.ankle[s] = j.knee[s] * T(0, -0.44f, 0);
  }
  return j;
}

// Each segment's box centre from its own joint.
Frames SegmentsFromJoints(RiderPose pose) {
  // Limbs hang from their joints, so their centres lie about half a length below: the 0.44 thigh
  // sits at -0.22. Torso and head rise from theirs.
  const Angles a = AnglesFor(pose);
  Frames f;
  f.torso = T(0, 0.27f, 0);
  f.head = T(0, 0.13f, 0);
  for (int s = 0; s < 2; ++s) {
    f.upperArm[s] = T(0, -0.15f, 0);
    f.foreArm[s] = T(0, -0.14f, 0);
    f.thigh[s] = T(0, -0.22f, 0);
    f.shin[s] = T(0, -0.21f, 0);
    // The ankle has inherited the thigh and knee pitch; turning back by their sum keeps the sole
    // level. Seated, -85 + 80 = -5 is inherited and -80 + 85 = +5 cancels it. This is the one
    // segment whose local frame differs between poses.
    f.foot[s] = T(0, 0, 0.06f) * Pitch(-a.knee - a.thigh);
  }
  return f;
}

Frames FramesFor(RiderPose pose) {
  const Joints j = JointsFor(pose);
  const Frames local = SegmentsFromJoints(pose);
  Frames f;
  f.torso = j.spine * local.torso;
  f.head = j.neck * local.head;
  for (int s = 0; s < 2; ++s) {
    f.upperArm[s] = j.shoulder[s] * local.upperArm[s];
    f.foreArm[s] = j.elbow[s] * local.foreArm[s];
    f.thigh[s] = j.hip[s] * local.thigh[s];
    f.shin[s] = j.knee[s] * local.shin[s];
    f.foot[s] = j.ankle[s] * local.foot[s];
  }
  return f;
}

// Segment box sizes; clothing inflates them.
const glm::vec3 kTorso{0.38f, 0.52f, 0.22f}, kHead{0.22f, 0.26f, 0.24f},
    kUpperArm{0.1f, 0.3f, 0.1f}, kForeArm{0.09f, 0.28f, 0.09f}, kThigh{0.15f, 0.44f, 0.16f},
    kShin{0.12f, 0.42f, 0.12f}, kFoot{0.11f, 0.07f, 0.26f};

// A zero frame marks a segment left out (a skeleton's bone takes only its own).
void Box(Mesh& mesh, const glm::mat4& at, const glm::vec3& size, float inflate = 1,
         const glm::vec3& offset = glm::vec3(0)) {
  // The corner element is 1 in any rotation or translation, so 0 comes from the zero matrices of
  // OnlyBone. Returning here leaves the mesh empty, which OrNull later turns into null.
  if (at[3][3] == 0) return;
  // `inflate` scales the box about its centre and does not touch `offset`, which runs along the
  // segment's own axes. The helmet is the head box times 1.3, 0.286 x 0.338 x 0.312, lifted by
  // 0.02.
  AppendTransformed(mesh, *Mesh::Box(size * inflate), at * T(offset.x, offset.y, offset.z));
}

std::shared_ptr<Mesh> Build(const std::string& name, const std::function<void(Mesh&)>& fill) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  fill(*mesh);
  return mesh;
}

// One clothing item. `shape` is called with the full set of frames for a posed mesh and with a
// single bone's frames for the rig, so it must add its geometry through Box, which skips the zero
// ones.
struct PieceDef {
  const char* name;
  Color color;
  std::function<void(Mesh&, const Frames&)> shape;
  bool waves = false;  // loose cloth that ripples with speed
};

// The unclothed rider: torso, head and both arms and legs, posed by `f`.
void BareBody(Mesh& m, const Frames& f) {
  Box(m, f.torso, kTorso);
  Box(m, f.head, kHead);
  for (int s = 0; s < 2; ++s) {
    Box(m, f.upperArm[s], kUpperArm);
    Box(m, f.foreArm[s], kForeArm);
    Box(m, f.thigh[s], kThigh);
    Box(m, f.shin[s], kShin);
    Box(m, f.foot[s], kFoot);
  }
}

const std::vector<PieceDef>& Eyewear() {
  static const std::vector<PieceDef> defs = {
      {"Sunglasses",
       {0.05f, 0.05f, 0.05f},
       [](Mesh& m, const Frames& f) {
         // The head's front face is at z = 0.12; a box 0.02 thick centred at 0.125 straddles it,
         // so the glasses stand 0.015 proud.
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
         // The crown spans 0.095 to 0.165 above the head's centre and so encloses its top at 0.13;
         // the second box is the peak, reaching forward to z = 0.23.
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
         // The hood hangs behind the head, from z = -0.18 to -0.1, and uses the head's frame, so
         // on the rig it turns with the neck.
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
           // The shaft is placed from the shin's centre and covers its lower end. On the rig this
           // gives boots parts on the knee bones as well as the ankles, and the left knee's part
           // becomes the one that holds the others.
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

// This order is the kind index used below: by the mesh and material caches, by kKindNames, and by
// pieces[0] to pieces[4] when they are handed to the character. Changing it means changing those
// too.
const std::array<const std::vector<PieceDef>*, 5>& Kinds() {
  static const std::array<const std::vector<PieceDef>*, 5> kinds = {&Eyewear(), &Hats(), &Tops(),
                                                                    &Bottoms(), &Shoes()};
  return kinds;
}

const PoseAssets& AssetsFor(RiderPose pose) {
  // One slot per RiderPose value, indexed by the enum; a fourth pose needs a fourth slot here and
  // in RigAssetsFor.
  static std::array<std::unique_ptr<PoseAssets>, 3> cache;
  auto& slot = cache[static_cast<int>(pose)];
  if (slot) return *slot;
  slot = std::make_unique<PoseAssets>();
  const Frames f = FramesFor(pose);
  slot->body = Build("Rider Body", [&](Mesh& m) { BareBody(m, f); });
  for (int k = 0; k < 5; ++k)
    for (const PieceDef& def : *Kinds()[k])
      slot->pieces[k].push_back(Build(def.name, [&](Mesh& m) { def.shape(m, f); }));
  return *slot;
}

// The first request for a kind fills that kind's whole list, and the list does not grow after
// that, so returned references stay valid. The materials do not depend on the pose and are shared
// by plain and rigged riders.
const std::shared_ptr<engine::Material>& PieceMaterial(int kind, std::size_t index) {
  static std::array<std::vector<std::shared_ptr<engine::Material>>, 5> materials;
  auto& list = materials[kind];
  if (list.empty())
    for (const PieceDef& def : *Kinds()[kind])
      list.push_back(Plain(std::string("Cloth ") + def.name, def.color, 0.2f));
  return list[index];
}

// The bones of a rigged rider: name, parent (-1: the armature) and joint.
enum Bone {
  // Parents come before their children, and each left bone directly before its right one. The code
  // relies on both: the rig loop looks up a parent already made, and kElbowL + s picks the side,
  // kElbowL + 1 being kElbowR.
  kSpine,
  kNeck,
  kShoulderL,
  kShoulderR,
  kElbowL,
  kElbowR,
  kWristL,
  kWristR,
  kHipL,
  kHipR,
  kKneeL,
  kKneeR,
  kAnkleL,
  kAnkleR,
  kBoneCount
};
constexpr const char* kBoneNames[kBoneCount] = {
    "Spine",  "Neck", "ShoulderL", "ShoulderR", "ElbowL", "ElbowR", "WristL",
    "WristR", "HipL", "HipR",      "KneeL",     "KneeR",  "AnkleL", "AnkleR"};
constexpr int kBoneParent[kBoneCount] = {-1,         kSpine,  kSpine,  kSpine, kShoulderL,
                                         kShoulderR, kElbowL, kElbowR, -1,     -1,
                                         kHipL,      kHipR,   kKneeL,  kKneeR};

// Subtracting the left bone turns a bone into a side index: kKneeR - kKneeL is 1. The default case
// serves the two ankles.
glm::mat4 JointOf(const Joints& j, int bone) {
  switch (bone) {
    case kSpine: return j.spine;
    case kNeck: return j.neck;
    case kShoulderL:
    case kShoulderR: return j.shoulder[bone - kShoulderL];
    case kElbowL:
    case kElbowR: return j.elbow[bone - kElbowL];
    case kWristL:
    case kWristR: return j.wrist[bone - kWristL];
    case kHipL:
    case kHipR: return j.hip[bone - kHipL];
    case kKneeL:
    case kKneeR: return j.knee[bone - kKneeL];
    default: return j.ankle[bone - kAnkleL];
  }
}

// The segments one bone carries, each from its own joint; every other frame is zero.
Frames OnlyBone(const Frames& local, int bone) {
  // The wrists match no segment, so their frames are all zero and they end up without a mesh.
  Frames f;
  const glm::mat4 none(0.0f);
  f.torso = bone == kSpine ? local.torso : none;
  f.head = bone == kNeck ? local.head : none;
  for (int s = 0; s < 2; ++s) {
    f.upperArm[s] = bone == kShoulderL + s ? local.upperArm[s] : none;
    f.foreArm[s] = bone == kElbowL + s ? local.foreArm[s] : none;
    f.thigh[s] = bone == kHipL + s ? local.thigh[s] : none;
    f.shin[s] = bone == kKneeL + s ? local.shin[s] : none;
    f.foot[s] = bone == kAnkleL + s ? local.foot[s] : none;
  }
  return f;
}

// Per bone: the skin's segment and each piece's part of it (null where a piece has none).
struct RigAssets {
  std::array<std::shared_ptr<Mesh>, kBoneCount> body;
  std::array<std::vector<std::array<std::shared_ptr<Mesh>, kBoneCount>>, 5> pieces;
};

// An empty mesh means that the bone carries nothing of the item; null lets BuildRiggedRider skip
// it without making an entity.
std::shared_ptr<Mesh> OrNull(std::shared_ptr<Mesh> mesh) {
  return mesh->vertices.empty() ? nullptr : mesh;
}

const RigAssets& RigAssetsFor(RiderPose pose) {
  static std::array<std::unique_ptr<RigAssets>, 3> cache;
  auto& slot = cache[static_cast<int>(pose)];
  if (slot) return *slot;
  slot = std::make_unique<RigAssets>();
  // Local frames instead of FramesFor: the vertices stay relative to the joint, so the bone's own
  // transform supplies the pose and can change it later.
  const Frames local = SegmentsFromJoints(pose);
  for (int b = 0; b < kBoneCount; ++b) {
    const Frames f = OnlyBone(local, b);
    slot->body[b] =
        OrNull(Build(std::string("Rider ") + kBoneNames[b], [&](Mesh& m) { BareBody(m, f); }));
  }
  for (int k = 0; k < 5; ++k)
    for (const PieceDef& def : *Kinds()[k]) {
      auto& perBone = slot->pieces[k].emplace_back();
      for (int b = 0; b < kBoneCount; ++b) {
        const Frames f = OnlyBone(local, b);
        perBone[b] = OrNull(Build(def.name, [&](Mesh& m) { def.shape(m, f); }));
      }
    }
  return *slot;
}

// A bone's body: a box collider over its segment and a body the ragdoll frees.
void RagdollBody(engine::Entity& bone, int b) {
  struct Shape {
    glm::vec3 size, centre;
    float mass;
  };
  // Rows follow the Bone order, and each centre repeats the one in SegmentsFromJoints, so that
  // collider and visible box coincide; the two must be changed together.
  const Shape shapes[kBoneCount] = {
      {kTorso, {0, 0.27f, 0}, 20},       {kHead, {0, 0.13f, 0}, 5},
      {kUpperArm, {0, -0.15f, 0}, 2.5f}, {kUpperArm, {0, -0.15f, 0}, 2.5f},
      {kForeArm, {0, -0.14f, 0}, 1.5f},  {kForeArm, {0, -0.14f, 0}, 1.5f},
      {glm::vec3(0), glm::vec3(0), 0},   {glm::vec3(0), glm::vec3(0), 0},
      {kThigh, {0, -0.22f, 0}, 8},       {kThigh, {0, -0.22f, 0}, 8},
      {kShin, {0, -0.21f, 0}, 4},        {kShin, {0, -0.21f, 0}, 4},
      {glm::vec3(0), glm::vec3(0), 0},   {glm::vec3(0), glm::vec3(0), 0}};
  const Shape& shape = shapes[b];
  // Wrists and ankles have zero mass and get no body, which leaves ten bodies on fourteen bones.
  if (shape.mass == 0) return;
  auto& box = bone.Add<engine::BoxCollider>();
  box.set_size(shape.size);
  box.set_center(shape.centre);
  box.set_enabled(false);  // riding: the bike's own collider is the rider's
  auto& body = bone.Add<engine::Rigidbody>();
  body.set_mass(shape.mass);
  // As a pedestrian's parts: a bone pressed through its joint's limit must not spin
  // about it for ever; the crash's push is linear and flies the same.
  body.set_angularDrag(2);
  body.set_isKinematic(true);
}

}  // namespace

gravelon::CustomizedCharacter& BuildRider(engine::Entity& parent, RiderPose pose,
                                          const glm::vec3& position,
                                          platform::VehicleController* vehicle) {
  engine::Entity& root = parent.AddChild("Driver");
  root.transform().localPosition = position;
  const PoseAssets& assets = AssetsFor(pose);
  auto& body = Part(root, "Body", assets.body, Skins()[0]);

  static const char* kKindNames[5] = {"Eyewear", "Hats", "Tops", "Bottoms", "Shoes"};
  std::array<gravelon::CustomizedCharacter::Pieces, 5> pieces;
  for (int k = 0; k < 5; ++k) {
    engine::Entity& group = root.AddChild(kKindNames[k]);
    const auto& defs = *Kinds()[k];
    for (std::size_t i = 0; i < defs.size(); ++i) {
      auto& renderer = Part(group, defs[i].name, assets.pieces[k][i], PieceMaterial(k, i));
      if (defs[i].waves) renderer.entity().Add<gravelon::MaterialWave>().vehicle = vehicle;
      renderer.entity().SetActive(false);
      pieces[k].emplace_back(&renderer.entity());
    }
  }

  auto& character = root.Add<gravelon::CustomizedCharacter>();
  character.characterSkin = &body;
  character.characterParts.skins = Skins();
  character.characterParts.head.Eyewear = pieces[0];
  character.characterParts.head.Hat = pieces[1];
  character.characterParts.body.Top = pieces[2];
  character.characterParts.body.Bottoms = pieces[3];
  character.characterParts.foot.Shoes = pieces[4];
  return character;
}

RiggedRider BuildRiggedRider(engine::Entity& parent, RiderPose pose, const glm::vec3& position,
                             platform::VehicleController* vehicle) {
  engine::Entity& root = parent.AddChild("Driver");
  root.transform().localPosition = position;
  const Joints joints = JointsFor(pose);
  const RigAssets& assets = RigAssetsFor(pose);

  // First child, so that the ragdoll's push finds the spine at child 0 of child 0.
  engine::Entity& armature = root.AddChild("Armature");
  std::array<engine::Entity*, kBoneCount> bones{};
  for (int b = 0; b < kBoneCount; ++b) {
    const int up = kBoneParent[b];
    engine::Entity& bone = (up < 0 ? armature : *bones[up]).AddChild(kBoneNames[b]);
    // Both joints are in root space, so the parent's inverse times the child's matrix gives the
    // pose relative to the parent. For a left elbow this reduces to an offset of (0, -0.3, 0) and
    // the elbow's pitch. No transform is set on the armature, so its direct children use their
    // root-space joints as they are.
    const glm::mat4 local =
        (up < 0 ? glm::mat4(1) : glm::inverse(JointOf(joints, up))) * JointOf(joints, b);
    bone.transform().localPosition = glm::vec3(local[3]);
    bone.transform().localRotation = glm::normalize(glm::quat_cast(glm::mat3(local)));
    bones[b] = &bone;
  }
  for (int b = 0; b < kBoneCount; ++b) RagdollBody(*bones[b], b);
  for (int b = 0; b < kBoneCount; ++b) {
    const int up = kBoneParent[b];
    auto* body = bones[b]->Get<engine::Rigidbody>();
    int to = up;
    // The hips' parent is the armature, which has no body, so the thighs are tied to the spine's
    // body; otherwise nothing would join the legs to the torso.
    if (b == kHipL || b == kHipR) to = kSpine;
    // Drops the spine, which has nothing above it, and the bodiless wrists and ankles. Nine joints
    // remain for ten bodies, just enough to link them into one figure.
    if (!body || to < 0) continue;
    auto& joint = bones[b]->Add<engine::Joint>();
    joint.type = b == kElbowL || b == kElbowR || b == kKneeL || b == kKneeR
                     ? engine::JointType::Hinge
                     : engine::JointType::ConeTwist;
    joint.connectedBody = bones[to]->Get<engine::Rigidbody>();
    joint.lowerAngle = -120, joint.upperAngle = 5;
    joint.swingSpan1 = 60, joint.swingSpan2 = 45, joint.twistSpan = 20;
  }

  auto& skeleton = root.Add<gravelon::RiderSkeleton>();
  skeleton.spine = bones[kSpine];
  skeleton.neck = bones[kNeck];
  using Chain = gravelon::RiderSkeleton::Chain;
  skeleton.chains[static_cast<int>(gravelon::IKLimb::LeftHand)] =
      Chain{bones[kShoulderL], bones[kElbowL], bones[kWristL]};
  skeleton.chains[static_cast<int>(gravelon::IKLimb::RightHand)] =
      Chain{bones[kShoulderR], bones[kElbowR], bones[kWristR]};
  skeleton.chains[static_cast<int>(gravelon::IKLimb::LeftFoot)] =
      Chain{bones[kHipL], bones[kKneeL], bones[kAnkleL]};
  skeleton.chains[static_cast<int>(gravelon::IKLimb::RightFoot)] =
      Chain{bones[kHipR], bones[kKneeR], bones[kAnkleR]};

  // The skin and every piece as per-bone parts that follow their bones.
  engine::Entity& bodyGroup = root.AddChild("Body");
  engine::MeshRenderer* skin = nullptr;
  for (int b = 0; b < kBoneCount; ++b) {
    if (!assets.body[b]) continue;
    auto& r = Part(bodyGroup, kBoneNames[b], assets.body[b], Skins()[0]);
    skeleton.followers.push_back({&r.entity(), bones[b]});
    // The first part, the spine's, is the renderer the character holds as its skin; the other
    // eleven are listed as copies. The wrists have no part.
    if (!skin)
      skin = &r;
    else
      skeleton.skinCopies.emplace_back(&r);
  }
  skeleton.skinSource = skin;

  static const char* kKindNames[5] = {"Eyewear", "Hats", "Tops", "Bottoms", "Shoes"};
  std::array<gravelon::CustomizedCharacter::Pieces, 5> pieces;
  for (int k = 0; k < 5; ++k) {
    engine::Entity& group = root.AddChild(kKindNames[k]);
    const auto& defs = *Kinds()[k];
    for (std::size_t i = 0; i < defs.size(); ++i) {
      // The piece is its first bone's part; its other parts hang under it, so that
      // showing or hiding the piece shows or hides them all. Each takes its own bone's
      // world pose, parents first.
      engine::Entity* piece = nullptr;
      for (int b = 0; b < kBoneCount; ++b) {
        if (!assets.pieces[k][i][b]) continue;
        auto& r = piece ? Part(*piece, kBoneNames[b], assets.pieces[k][i][b], PieceMaterial(k, i))
                        : Part(group, defs[i].name, assets.pieces[k][i][b], PieceMaterial(k, i));
        if (!piece) piece = &r.entity();
        if (defs[i].waves) r.entity().Add<gravelon::MaterialWave>().vehicle = vehicle;
        skeleton.followers.push_back({&r.entity(), bones[b]});
      }
      // Each shape above fills at least one segment, so `piece` is set by now; a new shape must do
      // the same.
      piece->SetActive(false);
      pieces[k].emplace_back(piece);
    }
  }

  auto& character = root.Add<gravelon::CustomizedCharacter>();
  character.characterSkin = skin;
  character.characterParts.skins = Skins();
  character.characterParts.head.Eyewear = pieces[0];
  character.characterParts.head.Hat = pieces[1];
  character.characterParts.body.Top = pieces[2];
  character.characterParts.body.Bottoms = pieces[3];
  character.characterParts.foot.Shoes = pieces[4];
  auto& animator = root.Add<gravelon::Animator>();
  skeleton.Solve();  // the parts take their places before the first frame
  return {&character, &skeleton, &animator};
}

// Reads the translation column of the joint, so the `position` given to the builders is not
// included. Seated, the left ankle comes to about (-0.1, -0.48, 0.48).
glm::vec3 RestJointPosition(RiderPose pose, gravelon::IKLimb limb) {
  const Joints j = JointsFor(pose);
  switch (limb) {
    case gravelon::IKLimb::LeftHand: return glm::vec3(j.wrist[0][3]);
    case gravelon::IKLimb::RightHand: return glm::vec3(j.wrist[1][3]);
    case gravelon::IKLimb::LeftFoot: return glm::vec3(j.ankle[0][3]);
    default: return glm::vec3(j.ankle[1][3]);
  }
}

}  // namespace content::vehicles
