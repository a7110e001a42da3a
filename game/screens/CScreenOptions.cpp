// CScreenOptions (TEMPORARY (a later issue: options and movies screens); see the header).
#include "CScreenOptions.h"

#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "StandInScreen.h"

CScreenOptions::CScreenOptions()
    : m_keymapProcessInfo {}
{
    SelectVideoMode(0);
}

CScreenOptions::~CScreenOptions() = default;

void CScreenOptions::EngineActivated()
{
    StandInScreenActivated("CScreenOptions");
}

void CScreenOptions::RequestKeymapEditor()
{
    if (m_keymapProcessInfo.dwProcessId == 0 && g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_bKeymapRequest = TRUE;
    }
}

void CScreenOptions::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
