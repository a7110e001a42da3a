// CTextDisplayLine: one line of a text display, and CTextDisplayLineList, the list of lines one
// display makes and others may show (ShareStrings).
//
// The lines of one item are consecutive in the list; the item is named by the position of its
// first line (its boss line), which every line of the item keeps in m_posBoss. The list is owned by
// the display that made it; the displays that show it attach themselves, so that a removal can
// move each attached display's top and highlight off the lines it deletes.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CUIControlTextDisplay;

class CTextDisplayLine {
public:
    // A line with a name (the item's first line) or without one; m_nLines 0 and m_posBoss null
    // until the caller has inserted it.
    CTextDisplayLine(const CString& sName, const CString& sText, COLORREF rgbNameColor, COLORREF rgbTextColor,
        int nIndent, int nLine, LONG nItemData);
    CTextDisplayLine(const CString& sText, COLORREF rgbTextColor, int nIndent, int nLine, LONG nItemData);

    POSITION GetBossPos() const { return m_posBoss; }

    CString m_sName; // the item's name with the display's suffix, first line only
    CString m_sText;
    POSITION m_posBoss;
    LONG m_nItemData; // -1: the line answers no click
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    int m_nLines; // first line: the item's number of lines; 0 on the others
    int m_nIndent; // start of the text, pixels from the control's left edge
    int m_nLine; // number of this line within its item
};

class CTextDisplayLineList : public CPtrList {
public:
    explicit CTextDisplayLineList(int nBlockSize = 10);
    ~CTextDisplayLineList() override;

    CTextDisplayLine* GetLine(POSITION pos) const { return static_cast<CTextDisplayLine*>(GetAt(pos)); }
    // Number of this position from the head (the count when pos is null or not in the list).
    int IndexOf(POSITION pos) const;

    // The displays that show this list (the owner included).
    void Attach(CUIControlTextDisplay* pDisplay);
    void Detach(CUIControlTextDisplay* pDisplay);
    const std::vector<CUIControlTextDisplay*>& GetDisplays() const { return m_aDisplays; }

private:
    std::vector<CUIControlTextDisplay*> m_aDisplays;
};
