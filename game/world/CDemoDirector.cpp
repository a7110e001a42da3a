// CDemoDirector: the archery scene's switch and watch and the menagerie round, test support for the
// demo's end-to-end runs (see the header).
#include "CDemoDirector.h"
#include "CScreenWorld.h"
#include "CDemoDirectorWatch.h"
#include "CDemoSessionActs.h"

#include <cstring>
#include <vector>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameFireball3d.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileArea.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

const char* const DEMO_AREA = "DMAR01";
const char* const DEMO_SCOUT = "DMSCOUT";
const char* const DEMO_TARGET = "DMDUMMY";
// The game variable the scout's script waits on: 1 calls for the practice, the script sets 2.
const char* const DEMO_SWITCH = "DM_ARCHERY";
// The spell scene: the area script's switch (1 makes the pair, the script sets 2), the witch and
// her straw man.
const char* const SPELLS_SWITCH = "DM_SPELLS";
const char* const SPELLS_WITCH = "DMWITCH";
const char* const SPELLS_TARGET = "DMSTRAWM";
// The hound the witch calls.
const char* const SPELLS_HOUND = "DMBRIAR";
constexpr SHORT ACTION_CAST_UNPREPARED = 191;
constexpr SHORT ACTION_CAST_UNPREPARED_POINT = 192;
constexpr SHORT ACTION_WALK_TO = 23;
constexpr DWORD STATE_ASLEEP = 0x1;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_POISONED = 0x4000;
// The straw man's own allegiance; any other is a charm's.
constexpr BYTE EA_NEUTRAL = 128;
constexpr SHORT ACTION_ATTACK = 3;
constexpr DWORD STATE_DEAD = 0x800;

// What the scene has come to so far.
struct SDemoScene {
    LONG nScoutId = -1; // the scout of the game being watched; a new scout starts afresh
    BOOL bEnabled = FALSE; // [Program Options] "Demo Archery" (default 1), read for each scout
    LONG nDummyId = -1; // the dummy, once found in the scout's area
    BOOL bSwitched = FALSE; // DM_ARCHERY was set
    BOOL bOrderTold = FALSE; // the scout's attack was seen
    // The scout's projectiles on the area's lists at the last look, and how many have been seen.
    std::vector<LONG> aInFlight;
    int nShots = 0;
    BOOL bHitPointsKnown = FALSE;
    SHORT nHitPoints = 0; // the dummy's hit points at the last step
    BOOL bDeadTold = FALSE;
};
SDemoScene s_state;

// What the straw man and the witch showed at the last look (the spell scene).
struct SSpellScene {
    BOOL bEnabled = FALSE; // [Program Options] "Demo Spells" is 1 (default 0), read for each scout
    BOOL bSwitched = FALSE; // DM_SPELLS was set
    LONG nWitchId = -1;
    LONG nTargetId = -1;
    CString sCast; // the spell of the witch's current cast, told once
    BOOL bKnown = FALSE; // the straw man's values below were read once
    SHORT nHitPoints = 0;
    BOOL bPoisoned = FALSE;
    BOOL bAsleep = FALSE;
    BYTE nEA = 0;
    BOOL bHeld = FALSE;
    BOOL bInvisible = FALSE;
    // The hound, the witch's snare and its explosion on the area's lists at the last look.
    BOOL bHound = FALSE;
    BOOL bSnareArmed = FALSE;
    BOOL bFireball = FALSE;
    BOOL bWalkTold = FALSE; // the straw man's walk (onto the snare) was told
};
SSpellScene s_spells;

const char* const MENAGERIE_AREA = "DMAR03";

// The menagerie round: the ticks counted while the party stands in the pens, and the sequence
// the creatures took last.
struct SMenagerie {
    int nTicks = 0;
    SHORT nSequence = 0;
    // The field's walker and digger as last told: sequence and place (-1: not told yet).
    SHORT aToldSequence[2] = { -1, -1 };
    CPoint aToldPlace[2] = { CPoint(-1, -1), CPoint(-1, -1) };
};
// The field's creatures whose sequence changes are told, with their places.
const char* const FIELD_WATCHED[2] = { "DMWALKER", "DMDIGGER" };
SMenagerie s_menagerie;

} // namespace

