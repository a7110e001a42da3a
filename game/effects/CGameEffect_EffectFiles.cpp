// The effect-file opcodes (see CGameEffect_EffectFiles.h).
#include "CGameEffect_EffectFiles.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CResEffect.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"
#include "TsAssert.h"

using namespace EffectOpcodeSupport;

namespace {

COmnGame* EffectFileGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// ---- the wrappers (177, 283) ----

// The depth of wrappers running inside one another on this thread.
thread_local int t_nWrapperDepth = 0;

// Counts one more wrapper for the life of the object; Entered is FALSE past the deepest allowed.
class CWrapperDepth {
public:
    CWrapperDepth() { t_nWrapperDepth++; }
    ~CWrapperDepth() { t_nWrapperDepth--; }
    CWrapperDepth(const CWrapperDepth&) = delete;
    CWrapperDepth& operator=(const CWrapperDepth&) = delete;
    static BOOL Entered() { return t_nWrapperDepth <= CGameEffectApplyEffectFile::MAX_NESTING; }
};

// The alignment test: equal; 1, 2 and 3 against the low four bits; 16, 32 and 48 against the
// group of sixteen values they start.
BOOL AlignmentMatches(BYTE nAlignment, LONG nWanted)
{
    if (nAlignment == nWanted) {
        return TRUE;
    }
    if (nWanted >= 1 && nWanted <= 3) {
        return (nAlignment & 0x0F) == nWanted;
    }
    if (nWanted == 16 || nWanted == 32 || nWanted == 48) {
        return nAlignment >= nWanted && nAlignment < nWanted + 16;
    }
    return FALSE;
}

// The class a dual-classed creature counts as: its active one once its former class no longer
// counts, else its class id.
BYTE TestedClass(const CAIObjectType& type)
{
    BYTE nActive = 0;
    BYTE nFormer = 0;
    type.GetClasses(nActive, nFormer);
    if (nActive != type.GetClass() && !type.IsClass(nFormer, TRUE)) {
        return nActive;
    }
    return type.GetClass();
}

// The object-type test of the wrappers: field m_param2 of the creature's type against m_param1
// (0 matches any value of a known field); an unknown field never matches.
BOOL TypeMatches(const CGameEffect& effect, const CGameSprite& sprite)
{
    const CAIObjectType& type = sprite.m_typeAI;
    const LONG nWanted = effect.m_param1;
    switch (effect.m_param2) {
    case 2:
        return nWanted == 0
            || type.OfType(
                CAIObjectType(static_cast<BYTE>(nWanted & 0xFF), 0, 0, 0, 0, 0, 0), FALSE, FALSE, FALSE);
    case 3:
        return nWanted == 0 || type.GetGeneral() == nWanted;
    case 4:
        return nWanted == 0 || type.GetRace() == nWanted;
    case 5:
        return nWanted == 0 || TestedClass(type) == nWanted;
    case 6:
        return nWanted == 0 || type.GetSpecifics() == nWanted;
    case 7:
        return nWanted == 0 || type.GetGender() == nWanted;
    case 8:
        return nWanted == 0 || AlignmentMatches(type.GetAlignment(), nWanted);
    default:
        return FALSE;
    }
}

// A new effect from the EFF resource, or NULL.
CGameEffect* StoredEffect(const CResRef& resource)
{
    CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
    helper.SetResRef(resource, TRUE, FALSE);
    return helper.GetEffect();
}

// One application of a wrapper: the type test, the stored effect with the wrapper's source,
// target, duration and timing, the immunity check once (177), the application. The stored
// effect is deleted afterwards; its end ends the wrapper.
BOOL ApplyStored(CGameEffect& wrapper, CGameSprite& sprite, BOOL bCheckImmunity)
{
    CWrapperDepth depth;
    if (!CWrapperDepth::Entered()) {
        LogUnhandled(wrapper, "effect-file nesting depth", t_nWrapperDepth);
        wrapper.m_done = TRUE;
        return TRUE;
    }
    if (!TypeMatches(wrapper, sprite)) {
        wrapper.m_done = TRUE;
        return TRUE;
    }
    CGameEffect* pStored = StoredEffect(wrapper.m_resource);
    if (pStored == nullptr) {
        return TRUE; // tried again at the next pass
    }
    pStored->m_sourceX = wrapper.m_sourceX;
    pStored->m_sourceY = wrapper.m_sourceY;
    pStored->m_sourceId = wrapper.m_sourceId;
    pStored->m_sourceTarget = wrapper.m_sourceTarget;
    pStored->m_targetX = wrapper.m_targetX;
    pStored->m_targetY = wrapper.m_targetY;
    pStored->m_duration = wrapper.m_duration;
    pStored->m_timing = wrapper.m_timing & 0xFFFF;
    pStored->m_firstCall = wrapper.m_firstCall;
    if (bCheckImmunity && wrapper.m_param3 == 0) {
        if (!pStored->CheckImmunity(
                &sprite, sprite.m_saveRolls, &sprite.m_nPercentRoll1, &sprite.m_nPercentRoll2)) {
            delete pStored;
            wrapper.m_done = TRUE;
            return TRUE;
        }
        wrapper.m_param3 = 1;
    }
    pStored->ApplyEffect(&sprite);
    if (pStored->m_done) {
        wrapper.m_done = TRUE;
    }
    wrapper.m_firstCall = pStored->m_firstCall;
    delete pStored;
    return TRUE;
}

// The stored effect's own removal, built afresh.
void RemoveStored(CGameEffect& wrapper, CGameSprite& sprite)
{
    CWrapperDepth depth;
    if (!CWrapperDepth::Entered()) {
        return;
    }
    CGameEffect* pStored = StoredEffect(wrapper.m_resource);
    if (pStored != nullptr) {
        pStored->OnRemove(&sprite);
        delete pStored;
    }
}

// ---- the periodic objects (235, 272) ----

// Animations that forced movement does not move (outside the party).
BOOL ResistsMovement(DWORD nAnimation)
{
    switch (nAnimation) {
    case 0x1100:
    case 0x1300:
    case 0x7300:
    case 0x7302:
    case 0x7310:
    case 0x7312:
    case 0x7314:
    case 0x7320:
    case 0x7F2E:
    case 0x7F32:
    case 0xE0F0:
        return TRUE;
    default:
        return (nAnimation >= 0x1200 && nAnimation <= 0x1208)
            || (nAnimation >= 0x7F3B && nAnimation <= 0x7F3F);
    }
}

SHORT Held16(LONG nValue)
{
    return static_cast<SHORT>(std::clamp<LONG>(nValue, SHRT_MIN, SHRT_MAX));
}

// The ticks left of a repeating effect: its end tick for the timings that end, else the largest
// LONG, less the current tick.
LONG RepeatTicksLeft(const CGameEffect& effect)
{
    int64_t nEnd = INT32_MAX;
    switch (effect.m_timing) {
    case CGameEffect::TIMING_DURATION:
    case CGameEffect::TIMING_DELAY_DURATION:
    case CGameEffect::TIMING_WAIT_DURATION:
    case CGameEffect::TIMING_ABSOLUTE:
        nEnd = effect.m_duration;
        break;
    default:
        break;
    }
    return static_cast<LONG>(std::clamp<int64_t>(nEnd - EffectTiming::Now(), INT32_MIN, INT32_MAX));
}

} // namespace

