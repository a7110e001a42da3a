// CGameEffectSummon: effect 67 (see the header), and the arrival show every summon shares,
// CGameEffect::PlaySummonVisual.
#include "CGameEffectSummon.h"

#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageFireProjectile.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"
#include "SummonSequence.h"

namespace {

// Summon modes (m_param2).
constexpr LONG MODE_AT_SUMMONER_FOLLOWS = 3;
constexpr LONG MODE_AT_SUMMONER_OWN = 4;
constexpr LONG MODE_AGAINST = 5;
// Allegiance sides of an EA byte, and the EAs a summon gives.
constexpr BYTE EA_PARTY_SIDE_LAST = 30;
constexpr BYTE EA_HOSTILE_SIDE_FIRST = 200;
constexpr BYTE EA_ALLY = 4;
constexpr BYTE EA_ENEMY = 255;
// The party's summon limits and their feedback (code 51: variant 0 strref 20969, 1 strref 74090).
constexpr INT SUMMONED_ALLIES_LIMIT = 5;
constexpr WORD FEEDBACK_SUMMON_LIMIT = 51;
constexpr LONG LIMIT_ALL = 0;
constexpr LONG LIMIT_SPECIAL = 1;
const char* const SPECIAL_SUMMONS[] = { "DEVAGOOD", "DEVAEVIL", "PLANGOOD", "PLANEVIL" };

// The arrival show: the projectile of an empty visual, the marker and flash effects and the
// visual's height.
constexpr WORD PROJECTILE_NO_VISUAL = 144;
constexpr LONG NO_VISUAL_HEIGHT = 30;
constexpr WORD EFFECT_MARKER = 271;
constexpr WORD EFFECT_FLASH = 215;
constexpr const char* FLASH_VISUAL = "SPGFLSH1";
constexpr WORD VISUAL_HEIGHT = 32;

// Ticks from the arrival to the marker's end and to the flash, by the visual's name (any case).
struct SArrival {
    const char* szVisual;
    DWORD nMarkerTicks;
    DWORD nFlashTicks;
};
// Except for NONE, the flash of each row falls 3 or 5 ticks before its marker ends: SPPLANAR
// flashes at tick 23 and its marker ends at 28.
const SArrival ARRIVALS[] = {
    { "SPPLANAR", 28, 23 },
    { "SPPORTAL", 20, 15 },
    { "SPRAISED", 48, 43 },
    { "SPMONSUM", 28, 23 },
    { "SPANISUM", 30, 25 },
    { "SPWOOD", 45, 40 },
    { "SPSUMGTE", 90, 85 },
    { "SPSUMPLn", 10, 7 },
    { "SPSUMDPL", 10, 7 },
    { "SPSUMP", 25, 22 },
    { "SPSpEV", 9, 6 },
    { "NONE", 0, 0 },
};
// Stands in for a visual without a row. Its null name is not compared with anything, since the
// search runs over ARRIVALS alone.
constexpr SArrival OTHER_ARRIVAL = { nullptr, 30, 27 };

COmnGame* SummonGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The first row whose name matches wins. The reference returned is to a constant of static
// storage, so a caller may keep it.
const SArrival& ArrivalOf(const CResRef& visual)
{
    for (const SArrival& arrival : ARRIVALS) {
        if (visual == arrival.szVisual) {
            return arrival;
        }
    }
    return OTHER_ARRIVAL;
}

// An effect of the id on the creature, ending (or starting) at the absolute tick, its source the
// creature; taken onto its timed list at once.
void GiveTimed(CGameSprite& creature, WORD nId, const CResRef& resource, LONG nParam2, DWORD nTiming, DWORD nTick)
{
    ITEM_EFFECT item;
    // The record carries just the id and parameter 2. Resource, timing, tick and source are
    // written on the finished object below, and must be in place before AddEffect hands it to the
    // creature.
    CGameEffect::ClearItemEffect(&item, nId);
    item.param2 = nParam2;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&item, creature.m_pos, creature.m_id, CPoint(-1, -1), -1);
    if (pEffect == nullptr) {
        return;
    }
    pEffect->m_resource = resource;
    pEffect->m_timing = nTiming;
    pEffect->m_duration = nTick;
    pEffect->m_sourceX = creature.m_pos.x;
    pEffect->m_sourceY = creature.m_pos.y;
    pEffect->m_sourceId = creature.m_id;
    creature.AddEffect(pEffect, 1, TRUE, TRUE);
}

} // namespace

