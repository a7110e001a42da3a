// CGameSprite: the wild surge. Instead of the cast, the caster rolls on a table of 99 outcomes:
// another spell goes off at the caster or at the target, the cast spell goes off changed, at a
// random creature, twice or not at all; the caster may rest, the weather may change, or the surge
// may surge again. Every pass tells the player what happened and usually shows a random spell
// animation; the surge ends with a burst at the caster.
//
// Draws: every random number is rand() in this order within a pass: the roll, the outcome's own
// draws (r 9's point, 48's redirect, 51's weather, 65's spell), the random target, the visual.
//
// Threads: game-loop thread, inside the caster's action; other objects are reached with the
// game-loop's share (THREAD_ASYNCH) and changed through messages; effects on the caster itself go
// through its AddEffect, under the hold its area's update keeps on it.
#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageExploreArea.h"
#include "CMessageFacePoint.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CResVVC.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CWildSurgeModifiers.h"
#include "afx/CPtrList.h"

namespace {

// Effect ids: the one that sets statistic 153, and the random visual.
constexpr WORD SURGE_EFFECT_STAT153 = 280;
constexpr WORD SURGE_EFFECT_VISUAL = 215;
constexpr DWORD SURGE_KIT_WILDMAGE = 0x80000000u;
// The heading of every outcome's line.
constexpr WORD SURGE_FEEDBACK = 52260;
// The outcome of r at or above this, or at 0 or below: the plain cast.
constexpr LONG SURGE_PLAIN = 100;
constexpr STRREF SURGE_PLAIN_TEXT = 8829;
// Area type flag of an outdoor area.
constexpr WORD SURGE_AREA_OUTDOOR = 0x1;
constexpr INT SURGE_VISUAL_COUNT = 139;
constexpr WORD SURGE_BURST_HEIGHT = 32;

// Row flags.
constexpr WORD AT_CASTER = 0x1; // the surge spell goes off at the caster (else at the target)
constexpr WORD CAST = 0x2; // the cast spell goes off as well
constexpr WORD RANDOM = 0x4; // a random target is chosen
constexpr WORD NO_VISUAL = 0x8; // no random visual
constexpr WORD ANY = 0x10; // m_anyTarget
constexpr WORD SELF_PROJ = 0x20; // m_selfWithProjectile
constexpr WORD AS_SURGE = 0x40; // the cast spell is the surge spell too

// One outcome: the surge spell (NULL: none), flags and the text reference. Rows whose outcome
// needs more than that are finished in SurgeSpecial.
struct SSurgeRow {
    const char* szSpell;
    WORD nFlags;
    STRREF nText;
};

// Index r, 1 to 99 (row 0 unused).
const SSurgeRow SURGE_ROWS[SURGE_PLAIN] = {
    { nullptr, 0, 0 }, { "SPWM102", AT_CASTER, 315 }, { "SPWM102", AT_CASTER, 315 },
    { "SPWM103", AT_CASTER, 316 }, { "SPWM104", AT_CASTER, 317 }, { "SPWM105", AT_CASTER, 318 },
    { nullptr, CAST | SELF_PROJ, 319 }, // 6: redirected to the caster, projectile 155
    { "SPWM107", AT_CASTER, 320 }, { "SPWM108", AT_CASTER, 321 },
    { nullptr, NO_VISUAL, 322 }, // 9: outside a session, a point in view; in one, as 10
    { "SPWM110", AT_CASTER | NO_VISUAL, 332 }, { "SPWM111", AT_CASTER | NO_VISUAL, 334 },
    { "SPWM112", 0, 335 }, { "SPWM113", RANDOM, 339 }, { "SPWM114", AT_CASTER, 340 },
    { "SPWM115", AT_CASTER, 349 }, { "SPWM183", AT_CASTER, 351 }, { "SPWM117", AT_CASTER, 359 },
    { "SPWM118", RANDOM, 360 }, { "SPWI523", AT_CASTER | NO_VISUAL, 378 }, { "SPWM120", AT_CASTER, 381 },
    { nullptr, AS_SURGE | AT_CASTER | CAST | ANY | NO_VISUAL, 382 }, // 21
    { "SPWM122", AT_CASTER, 384 }, { "SPWM123", 0, 388 }, { nullptr, NO_VISUAL, 389 }, // 24: 2 more surges
    { "SPWM125", 0, 390 }, // 25: the area explored
    { "SPWM126", RANDOM | NO_VISUAL, 391 }, { "SPPR211", AT_CASTER, 393 }, { "SPWM128", AT_CASTER, 395 },
    { "SPWI206", 0, 396 }, { "SPWM130", 0, 397 }, { nullptr, AS_SURGE | AT_CASTER | ANY, 398 }, // 31
    { "SPWI206", AT_CASTER, 401 }, { "SPWI105", NO_VISUAL, 402 },
    { "SPWM134", 0, 405 }, // 34: in a session, as 35
    { nullptr, CAST | NO_VISUAL, 407 }, // 35: no effects
    { "SPWM136", AT_CASTER, 408 }, { "SPPR207", AT_CASTER, 417 }, { "SPPR207", AT_CASTER, 417 },
    { nullptr, CAST | RANDOM | ANY | SELF_PROJ, 418 }, // 39: projectile 24
    { "SPWM141", AT_CASTER, 420 }, { "SPWM141", AT_CASTER, 420 }, { "SPWM142", AT_CASTER, 421 },
    { "SPWM142", AT_CASTER, 421 }, { "SPWM145", 0, 454 }, { "SPWM145", 0, 454 },
    { nullptr, NO_VISUAL, 389 }, // 46: 2 more surges
    { "SPWM113", AT_CASTER, 809 }, { nullptr, CAST | ANY | SELF_PROJ, 820 }, // 48: redirected to one in sight
    { nullptr, 0, 834 }, // 49: the caster rests
    { "SPWI407", 0, 846 },
    { nullptr, 0, 854 }, // 51: outdoors rain or snow; indoors 2 more surges, no visual, 389
    { "SPWM155", CAST, 875 }, { "SPWM153", RANDOM, 867 }, { "SPWM154", 0, 874 }, { "SPWM155", CAST, 875 },
    { nullptr, CAST, 876 }, // 56: half duration
    { "SPWM157", 0, 877 }, { nullptr, CAST, 878 }, // 58: half speed
    { "SPWM159", 0, 890 }, { nullptr, CAST, 913 }, // 60: save -50
    { "SPWM114", 0, 915 }, { "SPWM162", 0, 917 }, { nullptr, 0, 931 }, // 63: 4 more surges
    { "SPWM164", 0, 1446 },
    { nullptr, ANY | SELF_PROJ, 1450 }, // 65: a random spell of the cast spell's hundred
    { "SPWI308", RANDOM, 1451 }, { "SPWM167", RANDOM, 1452 }, { "SPWM168", RANDOM | ANY, 1453 },
    { "SPWM111", RANDOM, 1454 }, { "SPWM118", AT_CASTER, 1462 }, { "SPWI304", NO_VISUAL, 1465 },
    { "SPWI604", RANDOM | ANY, 1466 }, { nullptr, CAST, 1467 }, // 73: and the caster rests
    { "SPWM168", AT_CASTER | SELF_PROJ, 1469 }, { "SPWM128", RANDOM, 1470 }, { "SPWI523", NO_VISUAL, 1471 },
    { "SPWM122", RANDOM, 1473 }, { "SPWM178", RANDOM, 1474 }, { "SPWM179", RANDOM, 1476 },
    { "SPWM136", RANDOM, 1478 }, { "SPWM120", RANDOM, 1480 }, { "SPWM141", RANDOM, 1481 },
    { "SPPR211", ANY, 1483 }, { "SPPR211", ANY, 1483 }, { "SPWM107", RANDOM, 1484 },
    { "SPWM186", RANDOM, 1487 }, { "SPWM187", 0, 8694 }, { "SPWM188", RANDOM | NO_VISUAL, 8695 },
    { "SPWM128", RANDOM, 1470 }, { nullptr, CAST | SELF_PROJ, 8707 }, // 90: projectile 155
    { "SPWM191", RANDOM, 8795 }, { "SPWM153", AT_CASTER, 8800 }, { "SPWM122", RANDOM, 8823 },
    { "SPWM115", RANDOM, 8825 }, { "SPWM117", RANDOM, 8827 },
    { nullptr, AS_SURGE | CAST, 8899 }, // 96: twice at the target
    { nullptr, CAST, 8830 }, // 97: save +4
    { "SPWM198", 0, 8841 }, { nullptr, CAST, 8854 }, // 99: double caster level
};

// The random visuals.
const char* const SURGE_VISUALS[SURGE_VISUAL_COUNT] = { "amcall", "anfire", "ICMAGICH", "callligh",
    "deathWRD", "enttest1", "firecold", "firenc01", "icarmor", "ICBLESAI", "ICCLKFR", "icclkfr2", "ICCSWOUI",
    "ICFIRSDI", "ICFRACTI", "ICGLYPTI", "icinhit", "icintrav", "ICMAGICH", "ICPRAYI", "ICRAISEI", "icrmpar2",
    "ICRMPARI", "icspain", "ICSTRENI", "ICWRATI", "magres", "magres2", "magres3", "magres4", "MINORGLB",
    "POISON", "ICMAGICH", "PROJEND", "shacid", "shacid2", "spabjura", "spaltera", "spanisum", "SPARM2",
    "SPARMOUR", "spattck1", "spattck2", "spbehbla", "ICMAGICH", "spbehray", "ICMAGICH", "ICMAGICH",
    "spboltgl", "spchlgt1", "spchlgt2", "spchlgt3", "spcloud1", "SPCLOUD2", "SPCLOUD3", "SPCOMEND",
    "SPCOMSTT", "SPCONFUS", "SPCONTIN", "SPCRTWPN", "Spdeath3", "spdimndr", "Spdispm2", "SPDISPMA",
    "spdivina", "spdusty2", "spelemnd", "spentang", "spfdawn", "SPFEARE2", "SPFEAREF", "Spfinger", "spfirepi",
    "SPFIRESA", "Spfiresb", "SPFIRESR", "SPFIREST", "spfirsd2", "spflames", "spflasnc", "spflast2",
    "SpFlayer", "spflblad", "Spflesh2", "spfleshs", "spflmbld", "SPFLSRIN", "SPGFLSH1", "SPGREORB",
    "SPH1HI01", "sphanda2", "sphandat", "SPHealin", "SPHlHI02", "SPHLYBLS", "SPHOLY", "SPHOLYMT", "spillus",
    "spmagglo", "ICMAGICH", "ICMAGICH", "SPMETSW2", "spmetswa", "SPMINDAT", "spmonsum", "spnecro1",
    "SPNWCHRM", "SPPLANAR", "SPPOLYMP", "SPPORTAL", "SPPOWRRD", "SPPOWWRD", "SPproimg", "SPPROTEC",
    "SPRAISED", "sprmcurs", "SPROTECT", "spsarmor", "Spsdimpa", "spstones", "SPSTRENH", "spsturni",
    "spsumgte", "SPSUNRAY", "ICMAGICH", "ICMAGICH", "SPTRAPBB", "sptrusee", "spturni2", "SPUNHOLY", "SPWM104",
    "spwood", "spwrdfld", "TRGOOYAA", "TRGOOYBB", "TRSPEART", "TRVENTAA", "TRVENTBB", "WONDER" };

// The effects whose presence in the spell's first ability make it special (every pass plain).
const WORD SURGE_SPECIAL_EFFECTS[] = { 192, 32, 234, 232, 257, 256, 214 };

// A number in 0 .. n - 1.
LONG SurgeDraw(LONG n)
{
    return static_cast<LONG>((static_cast<LONGLONG>(rand()) * n) >> 15);
}

COmnGame* SurgeGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL SurgeSessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

// The surge number forced by the world screen's debug key (twice the roll; 0: none).
LONG SurgeDebugNumber()
{
    return g_nWildSurgeOverride;
}

// Bit 0 (loop) of the sequence flags of the cell the visual's VVC builds; 1 when none can be built.
BOOL SurgeVisualFlag(const CResRef& visual)
{
    CResHelper<CResVVC, CResVVC::RES_TYPE> vvc(visual);
    CVEFVidCell* pCell = vvc.CreateVidCell();
    if (pCell == nullptr) {
        return TRUE;
    }
    const BOOL bFlag = (pCell->m_body.m_dwSequenceFlags & CVEFVidCell::SEQ_LOOP) != 0;
    delete pCell;
    return bFlag;
}

// What one pass keeps.
struct SSurgePass {
    CResRef surgeSpell;
    BOOL bAtCaster = FALSE;
    BOOL bCastSpell = FALSE;
    BOOL bRedirect = FALSE;
    CGameObject* pRedirect = nullptr;
    CPoint ptRedirect;
    BOOL bRandomVisual = TRUE;
    BOOL bRandomTarget = FALSE;
    STRREF nText = SURGE_PLAIN_TEXT;
    // Shares the pass holds (given back at its end).
    LONG nRedirectShare = CGameObjectArray::INVALID_INDEX;
    LONG nRandomShare = CGameObjectArray::INVALID_INDEX;
};

// The ids of the objects in the caster's sight.
void SurgeObjectsInSight(CGameSprite& caster, CPtrList& ids)
{
    CGameArea* pArea = caster.GetArea();
    if (pArea != nullptr) {
        pArea->GetAllInRange(caster.m_pos, CAIObjectType::ANYONE, caster.GetVisualRangeLong(),
            caster.GetVisibleTerrainTable(), ids, TRUE, FALSE);
    }
}

// One object chosen uniformly from the list, held with a share (id in nShare); NULL when the list
// is empty or the object table does not give it out.
CGameObject* SurgeChooseObject(CPtrList& ids, LONG& nShare)
{
    if (ids.IsEmpty()) {
        return nullptr;
    }
    const LONG nIndex = SurgeDraw(ids.GetCount());
    POSITION pos = ids.FindIndex(nIndex);
    const LONG id = pos != nullptr ? static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetAt(pos))) : -1;
    COmnGame* pGame = SurgeGame();
    CGameObject* pObject = nullptr;
    if (pGame == nullptr
        || pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    nShare = id;
    return pObject;
}