// ---- CGameEffectApplyEffectFile (177) ----

CGameEffectApplyEffectFile::CGameEffectApplyEffectFile(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectApplyEffectFile::Copy()
{
    return CopyAs<CGameEffectApplyEffectFile>();
}

BOOL CGameEffectApplyEffectFile::ApplyEffect(CGameSprite* pSprite)
{
    return ApplyStored(*this, *pSprite, TRUE);
}

void CGameEffectApplyEffectFile::OnRemove(CGameSprite* pSprite)
{
    RemoveStored(*this, *pSprite);
}

// ---- CGameEffectOp235 (235) ----

CGameEffectOp235::CGameEffectOp235(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp235::Copy()
{
    return CopyAs<CGameEffectOp235>();
}

BOOL CGameEffectOp235::ApplyEffect(CGameSprite* pSprite)
{
    auto* pMove = new CPersistentEffectMove();
    pMove->m_speed = m_param1;
    BOOL bFromSource = FALSE;
    switch (m_param2) {
    case 1:
        break;
    case 2:
        bFromSource = TRUE;
        break;
    case 3:
        pMove->m_direction = CPersistentEffectMove::DIRECTION_TOWARD;
        break;
    case 4:
        pMove->m_direction = CPersistentEffectMove::DIRECTION_TOWARD;
        bFromSource = TRUE;
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", "Invalid move type");
        break;
    }
    if (bFromSource) {
        pMove->m_pointX = m_sourceX;
        pMove->m_pointY = m_sourceY;
        pMove->m_referenceId = m_sourceId;
    } else {
        pMove->m_pointX = m_targetX;
        pMove->m_pointY = m_targetY;
    }
    pMove->m_sourceId = m_sourceId;
    pSprite->m_derivedStats.m_persistentEffects.AddTail(pMove);
    return TRUE;
}

BOOL CGameEffectOp235::CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll)
{
    COmnGame* pGame = EffectFileGame();
    if (ResistsMovement(pSprite->GetAnimationId())
        && (pGame == nullptr || pGame->GetCharacterPortraitNum(pSprite->m_id) == -1)) {
        return FALSE;
    }
    return CGameEffect::CheckSave(pSprite, pSaveRolls, pResistRoll);
}

// ---- CGameEffectOp272 (272) ----

CGameEffectOp272::CGameEffectOp272(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp272::Copy()
{
    return CopyAs<CGameEffectOp272>();
}

BOOL CGameEffectOp272::ApplyEffect(CGameSprite* pSprite)
{
    const WORD nSchedule = static_cast<WORD>(m_param2 & 0xFFFF);
    if (nSchedule == 1 || nSchedule > 4) {
        LogUnhandled(*this, "schedule", nSchedule);
        m_done = TRUE;
        return TRUE;
    }
    auto* pRepeat = new CPersistentEffectRepeatEffect();
    pRepeat->m_amount = 1;
    pRepeat->m_perStep = 1;
    pRepeat->m_interval = 1;
    switch (nSchedule) {
    case 0:
        pRepeat->m_mode = CPersistentEffectTimed::MODE_AMOUNT;
        pRepeat->m_amount = Held16(m_param1);
        break;
    case 2:
        pRepeat->m_mode = CPersistentEffectTimed::MODE_PER_SECOND;
        pRepeat->m_perStep = Held16(m_param1);
        break;
    case 3:
        pRepeat->m_mode = CPersistentEffectTimed::MODE_INTERVAL;
        pRepeat->m_interval = Held16(m_param1);
        break;
    default: // 4
        pRepeat->m_mode = CPersistentEffectTimed::MODE_INTERVAL;
        pRepeat->m_perStep = Held16(m_param3);
        pRepeat->m_interval = Held16(m_param1);
        break;
    }
    pRepeat->m_sourceId = m_sourceId;
    pRepeat->m_resourceName = m_resource;
    pRepeat->SetSourceEffect(*this);
    pRepeat->m_ticksLeft = RepeatTicksLeft(*this);
    pSprite->m_derivedStats.m_persistentEffects.AddTail(pRepeat);
    return TRUE;
}

// ---- CGameEffectOp283 (283) ----

CGameEffectOp283::CGameEffectOp283(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp283::Copy()
{
    return CopyAs<CGameEffectOp283>();
}

BOOL CGameEffectOp283::ApplyEffect(CGameSprite* pSprite)
{
    return ApplyStored(*this, *pSprite, FALSE);
}

void CGameEffectOp283::OnRemove(CGameSprite* pSprite)
{
    RemoveStored(*this, *pSprite);
}
