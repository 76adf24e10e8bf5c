#pragma once
// The garage as a photo studio: a cove where the floor curves up into the back wall, so
// the vehicle stands against a backdrop without a corner; a dark, glossy floor that
// mirrors the studio's soft boxes; a glowing ring round the turntable.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/texture.h"

namespace content {

// The studio seen from the floor: dark walls fading up to a ceiling with two long soft
// boxes over the turntable, for the floor's and the paint's reflections.
std::shared_ptr<engine::Cubemap> StudioReflection();

// Floor and back wall as one surface, across `width` (along X): flat from z = -depth to
// z = back - radius, a quarter circle of `radius` up to z = back, then straight up to
// `height`. It faces the room (+Y on the floor, -Z on the wall).
std::shared_ptr<engine::Mesh> StudioCove(float width, float depth, float back, float radius,
                                         float height);

// A flat ring on the ground, facing up, between `inner` and `outer` radius.
std::shared_ptr<engine::Mesh> FlatRing(float inner, float outer, int segments = 64);

}  // namespace content
