// CUIPanel: one rectangular group of controls of a screen.
//
// A panel is one panel record of a CHU resource with its background mosaic and its controls. It
// hit-tests its controls, hands them their clip rectangle, draws them over its background, runs
// the per-tick tooltip pass over them and keeps the dirty area to repaint. Visible states, from
// m_bActive, m_bInactiveRender and m_bEnabled: enabled (drawn, input); disabled by SetActive(FALSE)
// (drawn, shaded while the manager shades, no input); hidden by SetControlsActive(FALSE) (not
// drawn); shown inactive (SetControlsActive(FALSE) and SetInactiveRender(TRUE): drawn, not shaded,
// no input).
#pragma once

#include <atomic>

#include "CResUI.h"
#include "CVidMosaic.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CChuControl;
class CUIControlBase;
class CUIManager;
class CVidFont;

class CUIPanel {
public:
    // Asserts "manager != NULL && panelInfo != NULL"; members from the record (doubled at double
    // size); the background mosaic when the record's background kind is 1.
    CUIPanel(CUIManager* pManager, const CHU_PANEL* pPanelInfo);
    // Deletes every control, then the background.
    ~CUIPanel();

    CUIPanel(const CUIPanel&) = delete;
    CUIPanel& operator=(const CUIPanel&) = delete;

    // The factory's control for the record, appended at the tail; a NULL result adds nothing.
    void AddControl(const CChuControl& controlInfo);
    // Appends a control made by the caller (a screen's own control); the panel owns it.
    void AddControl(CUIControlBase* pControl);
    // Removes and deletes the first control with that id (dropping the capture it holds); FALSE
    // when no control has the id.
    BOOL RemoveControl(DWORD nId);
    // The first control with that id, or NULL.
    CUIControlBase* GetControl(DWORD nId);
    BOOL IsActive() const { return m_bActive; }
    // The panel's screen rectangle (after AdjustPanelRect), right and bottom edges excluded.
    BOOL IsOver(const POINT& ptScreen);
    // Enable or disable (see the class comment); enabling sets the manager's shading from flag
    // bit 0 every time. A change ends a pending double click (CTessel::ForgetPendingDoubleClick).
    void SetActive(BOOL bEnable);
    // m_bActive and every control's SetActive; nothing is invalidated. A change of m_bActive
    // ends a pending double click.
    void SetControlsActive(BOOL bActive);
    // m_bInactiveRender and every control's SetInactiveRender.
    void SetInactiveRender(BOOL bOn);
    // Marks the panel, or its part under the screen rectangle, for repainting.
    void InvalidateRect(const RECT* pScreenRect);
    // The part of the panel the screen overdraws every frame (panel-local).
    void GetViewportOverlap(RECT& rOverlap);
    // Input walks from the topmost control; screen points.
    BOOL OnLButtonDown(const POINT& ptScreen);
    BOOL OnRButtonDown(const POINT& ptScreen);
    BOOL OnLButtonDblClk(const POINT& ptScreen);
    void OnMouseMove(const POINT& ptScreen);
    // The per-tick tooltip pass: the id of the last control under the mouse that got a tooltip
    // call, or -1.
    DWORD UpdateToolTips();
    // Draws the panel (called by CUIManager::Render under m_csRender).
    void Render();
    // Shades a screen rectangle of a disabled panel.
    void RenderShade(const RECT& rScreen);

    CUIManager* m_pManager;
    CPtrList m_lControls; // CUIControlBase*, owned, creation order
    DWORD m_nID;
    POINT m_ptOrigin;
    POINT m_ptBase;
    SIZE m_size;
    WORD m_nFlags;
    CVidMosaic m_mosBackground;
    // The render counter and the dirty area: written and read under the manager's m_csInvalidate.
    SHORT m_nRenderCount;
    std::atomic<BOOL> m_bActive;
    RECT m_rDirty;
    BYTE m_bNeedMouseMove;
    BYTE m_bReceiveMouseMove;
    std::atomic<BOOL> m_bInactiveRender;
    std::atomic<BOOL> m_bEnabled;
    RECT m_rImeWindow;
    CVidFont* m_pImeFont;
};
