// CUIControlEditMultiLine: the multi-line text area (notes, biographies), and
// CUIControlEditMultiLineNote, the form that drives a linked scroll bar.
//
// The text is one byte string with two kinds of line break: the line feed (10), typed with Enter
// or pasted, ends a paragraph; the carriage return (13) is a soft break the field puts in where it
// wraps a line. Lines are the pieces between breaks of either kind (a break belongs to no line);
// a text that is not empty has one line more than it has breaks, an empty one has none. GetText
// hands out the text without soft breaks. A line is wrapped before it reaches the width limit
// W = the text area's width - 10 pixels. The text has no maximum length.
//
// The field shares the single-line field's record, font, cursor, case and input rules. It scrolls
// by whole lines, keeps a selection made with Shift and the mouse (m_nSelAnchor .. m_nSelEnd,
// both set), and keeps the clipboard's text with its soft breaks.
//
// Threads: input, SetText and the scrolling operations run on the game-loop thread and change the
// text and the line state under the manager's m_csRender; Render runs on the main thread inside
// m_csRender. m_nRenderCount is written under the manager's m_csInvalidate.
//
// Who implements what:
//   ui/CUIControlEditMultiLine.cpp       construction, focus, layout, scrolling, mouse, drawing
//   ui/CUIControlEditMultiLine_Keys.cpp  OnKeyDown, the character tables, the clipboard
#pragma once

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidFont.h"

class CUIControlEditMultiLine : public CUIControlBase {
public:
    // The soft break the field inserts, and the hard break.
    static constexpr char SOFT_BREAK = '\r';
    static constexpr char HARD_BREAK = '\n';
    // The selected text's colour.
    static constexpr COLORREF SELECTION_COLOR = RGB(200, 60, 60);
    // Re-wrap modes: after one inserted character, after one deleted character, full.
    static constexpr int LAYOUT_INSERT = 1;
    static constexpr int LAYOUT_DELETE = 2;
    static constexpr int LAYOUT_FULL = 3;

    // Asserts "panel != NULL && controlInfo != NULL". The record is read by the multi-line reader
    // (which hands the case mode at +0x66 in nMaxLength and the input mode at +0x68 in nCase).
    CUIControlEditMultiLine(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel);
    ~CUIControlEditMultiLine() override;

    void SetActive(BOOL bActive) override;
    void KillFocus() override;
    void SetFocus() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnRButtonDown(int x, int y) override;
    void OnKeyDown(WORD nKey) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // The colours of the text and of the font's background.
    virtual void SetTextColors(COLORREF rgbText, COLORREF rgbBackground);
    // Enter puts a line break in instead; nothing here.
    virtual void OnEditReturn(CString sText);
    // The text without soft breaks.
    virtual CString GetText();
    // m_sSavedText = text; a new text puts the cursor at 0 and is wrapped.
    virtual void SetText(CString sText);
    // Brings the cursor's line into view.
    virtual void EnsureCursorVisible();

    // The text becomes empty: no lines, first line and cursor 0.
    void ClearText();

    // Scrolling, called by the linked scroll bar; each updates the scroll bar and repaints.
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp(DWORD nLines);
    void ScrollPageDown(DWORD nLines);
    void ScrollToPosition(int nPosition, int nRange);
    void ScrollToEnd();
    // Places the linked scroll bar's knob; nothing without one.
    virtual void UpdateScrollBar();

    // Full re-wrap; returns m_nTotalLines.
    int Rewrap();
    // Re-wrap after an edit (LAYOUT_INSERT, LAYOUT_DELETE, LAYOUT_FULL).
    void UpdateLayout(int nMode);
    // The text index under a point relative to the text origin.
    int HitTest(int x, int y);
    // The number of lines of the current text (0 when empty).
    int CountLines() const;
    // The line that holds text index n (its closing break included).
    int LineOfIndex(int n) const;
    // The first byte of line nLine (the text length when there are fewer lines).
    int LineStart(int nLine) const;
    // The index of the closing break of the line starting at nStart, or the text length.
    int LineEnd(int nStart) const;
    BOOL HasSelection() const { return m_nSelAnchor != -1 && m_nSelEnd != -1; }

    // ---- members, in declaration order ------------------------------------------------------
    CVidCell m_vcCursor;
    POINT m_ptTextOffset;
    CVidFont m_vfFont;
    WORD m_nCaseMode;
    WORD m_nInputMode;
    SHORT m_nRenderCount;
    BOOL m_bFocused;
    CString m_sText;
    CString m_sSavedText;
    int m_nCursor;
    int m_nFirstLine;
    BOOL m_bRestoreOnCancel;
    BYTE m_bRecountVisible;
    int m_nVisibleLines;
    int m_nTotalLines;
    COLORREF m_rgbText;
    COLORREF m_rgbBackground;
    BYTE m_bDragging;
    int m_nSelAnchor;
    int m_nSelEnd;

protected:
    // The width limit of a line.
    int WidthLimit() const { return m_nWidth - 10; }
    // The font's line height, at least 1.
    int LineHeight();
    // Computes m_nVisibleLines the first time it is needed.
    void RecountVisible();
    // Width of nLength bytes of the text from nStart (0 without a font).
    int Width(int nStart, int nLength);
    int Width(const CString& s);
    // The smallest n in 0 .. nLength with Width(nStart, n) >= nLimit; nLength + 1 when none.
    int FirstPrefixAtLeast(int nStart, int nLength, int nLimit);
    // Inserting and removing bytes, moving the cursor with its text (a soft break put in exactly
    // at the cursor leaves the cursor at the end of the upper line).
    void InsertAt(int nIndex, const CString& s);
    void RemoveAt(int nIndex, int nCount);
    // The incremental re-wraps; FALSE when they gave up for a full re-wrap.
    BOOL LayoutAfterInsert();
    BOOL LayoutAfterDelete();
    // Moves the last word of the line [nStart, nEnd) down; FALSE when it cannot.
    BOOL MoveLastWordDown(int nStart, int& nEnd);
    // Ends the keyboard capture: KillFocus of the capture holder, which is cleared.
    void EndKeyboardCapture();
    // The restore of a click outside the text area while focused.
    void CancelEdit();
    // Whether the application's double-byte flag is set.
    static BOOL DBCSFlag();
    // Whether cutting the text before index n would split a double-byte pair (DBCS flag).
    BOOL SplitsPair(int n) const;
    BOOL IsLead(int n) const;

    // ---- keys (CUIControlEditMultiLine_Keys.cpp) ----------------------------------------------
    // The edit part of OnKeyDown; FALSE for a refused key (no repaint). Sets bEndCapture for
    // Escape.
    BOOL HandleKey(WORD nKey, BOOL& bEndCapture);
    void PutIn(const CString& s, BOOL bTyped);
    void RemoveSelection();
    void BeginMove();
    void EndMove(BOOL bEnsureVisible);
    // The line-column rule: the cursor to nTargetLine, keeping its pixel column.
    void MoveToLine(int nTargetLine);
    void Copy(BOOL bCut);
    void Paste();
    void OpenImeWindow();
};

class CUIControlEditMultiLineNote : public CUIControlEditMultiLine {
public:
    // The scroll bar id from the record at +0x36 (-1 none).
    CUIControlEditMultiLineNote(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditMultiLineNote() override;

    void EnsureCursorVisible() override;
    void UpdateScrollBar() override;

    DWORD m_nScrollBarId;
    BYTE m_bFlag0;
    BYTE m_bFlag1;
    BYTE m_bScrollUpHeld;
    BYTE m_bScrollDownHeld;
};
