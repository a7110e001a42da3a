// CScreenWorld: the automated speed adjustment. When the game loop cannot keep its target rate,
// the visual-effect sounds and the blur's translucency are switched off by themselves; each has
// its own threshold, a percentage of the target rate. Game-loop thread, once per game tick.
#include "CScreenWorld.h"

#include "CGameOptions.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

void CScreenWorld::UpdateSpeedAdjustment()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    CGameOptions& options = pGame->m_cOptions;
    options.SetAutomatedState(CGameOptions::AUTOMATED_FASTER_BLUR, FALSE);
    options.SetAutomatedState(CGameOptions::AUTOMATED_VVC_SOUNDS_OFF, FALSE);
    if (options.m_bAutomatedSpeedAdjustment == 0 || pGame->m_worldTime.m_gameTime % 30 != 0) {
        return;
    }
    const DWORD nTarget = CTessel::FRAME_RATE;
    if (nTarget == 0) {
        return;
    }
    const uint64_t nPercent
        = static_cast<uint64_t>(g_pTavrelTessel->m_nUpdatesPerSecond.load(std::memory_order_relaxed)) * 100 / nTarget;
    if (nPercent < options.m_aAutomatedThreshold[CGameOptions::AUTOMATED_FASTER_BLUR]
        && !g_pTavrelTessel->cVideo.Is3dAccelerated()) {
        options.SetAutomatedState(CGameOptions::AUTOMATED_FASTER_BLUR, TRUE);
    }
    if (nPercent < options.m_aAutomatedThreshold[CGameOptions::AUTOMATED_VVC_SOUNDS_OFF]) {
        options.SetAutomatedState(CGameOptions::AUTOMATED_VVC_SOUNDS_OFF, TRUE);
    }
}
