// CUIControlTextDisplay: the read-only, scrolling text area of the interface.
//
// The display holds items: what one DisplayString adds (an optional name, a text, two colours and
// an item data value). Each item is broken into lines that fit the width and appended to one list
// of CTextDisplayLine; the display draws the list from a top line downwards, one line height per
// line, with each item's name in a second font ahead of its first line. At most m_nMaxStrings items
// are kept (the oldest goes first). Two displays can show one list (ShareStrings). A display names
// at most one scroll bar of its panel, which it keeps in step and which moves it.
//
// Scrolling, the mouse and drawing are in CUIControlTextDisplay_Scroll.cpp.
//
// Threads: screens, input and ticks run on the game-loop thread, Render on the main thread. Every
// change of the list or the top takes the manager's m_csRender for the change and m_csStrings for
// the list; Render holds both. The pixel offset and the smooth-scroll requests, which the tick
// changes and Render reads, are atomics. Counts are int: more than 32,767 lines work.
#pragma once

#include <atomic>

#include "CTextDisplayLine.h"
#include "CUIControlBase.h"
#include "CVidFont.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"

class CUIControlScrollBar;

class CUIControlTextDisplay : public CUIControlBase {
public:
    // The program option "String Buffer": the number of items a new display keeps (1..32767,
    // default 256). The application object sets it from the ini file.
    static SHORT STRING_BUFFER;

    // bOwnStrings: the display makes its own list of lines (else it shows another's after
    // ShareStrings). A record without a text font leaves the display without fonts (the factory
    // refuses such records); a record without a name font measures with the text font alone.
    CUIControlTextDisplay(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo, BOOL bOwnStrings);
    ~CUIControlTextDisplay() override;

    // ---- slots of the control base ---------------------------------------------------------------
    void SetActive(BOOL bActive) override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // The base tooltip step, then the highlight release and one smooth-scroll step.
    void ActivateToolTip(BOOL bOver) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // ---- the display's own hooks -----------------------------------------------------------------
    // Draws the item whose first line is pos in the highlight colour.
    virtual void HighlightItem(POSITION pos);
    // Gives the highlighted item its colours back.
    virtual void UnhighlightItem();
    // Finds the line under the panel point and calls OnItemSelected with its item data.
    virtual void OnItemClick(int x, int y);
    // Empty here; subclasses act on the choice.
    virtual void OnItemSelected(LONG nItemData);

    // ---- fonts ----------------------------------------------------------------------------------
    // Replace a font (not doubled, also at double size) and measure the lines again.
    void SetTextFont(const CResRef& cResFont, COLORREF rgbColor, COLORREF rgbBackground);
    void SetNameFont(const CResRef& cResFont, COLORREF rgbColor, COLORREF rgbBackground);

    // ---- items ----------------------------------------------------------------------------------
    // Appends one item (name, text, colours, item data; -1 = the text answers no click) and,
    // with bScrollToItem, puts it at the top. Returns the position of the item's first line.
    POSITION DisplayString(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem);
    // Adds an item right after the item posBossItem; the top line does not move.
    POSITION InsertString(POSITION posBossItem, const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData);
    void RemoveString(POSITION posBossItem);
    // Forgets every line.
    void RemoveAll();

    // The item's number of lines.
    int GetItemValue(POSITION posBossItem);
    void SetItemData(POSITION posBossItem, LONG nItemData);
    void SetItemNameColor(POSITION posBossItem, COLORREF rgbColor);
    // The item's text colour.
    void SetItemValue(POSITION posBossItem, COLORREF rgbColor);
    void SetItemText(POSITION posBossItem, const CString& sText);
    void SetItemName(POSITION posBossItem, const CString& sName);
    // First line of item n, or NULL.
    POSITION GetParagraphPos(int nItem);
    // First line of the item line nLine belongs to (NULL when there is no such line).
    POSITION GetItemAtLine(int nLine);
    // The text of line nLine (empty when there is no such line).
    void GetLineText(int nLine, CString& sText);
    // Item n's name (as passed, without the suffix) and its lines joined by blanks; FALSE and
    // empty strings when there is no such item.
    BOOL GetItemStrings(int nItem, CString& sName, CString& sText);
    // Item n's text colour; FALSE and 0xFFFFFF when there is no such item.
    BOOL GetItemTextColor(int nItem, COLORREF& rgbColor);
    // The number of lines (0 without a list).
    int GetLineCount() const;