using namespace DemoDirectorWatch;

// ---- the director's reach into the game ---------------------------------------------------------

namespace DemoDirectorWatch {

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// Shared access, retried while the table answers SHARED or DENIED; NULL for an id that is gone.
CGameObject* Share(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

void Unshare(COmnGame* pGame, LONG id)
{
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

BOOL IsCreatureNamed(CGameObject* pObject, const char* szName)
{
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
        && static_cast<CGameSprite*>(pObject)->GetScriptName().CompareNoCase(szName) == 0;
}

// The ids of the area's object lists, those waiting to join them included.
std::vector<LONG> AreaObjects(CGameArea* pArea)
{
    std::vector<LONG> aIds;
    CSingleLock lock(&pArea->m_critSectLists, TRUE);
    for (CPtrList* pList : { &pArea->m_lVertSort, &pArea->m_lVertSortBack, &pArea->m_lVertSortTop,
             &pArea->m_lVertSortAdd, &pArea->m_lVertSortBackAdd, &pArea->m_lVertSortTopAdd }) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            aIds.push_back(CGameArea::NodeId(pList->GetNext(pos)));
        }
    }
    return aIds;
}

LONG FindCreature(COmnGame* pGame, CGameArea* pArea, const char* szName)
{
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        const BOOL bNamed = IsCreatureNamed(pObject, szName);
        Unshare(pGame, id);
        if (bNamed) {
            return id;
        }
    }
    return -1;
}

void WatchHitPoints(COmnGame* pGame, SHitPoints& watch, const char* szName)
{
    CGameObject* pObject = watch.nId == -1 ? nullptr : Share(pGame, watch.nId);
    if (pObject == nullptr) {
        return;
    }
    const SHORT nHitPoints = static_cast<CGameSprite*>(pObject)->m_baseStats.m_hitPoints;
    Unshare(pGame, watch.nId);
    if (watch.bKnown && nHitPoints != watch.nHitPoints) {
        CString sLine;
        sLine.Format("TKMain: %s hit points %d -> %d\n", szName, static_cast<int>(watch.nHitPoints),
            static_cast<int>(nHitPoints));
        LogLine(sLine);
    }
    watch.bKnown = TRUE;
    watch.nHitPoints = nHitPoints;
}

void WatchCast(COmnGame* pGame, LONG casterId, CString& sCast, const char* szName)
{
    CGameObject* pObject = casterId == -1 ? nullptr : Share(pGame, casterId);
    if (pObject == nullptr) {
        return;
    }
    auto* pCaster = static_cast<CGameSprite*>(pObject);
    const CString sSpell
        = pCaster->GetCurrentActionId() == ACTION_SPELL_AT_OBJECT ? pCaster->m_curAction.m_string1 : CString();
    Unshare(pGame, casterId);
    if (!sSpell.IsEmpty() && sSpell.CompareNoCase(sCast) != 0) {
        CString sLine;
        sLine.Format("TKMain: %s casts %s\n", szName, static_cast<const char*>(sSpell));
        LogLine(sLine);
    }
    sCast = sSpell;
}

LONG FindMember(COmnGame* pGame, const char* szName, CGameArea** ppArea)
{
    for (SHORT n = 0; n < pGame->m_nCharacters; n++) {
        const LONG id = pGame->m_characters[n];
        CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        const BOOL bNamed = IsCreatureNamed(pObject, szName);
        if (bNamed && ppArea != nullptr) {
            *ppArea = pObject->GetArea();
        }
        Unshare(pGame, id);
        if (bNamed) {
            return id;
        }
    }
    return -1;
}

BOOL QueueAction(COmnGame* pGame, LONG id, const CAIAction& action)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    static_cast<CGameSprite*>(pObject)->AddAction(action);
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

