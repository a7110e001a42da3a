// The art of the game's first screens in the demo data set, drawn by code with integer arithmetic
// only (the same bytes everywhere). Every sprite's palette entry 0 is pure green (transparent).
//
// Sprites (BAM), by kind:
//   cursors       CURSORS: one frame, a CURSOR_EDGE x CURSOR_EDGE arrow in one colour
//                 (CURSOR_COLOUR, index 1) with its tip, the centre, at (0, 0); CURSOR_SEQUENCES
//                 sequences of one frame all point at the same lookup entry.
//   cursorArrows  CURSARW: 8 sequences of one 16 x 16 frame each, a triangle pointing in
//                 direction n (n × 45° clockwise from up), centre (8, 8).
//   scrollCursors TOOLSCRL: the tooltip scroll, 3 sequences of TOOLTIP_FRAMES frames: the paper
//                 (TOOLTIP_MIDDLE_WIDTH x TOOLTIP_HEIGHT, centre (0, 0)), the left and the right
//                 roll (TOOLTIP_END_WIDTH x TOOLTIP_HEIGHT + 6, centre (0, 3)), a band turning
//                 round the rolls from frame to frame.
//   noIcon        NOICON: one 32 x 32 frame, a crossed box, centre (16, 16).
//   loadBar       loadbar: LOADBAR_SEGMENTS frames of 20 x 12, segment n placed through its centre
//                 at x = 24 × n of the bar (centre (−24 × n, 0)), one sequence of all of them.
//   startButton   STBTN: START_BUTTON_WIDTH x START_BUTTON_HEIGHT frames normal, pressed, selected
//                 and disabled, each one flat colour with a one-pixel dark outline, centre (0, 0).
//   startScrollBar STSCRL: up arrow, up pressed, down arrow, down pressed (12 x 10), trough tile
//                 (8 x 5) and knob (12 x 10), flat with the outline, centre (0, 0).
//   optionToggle  OPTTOGL: the options screen's check boxes and radio buttons, 16 x 16 frames
//                 normal, pressed, selected, disabled and selected-and-disabled, flat with the
//                 outline, centre (0, 0).
//   sliderKnob    OPTKNOB: a slider's knob, 12 x 20 frames normal and grabbed, flat with the
//                 outline, centre (0, 0).
// Labelled buttons (BAM): the four STBTN frames at a size of their own with a word drawn in the
// middle in a font's glyphs (ink, index 15, where a glyph covers a pixel at least half; grey,
// index 16, in the disabled frame; one pixel right and down in the pressed frame). One sequence of
// LABEL_BUTTON_ENTRIES lookup entries: 0 normal, 1 pressed, 2 selected, 3 disabled, 4 to 19 the
// normal frame again and 20 the selected frame, so that a side-bar screen button, which shows
// frame (normal frame / 2 + 20) while its screen is the active one, finds it.
//   loadCounter   loadcntr: sequence 0 holds LOADCOUNTER_FRAMES frames of 24 x 24, a dot going
//                 round a ring; sequence 1 one frame, the full ring (the completion picture).
//
// Flat sprites (BAM): nFrames frames of one size in shades of one colour with a one-pixel dark
// outline, centre (0, 0); frame f has shade f mod 8 and a lighter stripe at row
// 1 + 5f mod (height - 2), so that frames f and g look alike only when both repeat (40 rows: no
// two of the first 152 frames alike). nSequences sequences each list every frame (an icon wants
// two).
//
// Flat mosaics (MOS, written compressed as MOSC): one colour with a lighter border (one pixel
// unless asked otherwise).
// Slides (BMP, 8 bits): one colour with a four-pixel white frame and a 32 x 32 lighter square in
// the middle.
#pragma once

#include "CFontGenerator.h"
#include "PlTypes.h"

#include <array>
#include <string>
#include <vector>

class CShellArtGenerator {
public:
    static constexpr DWORD CURSOR_EDGE = 12;
    static constexpr DWORD CURSOR_SEQUENCES = 48;
    static constexpr BYTE CURSOR_COLOUR[3] = { 250, 230, 160 }; // red, green, blue
    static constexpr DWORD LOADBAR_SEGMENTS = 10;
    // The tooltip scroll (TOOLSCRL): its middle (sequence 0) and two rolls (1, 2), each of
    // TOOLTIP_FRAMES frames; the middle is wider than the widest tooltip (128).
    static constexpr int TOOLTIP_FRAMES = 4;
    static constexpr int TOOLTIP_MIDDLE_WIDTH = 160;
    static constexpr int TOOLTIP_HEIGHT = 30;
    static constexpr int TOOLTIP_END_WIDTH = 10;
    static constexpr DWORD LOADCOUNTER_FRAMES = 8;
    static constexpr int START_BUTTON_WIDTH = 200;
    static constexpr int START_BUTTON_HEIGHT = 30;

    static constexpr DWORD LABEL_BUTTON_ENTRIES = 21;
    static constexpr BYTE LABEL_INK = 15;
    static constexpr BYTE LABEL_INK_DISABLED = 16;

    // TRUE when pixel (x, y) of the CURSORS frame is the arrow's colour (else transparent).
    static BOOL IsCursorPixel(DWORD x, DWORD y);

    // The BAM of the named kind; FALSE with sError for another name.
    static BOOL MakeSprite(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError);

    // The labelled button described above, nWidth x nHeight (8 to 256 a side), sText in the glyphs
    // aGlyphs (a font's 256 frames, sequence n - 1 holding code n, as CFontGenerator::MakeFrames
    // makes them). FALSE with sError when the word is empty, holds a code without a glyph, or does
    // not fit inside the outline.
    static BOOL MakeLabelButton(DWORD nWidth, DWORD nHeight, const std::string& sText,
        const std::vector<CFontGenerator::SFrame>& aGlyphs, std::vector<BYTE>& aOut, std::string& sError);

    // The flat sprite described above (1 to 256 pixels a side, 1 to 256 frames, 1 to 8 sequences).
    static BOOL MakeFlatSprite(DWORD nWidth, DWORD nHeight, DWORD nFrames, DWORD nSequences, const BYTE aColour[3],
        std::vector<BYTE>& aOut, std::string& sError);
    // The same with a colour of its own for each sequence (aColours holds nSequences colours, each
    // [red, green, blue]): sequence s draws its frames in the shades and stripe of entries
    // 2 + 9s to 10 + 9s. With one colour the sprite is the one above.
    static BOOL MakeFlatSprite(DWORD nWidth, DWORD nHeight, DWORD nFrames, DWORD nSequences,
        const std::vector<std::array<BYTE, 3>>& aColours, std::vector<BYTE>& aOut, std::string& sError);

    // A MOSC of nWidth x nHeight in one colour (red, green, blue) with a lighter border of nBorder
    // pixels.
    static BOOL MakeFlatMosaic(DWORD nWidth, DWORD nHeight, const BYTE aColour[3], std::vector<BYTE>& aOut,
        std::string& sError, DWORD nBorder = 1);

    // An 8-bit BMP slide of nWidth x nHeight (at least 40 x 40) in one colour.
    static BOOL MakeSlide(
        DWORD nWidth, DWORD nHeight, const BYTE aColour[3], std::vector<BYTE>& aOut, std::string& sError);
};
