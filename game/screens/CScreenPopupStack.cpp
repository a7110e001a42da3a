// CScreenPopupStack: the popup list's own work and the panel work the screens share.
#include "CScreenPopupStack.h"

#include "CResRef.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CVidMode.h"
#include "STR_RES.h"
#include "TavrelSoundNames.h"

namespace {

// Gives the screens shared handling of popup panels. The tail of the list is the top popup, and
// the methods look panels up in the UI manager to show, enable or reset them. Showing a popup
// switches its controls, while enabling it is a separate step that sets only the active state.
// Centring and frame handling both depend on whether the interface is double size, because that
// halves the screen width measured in layout units.
BOOL IsDoubleSizeInterface()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
}

} // namespace

CScreenPopupStack::CScreenPopupStack(CUIManager& cUIManager, int nBlockSize)
    : CPtrList(nBlockSize)
    , m_cUIManager(cUIManager)
{
}

CScreenPopupStack::~CScreenPopupStack() = default;

CUIPanel* CScreenPopupStack::GetTop() const
{
    // GetTail needs a list with at least one entry, so an empty stack is answered before it is
    // asked.
    return IsEmpty() ? NULL : static_cast<CUIPanel*>(GetTail());
}

void CScreenPopupStack::ReleaseCapture()
{
    CUIControlBase* pFocus = m_cUIManager.GetCapture();
    if (pFocus != NULL) {
        // The control gives up its focus while the manager still records it as the capture; only
        // then is the record cleared.
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

void CScreenPopupStack::ShowPopup(DWORD nPanel, BOOL bShow, CUIPanel* pMain)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (bShow) {
        pPanel->SetControlsActive(TRUE);
        pPanel->SetInactiveRender(TRUE);
        pPanel->InvalidateRect(NULL);
        CTavrelEngine::PlayGUISound(g_resSoundPopupOpen);
    } else {
        pPanel->SetControlsActive(FALSE);
        pPanel->SetInactiveRender(FALSE);
        // The area the popup covered belongs to the main panel, so that is what gets redrawn. A
        // NULL pMain skips the redraw.
        if (pMain != NULL) {
            pMain->InvalidateRect(NULL);
        }
    }
}

void CScreenPopupStack::EnablePopup(DWORD nPanel, BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    pPanel->SetActive(bEnable);
}

BOOL CScreenPopupStack::FramesShown()
{
    const LONG nWidth = IsDoubleSizeInterface() ? CVidMode::SCREENWIDTH / 2 : CVidMode::SCREENWIDTH;
    // Frames count as shown at any layout width other than 640. A 1280 wide screen at double size
    // gives 1280 / 2 = 640 and no frames; at single size it stays 1280 and has them.
    return nWidth != 640;
}

void CScreenPopupStack::EnableFramePanels(BOOL bEnable)
{
    if (!FramesShown()) {
        return;
    }
    for (LONG nFrame = FRAME_PANEL_FIRST; nFrame <= FRAME_PANEL_LAST; nFrame++) {
        // A frame id the layout does not hold is skipped, unlike the popups, whose panels must
        // exist.
        if (CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame))) {
            pFrame->SetActive(bEnable);
        }
    }
}

void CScreenPopupStack::SetFrameControlsActive(BOOL bActive)
{
    if (!FramesShown()) {
        return;
    }
    for (LONG nFrame = FRAME_PANEL_FIRST; nFrame <= FRAME_PANEL_LAST; nFrame++) {
        if (CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame))) {
            pFrame->SetControlsActive(bActive);
            pFrame->InvalidateRect(NULL);
        }
    }
}

void CScreenPopupStack::InitCentred(CTavrelEngine* pEngine, const CResRef& cResChu)
{
    CUIManager& cUIManager = pEngine->m_cUIManager;
    const BOOL bDouble = IsDoubleSizeInterface();
    cUIManager.Init(pEngine, cResChu, bDouble);
    POINT ptOffset;
    // At double size the 640x480 layout fills 1280x960, so half of that is taken from the screen's
    // centre: 1600x1200 gives (160, 120). At single size 1024x768 gives (192, 144).
    if (bDouble) {
        ptOffset.x = CVidMode::SCREENWIDTH / 2 - 640;
        ptOffset.y = CVidMode::SCREENHEIGHT / 2 - 480;
    } else {
        ptOffset.x = (CVidMode::SCREENWIDTH - 640) / 2;
        ptOffset.y = (CVidMode::SCREENHEIGHT - 480) / 2;
    }
    cUIManager.SetOffset(ptOffset);
    if (g_pTavrelTessel != NULL) {
        for (const CHU_PANEL& panel : g_pTavrelTessel->m_aBorderPanels) {
            cUIManager.AddPanel(&panel);
        }
    }
}

// The panel must have a text display at nTextControl and buttons at nButtons consecutive ids from
// nFirstButton, and aButtonTexts must hold at least nButtons entries.
void CScreenPopupStack::ResetMessagePanel(CUIPanel* pPanel, STRREF strText, const STRREF* aButtonTexts,
    INT nButtons, DWORD nTextControl, DWORD nFirstButton)
{
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strText, str);
    }
    if (!str.GetSoundName().IsEmpty()) {
        str.cSound.SetChannel(0, NULL);
        str.cSound.SetFireForget(TRUE);
        str.cSound.Play(FALSE);
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    TESSEL_ASSERT(pText != NULL);
    pText->RemoveAll();
    // Passing the message through "%s" keeps a percent sign in it from being read as a format
    // code.
    CTavrelEngine::DisplayText(pText, "%s", static_cast<const char*>(str.szText));
    for (INT n = 0; n < nButtons; n++) {
        CUIControlButton* pButton
            = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nFirstButton + static_cast<DWORD>(n)));
        TESSEL_ASSERT(pButton != NULL);
        pButton->SetText(CTavrelEngine::FetchString(aButtonTexts[n]));
    }
}
