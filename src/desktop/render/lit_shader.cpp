/*
 * Writes GLSL text for the variant of the surface shader a caller describes, then compiles and
 * caches it. LitPrograms::Get turns the variant into a number with Key and, on a miss, builds the
 * text from LitFragmentSource together with the shared vertex shader. That text is joined from
 * fixed pieces and generated lines, and later pieces use names declared by earlier ones, so their
 * order matters. Anything that changes the text must also change the key, or two different shaders
 * would share one cache entry.
 */
#include "desktop/render/lit_shader.h"

#include "desktop/render/shadow_cascades.h"

namespace desktop {
namespace {

// The normal is passed on at whatever length the matrix and interpolation leave it; the fragment
// shader normalises it per pixel.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// How much of the sun reaches the pixel through its shadow map: four taps half a texel
// either side of it, each a comparison filtered over 2 x 2 texels, so an edge fades over
// three texels. The cascade is picked by view depth without branches (Mesa's software
// rasteriser runs both sides of a branch, and samples in both). The point is looked up a
// little off the surface along its normal (a share of its cascade's texel, more the more
// the surface turns from the sun), so that a surface does not find itself in the map and
// shade itself in stripes. All of it is done per pixel: another interpolated vector would
// cost every triangle's setup, which runs on one thread.
const char* kShadowGlsl = R"(
uniform sampler2DArrayShadow uShadowMap;
uniform mat3 uShadowRot;     // world to light space
uniform vec3 uShadowScale[3];
uniform vec3 uShadowOffset[3];
uniform vec3 uShadowTexel;   // metres a texel spans in each cascade
uniform vec3 uShadowBias;    // a texel's width in each cascade's map depth
uniform vec2 uShadowSplits;  // view depths where the second and third cascades begin
uniform vec4 uShadowEnd;     // half a texel; view depth the fade starts at, 1 / its length;
                             // how dark the shadows fall
uniform vec3 uCameraForward;
float SunShadow(vec3 n) {
  float depth = dot(vWorld - uCameraPos, uCameraForward);
  vec3 scale = uShadowScale[0], offset = uShadowOffset[0];
  float texel = uShadowTexel.x, bias = uShadowBias.x, layer = 0.0;
)";
// Then the lookup, in the cascade the pixel's view depth picked.
const char* kShadowGlslTail = R"(
  float away = 1.0 - clamp(dot(n, uSunDir), 0.0, 1.0);
  vec3 p = (uShadowRot * (vWorld + n * (texel * (0.3 + 1.2 * away)))) * scale + offset;
  float ref = p.z - bias * 0.5;
  float t = uShadowEnd.x;
  float lit = texture(uShadowMap, vec4(p.xy + vec2(-t, -t), layer, ref)) +
              texture(uShadowMap, vec4(p.xy + vec2(t, -t), layer, ref)) +
              texture(uShadowMap, vec4(p.xy + vec2(-t, t), layer, ref)) +
              texture(uShadowMap, vec4(p.xy + vec2(t, t), layer, ref));
  float fade = clamp((depth - uShadowEnd.y) * uShadowEnd.z, 0.0, 1.0);
  return 1.0 - (1.0 - lit * 0.25) * (1.0 - fade) * uShadowEnd.w;
}
)";

const char* kLitDeclarations = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform sampler2D uLayer1Tex;
uniform sampler2D uDecalTex;
uniform sampler2D uMatCapTex;
uniform samplerCube uReflectionTex;
uniform float uReflectionAmount;
uniform vec3 uEmission;
uniform float uGloss;
uniform mat4 uView;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uLightPos[8];    // position, range
uniform vec4 uLightColor[8];  // colour x intensity
uniform vec4 uLightSpot[8];   // direction the light faces, cosine of the half angle
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec4 uWetReflection;  // reflection colour, amount
uniform vec4 uWetSpecular;    // highlight colour x brightness, smoothness
uniform vec4 uWetSpecularST;  // tiling and offset of the mask over the ground (x, z)
uniform sampler2D uWetSpecularTex;

