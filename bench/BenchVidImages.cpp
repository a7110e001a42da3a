// bench_VidImages: the drawing of the video images (mosaics, tiles, bitmaps, polygons, text), each
// entry beside a reference on the same data in the same run, the ratios printed after the runs.
// The entries live in BenchVidImages_<area>.cpp and register their pairs through CBenchRatio.
#include "BenchVidImages.h"

#include <cstdlib>

#include "BenchRatios.h"

CBenchDisplay& VidImagesDisplay()
{
    // Made on first use and taken down by main, before the statics go.
    static CBenchDisplay* pDisplay = new CBenchDisplay();
    return *pDisplay;
}

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int nResult = RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
    VidImagesDisplay().Shutdown();
    return nResult;
}
