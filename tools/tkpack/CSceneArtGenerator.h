// Sprites of the demo data set drawn by code (integer arithmetic only: the same bytes everywhere):
//
//   walker    a figure walking on the spot: 6 frames of 40 x 64 in one looping sequence, centre
//             at its feet (20, 58). Tunic in palette range 0 (indexes 4-15), hair in range 1
//             (16-27), skin, boots, outline and eyes in ranges 2-5 (28-75), and an elliptic
//             shadow under the feet in index 1 (the shadow colour, black). Run-length coded with
//             index 0 (pure green) as the transparent colour. A second sequence holds the same
//             frames mirrored left to right.
//   pointer   the mouse pointer: an arrow of 20 x 26 with its tip (the centre) at (0, 0).
//   digits    the digit font of the pointer's number, the icons' counts and the weights: 11
//             frames of 5 x 7, centre (2, 3), digit d in frame d and the weight mark in frame
//             10, drawn in index 2 (yellow) on transparent ground. "digitsAmber" and
//             "digitsRed" are the same font in amber and red (a load near and over its limit).
//   visCells  the visibility cells, the fog's pieces: 8 frames of 32 x 32 in the fog's colour
//             (index 80) on transparent ground. Each covers the corners its place in the fog
//             pieces' table names (frames 0-2 the unexplored layer, 3-7 the not-seen layer at
//             half strength) with an ordered dither of the cover that the fog's polygons give
//             the same corners: so the software fog and the polygon fog agree.
//   locator   the party's ground marker: 4 frames of 32 x 24, an elliptic ring (outline colour)
//             that widens from frame to frame, centre (16, 12).
//   arrow     a flying arrow seen from its 9 directions (0 down the screen, 4 left, 8 up, by
//             sixteenths of a turn; a projectile mirrors them for the right-hand half): sequence
//             s holds one frame of 28 x 28, centre (14, 14), with the arrow pointing in direction
//             s as the ground plane's 4/3 vertical scale shows it: a brown shaft, a light head
//             and dark fletching.
//
// With bHeaderOnly the same animation is written as its header tables alone ("BAH ").
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CSceneArtGenerator {
public:
    // The frames of a digit font: the ten digits and the mark drawn after a number.
    static constexpr int DIGIT_FRAMES = 11;

    // The BAM of the named kind ("walker", "pointer", "digits", "digitsAmber", "digitsRed",
    // "visCells", "locator", "arrow", "spark"); FALSE
    // with sError for another name.
    static BOOL Make(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError, BOOL bHeaderOnly = FALSE);

    // The palette index of the fog's pixels in the visibility cells.
    static constexpr BYTE VIS_CELL_INDEX = 80;
    // Visibility cell nFrame (0-7) as 32 x 32 palette indexes, row by row (0 transparent).
    static void MakeVisCell(int nFrame, std::vector<BYTE>& a);

    // The arrow's frame of direction nDirection (0-8) as ARROW_SIZE x ARROW_SIZE palette indexes,
    // row by row (0 transparent): the head in ARROW_HEAD, the shaft in ARROW_SHAFT, the fletching
    // in ARROW_FLETCHING.
    static constexpr int ARROW_SIZE = 28;
    static constexpr BYTE ARROW_HEAD = 75;
    static constexpr BYTE ARROW_SHAFT = 48;
    static constexpr BYTE ARROW_FLETCHING = 52;
    static void MakeArrowFrame(int nDirection, std::vector<BYTE>& a);
};
