// FontBamBuilder: font BAMs for the text tests, over BamBuilder.
//
// A font BAM holds the glyph of code c in sequence (c - 1) mod 256; frame 0 of sequences 0 and 1
// are 0-wide frames whose heights are the base height and the line height.
//
//   Box       256 sequences of one frame. Sequence 0 is 0 x 8, sequence 1 is 0 x 10; every other
//             sequence s holds the glyph of code c = (s + 1) mod 256: (4 + c mod 3) x 10 with
//             centre (0, 8). Its pixels spell c: a border of index 255, c's bits (bit k in row
//             k + 1, column 1) in indexes 128 (set) and 1 (clear), column 2 of each inner row
//             index 32 + 24 k, the rest index 0. RLE with index 0.
//   Box13     the same glyphs for the Windows-font tests: base 13, line 16 (glyphs 16 high,
//             centre (0, 13)).
//   Fixed     every glyph 10 pixels wide (10 x 10, centre (0, 8)), for the word-wrap tests.
//   Dbcs      Box plus, in sequence 0x81 (lead byte 0x82), 0xA0 frames: frame f spells f.
//   BoxPlain  Box with every frame stored plain.
// The palette is BamBuilder's test palette.
#pragma once

#include <cstdint>
#include <vector>

#include "BamBuilder.h"

namespace FontBamBuilder {

BamBuilder Box();
BamBuilder Box13();
BamBuilder Fixed();
BamBuilder Dbcs();
BamBuilder BoxPlain();

// The glyph frame that spells nValue: (4 + nValue mod 3) x nHeight, centre (0, nBase).
BamFrameSpec Glyph(uint8_t nValue, WORD nHeight, SHORT nBase, BamFrameSpec::EStore eStore);

} // namespace FontBamBuilder
