// COmnCursor: the game's mouse pointer.
//
// The application object builds one at start-up (CTavrelTessel::m_pObjectCursor); the starting
// screen loads its pictures once, screens choose the pointer by number and re-apply it to their
// display mode on every update. The cursor does not draw itself: it hands the current picture to
// the active screen's display mode, which draws it as the pointer.
//
// Cursor numbers: even 0 to 46 pick sequence n of the BAM "CURSORS" (n + 1 while m_bPressed is
// set); 100 the scroll arrow of "CURSARW" chosen by m_nScrollDirection; 101 the tooltip scroll
// ("TOOLSCRL", CVidCellToolTip) that unrolls under the pointer with up to two lines of text; 102
// an item icon. 0 is the normal pointer.
//
// Test hook: while COmnCursor::s_pfnTrace is set, each public call passes it one line naming the
// call and its arguments ("COmnCursor::SetCursor <cursor> <force> <number>",
// "COmnCursor::SetToolTip <strref> <owner id or -> <key1> <key2> <prefix>",
// "COmnCursor::ShowToolTipText <strref> <text>", "COmnCursor::SetItemPointer <icon> <animate>
// <number>", "COmnCursor::SetGreyScale 1", "COmnCursor::LoadCursors <BAMs found>"); calls the
// cursor makes on itself are not passed. Production code never sets it.
//
// Threads: the pointer is chosen on the main thread (input) and the game-loop thread (ticks,
// object updates). m_csCursor (recursive) is held through each public operation. While a cell
// that is or becomes the pointer changes (sequence, frame, tint, the tooltip's text and state),
// the display mode's m_csPointer is held too, under which the main thread draws the pointer; the
// application's pointer redraw state is reset after that lock is released. Lock order: m_csCursor,
// then CTessel::m_csPointer, then the mode's m_csPointer. An area's lock may be held when
// m_csCursor is taken, never the reverse.
#pragma once

#include "CResRef.h"
#include "CVidCell.h"
#include "CVidCellToolTip.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

class CUIControlBase;
class CVidMode;

class COmnCursor {
public:
    // Cursor numbers with a meaning of their own.
    static constexpr INT CURSOR_NORMAL = 0;
    static constexpr INT CURSOR_LAST_PICTURE = 46;
    static constexpr INT CURSOR_SCROLL = 100;
    static constexpr INT CURSOR_TOOLTIP = 101;
    static constexpr INT CURSOR_ITEM = 102;
    // Tint of the grey pointer and the pointer render flags it sets.
    static constexpr COLORREF GREY_TINT = 0xB4B4B4;
    static constexpr DWORD GREY_FLAGS = 0x20000 | 0x80000;
    // The talk-table text put before a key bound with Ctrl ("CTRL-" when it has none).
    static constexpr STRREF STRREF_CTRL = 3587;

    // The test hook of the header's comment (nullptr: nothing is passed). Set before any thread
    // uses a cursor and cleared after; called under m_csCursor.
    static void (*s_pfnTrace)(const char* szLine);

    // The four cells, the tooltip's font, lines and sound; not visible, no cursor (-1).
    COmnCursor();
    ~COmnCursor();

    COmnCursor(const COmnCursor&) = delete;
    COmnCursor& operator=(const COmnCursor&) = delete;

    // Requests "CURSARW", "CURSORS" and "TOOLSCRL", sets the tooltip up and makes the pointer
    // visible. With logging on one log line names the BAMs that were found.
    void LoadCursors();
    // Shows cursor nCursor with nNumber (-1 none) beside it. Grey goes off first; nothing more
    // changes unless bForce is set, the number differs from the current one or the display mode
    // shows another number. Leaving the tooltip resets its owner's tooltip.
    void SetCursor(INT nCursor, BOOL bForce, INT nNumber);
    // Re-applies the current pointer (or none while not visible) to pVidMode, one animation step
    // each call. The item pointer without its icon is an assertion ("FALSE"): the icon is chosen
    // with SetItemPointer.
    void ApplyToVidMode(CVidMode* pVidMode);
    // Greys the current pointer (tint 0xB4B4B4, pointer flags 0x20000 | 0x80000) or not.
    void SetGreyScale(BOOL bGrey);
    // The tooltip of a control: the key bound to it (when the game shows keys on tooltips) and the
    // talk-table text, in at most two lines. Nothing for a strref of -1.
    void SetToolTip(STRREF* pStrRef, CUIControlBase* pOwner, SHORT nKey1, SHORT nKey2, CString sPrefix);
    // A tooltip with free text, alone, after the strref's text, or split at its first line break.
    // Nothing for a strref of -1 with an empty text.
    void ShowToolTipText(STRREF* pStrRef, CUIControlBase* pOwner, CString* pText);
    // Puts the icon on the pointer ("NOICON" when it cannot be loaded, cursor 0 when that cannot
    // either); returns the previous cursor number.
    INT SetItemPointer(const CResRef& cIcon, BYTE bAnimate, INT nNumber);
    // The cell of the current cursor (101 tooltip, 102 item, 100 arrows, any other the cursors).
    CVidCell* GetCurrentCell();
    // Shows or hides the pointer from the next ApplyToVidMode on; the flag is written under
    // m_csCursor, under which the main thread reads it.
    void SetVisible(BOOL bVisible);

    // ---- members, in declaration order -----------------------------------------------------------
    // Written through SetVisible (or under m_csCursor).
    BOOL m_bVisible;
    CVidCell m_vcCursors;
    CVidCell m_vcArrows;
    CVidCell m_vcItem;
    CVidCellToolTip m_vcToolTip;
    INT m_nCurrentCursor;
    INT m_nScrollDirection;
    BOOL m_bPressed;
    CUIControlBase* m_pToolTipOwner;
    BYTE m_bAnimateItem;
    // Held through each public operation (see the file comment).
    CCriticalSection m_csCursor;
    // A control that is going away stops being the tooltip's owner (under the cursor's lock: the
    // game loop sets the owner while the main thread may destroy controls).
    void ForgetToolTipOwner(CUIControlBase* pControl);

private:
    // Formats one line for s_pfnTrace when it is set.
    static void Trace(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
    // The display mode of the active screen (NULL without one).
    static CVidMode* ActiveVidMode();
    // The "CURSARW" sequence for m_nScrollDirection.
    WORD ArrowSequence() const;
    // The pointer must be drawn again (under the application's pointer lock).
    static void ResetPointerRedraw();
    // SetCursor without the trace line.
    void SetCursorInternal(INT nCursor, BOOL bForce, INT nNumber);
    // SetGreyScale without the trace line.
    void SetGreyScaleInternal(BOOL bGrey);
    // The owner of a tooltip that the pointer leaves hears of it and is forgotten.
    void ReleaseToolTipOwner();
    // The tooltip shows: the owner kept, the pointer and the game's pointer state 101.
    void EnterToolTipState(CUIControlBase* pOwner);
    // The key text of key-map entry nKey into sKeys; FALSE when it names no key.
    static BOOL KeyText(SHORT nKey, CString& sKeys);
    // The talk-table text of a strref; FALSE when it has none.
    static BOOL FetchText(STRREF strref, CString& sText);
};
