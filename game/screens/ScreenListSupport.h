// ScreenListSupport: what the record and generation screens' name lists share (portrait files,
// sound sets, character files): one row per name in a text display.
#pragma once

#include "CUIControlTextDisplay.h"
#include "afx/CStringList.h"

namespace ScreenListSupport {

// The colour of the row picked in a list, and the colour of the row under the pointer.
constexpr COLORREF SELECTED_ROW_COLOR = 26367;
constexpr COLORREF LIST_HIGHLIGHT_COLOR = 47103;
// The display keeps as many rows as the name lists can give.
constexpr INT LIST_LINE_LIMIT = 0x7FFF;

// Empties the list control and shows one row per name (an empty heading in the display's heading
// colour), the row nSelected in the picked colour and the others in the display's text colour,
// each row's number as its marker, from the first line.
inline void FillNameRows(CUIControlTextDisplay* pText, const CStringList& lNames, INT nSelected)
{
    pText->RemoveAll();
    pText->m_rgbHighlightColor = LIST_HIGHLIGHT_COLOR;
    pText->m_nMaxStrings = LIST_LINE_LIMIT;
    INT nRow = 0;
    POSITION pos = lNames.GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = lNames.GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            nRow == nSelected ? SELECTED_ROW_COLOR : pText->m_rgbTextColor, nRow, FALSE);
        nRow++;
    }
    pText->SetTopString(pText->GetParagraphPos(0));
}

// Moves the picked colour of a list from row nOld to row nNew (either -1 for none): the old row
// takes the display's text colour again.
inline void MoveSelectedRow(CUIControlTextDisplay* pText, INT nOld, INT nNew)
{
    if (pText == NULL) {
        return;
    }
    if (nOld != -1) {
        if (POSITION pos = pText->GetParagraphPos(nOld)) {
            pText->SetItemValue(pos, pText->m_rgbTextColor);
        }
    }
    if (nNew != -1) {
        if (POSITION pos = pText->GetParagraphPos(nNew)) {
            pText->SetItemValue(pos, SELECTED_ROW_COLOR);
        }
    }
}

} // namespace ScreenListSupport
