// CStartupEngine: the starting engine (see the header).
#include "CStartupEngine.h"

#include "COmnCursor.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"

namespace {

// The start screen's initial set of buttons.
// TEMPORARY (replaced by issue 21): the start-screen stand-in does not carry its menu mode yet;
// the mode is stored here once it does.
void SetStartMenuMode(CScreenStart& /*start*/, INT /*nMode*/) { }

// The cursor's pictures: its three BAMs.
void LoadCursorResources(COmnCursor& cursor) { cursor.LoadCursors(); }

} // namespace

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
    SetStartMenuMode(*pStart, 0);
    SelectEngine(pStart);
}

void CStartupEngine::EngineDeactivated() { }

void CStartupEngine::EngineDestroyed() { }

void CStartupEngine::EngineInitialized()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        LoadCursorResources(*g_pTavrelTessel->m_pObjectCursor);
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
