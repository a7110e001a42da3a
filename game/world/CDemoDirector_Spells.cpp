// CDemoDirector: the mage's projectile scene ([Program Options] "Demo Spells=2"), test support for
// the demo's end-to-end runs (see the header).
#include "CDemoDirector.h"
#include "CDemoDirectorWatch.h"

#include <algorithm>
#include <vector>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectileAnimations.h"
#include "CProjectileCone.h"
#include "CProjectileLightning.h"
#include "CProjectileVolley.h"
#include "CVisualEffect.h"

using namespace DemoDirectorWatch;

namespace {

const char* const VOLLEY_AREA = "DMAR01";
const char* const VOLLEY_MAGE = "DMMAGE";
const char* const VOLLEY_TARGET = "DMDUMMY";
const char* const VOLLEY_SECOND = "DMDUMMY2";
// The first dummy's hit points for the scene (its record gives it 5, which one unlucky bolt and
// its bounce can take).
constexpr SHORT VOLLEY_DUMMY_HIT_POINTS = 40;
const char* const VOLLEY_SPARK = "DMSPARKV";
// Her four casts, in the order she is given them.
const char* const VOLLEY_SPELLS[] = { "DMCONE", "DMBOLT", "DMVOLLY", "DMCHAIN" };
// The ticks (4 s of game time) between finding the mage and her dummies and her first cast, so
// that a player, and a run on the display, sees the courtyard before it fills with fire.
constexpr int QUEUE_DELAY_TICKS = 120;

// The classes told once when first seen on the area's lists, most derived first.
enum EShot { SHOT_CONE, SHOT_BOLT, SHOT_BOUNCE, SHOT_CHAIN, SHOT_COLUMN, SHOT_KINDS };
const char* const SHOT_NAMES[SHOT_KINDS] = { "CProjectileFlameCone", "CProjectileLightningBolt",
    "CProjectileLightningBounce", "CProjectileChainStrike", "CProjectileStrikeColumn" };

// A bounce bolt followed from look to look: its last velocity and the walls it turned off.
struct SBounceWatch {
    LONG nId;
    CPoint velocity;
    int nBounces;
};

// A strike column seen on the lists, numbered from 1 in the order they came.
struct SColumnWatch {
    LONG nId;
    int nNumber;
};

// What the scene has come to so far.
struct SVolleyScene {
    BOOL bEnabled = FALSE;
    LONG nMageId = -1;
    SHitPoints aDummies[2];
    int nWaitTicks = 0; // ticks since the three were found
    BOOL bQueued = FALSE; // her four casts are in her queue
    CString sCast; // the spell of her current cast, told once
    BOOL abSeen[SHOT_KINDS] = {};
    BOOL bConeStands = FALSE;
    BOOL bLatticeTold = FALSE;
    BOOL bMissilesTold = FALSE;
    std::vector<SBounceWatch> aBounces;
    std::vector<SColumnWatch> aColumns;
    int nColumns = 0;
    // The spark cell's effect: made once the chain has ended, then seen playing and gone.
    LONG nSparkId = -1;
    BOOL bSparkMade = FALSE;
    BOOL bSparkPlaying = FALSE;
    BOOL bSparkDone = FALSE;
};
SVolleyScene s_volleys;

// What one look at the area's lists found.
struct SVolleyLook {
    BOOL abShot[SHOT_KINDS] = {};
    int nPieces = 0;
    CRect rPieces; // the flame pieces' positions, corners inclusive
    int nMissiles = 0;
    std::vector<std::pair<LONG, CPoint>> aBounces; // id, velocity
    std::vector<std::pair<LONG, CPoint>> aColumns; // id, position
    BOOL bSpark = FALSE;
};

int ShotKind(CGameObject* pObject)
{
    if (dynamic_cast<CProjectileFlameCone*>(pObject) != nullptr) {
        return SHOT_CONE;
    }
    if (dynamic_cast<CProjectileLightningBolt*>(pObject) != nullptr) {
        return SHOT_BOLT;
    }
    if (dynamic_cast<CProjectileLightningBounce*>(pObject) != nullptr) {
        return SHOT_BOUNCE;
    }
    if (dynamic_cast<CProjectileChainStrike*>(pObject) != nullptr) {
        return SHOT_CHAIN;
    }
    if (dynamic_cast<CProjectileStrikeColumn*>(pObject) != nullptr) {
        return SHOT_COLUMN;
    }
    return SHOT_KINDS;
}

void Look(COmnGame* pGame, CGameArea* pArea, SVolleyLook& look)
{
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        const int nKind = ShotKind(pObject);
        if (nKind != SHOT_KINDS) {
            look.abShot[nKind] = TRUE;
        }
        if (nKind == SHOT_BOUNCE) {
            look.aBounces.emplace_back(id, static_cast<CProjectile*>(pObject)->m_velocity);
        } else if (nKind == SHOT_COLUMN) {
            look.aColumns.emplace_back(id, pObject->m_pos);
        } else if (dynamic_cast<CProjectileFlamePiece*>(pObject) != nullptr) {
            const CPoint pt = pObject->m_pos;
            look.rPieces = look.nPieces == 0
                ? CRect(pt.x, pt.y, pt.x, pt.y)
                : CRect(std::min(look.rPieces.left, pt.x), std::min(look.rPieces.top, pt.y),
                    std::max(look.rPieces.right, pt.x), std::max(look.rPieces.bottom, pt.y));
            look.nPieces++;
        } else if (auto* pProjectile = dynamic_cast<CProjectile*>(pObject)) {
            // The volley itself never joins the lists: its missiles (of the missile type, from
            // the mage) are what it fired.
            if (pProjectile->m_nProjectileType == CProjectileMagicMissiles::MISSILE_TYPE_INDEX
                && pProjectile->m_sourceId == s_volleys.nMageId) {
                look.nMissiles++;
            }
        } else if (id == s_volleys.nSparkId && dynamic_cast<CVisualEffect*>(pObject) != nullptr) {
            look.bSpark = TRUE;
        }
        Unshare(pGame, id);
    }
}

