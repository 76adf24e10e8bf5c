/*
 * Keeps GPU copies of engine meshes, textures and cube maps in maps keyed by the object's address.
 * A lookup compares the entry's weak owner and version with the object passed in, and uploads
 * again into the same GL names when either differs. EndFrame then frees the entries whose owner
 * has died, so handles and mesh pointers given out during a frame last at least until that call.
 * The constructor, the destructor and the uploads all need a current GL context.
 */
#include "desktop/render/gpu_cache.h"

#include <glm/geometric.hpp>
#include <vector>

namespace desktop {
namespace {

// Turns a mesh into one interleaved vertex buffer and an index buffer, filling in what the mesh
// lacks. The index list is made first, because the winding test and the computed normals both walk
// it.
void Upload(GpuMesh& g, const engine::Mesh& m) {
  const std::size_t n = m.vertices.size();
  std::vector<std::uint32_t> indices;
  indices.reserve(m.indices.size());
  if (m.indices.empty()) {
    // Without indices, each three vertices in a row form a triangle; with 7 vertices the last one
    // is left out.
    for (std::uint32_t i = 0; i + 2 < n; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
  } else {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      // One bad index drops the whole triangle, so the loops below can index the vertices without
      // further checks.
      if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
  }
  std::vector<glm::vec3> normals = m.normals;
  g.winding = 0;
  if (normals.size() == n && !indices.empty()) {
    // Back faces can only be skipped when every triangle turns the same way.
    int ccw = 0, cw = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
      const glm::vec3 &a = m.vertices[indices[i]], &b = m.vertices[indices[i + 1]],
                      &c = m.vertices[indices[i + 2]];
      const glm::vec3 face = glm::cross(b - a, c - a);
      // Positive when the triangle turns counter-clockwise seen from the side its normals face. A
      // triangle with no area gives 0 and counts for neither side.
      const float d =
          glm::dot(face, normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]]);
      if (d > 0)
        ++ccw;
      else if (d < 0)
        ++cw;
    }
    if (cw == 0 && ccw > 0) g.winding = 1;
    if (ccw == 0 && cw > 0) g.winding = -1;
  }
  // A normal count that differs from the vertex count is treated as no normals at all. In that
  // case winding has stayed 0.
  if (normals.size() != n) {
    normals.assign(n, glm::vec3(0.0f));
    for (std::size_t i = 0; i < indices.size(); i += 3) {
      const glm::vec3 &a = m.vertices[indices[i]], &b = m.vertices[indices[i + 1]],
                      &c = m.vertices[indices[i + 2]];
      const glm::vec3 face = glm::cross(b - a, c - a);  // area-weighted
      for (int k = 0; k < 3; ++k) normals[indices[i + k]] += face;
    }
    // A vertex in no triangle, or one whose faces cancel out, has a sum near zero that cannot be
    // normalised, so it gets straight up instead.
    for (auto& v : normals) v = glm::length(v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
  }
  std::vector<float> data;
  data.reserve(n * 8);
  // Starting from the first vertex rather than the origin keeps the box tight for a mesh that lies
  // far from it.
  g.boundsMin = n ? m.vertices[0] : glm::vec3(0.0f);
  g.boundsMax = g.boundsMin;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3& p = m.vertices[i];
    g.boundsMin = glm::min(g.boundsMin, p);
    g.boundsMax = glm::max(g.boundsMax, p);
    const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
    data.insert(data.end(), {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y});
  }
  // The GL names are made once; a later upload replaces the contents of the same buffers.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound here and unbound before any other
  // index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Eight floats a vertex, 32 bytes: position at 0, normal at byte 12, texture coordinates at byte
  // 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
}

void Free(GpuMesh& g) {
  if (!g.vao) return;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  // Clearing the names makes a second Free do nothing and lets Upload create new ones.
  g = {};
}

void UploadImage(GLenum target, const engine::Texture2D& t) {
  // An image with no size, or with fewer bytes than its size needs, is replaced by one magenta
  // texel, so GL does not read past the end of the pixels.
  const bool ok = t.width() > 0 && t.height() > 0 &&
                  t.pixels().size() >= static_cast<std::size_t>(t.width()) * t.height() * 4;
  static const std::uint8_t kMagenta[4] = {255, 0, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(target, 0, GL_RGBA8, ok ? t.width() : 1, ok ? t.height() : 1, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, ok ? t.pixels().data() : kMagenta);
}

// Mixes each face's version and address into one number, so that editing a face or putting another
// in its place changes it. The multiplication makes the order of the faces count too.
std::uint64_t CubeVersion(const engine::Cubemap& c) {
  std::uint64_t v = 0;
  for (auto& f : c.faces)
    v = v * 1315423911u + (f ? f->version() + reinterpret_cast<std::uintptr_t>(f.get()) : 7);
  return v;
}

// Frees the GL objects before erasing the entry, since the entry holds their names; erase returns
// the next iterator, which keeps the walk valid.
template <class Map, class FreeFn>
void Sweep(Map& map, FreeFn free) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.owner.expired()) {
      free(it->second.gpu);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

TexelSummary Summarize(const engine::Texture2D& t) {
  const std::vector<std::uint8_t>& px = t.pixels();
  TexelSummary s{true, true, true};
  // Stops once all three answers are false. A single texel with alpha 128 already rules out both
  // opaque and clear.
  for (std::size_t i = 0; i + 3 < px.size() && (s.rgbWhite || s.opaque || s.clear); i += 4) {
    s.rgbWhite = s.rgbWhite && px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
    s.opaque = s.opaque && px[i + 3] == 255;
    s.clear = s.clear && px[i + 3] == 0;
  }
  // With no texels the loop never runs and all three would stay true.
  if (px.empty()) s = {};
  return s;
}

}  // namespace

