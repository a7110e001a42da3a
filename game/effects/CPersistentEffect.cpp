// CPersistentEffect: the time-stop gate of every kind, and the timed periodic kinds (poison, disease,
// regeneration, repeated effect).
#include "CPersistentEffect.h"

#include <cstdint>

#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameEffectDamage.h"
#include "CGameEffectHeal.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResEffect.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The damage type of poison in the damage effect's second parameter.
constexpr LONG PERSISTENT_DAMAGE_POISON = 0x200000;
// The two cut-scene input modes.
constexpr DWORD PERSISTENT_CUTSCENE_A = 0x1016E;
constexpr DWORD PERSISTENT_CUTSCENE_B = 0x3016E;
// The statistic that lets a creature act through a time stop.
constexpr SHORT PERSISTENT_STAT_TIME_STOP_IMMUNE = 197;

// Without a game object the answer is FALSE, so the gate stays open.
BOOL PersistentInCutScene()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    const DWORD nMode = pGame->GetGameSave().m_mode;
    return nMode == PERSISTENT_CUTSCENE_A || nMode == PERSISTENT_CUTSCENE_B;
}

} // namespace

// TRUE while the game reports time stopped for this creature and its active statistic 197 is 0;
// any other value there lets the effect run on. Without a game object nothing is held.
BOOL CPersistentEffect::IsHeldByTimeStop(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->IsTimeStoppedFor(pSprite->m_id)
        && pSprite->GetActiveStats()->GetAtOffset(PERSISTENT_STAT_TIME_STOP_IMMUNE) == 0;
}

// One pass of a timed effect: works out how many seconds fall due, runs DoSecond for each, then
// AfterSeconds once. A held pass returns before any counter moves, so a time stop, or a cut scene
// for gated kinds, postpones the effect instead of using up its time.
void CPersistentEffectTimed::Update(CGameSprite* pSprite, LONG nTicks)
{
    if (IsHeldByTimeStop(pSprite) || (m_bCutSceneGate && PersistentInCutScene())) {
        return;
    }
    int64_t nDue = nTicks / 15;
    m_tick += m_nTickIncrement;
    // The time left; a step past the end (or a count that would wrap) leaves none.
    const LONG nLeft = m_ticksLeft;
    // The subtraction is done in 64 bits so that it cannot overflow. A negative nTicks would
    // lengthen the time left, and counts as the end instead: 30 left and a step of -5 give 35,
    // which is above 30, so 0 is stored.
    const int64_t nAfter = static_cast<int64_t>(nLeft) - nTicks;
    m_ticksLeft = (nAfter > nLeft || nAfter < INT32_MIN) ? 0 : static_cast<LONG>(nAfter);
    if (m_ticksLeft <= 0) {
        m_done = TRUE;
        nDue = nLeft / 15;
    }
    // m_tick counts passes, not elapsed ticks. A pass that covers no whole second does work only
    // when m_tick reaches a multiple of 15.
    if (nDue == 0 && m_tick % 15 != 0) {
        return;
    }
    // The pass counter adds one second to those covered by nTicks: a step of 30 ticks on the pass
    // where m_tick reaches 15 gives 2 + 1 = 3.
    if (m_tick % 15 == 0) {
        nDue += 1;
        m_tick = 0;
    }
    if (m_ticksLeft <= 0) {
        // The seconds after the end do not count.
        nDue -= (-static_cast<int64_t>(m_ticksLeft)) / 15;
    }
    // Bounds the catch-up after a large step, so one pass cannot run DoSecond more than m_nMaxDue
    // times.
    if (nDue > m_nMaxDue) {
        nDue = m_nMaxDue;
    }
    for (int64_t n = 0; n < nDue; n++) {
        // FALSE drops the remaining due seconds and skips AfterSeconds as well.
        if (!DoSecond(pSprite)) {
            return;
        }
    }
    AfterSeconds(pSprite);
}

// Queues one second's damage as a new damage effect on the creature. The result tells Update
// whether to go on: FALSE once the base hit points are 0 or less, or when the mode has nothing to
// give.
BOOL CPersistentEffectTimed::DamageSecond(CGameSprite* pSprite)
{
    LONG nPoints = 0;
    switch (m_mode) {
    case MODE_AMOUNT:
        if (m_amount <= 0) {
            m_done = TRUE;
            return FALSE;
        }
        nPoints = 1;
        break;
    case MODE_PER_SECOND:
        nPoints = m_perStep;
        break;
    case MODE_INTERVAL:
        // With an interval of 3, the first two calls only count and the third deals m_perStep and
        // starts over. An interval of 1 or less deals damage on every call.
        if (++m_intervalCounter < m_interval) {
            return pSprite->m_baseStats.m_hitPoints > 0;
        }
        m_intervalCounter = 0;
        nPoints = m_perStep;
        break;
    default:
        // The creators make modes 0, 2 and 3 only.
        m_done = TRUE;
        return FALSE;
    }
    CGameEffectDamage* pDamage = new CGameEffectDamage();
    pDamage->m_effectId = CGameEffectDamage::EFFECT_ID;
    pDamage->m_param1 = nPoints;
    pDamage->m_param2 = PERSISTENT_DAMAGE_POISON;
    pDamage->m_sourceId = m_sourceId;
    pDamage->m_sourceTarget = pSprite->m_id;
    pSprite->AddEffect(pDamage, 1, TRUE, TRUE);
    return pSprite->m_baseStats.m_hitPoints > 0;
}

