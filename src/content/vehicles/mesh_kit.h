#pragma once
// Small helpers for building vehicles and riders out of boxes and cylinders.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace content::vehicles {

// A child object at `position` (local) with a renderer of `mesh` in `material`.
engine::MeshRenderer& Part(engine::Entity& parent, const std::string& name,
                           std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material,
                           const glm::vec3& position = glm::vec3(0),
                           const glm::vec3& eulerDegrees = glm::vec3(0));

// `part` moved by `m` (rotation and translation) and appended to `into`.
void AppendTransformed(engine::Mesh& into, const engine::Mesh& part, const glm::mat4& m);
glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0));

// A box whose six faces each own a cell of a 3 x 2 texture atlas, so that a decal
// painted on one side does not show on the others.
std::shared_ptr<engine::Mesh> AtlasBox(const glm::vec3& size);

// A plain opaque material with a colour, and one that glows with "_EmissionColor".
std::shared_ptr<engine::Material> Plain(const std::string& name, engine::Color color,
                                        float smoothness = 0.3f);
std::shared_ptr<engine::Material> Lamp(const std::string& name, engine::Color color);

}  // namespace content::vehicles
