// CMessageStartScroll (TEMPORARY (message families I and II); see the header).
#include "CMessageStartScroll.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

// Centres the view on m_ptCentre if m_sArea names the visible area, then starts a scroll towards
// m_ptDest. An empty or unmatched name skips the centring but not the scroll.
BOOL CMessageStartScroll::Run()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameArea* pVisible = pGame->GetVisibleArea();
    if (!m_sArea.IsEmpty()) {
        if (pVisible != nullptr && m_sArea.CompareNoCase(pVisible->m_resRef.GetResRefStr()) == 0) {
            COmnara& view = pVisible->m_cOmnara;
            // Half the viewport comes off so that the point lands mid-view: x 1000 with width 640
            // gives 680.
            view.SetViewPosition(
                m_ptCentre.x - (view.rViewPort.Width() >> 1), m_ptCentre.y - (view.rViewPort.Height() >> 1), TRUE);
        } else {
            // TEMPORARY (message families I and II): another area is neither loaded nor shown yet.
            CStandInLog::Add("CMessageStartScroll::Run area %s not shown", static_cast<LPCTSTR>(m_sArea));
        }
    }
    // No null test is needed here: pGame could only be non-null through g_pTavrelTessel.
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pVisible != nullptr && pWorld != nullptr) {
        const COmnara& view = pVisible->m_cOmnara;
        pWorld->StartScroll(
            m_ptDest.x - (view.rViewPort.Width() >> 1), m_ptDest.y - (view.rViewPort.Height() >> 1), m_nSpeed);
    }
    return TRUE;
}
