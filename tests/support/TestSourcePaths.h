// Where the project's own files are, for the tests that read them (the demo set's recipes, the
// fonts' descriptions). The paths are compiled into TestSourcePaths.cpp alone: every other test
// file then compiles the same wherever the tree is checked out, so a compiler cache serves it to
// any checkout.
#pragma once

// The top folder of the source tree.
const char* TestSourceDir();
// The demo set's recipes (data/demo).
const char* TestDemoSourceDir();

#define TAVREL_SOURCE_DIR TestSourceDir()
#define DEMO_SOURCE_DIR TestDemoSourceDir()
