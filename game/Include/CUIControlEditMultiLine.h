// CUIControlEditMultiLine: the multi-line text area (notes, biographies), and
// CUIControlEditMultiLineNote, the form that drives a linked scroll bar.
#pragma once

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidFont.h"

class CUIControlEditMultiLine : public CUIControlBase {
public:
    CUIControlEditMultiLine(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel);
    ~CUIControlEditMultiLine() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // The text without soft breaks.
    virtual CString GetText();
    virtual void SetText(CString sText);
    void ClearText();

    // The owner fills in the rest of the members.
    CString m_sText;
};

class CUIControlEditMultiLineNote : public CUIControlEditMultiLine {
public:
    CUIControlEditMultiLineNote(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditMultiLineNote() override;
};