// Shows the arrival of a creature already made. An empty visual takes the projectile path and
// returns, with no marker or flash. A named one gives the creature its timed effects, then creates
// the visual here and sends a message with the same resource, area, position and height. Without
// an area or a creature nothing happens.
void CGameEffect::PlaySummonVisual(const CResRef& visual, const CPoint& cell, CGameSprite* pCreature, CGameArea* pArea)
{
    if (pArea == nullptr || pCreature == nullptr) {
        return;
    }
    CGameSprite& creature = *pCreature;
    if (visual.IsEmpty()) {
        CProjectile* pProjectile = CProjectile::CreateProjectile(PROJECTILE_NO_VISUAL, &creature);
        // The message names the type the projectile was created from (the factory keeps it less one).
        EffectOpcodeSupport::Send(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), creature.m_id,
            CPoint(0, 0), NO_VISUAL_HEIGHT, creature.m_id, creature.m_id));
        pProjectile->Fire(pArea, creature.m_id, creature.m_id, 0, 0, 0, 0);
        return;
    }
    const SArrival& arrival = ArrivalOf(visual);
    // One reading of the clock serves both effects, so their distance is exactly that of the
    // table: for SPWOOD at tick 1000 the flash is set for 1040 and the marker's end for 1045.
    const DWORD nNow = EffectTiming::Now();
    GiveTimed(creature, EFFECT_MARKER, CResRef(), 1, CGameEffect::TIMING_ABSOLUTE, nNow + arrival.nMarkerTicks);
    // Zero means no flash, which is the NONE row; its marker is still given, with the current tick
    // as its end.
    if (arrival.nFlashTicks != 0) {
        GiveTimed(creature, EFFECT_FLASH, CResRef(FLASH_VISUAL), 0, CGameEffect::TIMING_WAIT_PERMANENT,
            nNow + arrival.nFlashTicks);
    }
    const CPoint pos = SummonSequence::CornerOf(cell);
    CVisualEffect::CreateVisualEffect(visual.GetResRefStr(), pArea, pos, creature.m_id, pos, VISUAL_HEIGHT, FALSE, -1);
    EffectOpcodeSupport::Send(
        new CMessageCreateVisualEffect(visual, pArea->m_resRef, pos, pos, VISUAL_HEIGHT, creature.m_id, creature.m_id));
}

CGameEffectSummon::CGameEffectSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSummon::Copy()
{
    return CopyAs<CGameEffectSummon>();
}

// Tells whether the summoner may summon now, and gives the refusal text itself when not. A
// summoner outside the party has no limit.
BOOL CGameEffectSummon::WithinLimits(CGameSprite& summoner) const
{
    COmnGame* pGame = SummonGame();
    if (!SummonSequence::IsPartyMember(pGame, summoner.m_id)) {
        return TRUE;
    }
    BOOL bSpecial = FALSE;
    for (const char* szSpecial : SPECIAL_SUMMONS) {
        bSpecial = bSpecial || m_resource == szSpecial;
    }
    // -1 stands for no refusal because 0 is already a feedback variant (LIMIT_ALL).
    LONG nRefused = -1;
    // The special limit is tested first, so its text wins when both limits are reached. A special
    // summon with none present still falls through to the general count: with 4 allies it passes,
    // with 5 it is refused.
    if (bSpecial && pGame->CountSpecialSummons() >= 1) {
        nRefused = LIMIT_SPECIAL;
    } else if (pGame->CountSummonedAllies() >= SUMMONED_ALLIES_LIMIT) {
        nRefused = LIMIT_ALL;
    }
    if (nRefused == -1) {
        return TRUE;
    }
    summoner.FeedBack(FEEDBACK_SUMMON_LIMIT, nRefused, 0, 0, 0, 0, CString());
    return FALSE;
}