BOOL QueueSpell(COmnGame* pGame, LONG casterId, LONG targetId, const char* szSpell)
{
    CAIObjectType target;
    target.SetInstance(targetId);
    CAIAction cast(ACTION_SPELL_AT_OBJECT, target, 0, 0, 0);
    cast.SetString1(CString(szSpell));
    return QueueAction(pGame, casterId, cast);
}

BOOL WatchDeath(COmnGame* pGame, SHitPoints& watch, const char* szName)
{
    if (watch.bDeadTold) {
        return TRUE;
    }
    CGameObject* pObject = watch.nId == -1 ? nullptr : Share(pGame, watch.nId);
    BOOL bDead;
    if (pObject == nullptr) {
        // Gone from the game: a death that left no body behind.
        bDead = watch.nId != -1 && watch.bKnown && watch.nHitPoints <= 0;
    } else {
        auto* pSprite = static_cast<CGameSprite*>(pObject);
        bDead = ((pSprite->m_baseStats.m_generalState | pSprite->GetActiveStats()->m_generalState) & STATE_DEAD) != 0;
        Unshare(pGame, watch.nId);
    }
    if (bDead) {
        watch.bDeadTold = TRUE;
        CString sLine;
        sLine.Format("TKMain: %s is dead\n", szName);
        LogLine(sLine);
    }
    return watch.bDeadTold;
}

} // namespace DemoDirectorWatch

void CDemoDirector::Reset()
{
    s_state = SDemoScene();
    s_spells = SSpellScene();
}

void CDemoDirector::Tick(COmnGame* pGame)
{
    if (g_pTavrelTessel == nullptr || pGame == nullptr || !pGame->m_bGameLoaded) {
        return;
    }
    // The end-to-end runs that watch the demo's scenes turn the party's banter off ([Program
    // Options] "Demo Banter=0"): a banter's conversation, started at random, would hold a scene.
    // The world's banter block is the one a script's world flag sets in play.
    static const BOOL s_bNoBanter
        = GetPrivateProfileInt("Program Options", "Demo Banter", 1, g_pTavrelTessel->GetIniFileName()) == 0;
    if (s_bNoBanter && g_pTavrelTessel->GetScreenWorld() != nullptr) {
        g_pTavrelTessel->GetScreenWorld()->m_bBanterBlocked = 1;
    }
    // The multiplayer act plays on the host and is watched on every machine, the clients (which
    // join without "+newgame") among them.
    SessionAct(pGame);
    // The session acts ("Demo Session Acts=1", CDemoSessionActs.h) likewise.
    CDemoSessionActs::Tick(pGame);
    if (!g_pTavrelTessel->m_bCommandNewGame) {
        return;
    }
    MenagerieRound(pGame);
    HeroRecord(pGame);
    CGameArea* pArea = nullptr;
    const LONG idScout = FindScout(pGame, &pArea);
    if (idScout == -1) {
        return;
    }
    if (idScout != s_state.nScoutId) {
        // Another game's scout: the scene starts again, unless [Program Options] "Demo Archery"
        // is 0 (the end-to-end runs that play the start area themselves turn it off).
        Reset();
        s_state.nScoutId = idScout;
        s_state.bEnabled
            = GetPrivateProfileInt("Program Options", "Demo Archery", 1, g_pTavrelTessel->GetIniFileName())
            != 0;
        // "Demo Spells" names the spell scene: 1 the witch's, 2 the mage's projectiles, 3 her
        // visual effects.
        const INT nSpells
            = GetPrivateProfileInt("Program Options", "Demo Spells", 0, g_pTavrelTessel->GetIniFileName());
        s_spells.bEnabled = nSpells == 1;
        ResetSpellVolleys(nSpells == 2);
        ResetVefScene(nSpells == 3);
    }
    if (pArea == nullptr || !(pArea->m_resRef == CResRef(DEMO_AREA))) {
        return;
    }
    if (s_spells.bEnabled) {
        SpellScene(pGame, pArea);
    }
    SpellVolleys(pGame, pArea);
    VefScene(pGame, pArea);
    if (!s_state.bEnabled) {
        return;
    }
    if (s_state.nDummyId == -1) {
        s_state.nDummyId = FindDummy(pGame, pArea);
        if (s_state.nDummyId == -1) {
            return;
        }
    }
    if (!s_state.bSwitched) {
        SwitchOn(pGame);
    }
    if (!s_state.bOrderTold) {
        WatchOrder(pGame);
    }
    WatchProjectiles(pGame, pArea);
    WatchDummy(pGame);
}

