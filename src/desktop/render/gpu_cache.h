#pragma once
// The GPU copies of meshes, textures and cube maps, made on first use and made again
// when the engine object's version changes. A copy is freed once its engine object is
// gone (checked at the end of each frame).
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>

#include "desktop/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/texture.h"

namespace desktop {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  // How the triangles turn seen from the side their normals face: +1 counter-clockwise,
  // -1 clockwise, 0 mixed or unknown (then both sides are drawn).
  int winding = 0;
};

// What all of a texture's texels are, learnt when it is uploaded: a shader need not
// sample a texture that cannot change what it computes (a plain white pattern, an
// empty decal layer).
struct TexelSummary {
  bool rgbWhite = false;  // every texel's colour is full white
  bool opaque = false;    // every texel's alpha is 1
  bool clear = false;     // every texel's alpha is 0
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Null for a mesh with no triangles. Missing normals are computed from the triangles,
  // missing texture coordinates read as zero, and indices past the vertices are dropped.
  const GpuMesh* Mesh(const std::shared_ptr<engine::Mesh>& mesh);
  // 0 for null. Mipmapped, so textures on far surfaces do not shimmer.
  GLuint Texture(const std::shared_ptr<engine::Texture2D>& texture);
  GLuint Cubemap(const std::shared_ptr<engine::Cubemap>& cubemap);
  // Of a texture returned by Texture(); all false for any other.
  TexelSummary Summary(GLuint texture) const;
  GLuint white() const { return white_; }
  GLuint greyCube() const { return greyCube_; }
  // Samplers: wrap for the scene, clamp for the UI.
  GLuint repeatSampler() const { return repeat_; }
  GLuint clampSampler() const { return clamp_; }

  void EndFrame();
  // Makes the driver ready for uploads, ahead of the frames that need them.
  void Prewarm();

 private:
  template <class T, class G>
  struct Entry {
    std::weak_ptr<T> owner;
    std::uint64_t version = 0;
    G gpu{};
  };
  std::unordered_map<const engine::Mesh*, Entry<engine::Mesh, GpuMesh>> meshes_;
  std::unordered_map<const engine::Texture2D*, Entry<engine::Texture2D, GLuint>> textures_;
  std::unordered_map<const engine::Cubemap*, Entry<engine::Cubemap, GLuint>> cubemaps_;
  std::unordered_map<GLuint, TexelSummary> summaries_;
  GLuint white_ = 0, greyCube_ = 0, repeat_ = 0, clamp_ = 0;
};

}  // namespace desktop