// One light's share; each call has a constant index, so nothing is looked up per pixel.
void AddLight(vec3 L, float att, vec3 lightColor, vec3 n, vec3 V, float shininess,
              inout vec3 diffuse, inout vec3 specular) {
  float k = max(dot(n, L), 0.0) * att;
  diffuse += lightColor * k;
  specular += lightColor * pow(max(dot(n, normalize(L + V)), 0.0), shininess) * k;
}
float Falloff(vec4 pos, out vec3 L) {
  vec3 d = pos.xyz - vWorld;
  float dist = length(d);
  L = d / max(dist, 1e-4);
  float x = dist / max(pos.w, 1e-3);
  float edge = clamp(1.0 - x * x, 0.0, 1.0);
  return edge * edge / (1.0 + 4.0 * x * x);
}
)";

// Returns one braced block, so that L, att and c can be declared again for the next light. The
// block relies on main having n, V, shininess, diffuse and specular in scope, and on the index
// being written as a literal.
std::string LightCode(int i, LitLightKind kind) {
  const std::string n = std::to_string(i);
  const std::string add =
      "AddLight(L, att, uLightColor[" + n + "].rgb, n, V, shininess, diffuse, specular); }\n";
  switch (kind) {
    // Has no position to fall off from, so the full strength arrives everywhere, from against the
    // direction the light faces.
    case LitLightKind::Directional:
      return "    { vec3 L = -uLightSpot[" + n + "].xyz; float att = 1.0; " + add;
    case LitLightKind::Point:
      return "    { vec3 L; float att = Falloff(uLightPos[" + n + "], L); " + add;
    // Point falloff times a soft cone edge, which fades in over the first quarter of the way from
    // the half angle's cosine to 1. With a cosine of 0.5 the light starts at 60 degrees off the
    // axis and is full from 0.625, about 51 degrees.
    case LitLightKind::Spot:
      return "    { vec3 L; float att = Falloff(uLightPos[" + n +
             "], L); float c = dot(-L, uLightSpot[" + n + "].xyz); att *= smoothstep(uLightSpot[" +
             n + "].w, mix(uLightSpot[" + n + "].w, 1.0, 0.25), c); " + add;
  }
  // Reached only by a value outside the enum, which then adds no light.
  return {};
}

}  // namespace

// The count takes the low four bits, so it has to stay below 16, and each light's kind takes two
// bits above it. Slots past lightCount are skipped, so kinds left over in them do not split one
// shader into several cache entries.
std::uint64_t LitVariant::Key() const {
  std::uint64_t k = static_cast<std::uint64_t>(lightCount);
  for (int i = 0; i < lightCount; ++i) k |= static_cast<std::uint64_t>(lights[i]) << (4 + 2 * i);
  // Starts after the room for all the lights, not just those in use, so a flag has the same bit
  // whatever the count.
  int bit = 4 + 2 * kMaxLitLights;
  // Each flag here changes the generated text. A new one that does so needs a place in this list,
  // and fog and cascades then move up by a bit.
  for (bool flag : {mainTex, layer1, decal, matCap, reflection, unlit, wetReflection, wetSpecular,
                    wetSpecularTex})
    k |= static_cast<std::uint64_t>(flag) << bit++;
  k |= static_cast<std::uint64_t>(fogMode & 3) << bit;
  bit += 2;
  // Two bits hold 0 to 3, enough for the three cascades the shader's arrays have room for.
  k |= static_cast<std::uint64_t>(shadowCascades & 3) << bit;
  return k;
}

// FogFactor gives the share of the surface's colour that survives: 1 is clear, 0 is all fog.
// Linear fog from 10 to 110 gives 0.5 at a distance of 60, and the max guards against a start
// equal to the end. A mode outside 1 to 3 compiles to no fog. The text has no version line, which
// the caller must put before it.
std::string FogGlsl(int fogMode) {
  std::string s = R"(
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
)";
  s += "#define FOG_MODE " + std::to_string(fogMode) + "\n";
  s += R"(float FogFactor(float d) {
#if FOG_MODE == 1
  return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
#elif FOG_MODE == 2
  return exp(-uFogParams.x * d);
#elif FOG_MODE == 3
  float k = uFogParams.x * d; return exp(-k * k);
#else
  return 1.0;
#endif
}
)";
  return s;
}

const char* MeshVertexSource() { return kMeshVs; }

