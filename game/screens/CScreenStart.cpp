// CScreenStart (TEMPORARY stand-in, replaced by issue 21; see the header).
#include "CScreenStart.h"

#include <cstdio>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenSplash.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "StandInScreen.h"

const char* const CScreenStart::PLACEHOLDER_TEXT = "Start screen: not built yet";

CScreenStart::CScreenStart()
    : m_nEngineState(0)
    , m_bFirstActivation(TRUE)
    , m_bSplashPending(FALSE)
{
    SelectVideoMode(0);
}

CScreenStart::~CScreenStart() = default;

void CScreenStart::EngineActivated()
{
    char szDetail[32];
    snprintf(szDetail, sizeof(szDetail), ", menu mode %d", m_nEngineState);
    StandInScreenActivated("CScreenStart", szDetail);
    if (m_bSplashPending) {
        m_bSplashPending = FALSE;
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineSplash != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineSplash);
        }
    }
}

void CScreenStart::TimerAsynchronousUpdate()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;
        if (mixer.m_nCurrentSong == -1) {
            COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
            const BOOL bExpansion = (pGame != NULL && pGame->m_bExpansion != 0);
            mixer.StartSong(bExpansion ? SONG_START_EXPANSION : SONG_START, 1, FALSE);
        }
    }
    SetCursor(0);
    if (g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenStart::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    pVidMode->FillSurface(0, RGB(0, 0, 0));
    pVidMode->DrawTextGDI(0, CString(PLACEHOLDER_TEXT), PLACEHOLDER_X, PLACEHOLDER_Y, RGB(255, 255, 255));
    pVidMode->Flip(TRUE);
}
