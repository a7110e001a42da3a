// CStartupEngine: the starting engine (see the header).
#include "CStartupEngine.h"

#include "COmnCursor.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"

CStartupEngine::CStartupEngine()
{
    SelectVideoMode(0);
}

CStartupEngine::~CStartupEngine() = default;

void CStartupEngine::EngineActivated()
{
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    if (pStart == NULL) {
        return;
    }
    // The start screen opens on its top page.
    pStart->m_nEngineState = 0;
    SelectEngine(pStart);
}

void CStartupEngine::EngineDeactivated() { }

void CStartupEngine::EngineDestroyed() { }

void CStartupEngine::EngineInitialized()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->LoadCursors();
    }
}

void CStartupEngine::TimerAsynchronousUpdate() { }

void CStartupEngine::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    pVidMode->FillSurface(0, RGB(0, 0, 0));
    pVidMode->DrawTextGDI(0, CString("Master Engine"), 30, 30, RGB(255, 255, 255));
    pVidMode->Flip(TRUE);
}
