// CUIControlBase: the base of every control of a panel.
//
// TEMPORARY stand-in (replaced by issue 19): the id, the owning panel, the active and the
// draw-when-inactive flags, and a counted InvalidateRect recorded in CStandInLog as
// "CUIControlBase::InvalidateRect <panel id> <control id>". No drawing, input or tooltips.
#pragma once

#include "PlTypes.h"
#include "STR_RES.h"

class CUIPanel;

class CUIControlBase {
public:
    CUIControlBase(CUIPanel* pPanel, DWORD nId);
    virtual ~CUIControlBase();

    CUIControlBase(const CUIControlBase&) = delete;
    CUIControlBase& operator=(const CUIControlBase&) = delete;

    // m_bActive = bActive.
    virtual void SetActive(BOOL bActive);
    // Asks for a repaint (counted and recorded).
    virtual void InvalidateRect();
    virtual BOOL GetInactiveRender() { return m_bInactiveRender; }
    // m_bInactiveRender = bOn.
    virtual void SetInactiveRender(BOOL bOn);
    // The tooltip shown since the last reset is forgotten.
    virtual void ResetToolTip() { m_bToolTipShown = FALSE; }

    CUIPanel* m_pPanel;
    DWORD m_nID;
    BYTE m_bActive;
    BOOL m_bInactiveRender;
    BOOL m_bToolTipShown;
    STRREF m_nToolTipStrRef;
    // Number of InvalidateRect calls (stand-in record).
    LONG m_nInvalidateCount;
};
