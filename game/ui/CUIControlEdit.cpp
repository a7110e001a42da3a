// CUIControlEdit (see the header).
#include "CUIControlEdit.h"

#include "CUIManager.h"

CUIControlEdit::CUIControlEdit(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL /*bRestoreOnCancel*/)
    : CUIControlBase(pPanel, pControlInfo, 0)
{
}

CUIControlEdit::~CUIControlEdit() = default;

void CUIControlEdit::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlEdit::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlEdit::NeedRender()
{
    return FALSE;
}

void CUIControlEdit::OnEditReturn(CString /*sText*/) { }

CString CUIControlEdit::GetText()
{
    return m_sText;
}

void CUIControlEdit::SetText(CString sText)
{
    m_sText = sText;
    InvalidateRect();
}
