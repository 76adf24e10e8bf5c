#pragma once
// The game's command line: the game itself (windowed or headless) and the store tools.
namespace runner {
int Main(int argc, char** argv);
}
