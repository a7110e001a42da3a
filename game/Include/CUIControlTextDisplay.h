// CUIControlTextDisplay: the read-only scrolling text area of a panel.
//
// TEMPORARY stand-in (replaced by issue 19): no layout and no drawing. Each DisplayString is kept
// as one item (the oldest dropped beyond m_nMaxStrings) and recorded in CStandInLog as
// "CUIControlTextDisplay::DisplayString <panel id> <control id> <text length>".
#pragma once

#include <vector>

#include "CUIControlBase.h"
#include "afx/CString.h"

class CUIControlTextDisplay : public CUIControlBase {
public:
    // One item as DisplayString received it.
    struct SItem {
        CString sName;
        CString sText;
        COLORREF rgbNameColor;
        COLORREF rgbTextColor;
        LONG nItemData;
        BOOL bScrollToItem;
    };

    // The program option "String Buffer": the number of items a new display keeps (1..32767,
    // default 256). The application object sets it from the ini file.
    static SHORT STRING_BUFFER;

    CUIControlTextDisplay(CUIPanel* pPanel, DWORD nId);
    ~CUIControlTextDisplay() override;

    // Appends one item (name, text, colours, item data; -1 = the text answers no click) and,
    // with bScrollToItem, scrolls to it. Returns the position of the item (1-based here).
    virtual LONG DisplayString(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem);
    // Forgets every item.
    virtual void RemoveAll();

    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    COLORREF m_rgbBackground;
    SHORT m_nMaxStrings;
    SHORT m_nStrings;
    DWORD m_nScrollBarId;
    // The items held (stand-in record).
    std::vector<SItem> m_aItems;
};
