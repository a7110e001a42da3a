// UiFonts: the font BAMs of the interface tests, over BamBuilder.
//
//   Mono12    "UIMONO12": every byte a glyph 6 pixels wide (the advance), line height 12, base 9
//   Mono13    "UIMONO13": the same glyphs 13 high, base 10
//   Number    "NUMBER", "NUMBER2", "NUMBER3": one sequence of 11 frames of 3 x 5 (frame 10 is
//             4 x 5), centre (0, 0), flat in a colour of each font (nFont 0, 1, 2) with a border
// A glyph is a border in index 255 with the bits of its code in column 1 (rows 1-8; index 128
// set, 1 clear) and the rest in index 20 + code mod 200, so that different bytes draw differently.
#pragma once

#include <string>
#include <vector>

#include "BamBuilder.h"

namespace UiFonts {

constexpr const char* MONO12 = "UIMONO12";
constexpr const char* MONO13 = "UIMONO13";

BamBuilder Mono(WORD nLineHeight, WORD nBase, WORD nAdvance = 6);
BamBuilder Mono12();
BamBuilder Mono13();
// nFont 0, 1, 2: NUMBER, NUMBER2, NUMBER3.
BamBuilder Number(int nFont);
// The name of number font nFont.
std::string NumberName(int nFont);

// Every font above as (resource name, BAM bytes).
std::vector<std::pair<std::string, std::vector<BYTE>>> All();

} // namespace UiFonts
