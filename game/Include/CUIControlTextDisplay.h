// CUIControlTextDisplay: the read-only, scrolling text area of the interface.
#pragma once

#include <vector>

#include "CUIControlBase.h"
#include "CVidFont.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"

class CUIControlTextDisplay : public CUIControlBase {
public:
    // The program option "String Buffer": the number of items a new display keeps (1..32767,
    // default 256). The application object sets it from the ini file.
    static SHORT STRING_BUFFER;

    // bOwnStrings: the display makes its own list of lines (else it shares another's).
    CUIControlTextDisplay(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo, BOOL bOwnStrings);
    ~CUIControlTextDisplay() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // Appends one item (name, text, colours, item data; -1 = the text answers no click) and,
    // with bScrollToItem, scrolls to it. Returns the position of the item's first line.
    POSITION DisplayString(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem);
    // Forgets every item.
    void RemoveAll();

    // Skeleton record of DisplayString calls, kept until the shell's tests read the real lines.
    struct SItem {
        CString sName;
        CString sText;
        COLORREF rgbNameColor;
        COLORREF rgbTextColor;
        LONG nItemData;
        BOOL bScrollToItem;
    };
    std::vector<SItem> m_aItems;

    // The owner fills in the rest of the members.
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    COLORREF m_rgbBackground;
    int m_nMaxStrings;
    int m_nStrings;
    DWORD m_nScrollBarId;
};
