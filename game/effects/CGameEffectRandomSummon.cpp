// CGameEffectRandomSummon: effect 127 (see the header).
#include "CGameEffectRandomSummon.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "SummonSequence.h"
#include "TsLog.h"

namespace {

// The tables of m_param2 0-4, again (inverted) for 5-9; any other value is table 0.
constexpr LONG TABLE_COUNT = 5;
// Works out to 9, the last value of m_param2 that selects a table with the sides inverted.
constexpr LONG INVERTED_LAST = 2 * TABLE_COUNT - 1;
// Allegiance sides of an EA byte; a carrier that is not a creature counts as an enemy.
constexpr BYTE EA_PARTY_SIDE_LAST = 30;
constexpr BYTE EA_HOSTILE_SIDE_FIRST = 200;
constexpr BYTE EA_ENEMY = 255;
// The personal space of the cell search for a carrier that is not a creature.
constexpr BYTE OBJECT_PERSONAL_SPACE = 4;
// The party's limit of summoned allies and its feedback (code 51, variant 0).
constexpr INT SUMMONED_ALLIES_LIMIT = 5;
constexpr WORD FEEDBACK_SUMMON_LIMIT = 51;
// The power statistic of a summoned creature (its level).
constexpr SHORT STAT_POWER = 44;
// The summoning sound, on the other machines too.
constexpr const char* SUMMON_SOUND = "EFF_M13";
constexpr BYTE SUMMON_SOUND_CHANNEL = 14;
constexpr BYTE SUMMON_SOUND_FLAG = 1;

const C2DArray& TableOf(CRuleTables& rules, LONG nParam2)
{
    const C2DArray* aTables[TABLE_COUNT]
        = { &rules.m_tMONSUM01, &rules.m_tMONSUM02, &rules.m_tMONSUM03, &rules.m_tANISUM01, &rules.m_tANISUM02 };
    // The remainder folds the inverted range onto the same tables: 7 gives 7 % 5 = 2, m_tMONSUM03,
    // as 2 does. The range test comes first because a negative remainder would index before the
    // array.
    return *aTables[nParam2 >= 0 && nParam2 <= INVERTED_LAST ? nParam2 % TABLE_COUNT : 0];
}

} // namespace

CGameEffectRandomSummon::CGameEffectRandomSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRandomSummon::Copy()
{
    return CopyAs<CGameEffectRandomSummon>();
}

BOOL CGameEffectRandomSummon::ApplyEffect(CGameSprite* pSprite)
{
    // The creature is passed twice: as the carrier, and as the pointer whose being non-null tells
    // Summon that the carrier is a creature.
    Summon(*pSprite, pSprite);
    return TRUE;
}

BOOL CGameEffectRandomSummon::ApplyToObject(CGameAIBase* pCarrier)
{
    if (pCarrier != nullptr) {
        Summon(*pCarrier, nullptr);
    }
    return TRUE;
}