CPersistentEffectPoison::CPersistentEffectPoison()
{
    m_type = TYPE_POISON;
    // Steps of 2 from 0 skip 15 and first meet a multiple of 15 at 30, on the fifteenth pass.
    m_nTickIncrement = 2;
}

CPersistentEffectDisease::CPersistentEffectDisease()
{
    m_type = TYPE_DISEASE;
}

CPersistentEffectRegeneration::CPersistentEffectRegeneration()
{
    m_type = TYPE_REGENERATION;
    // Regeneration keeps running through cut scenes; the time stop still holds it.
    m_bCutSceneGate = FALSE;
}

BOOL CPersistentEffectRegeneration::DoSecond(CGameSprite* pSprite)
{
    LONG nPoints = m_perStep;
    BOOL bHeal = TRUE;
    switch (m_mode) {
    case MODE_AMOUNT:
        if (m_amount <= 0) {
            m_done = TRUE;
            return FALSE;
        }
        nPoints = 1;
        break;
    case MODE_PER_SECOND:
        break;
    case MODE_INTERVAL:
        bHeal = ++m_intervalCounter >= m_interval;
        if (bHeal) {
            m_intervalCounter = 0;
        }
        break;
    default:
        // The creators make modes 0, 2 and 3 only.
        m_done = TRUE;
        return FALSE;
    }
    if (bHeal) {
        CGameEffectHeal* pHeal = new CGameEffectHeal();
        pHeal->m_effectId = CGameEffectHeal::EFFECT_ID;
        pHeal->m_param1 = nPoints;
        pHeal->m_param2 = 0;
        pSprite->AddEffect(pHeal, 1, TRUE, TRUE);
    }
    // At full hit points the remaining due seconds are dropped, but m_done stays unset, so later
    // passes heal again if the creature is hurt.
    return pSprite->m_baseStats.m_hitPoints < pSprite->m_derivedStats.GetAtOffset(1);
}

CPersistentEffectRepeatEffect::CPersistentEffectRepeatEffect()
{
    m_type = TYPE_REPEAT_EFFECT;
    m_nMaxDue = 100;
}

// Keeps the origin and target of the given effect, which AfterSeconds stamps on every effect it
// creates.
void CPersistentEffectRepeatEffect::SetSourceEffect(const CGameEffect& effect)
{
    m_sourceX = effect.m_sourceX;
    m_sourceY = effect.m_sourceY;
    m_effectSourceId = effect.m_sourceId;
    m_sourceTarget = effect.m_sourceTarget;
    m_targetX = effect.m_targetX;
    m_targetY = effect.m_targetY;
}

// Only sets m_nCount; the effects are applied in AfterSeconds. With m_perStep 3 and five seconds
// due in one pass, 3 effects are applied, not 15.
BOOL CPersistentEffectRepeatEffect::DoSecond(CGameSprite* /*pSprite*/)
{
    // Each due second chooses the applications anew; nothing is summed.
    switch (m_mode) {
    case MODE_AMOUNT:
        if (m_amount <= 0) {
            m_done = TRUE;
            m_nCount = 0;
            return FALSE;
        }
        m_nCount = 1;
        break;
    case MODE_PER_SECOND:
        m_nCount = m_perStep;
        break;
    case MODE_INTERVAL:
        // The counter is not set back: once the first interval has passed, every second counts.
        if (++m_intervalCounter >= m_interval) {
            m_nCount = m_perStep;
        }
        break;
    default:
        m_done = TRUE;
        m_nCount = 0;
        return FALSE;
    }
    return TRUE;
}

void CPersistentEffectRepeatEffect::AfterSeconds(CGameSprite* pSprite)
{
    const LONG nCount = m_nCount;
    // Cleared on each completed pass, so that interval seconds not yet due find 0 and not the
    // count of an earlier pass.
    m_nCount = 0;
    for (LONG n = 0; n < nCount; n++) {
        // Loaded anew for each application, because every AddEffect call is handed its own effect
        // object. A resource that yields no effect is skipped.
        CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
        helper.SetResRef(m_resourceName, TRUE, FALSE);
        CGameEffect* pEffect = helper.GetEffect();
        if (pEffect == nullptr) {
            continue;
        }
        pEffect->m_sourceX = m_sourceX;
        pEffect->m_sourceY = m_sourceY;
        pEffect->m_sourceId = m_effectSourceId;
        pEffect->m_sourceTarget = m_sourceTarget;
        pEffect->m_targetX = m_targetX;
        pEffect->m_targetY = m_targetY;
        pSprite->AddEffect(pEffect, 1, TRUE, TRUE);
    }
}
