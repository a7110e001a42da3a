// CTextDisplayLine and CTextDisplayLineList (see the header).
#include "CTextDisplayLine.h"

#include <algorithm>

// Holds the lines of a text display: a line carries its name, text, colours and item data, and the
// list of lines also remembers the displays attached to it. A new line starts with no boss
// position and a line count of 0.
CTextDisplayLine::CTextDisplayLine(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, int nIndent, int nLine, LONG nItemData)
    : m_sName(sName)
    , m_sText(sText)
    , m_posBoss(NULL)
    , m_nItemData(nItemData)
    , m_rgbNameColor(rgbNameColor)
    , m_rgbTextColor(rgbTextColor)
    , m_nLines(0)
    , m_nIndent(nIndent)
    , m_nLine(nLine)
{
}

// A line without a name: the name is empty and its colour 0.
CTextDisplayLine::CTextDisplayLine(const CString& sText, COLORREF rgbTextColor, int nIndent, int nLine, LONG nItemData)
    : CTextDisplayLine(CString(), sText, 0, rgbTextColor, nIndent, nLine, nItemData)
{
}

CTextDisplayLineList::CTextDisplayLineList(int nBlockSize)
    : CPtrList(nBlockSize)
{
}

CTextDisplayLineList::~CTextDisplayLineList() = default;

// Walks from the head, so the cost grows with the index. A position that is NULL or not found
// gives the number of lines: in a list of three, the head gives 0 and NULL gives 3.
int CTextDisplayLineList::IndexOf(POSITION pos) const
{
    int nIndex = 0;
    POSITION p = GetHeadPosition();
    while (p != NULL && p != pos) {
        GetNext(p);
        nIndex++;
    }
    return nIndex;
}

void CTextDisplayLineList::Attach(CUIControlTextDisplay* pDisplay)
{
    // Attaching the same display twice leaves one entry.
    if (std::find(m_aDisplays.begin(), m_aDisplays.end(), pDisplay) == m_aDisplays.end()) {
        m_aDisplays.push_back(pDisplay);
    }
}

void CTextDisplayLineList::Detach(CUIControlTextDisplay* pDisplay)
{
    // A display that was not attached changes nothing.
    m_aDisplays.erase(std::remove(m_aDisplays.begin(), m_aDisplays.end(), pDisplay), m_aDisplays.end());
}
