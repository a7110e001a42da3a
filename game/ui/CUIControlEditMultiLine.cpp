// CUIControlEditMultiLine (see the header).
#include "CUIControlEditMultiLine.h"

#include "CUIManager.h"

CUIControlEditMultiLine::CUIControlEditMultiLine(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL /*bRestoreOnCancel*/)
    : CUIControlBase(pPanel, pControlInfo, 0)
{
}

CUIControlEditMultiLine::~CUIControlEditMultiLine() = default;

void CUIControlEditMultiLine::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlEditMultiLine::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlEditMultiLine::NeedRender()
{
    return FALSE;
}

CString CUIControlEditMultiLine::GetText()
{
    return m_sText;
}

void CUIControlEditMultiLine::SetText(CString sText)
{
    m_sText = sText;
    InvalidateRect();
}

void CUIControlEditMultiLine::ClearText()
{
    m_sText.Empty();
    InvalidateRect();
}

CUIControlEditMultiLineNote::CUIControlEditMultiLineNote(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEditMultiLine(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditMultiLineNote::~CUIControlEditMultiLineNote() = default;
