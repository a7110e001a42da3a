// CUIControlEdit: the one-line text entry field.
//
// Character names, save names, addresses, the chat and console lines. The field takes the
// keyboard capture when its text area is clicked, receives raw virtual-key codes and turns them
// into characters with fixed US-layout tables (letters follow the case mode, Shift and Caps Lock),
// handles double-byte text and the input method's committed string, the clipboard (plain text),
// a history of entered lines, and scrolls its text sideways to keep the cursor in view. Screens
// derive their own fields and override OnKeyDown (calling this one) and OnEditReturn.
//
// Threads: keys, clicks and SetText arrive on the game-loop thread; Render runs on the main
// thread under the manager's m_csRender. Every change of what Render reads (text, cursor, first
// visible index) takes m_csRender for the change only; screen calls, OnEditReturn and the end of
// the capture run with it released. The clipboard is read and written outside it.
#pragma once

#include <atomic>

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"

class CUIControlEdit : public CUIControlBase {
public:
    // Entries of the history.
    static constexpr int HISTORY_SIZE = 10;
    // The text never grows past this many bytes (the cursor is 16-bit).
    static constexpr int MAX_TEXT_LENGTH = 32767;

    // Asserts "panel != NULL && controlInfo != NULL"; the members from the edit record, positions
    // and the text offset doubled at double size. bRestoreOnCancel: a click outside the text area
    // puts back the text saved when editing began.
    CUIControlEdit(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel);
    ~CUIControlEdit() override;

    // An active field registers its font with the renderer, an inactive one unregisters it.
    void SetActive(BOOL bActive) override;
    // Editing ends: the input-method window closes, the screen's edit keys go back.
    void KillFocus() override;
    // Editing begins: the text is saved, the cursor goes to the end, the screen's edit keys on.
    void SetFocus() override;
    BOOL OnLButtonDown(int x, int y) override;
    BOOL OnRButtonDown(int x, int y) override;
    void OnKeyDown(WORD nKey) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // Enter: the line entered; empty here.
    virtual void OnEditReturn(CString sText);
    virtual CString GetText();
    // The saved text becomes sText; a different text replaces the field's (at most
    // MAX_TEXT_LENGTH bytes kept), the cursor to its end while editing.
    virtual void SetText(CString sText);

    // The text area: the control's position + the text offset, with the size of the focused or
    // unfocused field image (panel coordinates).
    RECT GetTextArea();
    // Moves the first visible index right until the cursor fits in the text area.
    void ScrollToCursor();

    CVidMosaic m_mosBackground;
    CVidMosaic m_mosFieldFocused;
    CVidMosaic m_mosFieldUnfocused;
    CVidCell m_vcCursor;
    POINT m_ptTextOffset;
    CVidFont m_vfFont;
    WORD m_nMaxLength;
    WORD m_nCaseMode; // 0: Shift and Caps Lock decide; 2: lower case; other: upper case
    WORD m_nInputMode; // 2: letters and spaces refused; handed to EnableEditKeys
    std::atomic<SHORT> m_nRenderCount; // under the manager's m_csInvalidate; read by NeedRender without it
    std::atomic<BOOL> m_bFocused;
    CString m_sText;
    CString m_sSavedText;
    SHORT m_nCursor; // -1 while the field has no keyboard
    int m_nFirstVisible;
    BYTE m_nHistoryPos;
    BYTE m_nHistoryCount; // entries in use, 1 to HISTORY_SIZE (the console line sets 10)
    CString m_aHistory[HISTORY_SIZE];
    BOOL m_bRestoreOnCancel;
    BYTE m_bDropFocusOnEnter;
    BYTE m_bRefreshFontTexture; // one-shot: the font's texture refreshed before the next draw

protected:
    // The application's double-byte flag and input-method switch.
    static BOOL IsDBCS();
    static BOOL IsIMEEnabled();
    // Bytes the character at nIndex takes (2 for a double-byte pair).
    int CharLength(const CString& sText, int nIndex) const;
    // Width of bytes [nStart, nEnd) of the text in the field's font; 0 without a font.
    int TextWidth(const CString& sText, int nStart, int nEnd);
    // Inserts the bytes at the cursor (under m_csRender); the cursor advances by nAdvance.
    void InsertAtCursor(const CString& sInsert, int nAdvance);
    // Ends the keyboard capture: the holder's KillFocus, then the manager forgets it.
    void EndCapture();
    // Copies the text to the clipboard / pastes the clipboard's text at the cursor.
    void CopyToClipboard();
    void PasteFromClipboard();
    // History entry 0 becomes the text (when it differs), OnEditReturn, the capture ends when
    // asked.
    void OnEnter();
    // The IME window's rectangle into the panel (F3 and the process key).
    void OpenImeWindow();
    // Closes the IME window and forgets its rectangle and font on the panel.
    void CloseImeWindow();
};