// Emits the version line first, as GLSL demands, then declarations and functions, then main.
// Inside main the steps run in the order they affect the colour: surface, light, wet look,
// reflection, emission, fog.
std::string LitFragmentSource(const LitVariant& v) {
  std::string s = "#version 330 core\n";
  s += FogGlsl(v.fogMode);
  s += kLitDeclarations;
  // An unlit surface has no sun term for a shadow to dim, so it is spared the lookups.
  const bool shadowed = v.shadowCascades > 0 && !v.unlit;
  if (shadowed) {
    s += kShadowGlsl;
    // Each further cascade takes over where the view is deeper than its start.
    for (int i = 1; i < v.shadowCascades && i < kMaxShadowCascades; ++i) {
      // step gives k as 0 or 1, so each mix is a choice made without a branch. A pixel deeper than
      // both splits passes through cascade 1 to cascade 2 and ends with layer 2, which needs the
      // splits to be in ascending order.
      const std::string c = std::to_string(i), at = std::to_string(i - 1);
      s += "  {\n    float k = step(uShadowSplits[" + at + "], depth);\n";
      s += "    scale = mix(scale, uShadowScale[" + c + "], k);\n";
      s += "    offset = mix(offset, uShadowOffset[" + c + "], k);\n";
      s += "    texel = mix(texel, uShadowTexel[" + c + "], k);\n";
      s += "    bias = mix(bias, uShadowBias[" + c + "], k);\n";
      s += "    layer += k;\n  }\n";
    }
    // Closes the SunShadow function that kShadowGlsl opened. With two of the four taps lit, no
    // fade and a darkness of 0.8, it returns 1 - 0.5 x 0.8 = 0.6.
    s += kShadowGlslTail;
  }
  s += "void main() {\n";
  s += v.mainTex ? "  vec4 albedo = uColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw);\n"
                 : "  vec4 albedo = uColor;\n";
  // The pattern tints by multiplying, weighted by its own alpha: a grey of 0.5 at alpha 0.5 scales
  // the surface by 0.75. The decal comes after and replaces, so it covers the pattern.
  if (v.layer1)
    s += "  { vec4 p = texture(uLayer1Tex, vUv); albedo.rgb *= mix(vec3(1.0), p.rgb, p.a); }\n";
  if (v.decal)
    s += "  { vec4 d = texture(uDecalTex, vUv); albedo.rgb = mix(albedo.rgb, d.rgb, d.a); }\n";
  s +=
      "  vec3 n = normalize(vNormal);\n  vec3 V = normalize(uCameraPos - vWorld);\n  vec3 color;\n";
  // Skips the sun, lamps and wet look; reflection, emission and fog below still apply.
  if (v.unlit) {
    s += "  color = albedo.rgb;\n";
  } else {
    // Ambient runs from ground through equator to sky as the normal turns from down to up. A
    // matcap's colour never reads it, so it is left out there.
    if (!v.matCap)
      s +=
          "  vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, "
          "-n.y);\n";
    // A gloss of 0 gives an exponent of 8, 0.5 gives 84 and 1 gives 160, so glossier surfaces get
    // tighter highlights.
    s += R"(  float shininess = mix(8.0, 160.0, uGloss);
  float ndl = max(dot(n, uSunDir), 0.0);
)";
    // Has to come before ndl is used, so that the shadow dims the sun's diffuse light and its
    // highlight alike.
    if (shadowed) s += "  ndl *= SunShadow(n);\n";
    s += R"(  vec3 diffuse = uSunColor * ndl;
  vec3 specular = uSunColor * pow(max(dot(n, normalize(uSunDir + V)), 0.0), shininess) * ndl;
)";
    for (int i = 0; i < v.lightCount && i < kMaxLitLights; ++i) s += LightCode(i, v.lights[i]);
    // The lit sphere stands in for the lights, so the sun's shadow reaches only its share
    // of the sun.
    if (v.matCap)
      s += R"(  vec3 vn = normalize(mat3(uView) * n);
  vec3 mc = texture(uMatCapTex, vn.xy * 0.5 + 0.5).rgb;
  color = albedo.rgb * (mc + diffuse * 0.15);
)";
    else
      s += "  color = albedo.rgb * (amb + diffuse);\n";
    // Gloss also scales the highlight's strength, so at 0 it vanishes. The wet sheen below adds
    // specular without that factor and shows on matt surfaces too.
    s += "  color += specular * uGloss * 0.5;\n";
    if (v.wetSpecular) {
      // The wet sheen: the same lights' highlights again, sharper and tinted, so that
      // lamps and headlights streak on a rainy road.
      s += v.wetSpecularTex
               ? "  float wetMask = texture(uWetSpecularTex, vWorld.xz * uWetSpecularST.xy + "
                 "uWetSpecularST.zw).r;\n"
               : "  float wetMask = 1.0;\n";
      s += "  color += specular * uWetSpecular.rgb * wetMask * mix(0.4, 1.0, uWetSpecular.w);\n";
    }
    // The fourth power keeps this to grazing views: with n and V at 60 degrees the weight is 0.5
    // to the fourth, about 0.06.
    if (v.wetReflection)
      s += R"(  float wetFresnel = pow(1.0 - max(dot(n, V), 0.0), 4.0);
  color = mix(color, uWetReflection.rgb * (uAmbSky + uSunColor * 0.5), uWetReflection.w * wetFresnel);
)";
  }
  // Seen face on, 35% of the amount is still mixed in, rising to all of it at the outline.
  if (v.reflection)
    s += R"(  vec3 env = texture(uReflectionTex, reflect(-V, n)).rgb;
  float fresnel = pow(1.0 - max(dot(n, V), 0.0), 3.0);
  color = mix(color, env, clamp(uReflectionAmount, 0.0, 1.0) * (0.35 + 0.65 * fresnel));
)";
  // Added after the reflection so that it is not mixed away, but before fog, which does cover it.
  s += "  color += uEmission;\n";
  if (v.fogMode != 0)
    s += "  color = mix(uFogColor, color, FogFactor(length(uCameraPos - vWorld)));\n";
  s += "  fragColor = vec4(color, albedo.a);\n}\n";
  return s;
}

