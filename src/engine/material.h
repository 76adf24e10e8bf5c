#pragma once
// Materials: a shader name, named properties (float, colour, vector, texture, cube map)
// and keywords. Renderers share materials through shared_ptr; Renderer::material()
// makes the renderer's own copy on first use, so edits to it touch no other renderer.
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "engine/color.h"
#include "engine/texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name = {}, std::string shader = "Standard");

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }

  void SetFloat(const std::string& property, float value);
  void SetColor(const std::string& property, const Color& value);
  void SetVector(const std::string& property, const glm::vec4& value);
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> value);
  void SetCubemap(const std::string& property, std::shared_ptr<Cubemap> value);

  bool HasProperty(const std::string& property) const;
  // Values of absent properties (or of another kind) read as 0, black, null.
  float GetFloat(const std::string& property) const;
  Color GetColor(const std::string& property) const;
  glm::vec4 GetVector(const std::string& property) const;
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  std::shared_ptr<Cubemap> GetCubemap(const std::string& property) const;

  // The main colour and texture ("_Color", "_MainTex").
  Color color() const { return GetColor("_Color"); }
  void set_color(const Color& c) { SetColor("_Color", c); }

  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }

  using Value =
      std::variant<float, Color, glm::vec4, std::shared_ptr<Texture2D>, std::shared_ptr<Cubemap>>;
  const std::map<std::string, Value>& properties() const { return properties_; }
  const std::set<std::string>& keywords() const { return keywords_; }

 private:
  std::string name_, shader_;
  std::map<std::string, Value> properties_;
  std::set<std::string> keywords_;
};

}  // namespace engine
