/*
 * Builds the pedestrian templates and the spawner that uses them. A template's builder calls
 * BuildPedestrian with one outfit; that makes seven box parts with Part, ties them into a ragdoll
 * with Hinge, and hands the parts to PedestrianBody and the controls to AICharacterControl. The
 * parts start kinematic, so physics does not move them until something releases them. The
 * templates are function statics, so the pointers given to the spawner stay good.
 */
#include "content/game/pedestrians.h"

#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/material.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/ai_character_control.h"
#include "gameplay/animator.h"
#include "gameplay/create_ai.h"
#include "gameplay/destroy_far_object.h"
#include "gameplay/pedestrian_body.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace content::game {
namespace {

using engine::Color;

// `name` goes into the material names alone; the template itself is called "Pedestrian" whatever
// the outfit.
struct Outfit {
  const char* name;
  Color skin, top, bottom;
};

// A new material on each call, so recolouring one figure leaves figures built by other calls as
// they are.
std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& c) {
  auto m = std::make_shared<engine::Material>(name, "Standard");
  m->set_color(c);
  return m;
}

// A falling cry: a tone sliding down an octave, fading out.
std::shared_ptr<engine::AudioClip> Cry(const std::string& name, float pitch) {
  auto clip = std::make_shared<engine::AudioClip>(name, 0.6f);
  const int n = static_cast<int>(clip->length * static_cast<float>(clip->frequency));
  clip->samples.resize(static_cast<std::size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    // The phase is summed step by step because the pitch changes: multiplying the current pitch by
    // the elapsed time would bend the slide and make it fall too far. At pitch 520 the tone starts
    // at 520 Hz and ends near 260.
    phase += 2 * 3.14159265 * pitch * (1 - 0.5 * t) / clip->frequency;
    // The third harmonic roughens the tone. The peak stays under 0.5 * 1.3 = 0.65, so nothing
    // clips, and the (1 - t) factor brings the end close to zero, so the clip stops without a
    // click.
    clip->samples[static_cast<std::size_t>(i)] =
        0.5f * (1 - t) * static_cast<float>(std::sin(phase) + 0.3 * std::sin(3 * phase));
  }
  return clip;
}

// A ragdoll part: a box body with its collider; `pivot` is where it hangs from (its
// object's origin), the box hangs `offset` from there.
engine::Entity& Part(engine::Entity& ragdoll, const char* name, const glm::vec3& pivot,
                     const glm::vec3& size, const glm::vec3& offset, float mass,
                     std::shared_ptr<engine::Material> material) {
  auto& part = ragdoll.AddChild(name);
  // The object's origin is the point the part turns about; the box is shifted from it. A leg with
  // pivot height 0.88, offset -0.43 and height 0.86 reaches from 0.88 down to 0.02, just clear of
  // the ground.
  part.transform().localPosition = pivot;
  auto& mesh = part.AddChild("Mesh");
  mesh.transform().localPosition = offset;
  auto& r = mesh.Add<engine::MeshRenderer>();
  r.mesh = engine::Mesh::Box(size);
  r.sharedMaterials = {std::move(material)};
  auto& box = part.Add<engine::BoxCollider>();
  // Same size and offset as the mesh, so what is hit matches what is seen. Change them together.
  box.set_size(size);
  box.set_center(offset);
  auto& body = part.Add<engine::Rigidbody>();
  body.set_mass(mass);
  // A part pressed through its joint's limit (a wheel over a limb) is pushed back by the
  // limit every step; with next to no angular drag that push turns into a spin about
  // the joint that never dies down, and keeps the whole ragdoll awake. This much drag
  // takes the spin out within a second or two, and leaves the fall and a push's flight
  // (linear motion) as they were.
  body.set_angularDrag(2);
  // Kinematic bodies ignore gravity and joint forces, so the figure can be posed while it walks.
  // It falls as a ragdoll only after this is turned off.
  body.set_isKinematic(true);
  return part;
}

// `to` must already have its Rigidbody, which Part adds, so parts are made before they are joined.
// One set of limits serves neck, waist, hips and shoulders alike; changing a number here changes
// all of them.
void Hinge(engine::Entity& part, engine::Entity& to, engine::JointType type,
           const glm::vec3& anchor, const glm::vec3& axis) {
  auto& joint = part.Add<engine::Joint>();
  joint.type = type;
  joint.connectedBody = to.Get<engine::Rigidbody>();
  joint.anchor = anchor;
  joint.axis = axis;
  joint.lowerAngle = -10, joint.upperAngle = 120;  // knees and elbows bend one way
  joint.swingSpan1 = 50, joint.swingSpan2 = 40, joint.twistSpan = 25;
}

