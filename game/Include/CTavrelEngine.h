// CTavrelEngine: the base class of every game screen.
//
// Adds to the base engine the screen's interface (an embedded CUIManager), the selected and the
// picked party member and the mouse-wheel target, twenty operations of its own and the static
// helpers every screen uses (texts, text controls and labels, interface sounds, party screens).
#pragma once

#include "CEngine.h"
#include "CResRef.h"
#include "CUIManager.h"
#include "STR_RES.h"
#include "afx/CString.h"

class CUIControlScrollBar;
class CUIControlTextDisplay;
class CUIPanel;

class CTavrelEngine : public CEngine {
public:
    CTavrelEngine();
    ~CTavrelEngine() override;

    // ----- CEngine slots the screen base overrides -----
    void SetViewport(const RECT* pRect) override;
    void SelectEngine(CEngine* pEngine) override;
    BOOL CheckMouseWheel() override;
    void OnMouseWheel(BOOL bForward, INT nLines, INT nScrollLines, WORD wKeyFlags) override;
    void InvalidateScreen() override;
    void UpdateTimers() override;

    // ----- The screen's own slots -----
    virtual CUIManager* GetManager();
    virtual LONG GetSelectedCharacter();
    virtual LONG GetPickedCharacter();
    virtual void SetSelectedCharacter(LONG nCharacter);
    virtual void SetPickedCharacter(LONG nCharacter);
    virtual void SelectCharacter(LONG nCharacter);
    virtual void OnPortraitLDblClk(LONG nCharacter);
    virtual void UpdateContainerStatus(LONG nContainer, LONG nSlot);
    virtual void UpdateCharacterStatus(LONG nCharacter);
    virtual void OnRestButtonClick();
    virtual void SetCursor(BYTE nCursor);
    virtual void EnablePortraits(DWORD nPanel);
    virtual void UpdateSideBarButtons();
    virtual void EnablePortrait(DWORD nPanel, DWORD nControl, BOOL bEnable);
    virtual void CleanUp();
    virtual void SelectCharacterById(LONG nId);
    virtual void UpdatePartyGoldStatus();
    virtual void GetChatEditBoxStatus(CString& sText, LONG& nState);
    virtual void SetChatEditBoxStatus(const CString& sText, LONG nState);
    virtual BOOL RetainAreaHover();

    // ----- Helpers every screen uses -----
    static CString FetchString(STRREF strref);
    static void DisplayText(CUIControlTextDisplay* pText, const char* szFormat, ...);
    static void SetLabelText(CUIPanel* pPanel, DWORD nControl, const char* szFormat, ...);
    static void SetLabelHighlight(CUIPanel* pPanel, DWORD nControl, BOOL bHighlight);
    static void PlayGUISound(const CResRef& sound);
    static void SwitchToScreen(BYTE nScreen);

    // Test hooks: when set, told of every interface sound and party-screen switch before it runs.
    static void (*s_pfnGUISoundHook)(const CResRef& sound);
    static void (*s_pfnSwitchToScreenHook)(BYTE nScreen);

    LONG m_nSelectedCharacter;
    LONG m_nPickedCharacter;
    CUIManager m_cUIManager;
    CUIControlScrollBar* m_pControlWheelFocus;
};