LONG CDemoDirector::FindScout(COmnGame* pGame, CGameArea** ppArea)
{
    return FindMember(pGame, DEMO_SCOUT, ppArea);
}

LONG CDemoDirector::FindDummy(COmnGame* pGame, CGameArea* pArea)
{
    return FindCreature(pGame, pArea, DEMO_TARGET);
}

void CDemoDirector::SwitchOn(COmnGame* pGame)
{
    ThrowSwitch(pGame->GetVariables());
    s_state.bSwitched = TRUE;
}

BOOL CDemoDirector::ThrowSwitch(CVariableHash& variables)
{
    return ThrowSwitch(variables, DEMO_SWITCH);
}

BOOL CDemoDirector::ThrowSwitch(CVariableHash& variables, const char* szName)
{
    // The practice is called for (the scout's script gives the order) only in a game that has not
    // had it: a loaded game whose switch is already 1 (called for) or 2 (the script has shot)
    // keeps it, so a Quick Load never starts the scene again.
    CVariable* pSwitch = variables.FindKey(CString(szName));
    if (pSwitch != nullptr) {
        if (pSwitch->m_nValue != 0) {
            return FALSE;
        }
        pSwitch->m_nValue = 1;
        return TRUE;
    }
    CVariable variable;
    const size_t nLength = strlen(szName);
    memcpy(variable.m_name, szName, nLength < sizeof(variable.m_name) ? nLength : sizeof(variable.m_name));
    variable.m_nValue = 1;
    variables.AddKey(variable);
    return TRUE;
}

void CDemoDirector::WatchOrder(COmnGame* pGame)
{
    CGameObject* pObject = Share(pGame, s_state.nScoutId);
    if (pObject == nullptr) {
        return;
    }
    const BOOL bAttacking = static_cast<CGameSprite*>(pObject)->GetCurrentActionId() == ACTION_ATTACK;
    Unshare(pGame, s_state.nScoutId);
    if (!bAttacking) {
        return;
    }
    s_state.bOrderTold = TRUE;
    CString sLine;
    sLine.Format("TKMain: %s attacks %s\n", DEMO_SCOUT, DEMO_TARGET);
    LogLine(sLine);
}

void CDemoDirector::WatchProjectiles(COmnGame* pGame, CGameArea* pArea)
{
    // A projectile of the scout's that was not on the lists at the last look is a new shot; an
    // arrow flies for several ticks, so none is missed between two looks.
    std::vector<LONG> aInFlight;
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        const BOOL bShot = pObject->GetObjectType() == CProjectile::TYPE_PROJECTILE
            && static_cast<CProjectile*>(pObject)->m_sourceId == s_state.nScoutId;
        Unshare(pGame, id);
        if (!bShot) {
            continue;
        }
        aInFlight.push_back(id);
        BOOL bSeen = FALSE;
        for (LONG idSeen : s_state.aInFlight) {
            bSeen = bSeen || idSeen == id;
        }
        if (!bSeen) {
            s_state.nShots++;
            CString sLine;
            sLine.Format("TKMain: projectile %d in flight in %s\n", s_state.nShots, DEMO_AREA);
            LogLine(sLine);
        }
    }
    s_state.aInFlight.swap(aInFlight);
}

