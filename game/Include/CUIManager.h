// CUIManager: a screen's panels and controls.
//
// Each screen (CTavrelEngine) embeds one manager. The manager owns its panels; the panels own
// their controls. m_csRender is held for a whole Render and by screen code while it changes
// panels and controls that a frame may be drawing; m_csInvalidate guards the render counters.
//
// TEMPORARY stand-in (replaced by issue 19): no CHU loading, no drawing and no input routing. It
// keeps the panels a test or a screen adds, answers GetPanel, forwards InvalidateRect to them
// and records Init, AddPanel, InvalidateRect, KillToolTip, SetViewport, OnKeyDown, TimerUpdate
// and Render in CStandInLog with the manager's address ("CUIManager::KillToolTip 0x...").
#pragma once

#include "CResRef.h"
#include "CResUI.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"

class CTavrelEngine;
class CUIPanel;

class CUIManager {
public:
    // Kinds of input capture.
    static constexpr BYTE CAPTURE_LBUTTON = 0;
    static constexpr BYTE CAPTURE_RBUTTON = 1;
    static constexpr BYTE CAPTURE_KEYBOARD = 2;

    CUIManager();
    // Deletes the panels.
    ~CUIManager();

    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // Records the call and marks the manager loaded (the panels of the CHU come with issue 19).
    void Init(CTavrelEngine* pEngine, const CResRef& cResRef, BOOL bDoubleSize);
    // One more panel, without controls, on top of the others (recorded).
    void AddPanel(const CHU_PANEL* pPanelInfo);
    // Puts a panel made by the caller on top of the others; the manager owns it from now on.
    void AddPanel(CUIPanel* pPanel);
    // The first panel with that id, or NULL.
    CUIPanel* GetPanel(DWORD nId);
    // Every panel's InvalidateRect with the same argument (recorded).
    void InvalidateRect(const RECT* pRect);
    // Ends a showing tooltip (recorded).
    void KillToolTip();
    // Previous and current viewport and their union (recorded).
    void SetViewport(const RECT& rViewport);
    // No control takes keys here: FALSE (recorded).
    BOOL OnKeyDown(WORD nKey);
    // One tick of the tooltip delay (recorded).
    void TimerUpdate();
    // Draws nothing; holds m_csRender for the call (recorded).
    void Render();

    BOOL m_bHidden;
    BOOL m_bLoaded;
    CResRef m_cResRef;
    CTavrelEngine* m_pEngine;
    CCriticalSection m_csRender;
    CCriticalSection m_csInvalidate;
    RECT m_rViewportOld;
    RECT m_rViewport;
    RECT m_rViewportUnion;
    BOOL m_bDoubleSize;
    CPtrList m_lPanels; // CUIPanel*, owned, drawing order (head first)
};
