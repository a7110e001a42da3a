// Seeded movie scenes for the movie player's and writer's tests, written by CMveWriter.
//
// A scene is a periodic background (an 11 × 11 tile of random colours) that scrolls back and forth,
// so that every other frame shows the same background and blocks can be found by motion in both
// tables and both directions; a small sprite that moves across it; and blocks painted to suit one
// block coding and layout each, with a plan that asks the writer for that coding. The named movies
// are:
//   M8    8-bit 160 × 120, 24 frames, timer 8,333 × 8 (66,668 µs), delta-coded stereo 16-bit sound
//         at 22,050 Hz on tracks 0 and 1 (5,880 bytes per frame), palettes through records 12, 13
//         and 11 (one entry set to 40, 40, 40), some frames coded on odd-width sub-areas
//   M16   true colour 160 × 120 (white 0x7FFF among its pixels), raw 8-bit mono sound at 11,025 Hz
//         with silence records
//   MOLD  8-bit 64 × 64: frames of opcode 6, then frames of opcodes 14, 15 and 16 each shown by a
//         chunk of its own; MOLD2 the same with two interleaved fields
//   MHALF M8's scenes with even vertical motion only (half-height decoding shows rows 0, 2, 4 …)
#pragma once

#include "CMveModel.h"
#include "CMveWriter.h"

#include <array>
#include <string>
#include <vector>

// A small deterministic generator (the same numbers on every platform).
class CMveRand {
public:
    explicit CMveRand(DWORD nSeed) : m_nState(nSeed * 2654435761u + 12345u) {}
    DWORD Next()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return m_nState >> 8;
    }
    // 0 … n - 1 (n ≥ 1).
    DWORD Below(DWORD n) { return Next() % n; }

private:
    DWORD m_nState;
};

struct SMveSceneMovie {
    SMveMovie movie; // the input: frames, palette records, sound
    std::vector<BYTE> aFile; // the movie file
    // Per shown frame: the pixels the player must show (8-bit: indexes; true colour: 5-5-5) and the
    // palette in force (6-bit components).
    std::vector<std::vector<WORD>> aFrames;
    std::vector<std::array<BYTE, 768>> aPalettes;
    std::array<std::vector<BYTE>, 16> aReference; // bytes written per track bit
    CMveWriter writer; // its coding histogram
};

// Paints an 8 × 8 block (row by row) that the given painted coding (7-15, 11) and layout
// reproduce, with colours from the generator (8-bit: indexes; true colour: 15-bit colours).
void MveDrawBlockFor(int nCoding, int nLayout, BOOL bTrueColour, CMveRand& rand, WORD* pBlock);

// The (coding, layout) pairs every movie of both pixel kinds must use: 7 in three layouts, 8 and 10
// in three, 9 in four, 11-15, 6 within and across rows, 2 forward, 3 backward, 4 and 5 both ways.
std::vector<std::pair<int, int>> MveCodingLayouts(BOOL bTrueColour);

BOOL MveMakeM8(SMveSceneMovie& out, std::string& sError);
BOOL MveMakeM16(SMveSceneMovie& out, std::string& sError);
BOOL MveMakeMOld(SMveSceneMovie& out, WORD nCount, std::string& sError); // count 1: MOLD, 2: MOLD2
BOOL MveMakeMHalf(SMveSceneMovie& out, std::string& sError);
// The same movies at 64 × 64 (8 × 8 blocks) with 14 frames, for fuzz seeds: "M8", "M16",
// "MHALF", "MOLD", "MOLD2".
BOOL MveMakeSmall(const std::string& sName, SMveSceneMovie& out, std::string& sError);

// A movie of random valid coded data (not through the writer's choices): nBlocksWide × nBlocksHigh
// (1-6 each), 8-bit or true colour, a few frames of opcode 17 with random maps, codings and
// operands (copies kept inside the buffers by the model). aFrames receives what the model shows.
BOOL MveMakeSeededMovie(DWORD nSeed, SMveSceneMovie& out, std::string& sError);

// A deterministic tune: 16-bit PCM (nChannels interleaved), nSamples per channel.
std::vector<BYTE> MveTune(DWORD nRate, DWORD nChannels, DWORD nSamples, DWORD nSeed);