void CDemoDirector::WatchDummy(COmnGame* pGame)
{
    if (s_state.bDeadTold) {
        return;
    }
    CString sLine;
    CGameObject* pObject = Share(pGame, s_state.nDummyId);
    if (pObject == nullptr) {
        // Gone from the game: a death that left no body behind.
        if (s_state.bHitPointsKnown && s_state.nHitPoints <= 0) {
            s_state.bDeadTold = TRUE;
            sLine.Format("TKMain: %s is dead\n", DEMO_TARGET);
            LogLine(sLine);
        }
        return;
    }
    auto* pDummy = static_cast<CGameSprite*>(pObject);
    const SHORT nHitPoints = pDummy->m_baseStats.m_hitPoints;
    const BOOL bDead
        = ((pDummy->m_baseStats.m_generalState | pDummy->GetActiveStats()->m_generalState) & STATE_DEAD) != 0;
    Unshare(pGame, s_state.nDummyId);
    if (s_state.bHitPointsKnown && nHitPoints != s_state.nHitPoints) {
        sLine.Format("TKMain: %s hit points %d -> %d\n", DEMO_TARGET, static_cast<int>(s_state.nHitPoints),
            static_cast<int>(nHitPoints));
        LogLine(sLine);
    }
    s_state.bHitPointsKnown = TRUE;
    s_state.nHitPoints = nHitPoints;
    if (bDead) {
        s_state.bDeadTold = TRUE;
        sLine.Format("TKMain: %s is dead\n", DEMO_TARGET);
        LogLine(sLine);
    }
}

void CDemoDirector::SpellScene(COmnGame* pGame, CGameArea* pArea)
{
    if (!s_spells.bSwitched) {
        ThrowSwitch(pGame->GetVariables(), SPELLS_SWITCH);
        s_spells.bSwitched = TRUE;
    }
    if (s_spells.nWitchId == -1 || s_spells.nTargetId == -1) {
        for (LONG id : AreaObjects(pArea)) {
            CGameObject* pObject = Share(pGame, id);
            if (pObject == nullptr) {
                continue;
            }
            if (IsCreatureNamed(pObject, SPELLS_WITCH)) {
                s_spells.nWitchId = id;
            } else if (IsCreatureNamed(pObject, SPELLS_TARGET)) {
                s_spells.nTargetId = id;
            }
            Unshare(pGame, id);
        }
        if (s_spells.nWitchId == -1 || s_spells.nTargetId == -1) {
            return;
        }
    }
    WatchWitch(pGame);
    WatchStrawMan(pGame);
    WatchSummonsAndSnare(pGame, pArea);
}

void CDemoDirector::WatchSummonsAndSnare(COmnGame* pGame, CGameArea* pArea)
{
    BOOL bHound = FALSE;
    BOOL bSnareArmed = FALSE;
    BOOL bFireball = FALSE;
    for (LONG id : AreaObjects(pArea)) {
        CGameObject* pObject = Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        bHound = bHound || IsCreatureNamed(pObject, SPELLS_HOUND);
        if (auto* pSnare = dynamic_cast<CProjectileArea*>(pObject)) {
            bSnareArmed = bSnareArmed || pSnare->m_bArmed;
        }
        bFireball = bFireball || dynamic_cast<CGameFireball3d*>(pObject) != nullptr;
        Unshare(pGame, id);
    }
    const CString sArea = pArea->m_resRef.GetResRefStr();
    CString sLine;
    if (bHound != s_spells.bHound) {
        sLine.Format("TKMain: %s %s\n", SPELLS_HOUND, bHound ? "summoned in " + sArea : CString("unsummoned"));
        LogLine(sLine);
    }
    // An armed snare that leaves the lists has gone off: its last explosion removes it.
    if (bSnareArmed != s_spells.bSnareArmed) {
        sLine.Format("TKMain: area projectile %s in %s\n", bSnareArmed ? "armed" : "exploded",
            static_cast<const char*>(sArea));
        LogLine(sLine);
    }
    if (!bFireball && s_spells.bFireball) {
        LogLine("TKMain: fireball gone\n");
    }
    s_spells.bHound = bHound;
    s_spells.bSnareArmed = bSnareArmed;
    s_spells.bFireball = bFireball;
}

