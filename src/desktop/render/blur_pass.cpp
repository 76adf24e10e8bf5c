/*
 * Keeps a blurred, quarter-size copy of the window's image and draws it back over the whole
 * window. After Init, Capture shrinks what has been drawn and blurs it in two passes between a
 * pair of small targets. Holds tells whether the copy fits a given size, and Draw stretches it
 * over the window, so one capture can serve many frames. Capture and Draw both leave depth
 * testing, blending and culling off.
 */
#include "desktop/render/blur_pass.h"

#include <algorithm>

namespace desktop {
namespace {

// One direction of a Gaussian blur; the bounds are constant so the loop unrolls.
const char* kBlurFs = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uImage;
uniform vec2 uStep;    // one texel along the blur's direction
uniform float uSigma;  // texels
void main() {
  vec3 sum = vec3(0.0);
  float weights = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = exp(-float(i * i) / (2.0 * uSigma * uSigma));
    sum += texture(uImage, vUv + uStep * float(i)).rgb * w;
    weights += w;
  }
  fragColor = vec4(sum / weights, 1.0);
}
)";

// Copies the image unchanged; the linear filter of the texture smooths the enlargement.
const char* kShowFs = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uImage;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

}  // namespace

// Deletes GL objects, so the context must still be current.
BlurPass::~BlurPass() {
  for (Target* t : {&resolved_, &half_, &quarter_[0], &quarter_[1]}) Free(*t);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool BlurPass::Init(std::string* error) {
  if (!blur_.Build(gl::kFullScreenTriangleVs, kBlurFs, error) ||
      !show_.Build(gl::kFullScreenTriangleVs, kShowFs, error))
    return false;
  blurStep_ = blur_["uStep"];
  blurSigma_ = blur_["uSigma"];
  // glUniform1i sets the program in use, so each program is selected before its sampler is pointed
  // at unit 0.
  blur_.Use();
  glUniform1i(blur_["uImage"], 0);
  show_.Use();
  glUniform1i(show_["uImage"], 0);
  glUseProgram(0);
  // The core profile refuses to draw without a vertex array, even though the full-screen triangle
  // is drawn with no vertex buffer.
  glGenVertexArrays(1, &vao_);
  return true;
}

void BlurPass::Free(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.texture) glDeleteTextures(1, &t.texture);
  // Zeroed ids make a second Free harmless and tell Resize that the target must be made anew.
  t = {};
}

// Makes the target only when it is missing or its size differs, so repeated captures at one size
// allocate nothing. Sizes are raised to 1, as a quarter of a 3-pixel side would be 0.
void BlurPass::Resize(Target& t, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (t.fbo && t.width == width && t.height == height) return;
  Free(t);
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the blur near an edge from picking up colour from the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// False before the first capture and after the window's size has changed.
bool BlurPass::Holds(int width, int height) const {
  return held_ && width == width_ && height == height_;
}

void BlurPass::Capture(int width, int height, float radius) {
  Resize(half_, width / 2, height / 2);
  Resize(quarter_[0], width / 4, height / 4);
  Resize(quarter_[1], width / 4, height / 4);
  // A multisampled window must be resolved at its own size before it can be shrunk.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  GLuint source = 0;
  if (samples > 0) {
    Resize(resolved_, width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_.fbo;
  }
  // Halving twice averages every pixel; one blit to a quarter would skip most of them.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_.fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, half_.width, half_.height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, half_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, quarter_[0].fbo);
  glBlitFramebuffer(0, 0, half_.width, half_.height, 0, 0, quarter_[0].width, quarter_[0].height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  // A sampler object left on the unit would override the texture's own filter and clamping.
  glBindSampler(0, 0);
  blur_.Use();
  // The shrinking blurred by about four pixels already; the rest is done at a quarter.
  const float sigma = std::clamp(radius * height / 720.0f / 4.0f, 0.5f, 3.0f);
  // The radius is given for a height of 720 and divided by 4 for the smaller image: 6 at height
  // 1080 gives 6 * 1.5 / 4 = 2.25 texels. The upper limit suits a shader that reaches only 4
  // texels each way.
  glUniform1f(blurSigma_, sigma);
  glViewport(0, 0, quarter_[0].width, quarter_[0].height);
  // A Gaussian splits into a horizontal and a vertical pass, 18 samples a pixel where a square
  // would take 81. The first goes from target 0 to 1 and the second back, so the result ends in
  // quarter_[0], where Draw reads it.
  for (int pass = 0; pass < 2; ++pass) {
    const Target& from = quarter_[pass];
    const Target& to = quarter_[1 - pass];
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glUniform2f(blurStep_, pass == 0 ? 1.0f / from.width : 0.0f,
                pass == 0 ? 0.0f : 1.0f / from.height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Clearing depth obeys this mask, so leaving it off would keep the next clear from working.
  glDepthMask(GL_TRUE);
  width_ = width;
  height_ = height;
  held_ = true;
}

void BlurPass::Draw(int width, int height) {
  // Before the first capture there is no image, and the window is left as it is.
  if (!held_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, quarter_[0].texture);
  show_.Use();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
}

}  // namespace desktop
