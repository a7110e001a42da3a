// CUIControlEdit: the one-line text entry field.
#pragma once

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"

class CUIControlEdit : public CUIControlBase {
public:
    CUIControlEdit(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel);
    ~CUIControlEdit() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // Enter: the line entered; empty here.
    virtual void OnEditReturn(CString sText);
    virtual CString GetText();
    virtual void SetText(CString sText);

    // The owner fills in the rest of the members.
    CString m_sText;
};