// Draws one creature file, then builds creatures from it until the power budget in m_param1 is
// used up, the party's limit is reached, a build is refused or the passes run out. A null pSprite
// means the carrier is not a creature: no limit applies and its side is taken as the enemy's.
void CGameEffectRandomSummon::Summon(CGameAIBase& carrier, CGameSprite* pSprite)
{
    CGameArea* pArea = carrier.GetArea();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pArea == nullptr || pGame == nullptr) {
        return;
    }
    const BOOL bPartyMember = pSprite != nullptr && SummonSequence::IsPartyMember(pGame, pSprite->m_id);
    INT nSummoned = 0;
    if (pSprite != nullptr) {
        nSummoned = pGame->CountSummonedAllies();
        if (bPartyMember && nSummoned >= SUMMONED_ALLIES_LIMIT) {
            pSprite->FeedBack(FEEDBACK_SUMMON_LIMIT, 0, 0, 0, 0, 0, CString());
            m_done = TRUE;
            return;
        }
    }
    const CPoint base = SummonSequence::CellOf(m_targetX, m_targetY);
    const BOOL bInverted = m_param2 >= TABLE_COUNT && m_param2 <= INVERTED_LAST;
    C2DArray named;
    const C2DArray* pTable = &TableOf(pGame->GetRuleTables(), m_param2);
    if (!m_resource.IsEmpty()) {
        named.Load(m_resource);
        pTable = &named;
    }
    // Scales rand() to a row, relying on a range of 0 to 32767: with 10 rows, 16384 gives row 5
    // and 32767 gives row 9. The product is widened to 64 bits before the shift so that a tall
    // table cannot overflow it.
    const LONG nRow = static_cast<LONG>((static_cast<int64_t>(pTable->GetHeight()) * rand()) >> 15);
    const CResRef cre(pTable->GetAtPoint(CPoint(0, nRow)));

    const BYTE nEA = pSprite != nullptr ? carrier.GetAIType().m_ea : EA_ENEMY;
    // A creature carrier with an EA from 31 to 199 makes both flags false, and the summoned
    // creature then keeps the EA it was built with. An object carrier counts as 255, so it summons
    // enemies, or allies when inverted.
    const BOOL bAlly = (nEA <= EA_PARTY_SIDE_LAST && !bInverted) || (nEA >= EA_HOSTILE_SIDE_FIRST && bInverted);
    const BOOL bEnemy = (nEA >= EA_HOSTILE_SIDE_FIRST && !bInverted) || (nEA <= EA_PARTY_SIDE_LAST && bInverted);
    CAnimationBase* pAnimation = pSprite != nullptr ? pSprite->GetAnimation() : nullptr;
    const BYTE nSpace = pSprite == nullptr ? OBJECT_PERSONAL_SPACE : pAnimation != nullptr ? pAnimation->GetSize() : 0;

    INT nPass = 0;
    BOOL bStopped = FALSE;
    // The test comes last, so one pass runs even with a budget of zero or less. With a budget of
    // 10 and creatures of power 3, it goes 7, 4, 1, -2: four creatures, the last one overrunning
    // the budget.
    do {
        nPass++;
        CGameEffect* pEndTimer = SummonSequence::NewEndTimer(*this);
        const CPoint cell = SummonSequence::NearestOpenCell(*pArea, base, carrier.GetVisibleTerrainTable(), nSpace);
        CGameSprite* pCreature = nullptr;
        const SummonSequence::EBuilt built = SummonSequence::BuildHeld(*this, cre, &pCreature);
        if (built != SummonSequence::EBuilt::HELD) {
            // Without a held creature the timer never reaches Finish, so it is released here.
            delete pEndTimer;
            bStopped = built == SummonSequence::EBuilt::REFUSED;
            // In a do-while loop this jumps to the condition, not to the top. The pass is already
            // counted, so builds that keep failing without being refused still end at MAX_PASSES.
            continue;
        }
        if (bAlly) {
            SummonSequence::MakeAlly(*pCreature, pSprite != nullptr);
        } else if (bEnemy) {
            SummonSequence::SetEA(*pCreature, EA_ENEMY);
        }
        SummonSequence::PlaceAndShow(*pCreature, pArea, cell, m_resource2);
        // Held within the field: a budget from data near the bottom of the range must not wrap.
        const int64_t nLeft = static_cast<int64_t>(m_param1) - pCreature->GetActiveStats()->GetAtOffset(STAT_POWER);
        m_param1 = static_cast<LONG>(std::clamp<int64_t>(nLeft, LONG_MIN, LONG_MAX));
        SummonSequence::Finish(*pCreature, pEndTimer, m_timing == TIMING_PERMANENT, FALSE, carrier.GetAIType());
        if (pSprite != nullptr) {
            nSummoned++;
            // A party that starts with 3 summoned allies gets at most 2 more, whatever budget is
            // left.
            if (bPartyMember && nSummoned >= SUMMONED_ALLIES_LIMIT) {
                pSprite->FeedBack(FEEDBACK_SUMMON_LIMIT, 0, 0, 0, 0, 0, CString());
                bStopped = TRUE;
            }
        }
    } while (!bStopped && m_param1 > 0 && nPass < MAX_PASSES);
    // True only when the passes ran out; creatures of zero power, for example, never lower the
    // budget.
    if (!bStopped && m_param1 > 0) {
        CString sLine;
        sLine.Format("CGameEffect: effect 127 stops after %d passes with %ld power left (creature %s)",
            MAX_PASSES, static_cast<long>(m_param1), cre.GetTerminated().c_str());
        LogLineEndedWhenOn(&g_errFile, sLine);
    }
    EffectOpcodeSupport::Send(new CMessagePlaySound(
        CResRef(SUMMON_SOUND), carrier.m_id, carrier.m_id, SUMMON_SOUND_CHANNEL, SUMMON_SOUND_FLAG, TRUE));
    m_done = TRUE;
}