// The cache owns the program; the pointer returned stays good as the map grows, because only the
// unique_ptr moves. A variant that fails is not stored, so asking again compiles it again.
LitProgram* LitPrograms::Get(const LitVariant& v, std::string* error) {
  const std::uint64_t key = v.Key();
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  auto p = std::make_unique<LitProgram>();
  std::string log;
  if (!p->program.Build(kMeshVs, LitFragmentSource(v).c_str(), &log)) {
    if (error) *error = log;
    return nullptr;
  }
  const gl::Program& g = p->program;
  // GL reports -1 for a uniform the linked program does not use and ignores values sent to -1, so
  // the whole list can be looked up for any variant.
  p->model = g["uModel"];
  p->normalMat = g["uNormalMat"];
  p->viewProj = g["uViewProj"];
  p->view = g["uView"];
  p->cameraPos = g["uCameraPos"];
  p->color = g["uColor"];
  p->mainST = g["uMainST"];
  p->reflectionAmount = g["uReflectionAmount"];
  p->emission = g["uEmission"];
  p->gloss = g["uGloss"];
  p->sunDir = g["uSunDir"];
  p->sunColor = g["uSunColor"];
  p->lightPos = g["uLightPos"];
  p->lightColor = g["uLightColor"];
  p->lightSpot = g["uLightSpot"];
  p->ambSky = g["uAmbSky"];
  p->ambEquator = g["uAmbEquator"];
  p->ambGround = g["uAmbGround"];
  p->fogColor = g["uFogColor"];
  p->fogParams = g["uFogParams"];
  p->wetReflection = g["uWetReflection"];
  p->wetSpecular = g["uWetSpecular"];
  p->wetSpecularST = g["uWetSpecularST"];
  p->shadowRot = g["uShadowRot"];
  p->shadowScale = g["uShadowScale"];
  p->shadowOffset = g["uShadowOffset"];
  p->shadowBias = g["uShadowBias"];
  p->shadowTexel = g["uShadowTexel"];
  p->shadowSplits = g["uShadowSplits"];
  p->shadowEnd = g["uShadowEnd"];
  p->cameraForward = g["uCameraForward"];
  // Texture units: 0 main, 1 pattern, 2 decal, 3 matcap, 4 reflection, 5 wet mask, 6 the
  // sun's shadow map.
  g.Use();
  // These calls act on the program in use, hence Use first. Samplers start out on unit 0, and GL
  // rejects a draw where samplers of different types share a unit, so the cube map and the shadow
  // map need units of their own.
  glUniform1i(g["uMainTex"], 0);
  glUniform1i(g["uLayer1Tex"], 1);
  glUniform1i(g["uDecalTex"], 2);
  glUniform1i(g["uMatCapTex"], 3);
  glUniform1i(g["uReflectionTex"], 4);
  glUniform1i(g["uWetSpecularTex"], 5);
  glUniform1i(g["uShadowMap"], kShadowMapUnit);
  // Taken before the move below, which empties p.
  LitProgram* raw = p.get();
  programs_.emplace(key, std::move(p));
  return raw;
}

}  // namespace desktop