void SurgeReleaseShare(LONG& nShare)
{
    COmnGame* pGame = SurgeGame();
    if (nShare != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
        pGame->GetObjectArray().ReleaseShare(nShare, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    nShare = CGameObjectArray::INVALID_INDEX;
}

void SurgeQueue(CMessage* pMessage)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// The spell special: an effect of its first ability is one that must never surge.
BOOL SurgeIsSpecial(CGameSprite& caster, CSpell& spell)
{
    if (!spell.Demand()) {
        return FALSE;
    }
    BOOL bSpecial = FALSE;
    const INT nCount = spell.GetAbility(0).GetEffectCount();
    for (INT m = 0; m < nCount && !bSpecial; m++) {
        CGameEffect* pEffect = spell.GetAbilityEffect(0, m, &caster);
        if (pEffect == nullptr) {
            continue;
        }
        for (WORD nId : SURGE_SPECIAL_EFFECTS) {
            bSpecial = bSpecial || pEffect->m_effectId == nId;
        }
        delete pEffect;
    }
    spell.Release();
    return bSpecial;
}

// Releases a spell from the caster at the object (one that can be a spell's target) or else at
// the point.
void SurgeFire(CGameSprite& caster, const CResRef& spell, CGameObject* pTarget, const CPoint& point,
    const CWildSurgeModifiers* pModifiers, BOOL bNoCasterEffects)
{
    if (pTarget != nullptr && (pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        caster.FireSpell(
            spell, static_cast<CGameAIBase*>(pTarget), FALSE, -1, pModifiers, FALSE, bNoCasterEffects);
    } else {
        caster.FireSpellPoint(spell, pTarget != nullptr ? pTarget->m_pos : point, FALSE, -1, pModifiers,
            FALSE, bNoCasterEffects);
    }
}

// r 9 outside a session: a point of the visible part of the area; every object in sight faces it
// and "SPWM109" goes off there.
void SurgeFacePoint(CGameSprite& caster)
{
    CGameArea* pArea = caster.GetArea();
    CPoint point = caster.m_pos;
    if (pArea != nullptr) {
        INT x = 0;
        INT y = 0;
        pArea->m_cOmnara.GetViewPosition(x, y);
        const CRect& view = pArea->m_cOmnara.rViewPort;
        point.x = x + SurgeDraw(view.Width());
        point.y = y + SurgeDraw(view.Height());
    }
    CPtrList ids;
    SurgeObjectsInSight(caster, ids);
    POSITION pos = ids.GetHeadPosition();
    while (pos != nullptr) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        SurgeQueue(new CMessageFacePoint(caster.m_id, id, point));
    }
    caster.FireSpellPoint(CResRef("SPWM109"), point, FALSE, -1, nullptr, FALSE, TRUE);
}

// The outcome rows that need more than their table entry.
void SurgeSpecial(CGameSprite& caster, CSpell& spell, LONG r, SSurgePass& pass,
    CWildSurgeModifiers& modifiers, LONG& nRepeat)
{
    const auto addRepeats = [&nRepeat](LONG n) { nRepeat = nRepeat == -1 ? n : nRepeat + n; };
    switch (r) {
    case 6:
        pass.bRedirect = TRUE;
        pass.pRedirect = &caster;
        pass.ptRedirect = caster.m_pos;
        modifiers.m_projectile = 155;
        break;
    case 9:
        SurgeFacePoint(caster);
        break;
    case 24:
    case 46:
        addRepeats(2);
        break;
    case 25: {
        CGameArea* pArea = caster.GetArea();
        SurgeQueue(new CMessageExploreArea(
            pArea != nullptr ? CString(pArea->m_resRef.GetTerminated().c_str()) : CString(), caster.m_id,
            caster.m_id));
        break;
    }
    case 35:
        modifiers.m_applyEffects = FALSE;
        break;
    case 39:
        modifiers.m_projectile = 24;
        break;
    case 48: {
        CPtrList ids;
        SurgeObjectsInSight(caster, ids);
        CGameObject* pObject = SurgeChooseObject(ids, pass.nRedirectShare);
        if (pObject != nullptr) {
            pass.bRedirect = TRUE;
            pass.pRedirect = pObject;
            pass.ptRedirect = pObject->m_pos;
        }
        break;
    }
    case 49:
    case 73:
        caster.Rest(TRUE);
        break;
    case 51: {
        CGameArea* pArea = caster.GetArea();
        if (pArea != nullptr && (pArea->m_header.m_areaType & SURGE_AREA_OUTDOOR) != 0) {
            COmnGame* pGame = SurgeGame();
            CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
            const BYTE nKind = static_cast<BYTE>(1 + SurgeDraw(2));
            if (pGame != nullptr && pWorld != nullptr) {
                pWorld->m_weather.SetWeather(pGame->m_pGameAreaMaster,
                    pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed), nKind);
            }
        } else {
            addRepeats(2);
            pass.bRandomVisual = FALSE;
            pass.nText = 389;
        }
        break;
    }
    case 56:
        modifiers.m_durationPercent = 50;
        break;
    case 58:
        modifiers.m_speedPercent = 50;
        break;
    case 60:
        modifiers.m_saveBonusAdd = -50;
        break;
    case 63:
        addRepeats(4);
        break;
    case 65: {
        const LONG nNumber
            = CGameAIBase::GetSpellId(static_cast<CString>(spell.GetResRef().GetTerminated().c_str()),
                  static_cast<SHORT>(spell.GetLevel()))
                / 100 * 100
            + 1 + SurgeDraw(10);
        CString sName;
        CGameAIBase::GetSpellResRef(nNumber, sName);
        pass.surgeSpell = CResRef(sName);
        break;
    }
    case 90:
        modifiers.m_projectile = 155;
        break;
    case 97:
        modifiers.m_saveBonusAdd = 4;
        break;
    case 99:
        modifiers.m_levelPercent = 200;
        break;
    default:
        break;
    }
}

// Fills the pass from the outcome of r.
void SurgeOutcome(CGameSprite& caster, CSpell& spell, LONGLONG r, SSurgePass& pass,
    CWildSurgeModifiers& modifiers, LONG& nRepeat)
{
    if (r >= SURGE_PLAIN || r <= 0) {
        pass.bCastSpell = TRUE;
        pass.nText = SURGE_PLAIN_TEXT;
        return;
    }
    // In a session 9 and 34 take the outcome of the next row.
    if ((r == 9 || r == 34) && SurgeSessionOpen()) {
        r++;
    }
    const SSurgeRow& row = SURGE_ROWS[static_cast<size_t>(r)];
    if (row.szSpell != nullptr) {
        pass.surgeSpell = CResRef(row.szSpell);
    } else if ((row.nFlags & AS_SURGE) != 0) {
        pass.surgeSpell = spell.GetResRef();
    }
    pass.bAtCaster = (row.nFlags & AT_CASTER) != 0;
    pass.bCastSpell = (row.nFlags & CAST) != 0;
    pass.bRandomTarget = (row.nFlags & RANDOM) != 0;
    pass.bRandomVisual = (row.nFlags & NO_VISUAL) == 0;
    modifiers.m_anyTarget = (row.nFlags & ANY) != 0;
    modifiers.m_selfWithProjectile = (row.nFlags & SELF_PROJ) != 0;
    pass.nText = row.nText;
    SurgeSpecial(caster, spell, static_cast<LONG>(r), pass, modifiers, nRepeat);
}

// The random visual of a pass, at the caster and, by the outcome, at T or the point P.
void SurgeVisual(CGameSprite& caster, const SSurgePass& pass, CGameObject* pT, const CPoint& ptP)
{
    const CResRef visual(SURGE_VISUALS[SurgeDraw(SURGE_VISUAL_COUNT)]);
    const BOOL bFlag = SurgeVisualFlag(visual);
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, SURGE_EFFECT_VISUAL);
    record.timing = 0;
    record.duration = 5;
    record.param2 = bFlag ? 1 : 0;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pEffect == nullptr) {
        return;
    }
    pEffect->m_resource = visual;
    pEffect->m_sourceX = caster.m_pos.x;
    pEffect->m_sourceY = caster.m_pos.y;
    pEffect->m_sourceId = caster.m_id;
    pEffect->m_sourceTarget = -1;
    if (!pass.bAtCaster && pT != nullptr) {
        SurgeQueue(new CMessageAddEffect(caster.m_id, pT->m_id, pEffect->Copy(), 0));
    } else if (!pass.bAtCaster && !bFlag) {
        CGameEffect* pAtPoint = pEffect->Copy();
        pAtPoint->m_targetX = ptP.x;
        pAtPoint->m_targetY = ptP.y;
        pAtPoint->m_param2 = 2;
        caster.AddEffect(pAtPoint, 1, TRUE, TRUE);
    }
    caster.AddEffect(pEffect, 1, TRUE, TRUE);
}

} // namespace

