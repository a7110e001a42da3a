// The side bar's buttons and the side-bar toggles (see the header).
#include "CUIControlButtonSideBar.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenCharacter.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenMap.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "afx/CSingleLock.h"

namespace {

// The active screen as a game screen, or NULL.
CTavrelEngine* ActiveScreen()
{
    return g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : NULL;
}

// Sets or clears a panel's active flag alone (its controls keep theirs).
void SetPanelActiveFlag(CUIManager& manager, DWORD nPanel, BOOL bActive)
{
    // A panel number the manager does not know is ignored.
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    if (pPanel != NULL) {
        pPanel->m_bActive = bActive;
    }
}

} // namespace

// Base of the buttons that change screens. Derived classes only supply tooltip values and a screen
// pointer; the click is handled here for all of them.
CUIControlButtonSideBar::CUIControlButtonSideBar(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_pScreen(NULL)
{
    // The selected frame comes from the normal one: half of it, rounded down, plus 20. Normal
    // frame 4 gives 22, and so does 5. This must replace the fixed 2 that the three-state
    // constructor has just set.
    m_nSelectedFrame = static_cast<WORD>(m_nNormalFrame / 2 + 20);
    m_nUnselectedFrame = m_nNormalFrame.load();
}

CUIControlButtonSideBar::~CUIControlButtonSideBar() = default;

// pScreen may be NULL, as it is for the multiplayer button or when there is no tessel at
// construction.
void CUIControlButtonSideBar::SetSideBarValues(SHORT nToolTipKey1, STRREF strToolTip, CEngine* pScreen)
{
    m_nToolTipKey1 = nToolTipKey1;
    m_nToolTipStrRef = strToolTip;
    m_pScreen = pScreen;
}

// The id is narrowed to a BYTE, so it has to lie in 0..255; 256 would arrive as 0.
void CUIControlButtonSideBar::OnLButtonClick(int /*x*/, int /*y*/)
{
    // The control id, not m_pScreen, chooses the target; the screen base decides what a switch to
    // the screen already shown does.
    CTavrelEngine::SwitchToScreen(static_cast<BYTE>(m_nID));
}

// Reads the screen pointer once, while the button is being built. A screen created later is not
// picked up by the button.
#define SIDEBAR_SCREEN(member) (g_pTavrelTessel != NULL ? g_pTavrelTessel->member : NULL)

// This class and the side bar screen buttons after it differ only in the values they pass to
// SetSideBarValues. The first value is the tooltip key, kept apart from the control id that
// chooses the screen on a click.
CUIControlButtonSideBarWorld::CUIControlButtonSideBarWorld(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(2, 16313, SIDEBAR_SCREEN(m_pEngineWorld));
}
CUIControlButtonSideBarWorld::~CUIControlButtonSideBarWorld() = default;

CUIControlButtonSideBarMap::CUIControlButtonSideBarMap(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(4, 16310, SIDEBAR_SCREEN(m_pEngineMap));
}
CUIControlButtonSideBarMap::~CUIControlButtonSideBarMap() = default;

CUIControlButtonSideBarJournal::CUIControlButtonSideBarJournal(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(3, 16308, SIDEBAR_SCREEN(m_pEngineJournal));
}
CUIControlButtonSideBarJournal::~CUIControlButtonSideBarJournal() = default;

CUIControlButtonSideBarInventory::CUIControlButtonSideBarInventory(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(0, 16307, SIDEBAR_SCREEN(m_pEngineInventory));
}
CUIControlButtonSideBarInventory::~CUIControlButtonSideBarInventory() = default;

CUIControlButtonSideBarCharacter::CUIControlButtonSideBarCharacter(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(1, 16306, SIDEBAR_SCREEN(m_pEngineCharacter));
}
CUIControlButtonSideBarCharacter::~CUIControlButtonSideBarCharacter() = default;

CUIControlButtonSideBarWizSpell::CUIControlButtonSideBarWizSpell(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(5, 16309, SIDEBAR_SCREEN(m_pEngineWizSpell));
}
CUIControlButtonSideBarWizSpell::~CUIControlButtonSideBarWizSpell() = default;

CUIControlButtonSideBarPriestSpell::CUIControlButtonSideBarPriestSpell(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(6, 14930, SIDEBAR_SCREEN(m_pEnginePriestSpell));
}
CUIControlButtonSideBarPriestSpell::~CUIControlButtonSideBarPriestSpell() = default;

CUIControlButtonSideBarOptions::CUIControlButtonSideBarOptions(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    SetSideBarValues(7, 16311, SIDEBAR_SCREEN(m_pEngineOptions));
}
CUIControlButtonSideBarOptions::~CUIControlButtonSideBarOptions() = default;

CUIControlButtonSideBarMultiPlayer::CUIControlButtonSideBarMultiPlayer(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonSideBar(pPanel, pControlInfo)
{
    // No screen is stored for this button, yet its click takes the same path through the control
    // id.
    SetSideBarValues(8, 16312, NULL);
}
CUIControlButtonSideBarMultiPlayer::~CUIControlButtonSideBarMultiPlayer() = default;

#undef SIDEBAR_SCREEN

// A plain button without a selected look: it acts on whichever screen is active instead of
// switching to another.
CUIControlButtonRest::CUIControlButtonRest(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    m_nToolTipStrRef = 11942;
}

CUIControlButtonRest::~CUIControlButtonRest() = default;

void CUIControlButtonRest::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Whether resting is possible, and every message about it, is the screen's.
    CTavrelEngine* pScreen = ActiveScreen();
    if (pScreen != NULL) {
        pScreen->OnRestButtonClick();
    }
}

// One class serves both side bars, with bLeft choosing the side. Each click either hides the bar
// and widens the viewport to the full edge, or shows the bar and restores the saved edge.
CUIControlButtonWorldSideBarToggle::CUIControlButtonWorldSideBarToggle(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BOOL bLeft)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_bLeft(bLeft ? TRUE : FALSE)
{
}

CUIControlButtonWorldSideBarToggle::~CUIControlButtonWorldSideBarToggle() = default;

void CUIControlButtonWorldSideBarToggle::OnLButtonClick(int /*x*/, int /*y*/)
{
    // The toggle always works on the world screen, whichever screen is active.
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
    // The order of these tests matters: a non-NULL pWorld proves that g_pTavrelTessel is set, so
    // the second test may read through it.
    if (pWorld == NULL || !g_pTavrelTessel->m_bAllowHideInterface || pWorld->m_cUIManager.m_bHidden) {
        return;
    }
    CUIManager& manager = pWorld->m_cUIManager;
    // A local copy. The new edge is worked out here and handed over through SetPendingViewport.
    RECT rViewport = pWorld->GetViewportRect();
    // All six shared layouts receive the new edge, so changing to another of them later does not
    // bring the old one back.
    RECT* const aLayouts[] = {
        &COmnara::VIEWPORT_RECT_1,
        &COmnara::VIEWPORT_RECT_2,
        &COmnara::VIEWPORT_RECT_3,
        &COmnara::VIEWPORT_RECT_4,
        &COmnara::VIEWPORT_RECT_5,
        &COmnara::VIEWPORT_RECT_6,
    };

    if (m_bLeft) {
        // Keep the area still on screen: the view's x is taken relative to the viewport and
        // re-based on the new left edge.
        COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
        CGameArea* pArea = pGame != NULL ? pGame->GetVisibleArea() : NULL;
        LONG x = 0;
        LONG y = 0;
        if (pArea != NULL) {
            pArea->m_cOmnara.GetViewPosition(x, y);
            // With the left edge at 60 and a view x of 1000, x becomes 940. If hiding the bar
            // moves the edge to 0, the view is set to 940, and screen x 60 still shows area x
            // 1000.
            x -= rViewport.left;
        }
        BOOL bShown;
        {
            // The main thread reads the flag, the edge and the layout while it places panels.
            CSingleLock lock(&pWorld->m_csSideBars, TRUE);
            // A set flag means that the bar is shown. Hiding saves the current edge before
            // replacing it, and showing reads the saved one, so an edge of 60 returns as 60 after
            // two clicks.
            bShown = pWorld->m_bViewportLeftSet;
            if (bShown) {
                pWorld->m_nViewportLeft = rViewport.left;
                rViewport.left = COmnara::VIEWPORT_RECT_FULL.left;
            } else {
                rViewport.left = pWorld->m_nViewportLeft;
            }
            // The flag, the saved edge and the layouts change under one lock, so a reader that
            // takes the same lock sees them all old or all new.
            pWorld->m_bViewportLeftSet = !bShown;
            for (RECT* pLayout : aLayouts) {
                pLayout->left = rViewport.left;
            }
        }
        // bShown is the state before the click, so TRUE here means that the bar is now being
        // hidden.
        if (bShown) {
            SetPanelActiveFlag(manager, 0, FALSE);
        } else {
            SetPanelActiveFlag(manager, 0, TRUE);
            // Panel 27 is switched off when panel 0 comes back. Hiding panel 0 leaves the flag of
            // panel 27 untouched.
            SetPanelActiveFlag(manager, 27, FALSE);
        }
        manager.InvalidateRect(NULL);
        pWorld->SetPendingViewport(rViewport, FALSE);
        if (pArea != NULL) {
            // x had the old left edge taken off above, so the new edge must be added here. This
            // runs only with a visible area, since otherwise x and y are just zeros.
            pArea->m_cOmnara.SetViewPosition(x + rViewport.left, y, TRUE);
        }
    } else {
        // The right side needs no view correction, because the view position is tied to the
        // viewport's left edge, which does not move here.
        BOOL bShown;
        {
            CSingleLock lock(&pWorld->m_csSideBars, TRUE);
            bShown = pWorld->m_bViewportRightSet;
            if (bShown) {
                // Works like the left side: the edge must be saved before it is overwritten, since
                // the next click reads it back. A right edge of 700 widens to the full one and
                // later returns to 700.
                pWorld->m_nViewportRight = rViewport.right;
                rViewport.right = COmnara::VIEWPORT_RECT_FULL.right;
            } else {
                rViewport.right = pWorld->m_nViewportRight;
            }
            pWorld->m_bViewportRightSet = !bShown;
            for (RECT* pLayout : aLayouts) {
                pLayout->right = rViewport.right;
            }
        }
        if (bShown) {
            SetPanelActiveFlag(manager, 1, FALSE);
        } else {
            SetPanelActiveFlag(manager, 1, TRUE);
            // Panel 28 goes with panel 1 as panel 27 does with panel 0: it is cleared when the bar
            // returns and left alone when the bar is hidden.
            SetPanelActiveFlag(manager, 28, FALSE);
        }
        manager.InvalidateRect(NULL);
        pWorld->SetPendingViewport(rViewport, FALSE);
    }
}
