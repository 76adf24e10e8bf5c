/*
 * Keeps a material's properties in one map from name to a variant. A setter replaces whatever the
 * name held, even a value of another kind, and a getter falls back to a default unless both name
 * and kind match.
 */
#include "engine/material.h"

namespace engine {

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetFloat(const std::string& p, float v) { properties_[p] = v; }
void Material::SetColor(const std::string& p, const Color& v) { properties_[p] = v; }
void Material::SetVector(const std::string& p, const glm::vec4& v) { properties_[p] = v; }
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> v) {
  properties_[p] = std::move(v);
}
void Material::SetCubemap(const std::string& p, std::shared_ptr<Cubemap> v) {
  properties_[p] = std::move(v);
}

// True for a value of any kind, a null texture included, so a typed getter may still return its
// default.
bool Material::HasProperty(const std::string& p) const { return properties_.count(p) > 0; }

namespace {
template <class T>
T Get(const std::map<std::string, Material::Value>& props, const std::string& p) {
  auto it = props.find(p);
  if (it == props.end()) return T{};
  // get_if gives null on a different kind, where std::get would throw.
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}
}  // namespace

float Material::GetFloat(const std::string& p) const { return Get<float>(properties_, p); }
Color Material::GetColor(const std::string& p) const {
  auto it = properties_.find(p);
  // The fallback is spelled out so that a missing colour has alpha 0 whatever Color's own default
  // is.
  if (it == properties_.end()) return Color{0, 0, 0, 0};
  if (auto* v = std::get_if<Color>(&it->second)) return *v;
  return Color{0, 0, 0, 0};
}
glm::vec4 Material::GetVector(const std::string& p) const { return Get<glm::vec4>(properties_, p); }
std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
  return Get<std::shared_ptr<Texture2D>>(properties_, p);
}
std::shared_ptr<Cubemap> Material::GetCubemap(const std::string& p) const {
  return Get<std::shared_ptr<Cubemap>>(properties_, p);
}

}  // namespace engine
