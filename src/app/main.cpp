// The game without a window: scripted runs, bots and the store tools.
#include "runner/runner.h"

int main(int argc, char** argv) { return runner::Main(argc, argv); }
