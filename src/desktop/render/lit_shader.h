#pragma once
// The lit surface shader, built per variant: the lights of the frame (their number and
// kinds unrolled, so no pixel runs a loop), the textures a material really binds, and
// the fog mode. Mesa's software rasteriser pays for every branch and sample on every
// pixel, so what a material does not use is left out of its program rather than
// switched off by a uniform.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "desktop/render/frame_lights.h"
#include "desktop/render/gl.h"

namespace desktop {

struct LitVariant {
  int lightCount = 0;  // 0..kMaxLitLights, besides the sun
  std::array<LitLightKind, kMaxLitLights> lights{};
  bool mainTex = false, layer1 = false, decal = false, matCap = false, reflection = false;
  bool unlit = false;
  // The weather's wet look, from the material's keywords: REFLECTION mixes in the
  // reflection colour at grazing angles (without a cube map of its own), SPECULAR adds a
  // tinted highlight of every light, masked by its texture when one is bound.
  bool wetReflection = false, wetSpecular = false, wetSpecularTex = false;
  int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
  // The sun's shadow map, with the frame's number of cascades (1..kMaxShadowCascades);
  // 0 for a surface that cannot be in the sun's shadow (or a frame without one).
  int shadowCascades = 0;

  // A dense number for the program cache; equal variants give equal keys.
  std::uint64_t Key() const;
};

// The fog function both the lit and the projector shaders use, with FOG_MODE fixed.
std::string FogGlsl(int fogMode);

// Fragment shader source of a variant (with its #version line).
std::string LitFragmentSource(const LitVariant& v);
// The vertex shader every mesh pass shares.
const char* MeshVertexSource();
// The texture unit the shadowed variants read the sun's shadow map from.
constexpr GLint kShadowMapUnit = 6;

// A built variant with the locations of its uniforms looked up once.
struct LitProgram {
  gl::Program program;
  GLint model = -1, normalMat = -1, viewProj = -1, view = -1, cameraPos = -1;
  GLint color = -1, mainST = -1, reflectionAmount = -1, emission = -1, gloss = -1;
  GLint sunDir = -1, sunColor = -1, lightPos = -1, lightColor = -1, lightSpot = -1;
  GLint ambSky = -1, ambEquator = -1, ambGround = -1, fogColor = -1, fogParams = -1;
  GLint wetReflection = -1, wetSpecular = -1, wetSpecularST = -1;
  GLint shadowRot = -1, shadowScale = -1, shadowOffset = -1, shadowBias = -1, shadowEnd = -1;
  GLint shadowTexel = -1;
  GLint shadowSplits = -1, cameraForward = -1;
  // The frame whose shared uniforms (camera, sun, fog) were last set on it, and which of
  // that frame's lights (a mask) its light uniforms hold.
  std::uint64_t frame = 0;
  std::uint32_t lights = 0;
};

// Builds variants on first use and keeps them for the life of the GL context.
class LitPrograms {
 public:
  // Null with the compiler's log in `error` when the variant does not build.
  LitProgram* Get(const LitVariant& v, std::string* error = nullptr);
  bool Has(const LitVariant& v) const { return programs_.count(v.Key()) > 0; }
  std::size_t size() const { return programs_.size(); }

 private:
  std::unordered_map<std::uint64_t, std::unique_ptr<LitProgram>> programs_;
};

}  // namespace desktop
