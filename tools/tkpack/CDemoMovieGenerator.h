// The demo movie: an invented opening scene with a tune, written through the movie writer with
// integer arithmetic only, so that it gives the same bytes on every machine.
//
// 320 × 240 pixels, 8-bit, 150 frames at 30 a second (timer rate 4,167 × subdivision 8 = 33,340
// µs), with stereo 16-bit delta-coded sound at 22,050 Hz (735 samples a frame). The picture: a sky
// of horizontal colour bands over a checkered floor, a ball bouncing across it, a beam sweeping
// the floor and a row of blocks that rise in turn. The palette fades in over the first half second
// and out over the last (set-palette records), with a gradient record for the floor's colours.
// The tune: a triangle melody over a bass line, both with a short attack and a decay.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CDemoMovieGenerator {
public:
    static constexpr WORD BLOCKS_WIDE = 40;
    static constexpr WORD BLOCKS_HIGH = 30;
    static constexpr DWORD FRAMES = 150;
    static constexpr DWORD RATE = 22050;
    static constexpr DWORD SAMPLES_PER_FRAME = 735;

    // The movie file: the scene's first nFrames frames (at least the two fades, at most FRAMES),
    // faded in and out, with as much of the tune.
    static BOOL Make(std::vector<BYTE>& aOut, std::string& sError, DWORD nFrames = FRAMES);
    // The frames as indexes (320 × 240 each) and the tune (stereo 16-bit PCM), as given to the writer.
    static void MakeFrames(std::vector<std::vector<WORD>>& aFrames, DWORD nFrames = FRAMES);
    static std::vector<BYTE> MakeTune(DWORD nFrames = FRAMES);
};
