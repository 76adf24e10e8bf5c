#pragma once
// Draws the 3D scene as the main camera sees it: mesh renderers with their materials,
// lights, projectors on the surfaces under them, the sky and the fog of the render
// settings. Materials are read by property name each frame:
//   "_Color", "_MainTex" (+ "_MainTex_ST" tiling and offset)   base colour
//   "_Layer1Tex"   a pattern multiplied into the colour where its alpha is
//   "_DecalTex"    a painted layer over the colour, by its alpha
//   "_MatCapTex"   lit-sphere shading in place of the lights
//   "_ReflectionTex" (cube map) mixed in by "_ReflectionAmount"
//   "_EmissionColor"  light of its own; "_Glossiness" highlight size
// A colour alpha below 1 (or a shader named Transparent, Glass or Fade) draws blended
// after the opaque surfaces; a shader named Unlit ignores the lights.
// Projectors fall on the surfaces in their volume that face them and receive shadows,
// except those of the object the projector belongs to (its parent's hierarchy). A
// shader or material named Shadow or Multiply darkens; Additive, Glow, Neon or Light
// adds light; otherwise a dark colour darkens. Their texture is "_ShadowTex",
// "_MainTex" or "_Cookie" (a soft round blob without one), tinted by "_Color".
// Each surface draws with the shader variant of what it uses (lit_shader.h): the lights
// of the frame that reach its bounds unrolled, and only the textures that can change its
// colour sampled. A big surface (a city chunk's road) is shaded with a lamp only on the
// part of the screen the lamp can reach, so a car's brake lights cost the few metres
// behind it, not the whole street. The sun, when its light casts shadows, casts them from
// opaque lit surfaces through shadow maps of the quality level's size (shadow_map.h) onto
// the surfaces that receive them within the level's distance; the rest are drawn with
// variants that do not read the maps. The sun's lens flare goes over the scene (flare_pass.h).
// Last, the camera's colour look-up grades the picture
// (grading_pass.h); the UI is drawn after and keeps its colours.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "desktop/render/blur_pass.h"
#include "desktop/render/flare_pass.h"
#include "desktop/render/frame_lights.h"
#include "desktop/render/gl.h"
#include "desktop/render/gpu_cache.h"
#include "desktop/render/grading_pass.h"
#include "desktop/render/light_cones.h"
#include "desktop/render/lit_shader.h"
#include "desktop/render/particle_renderer.h"
#include "desktop/render/shadow_map.h"
#include "desktop/render/weather_renderer.h"

namespace engine {
class Camera;
class Light;
class Material;
class MeshRenderer;
class Projector;
}  // namespace engine

namespace desktop {

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  bool Init(std::string* error);
  // Clears the frame and draws the scene into a viewport of `width` x `height` pixels.
  void Render(GpuCache& cache, int width, int height);

  struct Stats {
    int drawn = 0, culled = 0, transparent = 0, projected = 0, shadowCasters = 0;
  };
  const Stats& stats() const { return stats_; }

  struct SceneContents;  // what the engine lists this frame

 private:
  struct Draw;
  // What every surface of a frame shares: its lights (and their kinds, which pick the
  // shader variant with the fog mode), the sun and the ambient colours.
  struct FrameLighting {
    std::uint64_t number = 0;
    LitVariant base;    // with all of the lights
    FrameLights reach;  // their kinds, positions and ranges
    glm::vec4 color[kMaxLitLights], spot[kMaxLitLights];
    glm::vec3 sunDir{0.0f}, sunColor{0.0f}, ambSky{0.0f}, ambEquator{0.0f}, ambGround{0.0f};
    SunShadowFit shadow;  // no cascades: the sun casts no shadow this frame
    float shadowStrength = 1;
    glm::vec3 cameraForward{0, 0, 1};
  };
  // The variant with only the masked lights of the frame.
  void WithLights(LitVariant& v, std::uint32_t lights) const;
  void DrawSunFlare(int width, int height);
  // Fits the sun's shadow maps to the view and what is in it, and draws the casters.
  void DrawSunShadow(const engine::Light* sun, const engine::Camera& camera, int width, int height);
  // Makes the variant current, with the frame's shared uniforms set on it once a frame
  // and the masked lights' uniforms when they change; leaves no program current when
  // the variant does not build.
  void UseLit(const LitVariant& variant, std::uint32_t lights);
  const gl::Program* Projector(int fogMode, std::string* error);
  struct SurfaceInputs;
  SurfaceInputs InputsOf(GpuCache& cache, const engine::Material& m, bool unlit) const;
  static void BindTextures(const SurfaceInputs& in);
  // The surface with the masked lights.
  void DrawMaterial(GpuCache& cache, const Draw& d, std::uint32_t lights);
  // An opaque surface far bigger than the reach of the lamps on it: without them, then
  // again with them on the pixels they can light.
  void DrawUnderLamps(GpuCache& cache, const Draw& d);
  // Builds the variants every listed surface needs under this frame's lights, visible or
  // not, a slice of `budgetMs` a frame: a scene's first frames run behind its loading
  // overlay, and turning round later finds its programs ready.
  void WarmUp(GpuCache& cache, double budgetMs);
  void DrawSky(GpuCache& cache, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  void DrawProjectors(GpuCache& cache, const std::vector<Draw>& receivers,
                      const std::vector<engine::Projector*>& projectors);

  LitPrograms lit_;
  LitProgram* current_ = nullptr;
  std::array<gl::Program, 4> projector_;  // by fog mode
  gl::Program sky_;
  FrameLighting frame_;
  std::unordered_set<std::uint64_t> failed_;  // variants whose failure was logged
  WeatherRenderer weather_;                   // rain and snow
  ParticleRenderer particles_;                // tyre smoke, exhaust flames
  LightCones cones_;                          // headlight beams after dark
  BlurPass blur_;                             // behind the pause panel
  FlarePass flare_;                           // the sun's lens flare
  GradingPass grading_;                       // the camera's colour look-up
  SunShadowMap shadowMap_;                    // the sun's shadows
  // This frame's renderers that may cast, with their world bounds, and those of them
  // that do over what is in view; kept for their storage.
  struct CasterCandidate {
    const engine::MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec3 boundsMin, boundsMax;
  };
  std::vector<CasterCandidate> candidates_;
  std::vector<SunShadowMap::Caster> casters_;
  GLuint emptyVao_ = 0;
  Stats stats_;
  std::vector<Draw> opaque_, transparent_;  // this frame's, kept for their storage
  std::vector<engine::Light*> lights_;
  std::unique_ptr<SceneContents> contents_;
  struct WarmUpState {
    std::uint64_t lighting = ~0ull;  // the frame's base variant the walk is for
    std::size_t listed = 0, next = 0;
    int built = 0;
    double ms = 0;
    bool done = false;
  } warm_;
  glm::mat4 view_{1.0f}, viewProj_{1.0f};
  glm::vec3 cameraPos_{0.0f};
  glm::ivec2 viewport_{1, 1};  // pixels
};

}  // namespace desktop
