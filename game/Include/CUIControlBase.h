// CUIControlBase: the abstract base of every control of the interface.
//
// It holds what the panel needs to place, hit-test, clip and draw a control, the virtual interface
// through which panels and the manager talk to every control, and the control's tooltip. Points
// given to the input slots are relative to the control's panel. The panel owns its controls.
//
// Render protocol of every concrete control: InvalidateRect sets the control's render counter to
// the redraw count under the manager's m_csInvalidate (when active or drawn inactive); NeedRender
// answers whether the counter is above 0; Render(force) draws (clipped to m_rClip) when active or
// drawn inactive and the counter is above 0 or force is set, decrementing the counter.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "STR_RES.h"
#include "UIControlInfo.h"
#include "afx/CString.h"

class CUIManager;
class CUIPanel;
class CTavrelEngine;

class CVidFont;

// A font's line height and base height as the controls measure them. The layout names the font:
// a BAM without the frame the height is read from (frame 0 of sequence 1, of sequence 0 for the
// base) measures 0 instead of stopping the program in the frame lookup. bDemanded as for CVidFont.
SHORT UIFontHeight(CVidFont& font, BOOL bDemanded);
SHORT UIFontBaseHeight(CVidFont& font, BOOL bDemanded);

class CUIControlBase {
public:
    // Asserts "controlInfo != NULL"; position and size from the record (doubled at double size);
    // the per-tick tooltip flag from bit 0 of the record's flags (also set on the panel).
    CUIControlBase(CUIPanel* pPanel, const CHU_CONTROL* pControlInfo, DWORD nControlFlags);
    virtual ~CUIControlBase();

    CUIControlBase(const CUIControlBase&) = delete;
    CUIControlBase& operator=(const CUIControlBase&) = delete;

    virtual void SetActive(BOOL bActive);
    virtual BOOL IsOver(const POINT* pPoint);
    virtual void KillFocus();
    virtual void SetFocus();
    virtual void OnMouseMove(int x, int y);
    virtual BOOL OnLButtonDown(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual BOOL OnLButtonDblClk(int x, int y);
    virtual BOOL OnRButtonDown(int x, int y);
    virtual void OnRButtonUp(int x, int y);
    virtual void OnKeyDown(WORD nKey);
    virtual void ActivateToolTip(BOOL bOver);
    virtual STRREF GetToolTipStrRef();
    virtual void ResetToolTip();
    virtual void SetToolTipStrRef(STRREF strref);
    virtual void SetToolTip(WORD nKey1, WORD nKey2, const CString& sText);
    virtual void DisplayToolTip();
    virtual void InvalidateRect() = 0;
    virtual BOOL Render(BOOL bForce) = 0;
    virtual BOOL GetInactiveRender();
    virtual void SetInactiveRender(BOOL bOn);
    virtual BOOL NeedRender();

    CUIPanel* GetPanel() const { return m_pPanel; }
    // The panel's manager and the manager's screen (NULL while the manager has none).
    CUIManager* GetManager() const;
    CTavrelEngine* GetEngine() const;
    // The per-tick tooltip call for this control and its panel.
    void SetNeedMouseMove();
    // Mouse moves without the capture, for this control and its panel.
    void SetReceiveMouseMove();
    // Whether the panel point lies on the control (right and bottom edges included).
    BOOL IsOnControl(int x, int y) const;
    // The control's screen rectangle (panel origin + position, size).
    RECT GetScreenRect() const;
    // Active, or drawn although inactive.
    BOOL IsVisible() const { return m_bActive || m_bInactiveRender; }

    CUIPanel* m_pPanel;
    DWORD m_nID;
    int m_nX;
    int m_nY;
    int m_nWidth;
    int m_nHeight;
    std::atomic<BYTE> m_bActive;
    BYTE m_bNeedMouseMove;
    BYTE m_bReceiveMouseMove;
    RECT m_rClip;
    std::atomic<BOOL> m_bInactiveRender;
    DWORD m_nControlFlags;
    BOOL m_bToolTipShown;
    STRREF m_nToolTipStrRef;
    SHORT m_nToolTipKey1;
    SHORT m_nToolTipKey2;
    CString m_sToolTipText;
};
