// CVidCellToolTip: the tooltip scroll that the pointer becomes over a control with a tooltip.
//
// A sprite cell on the BAM "TOOLSCRL": sequence 0 is the scroll's middle, sequence 1 its left end
// and sequence 2 its right end (both animated while the scroll unrolls). The scroll shows up to
// two lines of text in the font "TOOLFONT". It replaces four slots of the cell, so that the video
// mode draws it as any pointer: the frame advance (one unrolling step per update), the surface
// drawing, the frame rectangle and the background save (which cover the whole scroll).
//
// Geometry: m_nWidth is the distance between the centres of the two ends; closed, the ends touch
// (half the left end's width plus half the right end's); open, the room between them is the text
// width. The scroll stands with its top at the pointer and its middle under it, moved to stay
// inside the clip rectangle. The frame rectangle latches m_nWidth into m_nDrawnWidth, which the
// drawing then uses, so that the background save and the drawing agree.
//
// Threads: the cursor (COmnCursor) changes the scroll while it holds the display mode's pointer
// lock, under which the main thread draws it; the drawing reads only the cell's own state.
#pragma once

#include "CSound.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CVidCellToolTip : public CVidCell {
public:
    // States of the scroll.
    static constexpr BYTE STATE_OPENING = 0;
    static constexpr BYTE STATE_CLOSING = 1; // no operation enters it
    static constexpr BYTE STATE_OPEN = 2;
    static constexpr BYTE STATE_CLOSED = 3;
    // Width of the whole scroll, ends included.
    static constexpr SHORT MAX_WIDTH = 128;
    // Pixels the scroll unrolls by per update.
    static constexpr SHORT UNROLL_STEP = 8;
    // The text and background colours of the font.
    static constexpr COLORREF TEXT_COLOR = 0x000A32;
    static constexpr COLORREF BACKGROUND_COLOR = 0x6EAADC;
    // The channel of the opening sound.
    static constexpr INT PAPER_CHANNEL = 5;

    // The font, the two empty lines and the "PAPER" sound; state closed.
    CVidCellToolTip();
    ~CVidCellToolTip() override;

    // After the BAM is set: sequence 0, state closed, the font "TOOLFONT" with its colours, the
    // maximum width, end frames 0, both widths closed, the frame counts of the ends, no text.
    void Initialize();
    // Closed: end frames 0, m_nWidth the closed width.
    void Reset();
    // Starts unrolling with the paper sound.
    void Open();

    // Lays sText out in at most two lines within the inner width less 8 pixels.
    void SetText(const CString& sText);
    // sFirst as the first line as it is, sRest laid out in the second.
    void SetTextLines(const CString& sFirst, const CString& sRest);

    // The room between the current ends at full width.
    SHORT GetInnerWidth();
    // Half the current left end's width plus half the right end's.
    SHORT GetHalfEndsWidth();

    // ---- cell slots ------------------------------------------------------------------------------

    // One unrolling step: while opening, both ends advance a frame and the width grows by 8 until
    // it reaches the text width plus half the ends; then the scroll is open. TRUE.
    BOOL FrameAdvance() override;
    // Draws the scroll (middle, text, right end, left end) through the FX surface onto surface
    // nSurface for a pointer at (x, y), cut to rClip. A part that cannot be drawn is reported and
    // the scroll left out of the frame.
    BOOL Render(INT nSurface, INT x, INT y, const RECT& rClip, CVidPoly* pPolygons, INT nPolygons,
        DWORD dwFlags, INT nTransVal) override;
    using CVidCell::Render;
    // The rectangle the scroll covers for a pointer at (x, y), cut to rClip; latches the width.
    void GetFrameRect(INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend) override;
    // Copies that rectangle of nSrcSurface to (0, 0) of nDestSurface; the rectangle in *pRect.
    void SaveBackground(INT nSrcSurface, INT nDestSurface, INT x, INT y, const RECT& rClip, RECT* pRect,
        BOOL bExtend) override;

    // ---- members ---------------------------------------------------------------------------------
    CVidFont m_vidFont;
    CString m_sLines[2];
    CSound m_sndPaper;
    SHORT m_nLeftFrame;
    SHORT m_nRightFrame;
    SHORT m_nWidth;
    SHORT m_nDrawnWidth;
    BYTE m_nState;
    SHORT m_nMaxWidth;
    SHORT m_nTextWidth;
    SHORT m_nLeftFrames;
    SHORT m_nRightFrames;

private:
    // Width and height of frame nFrame of sequence nSequence (0, 0 when there is none).
    CSize PieceSize(WORD nSequence, SHORT nFrame);
    // The height of the scroll: the tallest of its three current pieces.
    LONG ScrollHeight();
    // The scroll's screen rectangle for m_nDrawnWidth and a pointer at (x, y), moved inside rClip.
    RECT ScrollRect(INT x, INT y, const RECT& rClip);
    // m_nTextWidth from the lines: the widest plus 8, at most the inner width.
    void UpdateTextWidth();
    // Draws piece (nSequence, nFrame) with its top-left at (left, top) of the locked FX surface,
    // within rClip.
    BOOL RenderPiece(
        CVidMode* pMode, WORD nSequence, SHORT nFrame, LONG left, LONG top, const RECT& rClip, DWORD dwFlags);
};