void CDemoDirector::WatchWitch(COmnGame* pGame)
{
    CGameObject* pObject = Share(pGame, s_spells.nWitchId);
    if (pObject == nullptr) {
        return;
    }
    auto* pWitch = static_cast<CGameSprite*>(pObject);
    CString sSpell;
    CString sTarget;
    if (pWitch->GetCurrentActionId() == ACTION_CAST_UNPREPARED) {
        sSpell = pWitch->m_curAction.m_string1;
        sTarget = pWitch->m_curAction.m_target.GetName();
    } else if (pWitch->GetCurrentActionId() == ACTION_CAST_UNPREPARED_POINT) {
        sSpell = pWitch->m_curAction.m_string1;
        sTarget.Format("%ld.%ld", static_cast<long>(pWitch->m_curAction.m_dest.x),
            static_cast<long>(pWitch->m_curAction.m_dest.y));
    }
    const BOOL bInvisible = (pWitch->GetActiveStats()->m_generalState & STATE_INVISIBLE) != 0;
    Unshare(pGame, s_spells.nWitchId);
    CString sLine;
    // A cast is told once, when the witch takes it up; a target named by none (Myself) is she.
    if (!sSpell.IsEmpty() && sSpell.CompareNoCase(s_spells.sCast) != 0) {
        sLine.Format("TKMain: %s casts %s at %s\n", SPELLS_WITCH, static_cast<const char*>(sSpell),
            sTarget.IsEmpty() ? SPELLS_WITCH : static_cast<const char*>(sTarget));
        LogLine(sLine);
    }
    s_spells.sCast = sSpell;
    if (bInvisible != s_spells.bInvisible) {
        sLine.Format("TKMain: %s %s\n", SPELLS_WITCH, bInvisible ? "invisible" : "visible");
        LogLine(sLine);
    }
    s_spells.bInvisible = bInvisible;
}

void CDemoDirector::WatchStrawMan(COmnGame* pGame)
{
    CGameObject* pObject = Share(pGame, s_spells.nTargetId);
    if (pObject == nullptr) {
        return;
    }
    auto* pTarget = static_cast<CGameSprite*>(pObject);
    const CDerivedStats* pStats = pTarget->GetActiveStats();
    const SHORT nHitPoints = pTarget->m_baseStats.m_hitPoints;
    const BOOL bPoisoned = (pStats->m_generalState & STATE_POISONED) != 0;
    const BOOL bAsleep = (pStats->m_generalState & STATE_ASLEEP) != 0;
    const BOOL bHeld = pStats->m_nStat58 != 0 && !bAsleep;
    const BYTE nEA = pTarget->GetAIType().GetEA();
    const BOOL bWalking = pTarget->GetCurrentActionId() == ACTION_WALK_TO;
    const CPoint ptWalk = pTarget->m_curAction.m_dest;
    Unshare(pGame, s_spells.nTargetId);
    if (bWalking && !s_spells.bWalkTold) {
        CString sWalk;
        sWalk.Format("TKMain: %s walks to %ld.%ld\n", SPELLS_TARGET, static_cast<long>(ptWalk.x),
            static_cast<long>(ptWalk.y));
        LogLine(sWalk);
        s_spells.bWalkTold = TRUE;
    }
    if (!s_spells.bKnown) {
        // The first look: what the straw man came with is no change.
        s_spells.bKnown = TRUE;
        s_spells.nHitPoints = nHitPoints;
        s_spells.bPoisoned = bPoisoned;
        s_spells.bAsleep = bAsleep;
        s_spells.bHeld = bHeld;
        s_spells.nEA = nEA;
        return;
    }
    CString sLine;
    if (bPoisoned && !s_spells.bPoisoned) {
        sLine.Format("TKMain: %s poisoned\n", SPELLS_TARGET);
        LogLine(sLine);
    }
    if (nHitPoints != s_spells.nHitPoints) {
        sLine.Format("TKMain: %s hit points %d -> %d\n", SPELLS_TARGET, static_cast<int>(s_spells.nHitPoints),
            static_cast<int>(nHitPoints));
        LogLine(sLine);
    }
    if (bAsleep != s_spells.bAsleep) {
        sLine.Format("TKMain: %s %s\n", SPELLS_TARGET, bAsleep ? "asleep" : "awake");
        LogLine(sLine);
    }
    if (nEA != s_spells.nEA) {
        sLine.Format("TKMain: %s %sEA %d\n", SPELLS_TARGET, nEA != EA_NEUTRAL ? "charmed " : "", static_cast<int>(nEA));
        LogLine(sLine);
    }
    if (bHeld != s_spells.bHeld) {
        sLine.Format("TKMain: %s %s\n", SPELLS_TARGET, bHeld ? "held" : "free");
        LogLine(sLine);
    }
    s_spells.nHitPoints = nHitPoints;
    s_spells.bPoisoned = bPoisoned;
    s_spells.bAsleep = bAsleep;
    s_spells.bHeld = bHeld;
    s_spells.nEA = nEA;
}

