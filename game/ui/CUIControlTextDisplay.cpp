// CUIControlTextDisplay (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIControlTextDisplay.h"

#include "CStandInLog.h"
#include "CUIPanel.h"

SHORT CUIControlTextDisplay::STRING_BUFFER = 256;

CUIControlTextDisplay::CUIControlTextDisplay(CUIPanel* pPanel, DWORD nId)
    : CUIControlBase(pPanel, nId)
    , m_rgbNameColor(0xFFFFFF)
    , m_rgbTextColor(0xFFFFFF)
    , m_rgbBackground(0)
    , m_nMaxStrings(STRING_BUFFER)
    , m_nStrings(0)
    , m_nScrollBarId(0xFFFFFFFFu)
{
}

CUIControlTextDisplay::~CUIControlTextDisplay() = default;

LONG CUIControlTextDisplay::DisplayString(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem)
{
    CStandInLog::Add("CUIControlTextDisplay::DisplayString %u %u %d",
        static_cast<unsigned>(m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFFu), static_cast<unsigned>(m_nID),
        sText.GetLength());
    if (m_nMaxStrings > 0 && m_aItems.size() >= static_cast<size_t>(m_nMaxStrings)) {
        m_aItems.erase(m_aItems.begin());
    }
    m_aItems.push_back(SItem { sName, sText, rgbNameColor, rgbTextColor, nItemData, bScrollToItem });
    m_nStrings = static_cast<SHORT>(m_aItems.size());
    InvalidateRect();
    return static_cast<LONG>(m_aItems.size());
}

void CUIControlTextDisplay::RemoveAll()
{
    m_aItems.clear();
    m_nStrings = 0;
    InvalidateRect();
}