    // ---- scroll bar link and sharing ---------------------------------------------------------------
    // AdjustScrollBar on the linked scroll bar with the top index, the lines and the visible lines.
    void UpdateScrollBar();
    // The linked scroll bar, or NULL when the id names none or another kind of control.
    CUIControlScrollBar* GetScrollBar();
    // Shows the other display's list, keeping its top (or the bottom of its page) in view.
    void ShareStrings(CUIControlTextDisplay* pOldDisplay);

    // ---- scrolling (CUIControlTextDisplay_Scroll.cpp) ------------------------------------------------
    void SetTopString(POSITION pos);
    void ScrollToBottom();
    // Move at once by n lines (taken unsigned; -1: a page less one line).
    void ScrollUp(DWORD nLines);
    void ScrollDown(DWORD nLines);
    // Ask for one smooth line (an arrow press); a repeat while a line is still moving holds.
    void ScrollLineUp();
    void ScrollLineDown();
    // Follows the dragged knob of the scroll bar.
    void ScrollToKnob(int nKnob, int nRange);

    // ---- members ---------------------------------------------------------------------------------
    CTextDisplayLineList* m_plstStrings; // the lines, display order; NULL until shared
    POSITION m_posTopString; // the line drawn at the top
    int m_nTopString; // its index
    std::atomic<SHORT> m_nRenderCount;
    CVidFont m_vfText;
    CVidFont m_vfName;
    int m_nLineHeight; // the taller of the two fonts, at least 1
    std::atomic<int> m_nScrollOffset; // pixel offset of the top line, -m_nLineHeight .. 0
    std::atomic<int> m_nScrollUp; // lines still to scroll smoothly
    std::atomic<int> m_nScrollDown;
    std::atomic<BOOL> m_bScrollUpHeld; // keep scrolling while an arrow is held
    std::atomic<BOOL> m_bScrollDownHeld;
    int m_nMaxStrings;
    int m_nVisibleLines;
    int m_nStrings; // number of items
    DWORD m_nScrollBarId; // the linked scroll bar, -1 none
    COLORREF m_rgbNameColor;
    COLORREF m_rgbBackground;
    COLORREF m_rgbTextColor;
    COLORREF m_rgbHighlightColor;
    POSITION m_posHighlight;
    COLORREF m_rgbSavedTextColor;
    COLORREF m_rgbSavedNameColor;
    CCriticalSection m_csStrings;
    BOOL m_bNameOwnColors; // the font keeps the colours of its bitmap
    BOOL m_bTextOwnColors;
    CString m_sNameSuffix;
    int m_nIndentLines; // lines of an item indented past the name; 0 all
    BOOL m_bOwnStrings;
    BOOL m_bNameColumn;

    // Called by the list when it deletes the lines of the item posBossItem: moves the top to
    // posNext (the line after the item, or the tail) when it lies in the item, and drops a
    // highlight of the item. Lines are still in the list.
    void OnItemRemoving(POSITION posBossItem, POSITION posNext);
    // Called when the list empties.
    void OnListEmptied();

protected:
    // Lays one item out after posAfter; the number of lines made and the first position.
    int LayoutString(POSITION posAfter, const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, POSITION& posFirst);
    // The base indent: 3, or 6 at double size.
    int GetBaseIndent() const;
    BOOL IsDoubleSize() const;
    // Height of a font, 0 without its resource.
    static int MeasureFontHeight(CVidFont& font);
    void MeasureLines();
    // Whether the font accepts colours (not its bitmap's own).
    BOOL FontTakesColors(BOOL bOwnColors);
    // The line position at an index (NULL past the end).
    POSITION LineAt(int nIndex) const;
    // Index counted again from the head to m_posTopString.
    void RecountTop();
    // Panel repaint of the control's rectangle and the control's own InvalidateRect.
    void Repaint();
    // Line index under the panel point; FALSE when outside the control.
    BOOL LineUnder(int x, int y, int& nLine);
    // The smooth step of one tick.
    void SmoothScrollStep();
    // The manager's m_csRender (NULL without a manager).
    CCriticalSection* GetRenderLock() const;
};
