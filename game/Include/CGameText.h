// CGameText: a short text floating over a point of an area for a few seconds (an information
// point's text, a display message's text, a creature's line). It lives on the area's top list,
// lays its text out into centred lines in the font "FLOATTXT" (a second pass balances the line
// lengths), lives nTicksPerLine ticks per line plus one more nTicksPerLine, fades to grey in its
// last nFadeTicks ticks and then removes itself. It is never saved and ages while the game is
// paused.
//
// Threads: construction, SetText (under the caller's deny on the text) and the update run on the
// game loop; Render runs on the main thread under the area's render locking and reads the lines,
// the lifetime and the position.
#pragma once

#include <vector>

#include "CGameObject.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "afx/CString.h"

class CGameText : public CGameObject {
public:
    // The drawing flags: transparent, clear-fill preparation, draw with the tint.
    static constexpr DWORD RENDER_FLAGS = 0x20101;
    // The text margins inside its box (none).
    static const LONG HORIZONTAL_MARGIN;
    static const LONG VERTICAL_MARGIN;

    // A new text in pArea at pos (raised by posZ), or NULL when the object table refused it (it
    // then leaves nothing behind).
    static CGameText* CreateText(CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE nTicksPerLine,
        BYTE nFadeTicks, const char* text);
    ~CGameText() override;

    // Shows sText over pObject for 30 ticks a line with a 15-tick fade (the display messages):
    // a scripted object's floating text is given the new text while it is still up, otherwise a
    // new one is made and remembered. Nothing for an object in no area or an empty text.
    static void ShowOver(CGameObject* pObject, const CString& sText);

    // Replaces the text, restarts the lifetime and moves the text to pos.
    void SetText(const CPoint& pos, LONG posZ, BYTE nTicksPerLine, BYTE nFadeTicks, const char* text);

    void AIUpdate() override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    // The base rule without bActive: floating texts age while the clock stands still.
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;

    CVidCell m_background;
    CVidFont m_font;
    WORD m_nTimeLeft;
    WORD m_nFadeTime;
    BYTE m_nMaxLines;
    std::vector<CString> m_szLine; // m_nMaxLines entries; grows only
    BYTE m_nLines;

private:
    CGameText(CGameArea* pArea, const CPoint& pos, LONG posZ, BYTE nTicksPerLine, BYTE nFadeTicks,
        const char* text);
    // The text box: the background's frame, else the screen less 1 in each direction.
    CSize GetBox();

    BOOL m_bRegistered;
};
