// CUIControlTextDisplay (see the header).
#include "CUIControlTextDisplay.h"

#include "CUIManager.h"

SHORT CUIControlTextDisplay::STRING_BUFFER = 256;

CUIControlTextDisplay::CUIControlTextDisplay(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo, BOOL /*bOwnStrings*/)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_rgbNameColor(pControlInfo != NULL ? pControlInfo->rgbInitials : 0xFFFFFF)
    , m_rgbTextColor(pControlInfo != NULL ? pControlInfo->rgbText : 0xFFFFFF)
    , m_rgbBackground(pControlInfo != NULL ? pControlInfo->rgbBackground : 0)
    , m_nMaxStrings(STRING_BUFFER)
    , m_nStrings(0)
    , m_nScrollBarId(pControlInfo != NULL ? pControlInfo->nScrollBarId : 0xFFFFFFFFu)
{
}

CUIControlTextDisplay::~CUIControlTextDisplay() = default;

void CUIControlTextDisplay::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlTextDisplay::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlTextDisplay::NeedRender()
{
    return FALSE;
}

POSITION CUIControlTextDisplay::DisplayString(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem)
{
    if (m_nMaxStrings > 0 && m_aItems.size() >= static_cast<size_t>(m_nMaxStrings)) {
        m_aItems.erase(m_aItems.begin());
    }
    m_aItems.push_back(SItem { sName, sText, rgbNameColor, rgbTextColor, nItemData, bScrollToItem });
    m_nStrings = static_cast<int>(m_aItems.size());
    InvalidateRect();
    return NULL;
}

void CUIControlTextDisplay::RemoveAll()
{
    m_aItems.clear();
    m_nStrings = 0;
    InvalidateRect();
}
