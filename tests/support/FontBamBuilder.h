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
//   Grid      nSequences sequences of one frame, every glyph nWidth wide and centred at
//             (0, nBase): sequence 0 is nWidth x nBase, the others nWidth x nLine, so the base
//             height is nBase and the line height nLine. Their pixels spell the code as Box's do
//             (GlyphOfWidth). RLE with index 0.
//   Grid8     Grid (8, 8, 10, 256): 32 glyphs a row and 25 rows in a 256 x 256 texture.
//   Big30     Grid (30, 24, 30, 256): 8 glyphs a row.
//   Wide128   Grid (128, 3, 10, 256): 2 glyphs a row.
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
BamBuilder Grid(WORD nWidth, WORD nBase, WORD nLine, int nSequences);
BamBuilder Grid8();
BamBuilder Big30();
BamBuilder Wide128();

// The glyph frame that spells nValue: (4 + nValue mod 3) x nHeight, centre (0, nBase).
BamFrameSpec Glyph(uint8_t nValue, WORD nHeight, SHORT nBase, BamFrameSpec::EStore eStore);
// The same pattern at any width (at least 3): a border of index 255, the value's bits in column 1
// of rows 1 to 8 (128 set, 1 clear), column 2 of inner row k index 32 + 24 (k - 1) (mod 256),
// the rest index 0.
BamFrameSpec GlyphOfWidth(
    uint8_t nValue, WORD nWidth, WORD nHeight, SHORT nBase, BamFrameSpec::EStore eStore);

} // namespace FontBamBuilder