// Builds from the hips outward, so the body a joint connects to exists when Hinge asks for it. The
// parts weigh 10 + 14 + 4 + 2 * (7 + 3) = 48 together.
void BuildPedestrian(engine::Entity& root, const Outfit& outfit, int index) {
  root.tag = "Human";
  auto& trigger = root.Add<engine::CapsuleCollider>();
  trigger.set_radius(0.35f);
  trigger.set_height(1.8f);
  trigger.set_center({0, 0.9f, 0});
  // A trigger reports overlaps without pushing back, so the capsule does not block a vehicle or
  // fight the ragdoll's own boxes inside it.
  trigger.set_isTrigger(true);

  auto& agent = root.Add<platform::navigation::NavMeshAgent>();
  agent.speed = 1.2f;
  auto& animator = root.Add<gravelon::Animator>();
  auto& voice = root.Add<engine::AudioSource>();
  voice.playWhenCreated = false;
  voice.spatialBlend = 1;
  voice.minDistance = 4;
  voice.outputAudioMixerGroup = engine::AudioMixer::Get("game").masterGroup();

  const auto skin = Paint(std::string(outfit.name) + " Skin", outfit.skin);
  const auto top = Paint(std::string(outfit.name) + " Top", outfit.top);
  const auto bottom = Paint(std::string(outfit.name) + " Bottom", outfit.bottom);
  auto& ragdoll = root.AddChild("Ragdoll");
  auto& hips = Part(ragdoll, "Hips", {0, 0.95f, 0}, {0.34f, 0.2f, 0.2f}, {}, 10, bottom);
  auto& chest =
      Part(ragdoll, "Chest", {0, 1.08f, 0}, {0.38f, 0.46f, 0.22f}, {0, 0.23f, 0}, 14, top);
  auto& head = Part(ragdoll, "Head", {0, 1.56f, 0}, {0.22f, 0.26f, 0.24f}, {0, 0.13f, 0}, 4, skin);
  Hinge(chest, hips, engine::JointType::ConeTwist, {}, {0, 1, 0});
  Hinge(head, chest, engine::JointType::ConeTwist, {}, {0, 1, 0});
  gravelon::PedestrianBody& body = root.Add<gravelon::PedestrianBody>();
  body.animator = &animator;
  // `bones` takes all seven parts, `limbs` just the legs and arms, which have a swing phase.
  for (auto* bone : {&hips, &chest, &head}) body.bones.push_back(bone);
  for (int s = 0; s < 2; ++s) {
    const float side = s ? 1.0f : -1.0f;
    auto& leg = Part(ragdoll, s ? "RightLeg" : "LeftLeg", {side * 0.1f, 0.88f, 0},
                     {0.15f, 0.86f, 0.16f}, {0, -0.43f, 0}, 7, bottom);
    auto& arm = Part(ragdoll, s ? "RightArm" : "LeftArm", {side * 0.25f, 1.48f, 0},
                     {0.1f, 0.6f, 0.1f}, {0, -0.3f, 0}, 3, top);
    Hinge(leg, hips, engine::JointType::ConeTwist, {}, {0, -1, 0});
    Hinge(arm, chest, engine::JointType::ConeTwist, {}, {0, -1, 0});
    const float phase = s ? 3.14159265f : 0.0f;
    // Half a turn separates the two legs, and an arm is half a turn from the leg on its own side.
    // Left leg 0, right leg pi, left arm pi, right arm 2 pi: each arm swings with the opposite
    // leg, as in a natural walk.
    body.limbs.push_back({&leg, phase});
    body.limbs.push_back({&arm, phase + 3.14159265f});
    body.bones.push_back(&leg);
    body.bones.push_back(&arm);
  }

  auto& control = root.Add<gravelon::AICharacterControl>();
  control.anim = &animator;
  control.agent = &agent;
  control.playerRoot = &ragdoll;
  control.ownCollider = &trigger;
  control.rendererbody = chest.FindInChildren<engine::MeshRenderer>();
  // Read from the agent, so the walking speed is set in one place; the agent's speed must be
  // assigned before this line.
  control.usualSpeed = agent.speed;
  // Two cries per figure, pitched by template: index 0 starts at 520 and 430 Hz, index 2 at 640
  // and 550.
  control.deathSoundClips = {Cry("Cry" + std::to_string(index) + "a", 520 + 60.0f * index),
                             Cry("Cry" + std::to_string(index) + "b", 430 + 60.0f * index)};

  auto& far = root.Add<gravelon::DestroyFarObject>();
  // Taken from the control so that both components work with one distance.
  far.clearDistance = control.clearDistance;
  far.myRoot = &root;
  far.myBody = control.rendererbody;
  far.human = true;
}

}  // namespace

const std::vector<const engine::Template*>& PedestrianPrefabs() {
  static const Outfit outfits[] = {
      {"Walker", {0.86f, 0.67f, 0.52f}, {0.2f, 0.45f, 0.75f}, {0.2f, 0.2f, 0.25f}},
      {"Jogger", {0.55f, 0.38f, 0.26f}, {0.9f, 0.3f, 0.2f}, {0.1f, 0.1f, 0.1f}},
      {"Shopper", {0.95f, 0.8f, 0.68f}, {0.35f, 0.6f, 0.3f}, {0.55f, 0.45f, 0.3f}},
  };
  auto make = [](int i) {
    // The builder runs after `make` has returned, so it copies `i`; `outfits` needs no capture
    // because it is static.
    return engine::Template("Pedestrian",
                            [i](engine::Entity& root) { BuildPedestrian(root, outfits[i], i); });
  };
  static const engine::Template templates[] = {make(0), make(1), make(2)};
  // Points into the static array above, which has to be declared first and must never move.
  static const std::vector<const engine::Template*> prefabs = {&templates[0], &templates[1],
                                                               &templates[2]};
  return prefabs;
}

engine::Entity& AddPedestrianSpawner(engine::Entity& parent) {
  auto& root = parent.AddChild("Pedestrians");
  auto& spawner = root.Add<gravelon::CreateAI>();
  spawner.humansPrefabs = PedestrianPrefabs();
  return root;
}

}  // namespace content::game
