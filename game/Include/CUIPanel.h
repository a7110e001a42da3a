// CUIPanel: one panel of a screen, with its controls.
//
// TEMPORARY stand-in (replaced by issue 19): no background and no drawing. It owns the controls
// added to it, finds them by id and keeps the active, enabled and draw-when-inactive flags;
// InvalidateRect is counted and recorded in CStandInLog as "CUIPanel::InvalidateRect <id>".
#pragma once

#include "CResUI.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CUIControlBase;
class CUIManager;

class CUIPanel {
public:
    CUIPanel(CUIManager* pManager, const CHU_PANEL* pPanelInfo);
    // Deletes the controls.
    ~CUIPanel();

    CUIPanel(const CUIPanel&) = delete;
    CUIPanel& operator=(const CUIPanel&) = delete;

    // Appends a control made by the caller; the panel owns it from now on.
    void AddControl(CUIControlBase* pControl);
    // The first control with that id, or NULL.
    CUIControlBase* GetControl(DWORD nId);
    BOOL IsActive() { return m_bActive; }
    // On a change: m_bEnabled, the controls' active flag, the draw-when-inactive flag of panel
    // and controls (the opposite), and a repaint.
    void SetActive(BOOL bEnable);
    // m_bActive = bActive and every control's SetActive; nothing is invalidated.
    void SetControlsActive(BOOL bActive);
    // m_bInactiveRender and every control's SetInactiveRender.
    void SetInactiveRender(BOOL bOn);
    // Asks for a repaint of the panel (counted and recorded).
    void InvalidateRect(const RECT* pRect);

    CUIManager* m_pManager;
    CPtrList m_lControls; // CUIControlBase*, owned, creation order
    DWORD m_nID;
    POINT m_ptOrigin;
    POINT m_ptBase;
    SIZE m_size;
    WORD m_nFlags;
    BOOL m_bActive;
    BOOL m_bInactiveRender;
    BOOL m_bEnabled;
    // Number of InvalidateRect calls (stand-in record).
    LONG m_nInvalidateCount;
};
