#pragma once
// Registers every scene of the game with the engine: 0 boot, 1 garage, 2 game.
namespace content {
void RegisterScenes();
}