// Gives the new creature a side from the summoner's EA byte and the mode. An EA of 31 to 199 is on
// neither side, so the creature keeps the EA it was built with; mode 4 and unlisted modes keep it
// too.
void CGameEffectSummon::SetAllegiance(CGameSprite& creature, BYTE nSummonerEA) const
{
    const BOOL bPartySide = nSummonerEA <= EA_PARTY_SIDE_LAST;
    const BOOL bHostileSide = nSummonerEA >= EA_HOSTILE_SIDE_FIRST;
    switch (m_param2) {
    case 0:
    case 1:
    case MODE_AT_SUMMONER_FOLLOWS:
        if (bPartySide) {
            SummonSequence::MakeAlly(creature, TRUE);
        } else if (bHostileSide) {
            SummonSequence::SetEA(creature, EA_ENEMY);
        }
        break;
    // The sides are crossed here: a summoner with EA 30 gets a creature of EA 255, one with EA 200
    // a creature of EA 4.
    case MODE_AGAINST:
        if (bPartySide) {
            SummonSequence::SetEA(creature, EA_ENEMY);
        } else if (bHostileSide) {
            SummonSequence::SetEA(creature, EA_ALLY);
        }
        break;
    default:
        break;
    }
}

// Runs the summon in a fixed order: limits, end timer, cell, creature, allegiance, placing,
// finish. With no area it returns before any of this and leaves m_done as it was.
BOOL CGameEffectSummon::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    // Tested before anything is allocated, so a refusal has nothing to free. The effect ends and
    // is not tried again.
    if (!WithinLimits(*pSprite)) {
        m_done = TRUE;
        return TRUE;
    }
    CGameEffect* pEndTimer = SummonSequence::NewEndTimer(*this);
    // Modes 3 and 4 measure from the summoner's own position; every other mode uses the effect's
    // target point.
    const BOOL bAtSummoner = m_param2 == MODE_AT_SUMMONER_FOLLOWS || m_param2 == MODE_AT_SUMMONER_OWN;
    const CPoint base = bAtSummoner ? SummonSequence::CellOf(pSprite->m_pos.x, pSprite->m_pos.y)
                                    : SummonSequence::CellOf(m_targetX, m_targetY);
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    // The search uses the terrain table and size of the summoner, as the new creature does not
    // exist yet. A summoner without an animation counts as size 0.
    const CPoint cell = SummonSequence::NearestOpenCell(
        *pArea, base, pSprite->GetVisibleTerrainTable(), pAnimation != nullptr ? pAnimation->GetSize() : 0);
    CGameSprite* pCreature = nullptr;
    const SummonSequence::EBuilt built = SummonSequence::BuildHeld(*this, m_resource, &pCreature);
    if (built != SummonSequence::EBuilt::HELD) {
        // The timer has not been handed to a creature yet, so it is still owned here and must be
        // deleted on this path.
        delete pEndTimer;
        // Only REFUSED ends the effect. Any other result short of HELD leaves m_done FALSE, so the
        // summon is not counted as finished.
        m_done = built == SummonSequence::EBuilt::REFUSED;
        return TRUE;
    }
    // The side is settled before the creature is placed in the area and shown.
    SetAllegiance(*pCreature, pSprite->GetAIType().m_ea);
    SummonSequence::PlaceAndShow(*pCreature, pArea, cell, m_resource2);
    // The end timer goes along with the creature here and is not touched again in this method.
    SummonSequence::Finish(*pCreature, pEndTimer, m_timing == TIMING_PERMANENT, TRUE, pSprite->GetAIType());
    m_done = TRUE;
    return TRUE;
}
