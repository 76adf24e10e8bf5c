#pragma once
// Kept for the includes that predate the physics server.
#include "engine/physics/physics.h"
#include "engine/physics/physics_server.h"
