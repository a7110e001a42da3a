#include "TestSourcePaths.h"

// TAVREL_SOURCE_PATH is given to this file alone by the build.
const char* TestSourceDir()
{
    return TAVREL_SOURCE_PATH;
}

const char* TestDemoSourceDir()
{
    return TAVREL_SOURCE_PATH "/data/demo";
}
