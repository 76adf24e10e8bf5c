#pragma once
// What draws in the 3D scene: mesh renderers with their materials, cameras, lights,
// projectors (blob shadows, neon glow on the ground), and the scene-wide render and
// quality settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/mesh.h"
#include "engine/texture.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::MeshRenderer;
  std::shared_ptr<Mesh> mesh;
  // Materials as authored, possibly shared with other renderers.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  // This renderer's own copy of its first material, made on first use.
  Material* material();
  // Own copies of every material, made on first use.
  std::vector<std::shared_ptr<Material>>& materials();
  void set_material(std::shared_ptr<Material> m);

 private:
  std::vector<bool> owned_;
};

class Camera : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Camera;
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;
  // A colour look-up the renderer maps this camera's picture through before the UI is
  // drawn over it: a strip of 16 slices of 16 x 16 texels (red across a slice, green up
  // it, blue from slice to slice), mixed in by `colorLookupAmount` (0 none .. 1 fully).
  std::shared_ptr<Texture2D> colorLookup;
  float colorLookupAmount = 0;
  // The enabled camera tagged "MainCamera" (the first found), or null.
  static Camera* main();
};

class Light : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Light;
  enum class Type { Directional, Point, Spot };
  Type type = Type::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  bool shadows = false;
  // How dark its shadows fall: 1 keeps all of its light out of them, 0 none (a hazy sky
  // lights them from all round).
  float shadowStrength = 1;
  // A directional light's lens flare, drawn where its source stands on screen while it
  // is in view and nothing stands in front of it; 0 draws none.
  Color flareColor = Color::white();
  float flareBrightness = 0;
};

class Projector : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Projector;
  std::shared_ptr<Material> material;
  bool orthographic = true;
  float orthographicSize = 1;
  float aspectRatio = 1;
  float fieldOfView = 60;
  float nearClipPlane = 0.1f;
  float farClipPlane = 10;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene lighting and fog. Each value's default is written once, in renderer.cpp, and a
// new session returns to it.
class SceneLighting {
 public:
  static bool& fog;
  static Color& fogColor;
  static float& fogDensity;
  static FogMode& fogMode;
  static float &fogStartDistance, &fogEndDistance;
  // Three-colour ambient light: sky, horizon, ground.
  static Color &ambientSky, &ambientHorizon, &ambientGround;
  static float& ambientIntensity;
  static std::shared_ptr<Material>& skybox;
  static Handle<Light>& sun;
  // Every value back to its default.
  static void Reset();
};

// Choosing a level also sets the sun's shadow map to that level's: none at Low, one map
// at Medium, cascades of finer maps at High and Ultra (see SetLevel in renderer.cpp).
class RenderQuality {
 public:
  static const std::vector<std::string>& names();
  static int level();
  static void SetLevel(int level);
  static int& vSyncCount;
  // Whether a light whose `shadows` is set casts them through a shadow map.
  static bool& shadows;
  // The sun's shadow map: how many cascades split the view (0: none), the texels a side
  // of each, and the distance from the camera (m) the last one reaches.
  static int& shadowCascades;
  static int& shadowResolution;
  static float& shadowDistance;
  static int& antiAliasing;
  static void Reset();
};

// The window, in pixels; the desktop front end writes it.
class Display {
 public:
  static int& width;
  static int& height;
  static bool& fullScreen;
  static void Reset();
};

}  // namespace engine
