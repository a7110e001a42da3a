// CUIManager: the interface layer of one screen.
//
// Each screen (CTavrelEngine) embeds one manager. The manager loads its panels from one CHU
// resource, keeps them in drawing order (head drawn first, input offered from the tail), routes
// mouse and key input to them and to the control that holds the input capture, counts the
// tooltip delay and draws every panel each frame. The manager owns its panels; the panels own
// their controls.
//
// Threads: input routing and TimerUpdate run on the game-loop thread, Render on the main thread.
// m_csRender is held for a whole Render and by every change of what Render reads (panels,
// controls, texts, lists); m_csInvalidate guards the render counters. Lock order: m_csRender,
// then a text display's m_csStrings, then m_csInvalidate.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CResUI.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"

class CTavrelEngine;
class CUIControlBase;
class CUIPanel;

class CUIManager {
public:
    // Kinds of input capture.
    static constexpr BYTE CAPTURE_LBUTTON = 0;
    static constexpr BYTE CAPTURE_RBUTTON = 1;
    static constexpr BYTE CAPTURE_KEYBOARD = 2;

    CUIManager();
    // UnInit, then the list and both locks.
    ~CUIManager();

    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // Loads the panels of the CHU (nothing when already loaded). A CHU that is missing or that
    // the record reader refuses leaves the manager unloaded, with one log line naming it.
    void Init(CTavrelEngine* pEngine, const CResRef& cResRef, BOOL bDoubleSize);
    // Deletes every panel and drops the capture without calling its holder.
    void UnInit();
    // One more panel, without controls, on top of the others; ignored with a width or height of
    // 0 or on an unloaded manager.
    void AddPanel(const CHU_PANEL* pPanelInfo);
    // Puts a panel made by the caller on top of the others; the manager owns it from now on and
    // counts as loaded (a manager given its panels by hand, without a CHU).
    void AddPanel(CUIPanel* pPanel);
    // The first panel in list order with that id; NULL when none or not loaded.
    CUIPanel* GetPanel(DWORD nId);
    // Moves panel nId directly after panel nAfterId when both exist.
    void MovePanelAfter(DWORD nId, DWORD nAfterId);
    // Every panel's origin = its CHU position + offset.
    void SetOffset(const POINT& ptOffset);
    // Previous and current viewport and their bounding rectangle.
    void SetViewport(const RECT& rViewport);
    // KillFocus on the previous holder, then the new holder and its SetFocus.
    void SetCapture(CUIControlBase* pControl, BYTE nCaptureType);
    // The capture holder, or NULL.
    CUIControlBase* GetCapture() const { return m_pFocus; }
    // Clears the capture without calling the holder (the holder is going away).
    void ClearCapture();

    // Input routing; screen coordinates.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y);
    void OnRButtonUp(int x, int y);
    // TRUE when the keyboard capture holder took the key.
    BOOL OnKeyDown(WORD nKey);

    // The panel list changes under m_csRender (AddPanel, MovePanelAfter, UnInit, and the panels'
    // AddControl and RemoveControl), so that a frame never walks a list being changed.
    // Draws all panels, bottom to top, under m_csRender.
    void Render();
    // Every panel's InvalidateRect with the same argument (screen rectangle or NULL), when loaded.
    void InvalidateRect(const RECT* pRect);
    // One tick of the tooltip delay.
    void TimerUpdate();
    // Tooltips appear on the next tick without the delay.
    void ForceToolTip();
    // Ends a showing tooltip and restarts the delay.
    void KillToolTip();

    // The tooltip delay option in ticks (0x7FFFFFFF: tooltips off; also without a game object).
    static LONG GetToolTipDelay();
    // Tooltips are on (delay not 0x7FFFFFFF) or forced.
    BOOL ToolTipsOnOrForced() const;
    // The application's current mouse position (screen coordinates).
    static POINT GetMousePosition();
    // The viewport union, read under m_csInvalidate.
    RECT GetViewportUnion();
    // A control is going away: the capture it holds and the cursor's record of its tooltip are
    // dropped without calling it.
    void ForgetControl(CUIControlBase* pControl);
    // The number of render passes an invalidation owes (g_nRedrawCount).
    static SHORT GetRedrawCount();
    // Sets a render counter under m_csInvalidate.
    void SetRenderCount(SHORT& nCount, SHORT nValue);
    void SetRenderCount(std::atomic<SHORT>& nCount, SHORT nValue);
    // Decrements a render counter above 0 under m_csInvalidate; TRUE when it was above 0.
    BOOL DecrementRenderCount(SHORT& nCount);
    BOOL DecrementRenderCount(std::atomic<SHORT>& nCount);

    std::atomic<BOOL> m_bHidden;
    BOOL m_bLoaded;
    CResRef m_cResRef;
    CTavrelEngine* m_pEngine;
    CUIControlBase* m_pFocus;
    int m_nToolTipCounter;
    BYTE m_nCaptureType;
    BYTE m_bToolTipArmed;
    std::atomic<BOOL> m_bShadeDisabledPanels;
    DWORD m_nToolTipBlockedID;
    CCriticalSection m_csRender;
    CCriticalSection m_csInvalidate;
    BOOL m_bForceToolTip;
    // The viewport rectangles: written by SetViewport on the game-loop thread and read by Render,
    // both under m_csInvalidate.
    RECT m_rViewportOld;
    RECT m_rViewport;
    RECT m_rViewportUnion;
    BOOL m_bDoubleSize;
    // The screen's Shift and Ctrl states, handed over before each left-button event (game-loop
    // thread).
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bCtrlKeyDown = FALSE;
    CPtrList m_lPanels; // CUIPanel*, owned, drawing order (head first)
};
