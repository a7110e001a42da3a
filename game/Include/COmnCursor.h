// COmnCursor: the game's mouse pointer.
//
// The application object builds one at start-up (CTavrelTessel::m_pObjectCursor); the starting
// screen loads its pictures once, screens choose the pointer by number and re-apply it to their
// display mode on every tick. The cursor does not draw itself: it hands the current picture to
// the active screen's display mode, which draws it as the pointer.
//
// Cursor numbers: even 0 to 46 pick a sequence of the BAM "CURSORS" (the next, odd, sequence
// while m_bPressed is set); 100 the scroll arrow of "CURSARW" chosen by m_nScrollDirection; 101
// the tooltip scroll; 102 an item icon.
//
// TEMPORARY stand-in (replaced by issue 22): picture cursors 0-46 and the scroll arrows are real;
// the tooltip scroll (101: its number and the game's cursor state, not its picture), item pointers
// (102) and grey are only recorded in CStandInLog, as are
// LoadCursors ("COmnCursor::LoadCursors <BAMs found>") and every SetCursor call
// ("COmnCursor::SetCursor <cursor> <force> <number>").
//
// Threads: used from the main thread (input, render) and the game-loop thread (ticks); the
// display mode's pointer operations lock themselves; the cursor holds no lock.
#pragma once

#include "CResRef.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"

class CUIControlBase;
class CVidMode;

class COmnCursor {
public:
    COmnCursor();
    ~COmnCursor();

    COmnCursor(const COmnCursor&) = delete;
    COmnCursor& operator=(const COmnCursor&) = delete;

    // Requests "CURSARW", "CURSORS" and "TOOLSCRL" and makes the pointer visible. With logging on
    // one log line names the BAMs that were found.
    void LoadCursors();
    // Shows cursor nCursor with nNumber (-1 none) beside it. Nothing changes unless bForce is set,
    // the number differs from the current one or the display mode shows another number.
    void SetCursor(INT nCursor, BOOL bForce, INT nNumber);
    // Re-applies the current pointer (or none while not visible) to pVidMode.
    void ApplyToVidMode(CVidMode* pVidMode);
    // Greys the pointer or not (recorded).
    void SetGreyScale(BOOL bGrey);
    // The tooltip of a control: recorded ("COmnCursor::SetToolTip <strref> <owner id or -> <key1>
    // <key2> <text>"); with a strref other than -1 the cursor number and the game's cursor state
    // become 101 and the owner is kept for KillToolTip.
    void SetToolTip(STRREF* pStrRef, CUIControlBase* pOwner, SHORT nKey1, SHORT nKey2, CString sPrefix);
    // A tooltip with free text (recorded; with a strref or a text the cursor number and the game's
    // cursor state become 101 and the owner is kept).
    void ShowToolTipText(STRREF* pStrRef, CUIControlBase* pOwner, CString* pText);
    // An item icon on the pointer (recorded); returns the previous cursor number.
    INT SetItemPointer(const CResRef& cIcon, BYTE bAnimate, INT nNumber);
    // The cell of the current cursor.
    CVidCell* GetCurrentCell();

    BOOL m_bVisible;
    CVidCell m_vcCursors;
    CVidCell m_vcArrows;
    CVidCell m_vcItem;
    CVidCell m_vcToolTip;
    INT m_nCurrentCursor;
    INT m_nScrollDirection;
    BOOL m_bPressed;
    CUIControlBase* m_pToolTipOwner;
    BYTE m_bAnimateItem;

private:
    // The display mode of the active screen (NULL without one).
    static CVidMode* ActiveVidMode();
    // The "CURSARW" sequence for m_nScrollDirection.
    WORD ArrowSequence() const;
    // The pointer must be drawn again.
    static void ResetPointerRedraw();
    // The tooltip state: the owner kept, cursor number and game cursor state 101.
    void EnterToolTipState(CUIControlBase* pOwner);
};
