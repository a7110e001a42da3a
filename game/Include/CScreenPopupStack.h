// CScreenPopupStack: a screen's stack of popup panels (the last one on top; the panels are the
// interface manager's, never owned) and the panel work every screen with popups does the same
// way: summoning and dismissing a popup, showing and enabling one, the application's four frame
// panels around a centred 640 x 480 interface, and the text-and-buttons message popup.
//
// A screen keeps one as its popup list and names its own functions (GetTopPopup, SummonPopup,
// DismissPopup, EnableMainPanel ...) over it. What differs between screens stays with them:
// Summon and Dismiss call back into the screen for every step, by these names:
//     void EnableMainPanel(BOOL bEnable);          the main panel and whatever goes with it
//     void UpdateMainPanel();                      after the last popup went
//     void ShowPopupPanel(DWORD nPanel, BOOL bShow);
//     void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
//     void ResetPopupPanel(DWORD nPanel);          filled in before it shows
//     void UpdatePopupPanel(DWORD nPanel);         after it shows
// (a screen whose own functions are named or shaped otherwise passes a small adapter).
//
// Threads: as its screen; changes are made under the manager's render lock where the screen holds
// it (the lock is the screen's to take, the stack never takes it).
#pragma once

#include "CTavrelEngine.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "PlTypes.h"
#include "TsAssert.h"
#include "afx/CPtrList.h"

class CResRef;

class CScreenPopupStack : public CPtrList {
public:
    // The ids of the application's frame panels (left, right, top, bottom).
    static constexpr LONG FRAME_PANEL_FIRST = -5;
    static constexpr LONG FRAME_PANEL_LAST = -2;

    explicit CScreenPopupStack(CUIManager& cUIManager, int nBlockSize = 10);
    ~CScreenPopupStack() override;
    CScreenPopupStack(const CScreenPopupStack&) = delete;
    CScreenPopupStack& operator=(const CScreenPopupStack&) = delete;

    // The popup on top, NULL when none is up.
    CUIPanel* GetTop() const;

    // The control holding the keyboard or mouse loses its focus and the capture.
    void ReleaseCapture();

    // nPanel goes on top: the panel under it (or the main panel) is disabled, then nPanel is
    // reset, shown, enabled and updated.
    template <class TScreen> void Summon(TScreen& screen, DWORD nPanel);
    // The top popup goes; the one under it is shown, enabled and updated again, or with none
    // left the main panel is enabled and updated. Nothing happens with no popup up. TRUE when a
    // popup went.
    template <class TScreen> BOOL Dismiss(TScreen& screen);

    // A popup panel shown (its controls active and drawn, the popup sound) or hidden (its
    // controls off; pMain, when given, is drawn again under it).
    void ShowPopup(DWORD nPanel, BOOL bShow, CUIPanel* pMain);
    // A panel (in)active as a whole.
    void EnablePopup(DWORD nPanel, BOOL bEnable);

    // TRUE when the screen is wider than the interface, so that the frame panels show.
    static BOOL FramesShown();
    // The frame panels (in)active with the main panel, when they show.
    void EnableFramePanels(BOOL bEnable);
    // The frame panels' controls (in)active and the frames drawn again, when they show.
    void SetFrameControlsActive(BOOL bActive);
    // The screen's layout loaded into its manager, centred on the screen (the double-size
    // interface centred on half the screen), with the application's frame panels added.
    static void InitCentred(CTavrelEngine* pEngine, const CResRef& cResChu);

    // A message popup filled in: text control nTextControl (0) shows strText (its sound played),
    // the nButtons buttons from nFirstButton (1) on read aButtonTexts.
    static void ResetMessagePanel(CUIPanel* pPanel, STRREF strText, const STRREF* aButtonTexts, INT nButtons,
        DWORD nTextControl = 0, DWORD nFirstButton = 1);

    // A popup button's text kept (aTexts a screen's error-button texts).
    template <INT N> static void SetButtonText(STRREF (&aTexts)[N], INT nButton, STRREF strText)
    {
        TESSEL_ASSERT(0 <= nButton && nButton < N);
        aTexts[nButton] = strText;
    }
    template <INT N> static STRREF GetButtonText(const STRREF (&aTexts)[N], INT nButton)
    {
        TESSEL_ASSERT(0 <= nButton && nButton < N);
        return aTexts[nButton];
    }

private:
    CUIManager& m_cUIManager;
};

template <class TScreen> void CScreenPopupStack::Summon(TScreen& screen, DWORD nPanel)
{
    ReleaseCapture();
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (CUIPanel* pTop = GetTop()) {
        screen.EnablePopupPanel(pTop->m_nID, FALSE);
    } else {
        screen.EnableMainPanel(FALSE);
    }
    AddTail(pPanel);
    screen.ResetPopupPanel(nPanel);
    screen.ShowPopupPanel(nPanel, TRUE);
    screen.EnablePopupPanel(nPanel, TRUE);
    screen.UpdatePopupPanel(nPanel);
}

template <class TScreen> BOOL CScreenPopupStack::Dismiss(TScreen& screen)
{
    ReleaseCapture();
    if (IsEmpty()) {
        return FALSE;
    }
    CUIPanel* pPanel = static_cast<CUIPanel*>(RemoveTail());
    screen.ShowPopupPanel(pPanel->m_nID, FALSE);
    if (CUIPanel* pTop = GetTop()) {
        const DWORD nTop = pTop->m_nID;
        screen.ShowPopupPanel(nTop, TRUE);
        screen.EnablePopupPanel(nTop, TRUE);
        screen.UpdatePopupPanel(nTop);
    } else {
        screen.EnableMainPanel(TRUE);
        screen.UpdateMainPanel();
    }
    return TRUE;
}