// Whether the velocity's direction turned on either axis: the bolt came off a wall.
BOOL Turned(const CPoint& before, const CPoint& now)
{
    return (before.x < 0) != (now.x < 0) || (before.y < 0) != (now.y < 0);
}

} // namespace

void CDemoDirector::StuffDummy(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    if (CGameSprite* pDummy = dynamic_cast<CGameSprite*>(pObject)) {
        pDummy->m_baseStats.m_maxHitPoints = VOLLEY_DUMMY_HIT_POINTS;
        pDummy->m_baseStats.m_hitPoints = VOLLEY_DUMMY_HIT_POINTS;
        pDummy->GetActiveStats()->m_nMaxHitPoints = VOLLEY_DUMMY_HIT_POINTS;
    }
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

void CDemoDirector::ResetSpellVolleys(BOOL bEnabled)
{
    s_volleys = SVolleyScene();
    s_volleys.bEnabled = bEnabled;
}

void CDemoDirector::SpellVolleys(COmnGame* pGame, CGameArea* pArea)
{
    if (!s_volleys.bEnabled) {
        return;
    }
    if (s_volleys.nMageId == -1 || s_volleys.aDummies[0].nId == -1 || s_volleys.aDummies[1].nId == -1) {
        s_volleys.nMageId = FindCreature(pGame, pArea, VOLLEY_MAGE);
        s_volleys.aDummies[0].nId = FindCreature(pGame, pArea, VOLLEY_TARGET);
        s_volleys.aDummies[1].nId = FindCreature(pGame, pArea, VOLLEY_SECOND);
        if (s_volleys.nMageId == -1 || s_volleys.aDummies[0].nId == -1 || s_volleys.aDummies[1].nId == -1) {
            return;
        }
    }
    if (!s_volleys.bQueued && ++s_volleys.nWaitTicks >= QUEUE_DELAY_TICKS) {
        QueueVolleys(pGame);
    }
    WatchMage(pGame);
    WatchVolleys(pGame, pArea);
    WatchHitPoints(pGame, s_volleys.aDummies[0], VOLLEY_TARGET);
    WatchHitPoints(pGame, s_volleys.aDummies[1], VOLLEY_SECOND);
}

void CDemoDirector::QueueVolleys(COmnGame* pGame)
{
    // The dummy the casts are aimed at is stuffed for the scene: whatever the dice give, the
    // four spells must find it standing, each in its turn.
    StuffDummy(pGame, s_volleys.aDummies[0].nId);
    // The casts after whatever she is doing, each at the first dummy, as a player's orders would
    // give them one after another.
    for (const char* szSpell : VOLLEY_SPELLS) {
        QueueSpell(pGame, s_volleys.nMageId, s_volleys.aDummies[0].nId, szSpell);
    }
    s_volleys.bQueued = TRUE;
}

void CDemoDirector::WatchMage(COmnGame* pGame)
{
    WatchCast(pGame, s_volleys.nMageId, s_volleys.sCast, VOLLEY_MAGE);
}

void CDemoDirector::WatchVolleys(COmnGame* pGame, CGameArea* pArea)
{
    SVolleyLook look;
    Look(pGame, pArea, look);
    CString sLine;
    for (int n = 0; n < SHOT_KINDS; n++) {
        if (look.abShot[n] && !s_volleys.abSeen[n]) {
            s_volleys.abSeen[n] = TRUE;
            sLine.Format("TKMain: %s in %s\n", SHOT_NAMES[n], VOLLEY_AREA);
            LogLine(sLine);
        }
    }
    // The cone's lattice, where it stands (area pixels), and the cone's end.
    if (look.nPieces > 0 && !s_volleys.bLatticeTold) {
        s_volleys.bLatticeTold = TRUE;
        sLine.Format("TKMain: CProjectileFlamePiece lattice %d pieces in %ld %ld %ld %ld\n", look.nPieces,
            static_cast<long>(look.rPieces.left), static_cast<long>(look.rPieces.top),
            static_cast<long>(look.rPieces.right), static_cast<long>(look.rPieces.bottom));
        LogLine(sLine);
    }
    if (s_volleys.bConeStands && !look.abShot[SHOT_CONE]) {
        LogLine("TKMain: CProjectileFlameCone gone\n");
    }
    s_volleys.bConeStands = look.abShot[SHOT_CONE];
    // The missiles come all at once: the first look that sees them counts the volley.
    if (look.nMissiles > 0 && !s_volleys.bMissilesTold) {
        s_volleys.bMissilesTold = TRUE;
        sLine.Format("TKMain: CProjectileMagicMissiles fired %d\n", look.nMissiles);
        LogLine(sLine);
    }
    // Each bounce bolt's walls, told when it has gone.
    std::vector<SBounceWatch> aBounces;
    for (const auto& [id, velocity] : look.aBounces) {
        SBounceWatch watch { id, velocity, 0 };
        for (const SBounceWatch& before : s_volleys.aBounces) {
            if (before.nId == id) {
                watch.nBounces = before.nBounces + (Turned(before.velocity, velocity) ? 1 : 0);
            }
        }
        aBounces.push_back(watch);
    }
    for (const SBounceWatch& before : s_volleys.aBounces) {
        const BOOL bStays = std::any_of(
            aBounces.begin(), aBounces.end(), [&](const SBounceWatch& w) { return w.nId == before.nId; });
        if (!bStays) {
            sLine.Format("TKMain: CProjectileLightningBounce bounces %d\n", before.nBounces);
            LogLine(sLine);
        }
    }
    s_volleys.aBounces.swap(aBounces);
    // Each strike column where it stands, and its end.
    std::vector<SColumnWatch> aColumns;
    for (const auto& [id, pt] : look.aColumns) {
        // A structured binding is not captured by every compiler the fuzz build takes.
        const auto nId = id;
        auto it = std::find_if(s_volleys.aColumns.begin(), s_volleys.aColumns.end(),
            [&](const SColumnWatch& w) { return w.nId == nId; });
        if (it != s_volleys.aColumns.end()) {
            aColumns.push_back(*it);
            continue;
        }
        aColumns.push_back({ id, ++s_volleys.nColumns });
        sLine.Format("TKMain: CProjectileStrikeColumn %d at %ld %ld\n", s_volleys.nColumns,
            static_cast<long>(pt.x), static_cast<long>(pt.y));
        LogLine(sLine);
    }
    for (const SColumnWatch& before : s_volleys.aColumns) {
        const BOOL bStays = std::any_of(
            aColumns.begin(), aColumns.end(), [&](const SColumnWatch& w) { return w.nId == before.nId; });
        if (!bStays) {
            sLine.Format("TKMain: CProjectileStrikeColumn %d gone\n", before.nNumber);
            LogLine(sLine);
        }
    }
    s_volleys.aColumns.swap(aColumns);
    // Once the chain has struck and ended, the spark cell at the first dummy.
    if (s_volleys.abSeen[SHOT_CHAIN] && !look.abShot[SHOT_CHAIN] && look.aColumns.empty()
        && !s_volleys.bSparkMade) {
        MakeSpark(pGame, pArea);
    }
    if (s_volleys.bSparkMade && !s_volleys.bSparkDone) {
        if (look.bSpark && !s_volleys.bSparkPlaying) {
            s_volleys.bSparkPlaying = TRUE;
            sLine.Format("TKMain: VVC %s playing\n", VOLLEY_SPARK);
            LogLine(sLine);
        } else if (!look.bSpark
            && (s_volleys.bSparkPlaying || s_volleys.nSparkId == CGameObjectArray::INVALID_INDEX)) {
            s_volleys.bSparkDone = TRUE;
            sLine.Format("TKMain: VVC %s done\n", VOLLEY_SPARK);
            LogLine(sLine);
        }
    }
}

void CDemoDirector::MakeSpark(COmnGame* pGame, CGameArea* pArea)
{
    CGameObject* pObject = Share(pGame, s_volleys.aDummies[0].nId);
    if (pObject == nullptr) {
        return;
    }
    const CPoint pt = pObject->m_pos;
    Unshare(pGame, s_volleys.aDummies[0].nId);
    s_volleys.bSparkMade = TRUE;
    s_volleys.nSparkId = CVisualEffect::CreateVisualEffect(
        CString(VOLLEY_SPARK), pArea, pt, s_volleys.aDummies[0].nId, pt, 0, FALSE, 0);
    CString sLine;
    sLine.Format(
        "TKMain: VVC %s at %ld %ld\n", VOLLEY_SPARK, static_cast<long>(pt.x), static_cast<long>(pt.y));
    LogLine(sLine);
}