SHORT CGameSprite::WildSurge(CSpell* pSpell, CGameObject* pTarget, const CPoint& targetPoint, LONG nSurgeFlag)
{
    if (pSpell == nullptr) {
        return ACTION_DONE;
    }
    // The surge uses up the effect that made the caller pass nSurgeFlag.
    m_timedEffects.RemoveOneOfType(this, SURGE_EFFECT_STAT153, m_timedEffects.GetPosCurrent(), 1, CResRef());
    m_equipedEffects.RemoveOneOfType(
        this, SURGE_EFFECT_STAT153, m_equipedEffects.GetPosCurrent(), 1, CResRef());
    const BOOL bSpecial = SurgeIsSpecial(*this, *pSpell);
    const CResRef castSpell = pSpell->GetResRef();
    LONG nRepeat = -1;
    for (;;) {
        SSurgePass pass;
        CWildSurgeModifiers modifiers;
        CDerivedStats* pStats = GetActiveStats();
        // In 64 bits: statistic 154 may be anything.
        LONGLONG r = SurgeDraw(100) + 1 + static_cast<LONGLONG>(pStats->m_nStat154);
        if ((GetKit() & SURGE_KIT_WILDMAGE) != 0 && nSurgeFlag != 0) {
            const BYTE nLevel = pStats->GetMageCastingLevel(m_typeAI.GetClass());
            r += nLevel < 2 ? 1 : nLevel;
        }
        if (SurgeDebugNumber() > 0 && nRepeat == -1) {
            r = SurgeDebugNumber() / 2;
        }
        if (bSpecial) {
            r = SURGE_PLAIN;
        }
        SurgeOutcome(*this, *pSpell, r, pass, modifiers, nRepeat);
        if (pass.bRandomTarget && pTarget == nullptr) {
            CPtrList ids;
            SurgeObjectsInSight(*this, ids);
            CGameObject* pObject = SurgeChooseObject(ids, pass.nRandomShare);
            if (pObject != nullptr) {
                pTarget = pObject;
            }
        }
        FeedBack(SURGE_FEEDBACK, 0, 0, 0, static_cast<LONG>(pass.nText), 0, CString());
        CGameObject* pT = pass.bAtCaster ? this : pTarget;
        const CPoint ptP = pass.bAtCaster ? m_pos : targetPoint;
        if (pass.bRandomVisual) {
            SurgeVisual(*this, pass, pT, ptP);
        }
        if (pass.surgeSpell != CResRef()) {
            SurgeFire(*this, pass.surgeSpell, pT, ptP, &modifiers, FALSE);
        }
        if (pass.bCastSpell) {
            SurgeFire(*this, castSpell, pass.bRedirect ? pass.pRedirect : pTarget,
                pass.bRedirect ? pass.ptRedirect : targetPoint, &modifiers, FALSE);
        }
        SurgeReleaseShare(pass.nRedirectShare);
        SurgeReleaseShare(pass.nRandomShare);
        const LONG c = nRepeat;
        nRepeat--;
        if (c <= 0) {
            break;
        }
    }

    // The closing burst at the caster, here and on the other machines.
    CGameArea* pArea = GetArea();
    CVisualEffect::CreateVisualEffect(
        CString("SPFLESHS"), pArea, m_pos, m_id, m_pos, SURGE_BURST_HEIGHT, 0, -1);
    SurgeQueue(new CMessageCreateVisualEffect(CResRef("SPFLESHS"),
        pArea != nullptr ? pArea->m_resRef : CResRef(), m_pos, m_pos, SURGE_BURST_HEIGHT, m_id, m_id));
    return ACTION_DONE;
}
