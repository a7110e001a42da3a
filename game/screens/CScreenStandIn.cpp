// CScreenStandIn (TEMPORARY (see the header): the common ground of the stand-in screens).
#include "CScreenStandIn.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "win32/VirtualKeys.h"

// Gives simple screens their shared input, timing and drawing. Mouse events reach the interface
// only once it is loaded, and Escape leaves through LeaveStandIn. The asynchronous timer keeps the
// world and the controls updated, while the synchronous one advances the game, draws and flips.
// With no interface loaded the screen is just erased, yet the game still runs.
CScreenStandIn::CScreenStandIn()
{
    // Escape does not repeat: one press leaves once.
    m_pVirtualKeys[0] = CKeyInfo(VK_ESCAPE, 255, 0);
}

CScreenStandIn::~CScreenStandIn() = default;

void CScreenStandIn::OnMouseMove(LONG x, LONG y)
{
    if (m_cUIManager.m_bLoaded) {
        m_cUIManager.OnMouseMove(x, y);
    }
}

void CScreenStandIn::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // Set even with no interface loaded, so the cursor still follows the button.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    if (m_cUIManager.m_bLoaded) {
        m_cUIManager.OnLButtonDown(x, y);
    }
}

void CScreenStandIn::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    if (m_cUIManager.m_bLoaded) {
        m_cUIManager.OnLButtonUp(x, y);
    }
}

void CScreenStandIn::OnKeyDown(SHORT nKeys)
{
    // Returning at the first Escape makes one batch of keys leave only once.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        if (m_pVirtualKeysFlags[n] == VK_ESCAPE) {
            LeaveStandIn();
            return;
        }
    }
}

void CScreenStandIn::LeaveStandIn()
{
    SwitchToScreen(0);
}

void CScreenStandIn::TimerAsynchronousUpdate()
{
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    if (m_cUIManager.m_bLoaded) {
        m_cUIManager.TimerUpdate();
    }
}

void CScreenStandIn::TimerSynchronousUpdate()
{
    // The game isn't advanced either while there is no video mode.
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL) {
        pGame->SynchronousUpdate();
    }
    if (m_cUIManager.m_bLoaded) {
        m_cUIManager.Render();
    } else {
        pVidMode->EraseScreen();
    }
    pVidMode->Flip(TRUE);
}