void CDemoDirector::WatchField(COmnGame* pGame, CGameArea* pArea)
{
    for (INT n = 0; n < 2; n++) {
        const LONG id = FindCreature(pGame, pArea, FIELD_WATCHED[n]);
        CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
        if (pObject == nullptr) {
            continue;
        }
        auto* pSprite = static_cast<CGameSprite*>(pObject);
        const SHORT nSequence = pSprite->m_nSequence;
        const CPoint pt(pSprite->m_pos.x, pSprite->m_pos.y);
        Unshare(pGame, id);
        if (nSequence != s_menagerie.aToldSequence[n]) {
            s_menagerie.aToldSequence[n] = nSequence;
            s_menagerie.aToldPlace[n] = pt;
            CString sLine;
            sLine.Format("TKMain: %s sequence %d at %d.%d\n", FIELD_WATCHED[n], static_cast<int>(nSequence),
                static_cast<int>(pt.x), static_cast<int>(pt.y));
            LogLine(sLine);
        }
    }
}

SHORT CDemoDirector::GetMenagerieSequence()
{
    return s_menagerie.nSequence;
}

void CDemoDirector::MenagerieRound(COmnGame* pGame)
{
    // The party's area: the first member's.
    CGameArea* pArea = nullptr;
    for (SHORT n = 0; n < pGame->m_nCharacters && pArea == nullptr; n++) {
        const LONG id = pGame->m_characters[n];
        CGameObject* pObject = id == -1 ? nullptr : Share(pGame, id);
        if (pObject != nullptr) {
            pArea = pObject->GetArea();
            Unshare(pGame, id);
        }
    }
    if (pArea == nullptr || !(pArea->m_resRef == CResRef(MENAGERIE_AREA))) {
        s_menagerie = SMenagerie();
        return;
    }
    WatchField(pGame, pArea);
    // The runs that watch the field's own creatures (its time stop, its script's steps) turn
    // the round off ([Program Options] "Demo Menagerie=0"): it would set their sequences.
    static const BOOL s_bNoRound
        = GetPrivateProfileInt("Program Options", "Demo Menagerie", 1, g_pTavrelTessel->GetIniFileName()) == 0;
    if (s_bNoRound) {
        return;
    }
    // Stopped time holds the round as it holds the creatures.
    if (pGame->m_nTimeStopTicks.load(std::memory_order_relaxed) != 0) {
        return;
    }
    if (++s_menagerie.nTicks < MENAGERIE_TICKS) {
        return;
    }
    s_menagerie.nTicks = 0;
    s_menagerie.nSequence = static_cast<SHORT>(s_menagerie.nSequence % 16 + 1);
    for (LONG id : AreaObjects(pArea)) {
        BOOL bParty = FALSE;
        for (SHORT n = 0; n < pGame->m_nCharacters; n++) {
            bParty = bParty || pGame->m_characters[n] == id;
        }
        if (bParty) {
            continue;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            auto* pSprite = static_cast<CGameSprite*>(pObject);
            pSprite->SetSequence(s_menagerie.nSequence);
            pSprite->SetFacing(static_cast<SHORT>((pSprite->m_nDirection + 1) & 15));
        }
        pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}