GpuCache::GpuCache() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mipmaps, which this single-level texture lacks, so it would
  // be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const std::uint8_t grey[4] = {128, 128, 128, 255};
  glGenTextures(1, &greyCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, greyCube_);
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, grey);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A sampler bound to a texture unit overrides the texture's own settings, so Texture() sets no
  // filter or wrap itself and one texture can serve both uses.
  glGenSamplers(1, &repeat_);
  glSamplerParameteri(repeat_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(repeat_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenSamplers(1, &clamp_);
  glSamplerParameteri(clamp_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(clamp_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(clamp_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clamp_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GpuCache::~GpuCache() {
  for (auto& [_, e] : meshes_) Free(e.gpu);
  for (auto& [_, e] : textures_) glDeleteTextures(1, &e.gpu);
  for (auto& [_, e] : cubemaps_) glDeleteTextures(1, &e.gpu);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &greyCube_);
  glDeleteSamplers(1, &repeat_);
  glDeleteSamplers(1, &clamp_);
}

const GpuMesh* GpuCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty()) return nullptr;
  auto& e = meshes_[mesh.get()];
  // The owner test catches a new mesh allocated at a dead one's address, where the version alone
  // might match. A new entry has no owner, so it is uploaded too.
  if (e.owner.lock() != mesh || e.version != mesh->version) {
    e.owner = mesh;
    e.version = mesh->version;
    Upload(e.gpu, *mesh);
  }
  // The pointer survives later insertions, as unordered_map does not move its elements, but not
  // the entry's removal in EndFrame.
  return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

GLuint GpuCache::Texture(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return 0;
  auto& e = textures_[texture.get()];
  if (e.owner.lock() != texture || e.version != texture->version() || !e.gpu) {
    if (!e.gpu) glGenTextures(1, &e.gpu);
    e.owner = texture;
    e.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, e.gpu);
    UploadImage(GL_TEXTURE_2D, *texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Keyed by GL name and rewritten with each upload, so the summary follows the texture's
    // current contents.
    summaries_[e.gpu] = Summarize(*texture);
  }
  return e.gpu;
}

void GpuCache::Prewarm() {
  // Mesa's software driver builds the code that makes mipmaps on first use, which took
  // about a tenth of a second from the garage's first frame; a throwaway texture and
  // cube map of each kind pays for it earlier.
  engine::Texture2D square(256, 256), face(32, 32);
  GLuint t[2] = {0, 0};
  glGenTextures(2, t);
  glBindTexture(GL_TEXTURE_2D, t[0]);
  UploadImage(GL_TEXTURE_2D, square);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_CUBE_MAP, t[1]);
  for (int i = 0; i < 6; ++i) UploadImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, face);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  // Waits until the driver has really done the work, so the cost falls here and not in a later
  // frame.
  glFinish();
  glDeleteTextures(2, t);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TexelSummary GpuCache::Summary(GLuint texture) const {
  const auto it = summaries_.find(texture);
  return it == summaries_.end() ? TexelSummary{} : it->second;
}

GLuint GpuCache::Cubemap(const std::shared_ptr<engine::Cubemap>& cubemap) {
  if (!cubemap) return 0;
  auto& e = cubemaps_[cubemap.get()];
  // Worked out on each call, as a change inside a face has to be noticed here.
  const std::uint64_t version = CubeVersion(*cubemap);
  if (e.owner.lock() != cubemap || e.version != version || !e.gpu) {
    if (!e.gpu) glGenTextures(1, &e.gpu);
    e.owner = cubemap;
    e.version = version;
    glBindTexture(GL_TEXTURE_CUBE_MAP, e.gpu);
    // Faces must share one square size; a missing or odd face becomes the first one's.
    const engine::Texture2D* first = nullptr;
    for (auto& f : cubemap->faces)
      if (f && !first) first = f.get();
    engine::Texture2D fallback(1, 1);
    fallback.Fill({0.5f, 0.5f, 0.5f, 1});
    // With no faces at all, the six sides become single grey texels.
    if (!first) first = &fallback;
    for (int i = 0; i < 6; ++i) {
      const engine::Texture2D* f = cubemap->faces[i].get();
      // The first face present sets the size: if it is 64 x 64, a 32 x 32 face is replaced by it,
      // since a cube map with unequal faces is incomplete.
      if (!f || f->width() != first->width() || f->height() != first->height()) f = first;
      UploadImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, *f);
    }
    // Unlike Texture(), the cube map carries its own filtering and clamps at its edges.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
  }
  return e.gpu;
}

void GpuCache::EndFrame() {
  Sweep(meshes_, [](GpuMesh& g) { Free(g); });
  Sweep(textures_, [this](GLuint& t) {
    // The summary goes along with the texture, because GL may give the same name to a new one.
    summaries_.erase(t);
    glDeleteTextures(1, &t);
  });
  Sweep(cubemaps_, [](GLuint& t) { glDeleteTextures(1, &t); });
}

}  // namespace desktop
