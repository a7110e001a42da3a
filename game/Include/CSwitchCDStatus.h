// CSwitchCDStatus: the disc-swap overlay, drawn instead of the active screen while the resource
// manager waits for a disc (the folder an "CDn:" alias names) to hold a missing archive.
//
// It shows the application's four screen-frame pieces, the picture "GTRCDBG" in the middle of the
// screen, four centred talk-table lines that name the disc and what is sought, and a wrapped note.
// It holds no state about discs: all it shows comes from Display's arguments and the talk table.
//
// Display is called three ways: open (bOpen TRUE, bDraw FALSE) and close (FALSE, FALSE) by the
// thread that waits for the disc, and draw (TRUE, TRUE) by the main thread's synchronous update
// while the prompt is up.
//
// Threads: m_critSect serialises the work of open, close and draw, but the waits for the
// application's display-mode switch (open) and for its input to come back (close) run without
// it, because the main thread that clears those flags may be waiting for it to draw. A draw that
// finds the overlay closed, or the prompt down, draws nothing. While the prompt is up, a demand of
// the overlay's own art whose archive would need a second prompt fails in the resource manager
// (no prompt opens inside a prompt); that piece is then drawn empty.
//
// The frame pieces are mosaics, as the application's frame list names them.
#pragma once

#include <functional>

#include "PlTypes.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

class CVidMode;

class CSwitchCDStatus {
public:
    // The talk-table texts of the four lines and the note.
    static constexpr STRREF STRREF_LINE1 = 16509;
    static constexpr STRREF STRREF_FOUND = 16619;
    static constexpr STRREF STRREF_NOT_FOUND = 16620;
    static constexpr STRREF STRREF_DISC = 16506;
    static constexpr STRREF STRREF_LAST_DISC = 73977;
    static constexpr STRREF STRREF_INSERT = 16508;
    static constexpr STRREF STRREF_NOTE = 20704;
    // The disc whose line 3 has a text of its own instead of the numbered one.
    static constexpr BYTE LAST_DISC = 5;
    // DrawWrappedText flags.
    static constexpr WORD TEXT_RIGHT = 0x10;
    static constexpr WORD TEXT_CENTRE = 0x4;
    static constexpr WORD TEXT_LEFT = 0x8;
    static constexpr WORD TEXT_TOP = 0x20;
    static constexpr WORD TEXT_BOTTOM = 0x80;
    static constexpr WORD TEXT_FONT_HEIGHT = 0x100;
    static constexpr WORD NOTE_FLAGS = 0x148;

    CSwitchCDStatus();
    ~CSwitchCDStatus();

    // Fits the layout to the screen resolution (once, at start-up): SetLayout with the
    // application's double-size flag and the screen size.
    void InitLayout();
    // The 640 x 480 design moved into the middle of a w x h screen (doubled first with bDouble).
    void SetLayout(BOOL bDouble, LONG nScreenWidth, LONG nScreenHeight);
    // With bDraw FALSE opens (bOpen TRUE) or closes the overlay; with bDraw TRUE draws one frame.
    void Display(BOOL bOpen, BOOL bDraw, BYTE nDisc, CString* pName, BYTE bFound);
    // Draws a text wrapped into the box (x, y, size) inside clip (flags above), with a font whose
    // resource the caller holds demanded.
    void DrawWrappedText(CVidMode* pMode, INT x, INT y, const CSize& size, const RECT& clip, const CString& text,
        CVidFont* pFont, WORD flags);

    // The four lines for a disc, a name and the found flag, with fetch giving a strref's text.
    static void ComposeLines(const std::function<CString(STRREF)>& fetch, BYTE nDisc, const CString& sName,
        BYTE bFound, CString aLines[4]);
    // The top of the first of nLines lines of height h in a box at y of height nBoxHeight.
    static LONG FirstLineY(LONG y, LONG nBoxHeight, LONG h, LONG nLines, WORD flags);
    // The left end of a line of width w in a box at x of width nBoxWidth.
    static LONG LineX(LONG x, LONG nBoxWidth, LONG w, WORD flags);

    // The frame is drawn (set by a draw, cleared when it must not be shown).
    DWORD m_bShowFrame;
    // 1 from opening to closing.
    DWORD m_bOpen;
    CVidMosaic m_aFrameCells[4];
    CVidCell m_cellBackground;
    CVidFont m_fontText;
    CVidFont m_fontNote;
    CCriticalSection m_critSect;
    // Set by the application (RestoreDiscSwapPrompt); on closing with it set the active screen is
    // activated again.
    DWORD m_bReactivate;

    // Layout on the screen: the base lines' heights of the four lines and the note box.
    LONG m_aLineY[4];
    RECT m_rNote;

private:
    void Open();
    void Close();
    void Draw(CVidMode* pMode, BYTE nDisc, const CString& sName, BYTE bFound);
    void ReleaseArt();

    // The art demanded at opening (so closing gives back exactly that).
    BOOL m_bArtDemanded;
    // The pieces whose bytes the opening got: bits 0-3 the frame pieces, then these.
    static constexpr DWORD ART_BACKGROUND = 0x10;
    static constexpr DWORD ART_TEXT_FONT = 0x20;
    static constexpr DWORD ART_NOTE_FONT = 0x40;
    DWORD m_nArtLoaded;
};
