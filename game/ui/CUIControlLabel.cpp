// CUIControlLabel (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIControlLabel.h"

CUIControlLabel::CUIControlLabel(CUIPanel* pPanel, DWORD nId)
    : CUIControlBase(pPanel, nId)
    , m_rgbForegroundColor(0xFFFFFF)
    , m_rgbBackgroundColor(0)
{
}

CUIControlLabel::~CUIControlLabel() = default;

void CUIControlLabel::SetText(const CString& sText)
{
    m_sText = sText;
    InvalidateRect();
}

void CUIControlLabel::SetForegroundColor(COLORREF rgbColor)
{
    m_rgbForegroundColor = rgbColor;
    InvalidateRect();
}
