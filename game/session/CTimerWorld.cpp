// CTimerWorld: the world clock (TEMPORARY stand-in, replaced by issue 21).
#include "CTimerWorld.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"

CTimerWorld::CTimerWorld()
    : m_gameTime(0)
    , m_active(FALSE)
{
}

void CTimerWorld::StartTime()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        const DWORD mode = pGame->GetGameSave().m_mode;
        if (mode == 0x1016E || mode == 0x3016E) {
            return;
        }
    }
    m_active = TRUE;
}
