// UiArt: the flat-colour art of the interface tests. Every frame is one flat colour of its own
// (palette index FrameIndex(kind, frame)) with a 1-pixel border in index 255, centre (0, 0).
// Palette index 0 (pure green) is the transparent entry and is never drawn by these frames.
//
//   Button(w, h)        4 frames of w x h (normal, pressed, selected, disabled)
//   ScrollBar()         6 frames: up 12 x 10, up pressed, down 12 x 10, down pressed, trough tile
//                       8 x 5, knob 12 x 10
//   SliderKnob()        3 frames of 16 x 10 (rest, grabbed, disabled)
//   Cursor()            1 frame of 2 x 12 (the edit cursor)
//   Icon()              2 frames of 20 x 20
//   Animation(w, h)     5 frames of w x h
//   Mos(w, h, n)        a w x h mosaic in blocks of 64, flat in its palette entry 1 (colour n) with
//                       a 1-pixel border in entry 2
#pragma once

#include <cstdint>
#include <vector>

#include "BamBuilder.h"
#include "MosBuilder.h"

namespace UiArt {

enum EKind { BUTTON = 0, SCROLLBAR = 1, SLIDER = 2, CURSOR = 3, ICON = 4, ANIMATION = 5 };

// The palette index of frame f of a kind's BAM.
BYTE FrameIndex(EKind eKind, int nFrame);
// The palette every BAM here uses (entry 0 pure green, the others distinct and not pure green).
std::vector<RGBQUAD> Palette();

BamBuilder Button(WORD nWidth, WORD nHeight);
BamBuilder ScrollBar();
BamBuilder SliderKnob();
BamBuilder Cursor();
BamBuilder Icon();
BamBuilder Animation(WORD nWidth = 20, WORD nHeight = 20);
MosBuilder Mos(WORD nWidth, WORD nHeight, uint32_t nColour);

} // namespace UiArt
