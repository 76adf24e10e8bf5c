/*
 * Grades the window's picture in place: a blit copies it into a texture, then a full-screen
 * triangle draws it back through a colour table. The copy is needed because a shader cannot sample
 * the default framebuffer. Init has to succeed before Apply, which has UploadTable refresh the
 * table's GL copy when its source changes. The textures and the framebuffer are made by the first
 * Apply that needs them and kept between frames.
 */
#include "desktop/render/grading_pass.h"

#include <algorithm>

#include "engine/texture.h"

namespace desktop {
namespace {

// Texel centres: a channel's 0..1 lands on the first..last texel of its axis. The table
// is read at its only level whatever the screen-space slope of the look-up is.
const char* kGradeFs = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uImage;
uniform sampler2D uTable;
uniform float uAmount;
void main() {
  vec3 c = clamp(texture(uImage, vUv).rgb, 0.0, 1.0);
  float blue = c.b * 15.0;
  float slice = min(floor(blue), 14.0);
  vec2 inSlice = vec2(c.r * 15.0 + 0.5, c.g * 15.0 + 0.5);
  vec2 below = vec2((slice * 16.0 + inSlice.x) / 256.0, inSlice.y / 16.0);
  vec2 above = below + vec2(16.0 / 256.0, 0.0);
  vec3 graded = mix(textureLod(uTable, below, 0.0).rgb, textureLod(uTable, above, 0.0).rgb,
                    blue - slice);
  fragColor = vec4(mix(c, graded, uAmount), 1.0);
}
)";

}  // namespace

GradingPass::~GradingPass() {
  if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
  for (GLuint t : {frame_, table_})
    if (t) glDeleteTextures(1, &t);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GradingPass::Init(std::string* error) {
  if (!program_.Build(gl::kFullScreenTriangleVs, kGradeFs, error)) return false;
  amount_ = program_["uAmount"];
  program_.Use();
  // The sampler units are stored in the program, so setting them once is enough; they must match
  // the units Apply binds, 0 for the picture and 1 for the table.
  glUniform1i(program_["uImage"], 0);
  glUniform1i(program_["uTable"], 1);
  glUseProgram(0);
  // No attributes are set up on this array, but a core profile context refuses to draw without one
  // bound.
  glGenVertexArrays(1, &vao_);
  return true;
}

void GradingPass::UploadTable(const engine::Texture2D& table) {
  // Address and version together identify the contents, so an edited table uploads again while an
  // unchanged one costs nothing per frame.
  if (table_ && tableSource_ == &table && tableVersion_ == table.version()) return;
  if (!table_) glGenTextures(1, &table_);
  glBindTexture(GL_TEXTURE_2D, table_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, table.width(), table.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, table.pixels().data());
  // Linear filtering blends red and green between texels; blue has no axis of its own, so the
  // shader mixes two slices for it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  tableSource_ = &table;
  tableVersion_ = table.version();
}

void GradingPass::Apply(const engine::Texture2D& table, float amount, int width, int height) {
  if (amount <= 0 || width <= 0 || height <= 0) return;
  // The shader has these sizes written into it. Blue 0.5 gives 7.5, an even mix of slices 7 and 8;
  // blue 1 gives 15, which is held to slice 14 with a weight of 1 on slice 15.
  if (table.width() != 256 || table.height() != 16) return;  // not a grading strip
  UploadTable(table);
  if (!frameFbo_ || frameWidth_ != width || frameHeight_ != height) {
    if (!frame_) glGenTextures(1, &frame_);
    glBindTexture(GL_TEXTURE_2D, frame_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (!frameFbo_) glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_, 0);
    frameWidth_ = width;
    frameHeight_ = height;
  }
  // The window's picture (resolved if it is multisampled) into a texture to read from.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
  // Both rectangles are the same size, as a multisampled source cannot be scaled by a blit.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program_.Use();
  // Above 1 the shader's mix would overshoot the graded colour, so 1.5 counts as 1.
  glUniform1f(amount_, std::min(amount, 1.0f));
  glActiveTexture(GL_TEXTURE0);
  // A sampler object left on the unit would override the filters set on the texture.
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, frame_);
  glActiveTexture(GL_TEXTURE1);
  glBindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, table_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // Depth writes and the depth test are switched back on; blending and culling stay off for
  // whatever draws next.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace desktop
