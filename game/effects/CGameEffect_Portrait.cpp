// The portrait and sequence opcodes 138 and 142.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area (the sequence change reaches the animation that the render draws
// under the creature's share).
#include "CGameEffect_Portrait.h"

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectStates.h"
#include "TsLog.h"

// ---- CGameEffectSetSequence (138) ----

CGameEffectSetSequence::CGameEffectSetSequence(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetSequence::Copy()
{
    return CopyAs<CGameEffectSetSequence>();
}

BOOL CGameEffectSetSequence::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0) {
        return TRUE;
    }
    // A number the creature has no sequence for is logged by SetSequence, which changes nothing;
    // the effect ends either way.
    pSprite->SetSequence(static_cast<SHORT>(m_param2 & 0xFF));
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPortraitIcon (142) ----

CGameEffectPortraitIcon::CGameEffectPortraitIcon(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPortraitIcon::Copy()
{
    return CopyAs<CGameEffectPortraitIcon>();
}

BOOL CGameEffectPortraitIcon::ApplyEffect(CGameSprite* pSprite)
{
    if (m_param2 == ICON_RESERVED) {
        return TRUE;
    }
    // The icon list holds 16-bit numbers: a number from data beyond them would show another icon.
    if (m_param2 < 0 || m_param2 > 0x7FFF) {
        if (g_bLoggingOn) {
            g_logLine.Format(
                "Tavrel: effect 142 with icon %ld ends: no such icon\n", static_cast<long>(m_param2));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        m_done = TRUE;
        return TRUE;
    }
    EffectStates::AddPortraitIcon(*pSprite, static_cast<SHORT>(m_param2));
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(pSprite->m_id), 1);
    }
    return TRUE;
}
