// CGameSprite: construction, the second construction path, destruction, copy, the resref setter,
// placing at an explicit position, the look of the initial state and blood effects.
#include "CGameSprite.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "CAIScript.h"
#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CDeferredFeedback.h"
#include "CGameArea.h"
#include "CGameBouncingAnimation.h"
#include "CGameMovingAnimation.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CParticleCloud.h"
#include "CPersistentEffect.h"
#include "CProjectile.h"
#include "CSearchRequest.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVariableHash.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Random.h"

// Builds creatures from stored creature data, refills them, copies them, places them in areas and
// takes them apart. InitMembers sets the defaults first; the long constructor then registers the
// creature, reads the data and derives scripts, look and hit points from it, in that order.
// Reinitialize does similar work on a creature that already exists, and Copy writes one creature
// to memory and builds another from the bytes. The shared state is m_id with m_bInObjectArray,
// which tell whether the object table holds the creature, so LeaveObjectArray clears both before
// it touches the table.
const char* const CGameSprite::OVERLAY_RESREFS[NUM_OVERLAYS] = { "Sanctry", "SPEntaCI", "MinorGlb", "SpShield",
    "GreaseD", "WebEntD" };
const char* const CGameSprite::INNATE_RESREFS[7] = { "SPIN107", "SPIN108", "SPIN109", "SPIN110", "SPIN111",
    "SPIN120", "SPIN121" };
const char* const CGameSprite::CLASS_ABILITY_PREFIXES[2] = { "AP_", "GA_" };

namespace {

// Null while the program object does not exist, so callers test the result before they use the
// game.
COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

DWORD WorldTime()
{
    COmnGame* pGame = Game();
    // Without a game the time is 0, so a creature built by a tool gets creation time 0 and is
    // scheduled by bit 0.
    return pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed) : 0;
}

// These defaults are copied with a fixed length of 16 bytes into tables of the creature's own, so
// both arrays must keep 16 entries.
const BYTE WALKING_TERRAIN[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
// InitMembers copies this table twice, for sight and for flight, so a change here alters both.
const BYTE SIGHT_TERRAIN[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };


// One line in the log.
void LogCreatureLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// A roll of 1 to nSides with the platform's generator.
BYTE Roll(INT nSides) { return static_cast<BYTE>(rand() * nSides / 32768 + 1); }

} // namespace

// ---- construction -------------------------------------------------------------------------------

CGameSprite::CGameSprite()
{
    InitMembers();
}

CGameSprite::CGameSprite(const BYTE* pCreature, LONG creatureSize, WORD bSpawned, DWORD nExpiryTime,
    WORD nMoveRestrictDistance, WORD nMoveRestrictDistanceToObject, DWORD dwSchedule, LONG x, LONG y,
    WORD direction)
{
    // Must come first: the returns further down leave a half-built creature, and the destructor
    // still needs defined values in pointers such as m_pPath and m_plstSelectSpell.
    InitMembers();

    // Registration: the id is stamped before the file is read.
    // Without a game object (tools, tests) the creature is built unregistered.
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        if (pGame->m_cObjectArray.Add(&m_id, this, INFINITE) != CGameObjectArray::SUCCESS) {
            LogCreatureLine("CGameSprite: the object table refused a creature");
            m_id = CGameObjectArray::INVALID_INDEX;
            return;
        }
        // Set only after a successful Add; the destructor reads it to decide whether there is an
        // entry to give back.
        m_bInObjectArray = TRUE;
    }

    for (INT i = 0; i < NUM_OVERLAYS; i++) {
        m_overlays[i].m_bActive = 0;
        m_overlays[i].m_cell.SetResRef(CResRef(OVERLAY_RESREFS[i]));
    }
    // The web overlay is drawn in the colours of the range palette the game object keeps for it
    // (shared, as every cell shares a palette it is given; the game object sets it up when a game
    // starts, before any creature of that game exists).
    if (pGame != nullptr && pGame->m_rangePalette54.m_nEntries > 0) {
        // The web must stay the last name in OVERLAY_RESREFS, because it is found here by its
        // position.
        m_overlays[NUM_OVERLAYS - 1].m_cell.SetPalette(pGame->m_rangePalette54);
    }

    m_bSpawned = bSpawned;
    m_nExpiryTime = nExpiryTime;
    m_nMoveRestrictDistance = nMoveRestrictDistance;
    m_nMoveRestrictDistanceToObject = nMoveRestrictDistanceToObject;
    m_posStart = CPoint(x, y);
    // The record's home position is where the creature wanders until a move of its own ends.
    m_homePoint = m_posStart;
    m_dwSchedule = dwSchedule;
    // Judged against the current world time, so the schedule has to be stored first.
    m_bScheduled = IsScheduledAt(m_dwSchedule, WorldTime());
    m_bEnabled = TRUE;
    m_bActive = TRUE;
    // Keeps the direction within 0 to 15: a value of 17 becomes 1.
    m_nTargetDirection = static_cast<SHORT>(direction & 15);
    m_nDirection = static_cast<SHORT>(direction & 15);

    m_cellStates.SetResRef(CResRef(STATES_RESREF));

    // Reading the data is not enough; it must also have produced an animation. The refused object
    // itself stays allocated, and whoever created it has to delete it, as Copy does.
    if (!Unmarshal(pCreature, creatureSize, direction) || m_animation.m_animation == nullptr) {
        // Refused: the creature takes its id out of the table and stays unusable.
        LeaveObjectArray();
        m_id = CGameObjectArray::INVALID_INDEX;
        m_animation.SetAnimation(nullptr);
        return;
    }
    LoadCreatureScripts();
    UpdateNameText();
    CacheSoundSetTexts();

    m_sndWalk[0].SetChannel(15, m_pArea);
    m_sndWalk[1].SetChannel(15, m_pArea);
    m_sndAnimation[0].SetChannel(15, m_pArea);
    m_nCurrentAnimationSound = 0;

    // A creature whose animation type has a zero top digit takes no personal space: 0x0100 gives
    // FALSE, 0x6100 gives TRUE. ApplyInitialStateLook may still take the space away, so this line
    // has to run before it.
    m_bHasPersonalSpace = (m_baseStats.m_animationType & 0xF000) != 0;

    m_nCurrentButtonState = -1;
    m_bRefreshStats = 1;
    m_bBerserkActive = FALSE;
    m_nLastSelectedWeapon = m_equipment.m_selectedWeapon;
    m_nLastSelectedWeaponAbility = m_equipment.m_selectedWeaponAbility;

    // The ordinary sequence goes in first, since ApplyInitialStateLook may replace it with the one
    // for a dead or sleeping creature. In the opposite order a corpse would be set back to
    // sequence 6.
    SetSequence(6);
    ApplyInitialStateLook();

    // Outside a session every creature is controlled here; in a session only one whose
    // controlling player is the local player.
    m_bLocalControl = IsControlledHere() ? 1 : 0;
    m_baseStats.m_flags &= ~0x80000000u;
    // Needs the class, statistics and state that Unmarshal filled in; run earlier, it would work
    // from the cleared defaults.
    ApplyConHPBonus();
    m_nVisualRange = 14;
    m_nDialogStateA = 0;
    m_nDialogStateB = 0;
    m_nDialogStateC = -1;
    m_nHourCountdown = 0;
}

// Runs once per object, from a constructor. It overwrites pointers without freeing what they held
// and allocates the variable table, so a second call would leak; Reinitialize therefore resets its
// own selection of members.
void CGameSprite::InitMembers()
{
    m_objectType = TYPE_SPRITE;
    m_typeAI = CAIObjectType();
    m_resRef = CResRef();
    m_bSpawned = 0;
    m_nExpiryTime = EXPIRY_NEVER;
    m_nMoveRestrictDistance = 0;
    m_nMoveRestrictDistanceToObject = 0;
    m_posStart = CPoint(-1, -1);
    m_dwSchedule = SCHEDULE_ALWAYS;

    m_baseStats.Clear();
    // The pointers are nulled before the SetMemorization calls below, which would otherwise start
    // from undefined values.
    for (INT i = 0; i < PRIEST_LEVELS; i++) {
        m_memorizedSpellsLevelPriest[i] = nullptr;
    }
    for (INT i = 0; i < MAGE_LEVELS; i++) {
        m_memorizedSpellsLevelMage[i] = nullptr;
    }
    for (INT i = 0; i < INNATE_LEVELS; i++) {
        m_memorizedSpellsLevelInnate[i] = nullptr;
    }
    for (INT i = 0; i < PRIEST_LEVELS; i++) {
        SetMemorizationPriest(i, 0);
    }
    for (INT i = 0; i < MAGE_LEVELS; i++) {
        SetMemorizationMage(i, 0);
    }
    // Only innate level 0 is set up here, while the loops above cover the whole range of priest
    // and mage levels.
    SetMemorizationInnate(0, 0);

    m_dwActionFlags = 0;
    const CButtonData cleared;
    for (CButtonData& b : m_quickWeapons) {
        b = cleared;
    }
    for (CButtonData& b : m_quickSpells) {
        b = cleared;
    }
    for (CButtonData& b : m_quickItems) {
        b = cleared;
    }
    m_currentButton = cleared;

    m_nAreaPass = 0;
    m_bGlobal = 0;
    m_nModalState = 0;
    m_nFootstepCounter = 0;
    m_nCurrentWalkSound = 0;
    m_nCurrentAnimationSound = 0;

    m_nTimesTalkedTo = 0;
    memset(m_scriptValues, 0, sizeof(m_scriptValues));
    m_nHappiness = 0;
    m_typeAIRemembered = CAIObjectType::NOONE;
    m_nCurrentButtonState = -1;
    m_bScheduled = TRUE;
    m_bEnabled = TRUE;
    m_bActive = TRUE;
    m_bSelected = FALSE;
    m_bPointerOver = 0;
    m_bInfravisionCounted = 0;
    memcpy(m_walkingTerrainTable, WALKING_TERRAIN, 16);
    memcpy(m_sightTerrainTable, SIGHT_TERRAIN, 16);
    memcpy(m_flightTerrainTable, SIGHT_TERRAIN, 16);

    m_pEffectPieceFrames = nullptr;
    m_pEffectPieceOffsets = nullptr;
    m_nTwitchRepeats = 0;
    m_nEffectPieceSequences = 0;
    m_nEffectTicks = 0;
    m_nEffectPieceRows = 0;
    m_nEffectPieceSpreadLow = 0;
    m_nEffectPieceSpreadHigh = 0;
    m_dwEffectPiecesFlags = 0;
    m_dwEffectFlags = 0;
    m_rEffectFrame = CRect(0, 0, 0, 0);
    m_ptEffectReference = CPoint(0, 0);
    m_nEffectPlacement = 0;
    m_bEscapingArea = 0;
    m_bHasPersonalSpace = FALSE;
    m_nBounceSpeed = 0;
    m_nBouncesLeft = 3;
    m_nMirrorImages = 0;
    m_bBlur = 0;
    m_bInvisibleShimmer = 0;

    m_fScriptedMoveTotal = 0.0;
    m_fScriptedMoveDone = 1.0;
    m_nScriptedMoveDistance = 0;
    m_nScriptedMoveSide = 0;
    m_bSightPlaced = 1;
    m_fScriptedMoveAngle = 0.0;
    // No sequence has been chosen yet; the long constructor picks the first one after the
    // animation has been read.
    m_nSequence = -1;
    m_posExact = CPoint(0, 0);
    m_posStep = CPoint(0, 0);
    m_posNodeTarget = CPoint(0, 0);
    m_posOld = CPoint(0, 0);
    m_posLastStep = CPoint(0, 0);
    m_posLastSight = CPoint(0, 0);
    m_nTurnBoost = 0;
    m_nTurnStep = 0;
    m_nTargetDirection = 15;
    m_nDirection = 15;
    m_pPath = nullptr;
    m_nPath = 0;
    m_nPathIndex = 0;
    m_bWalkBackwards = FALSE;
    m_bReverseWalkFrames = FALSE;
    m_bSearchFailed = FALSE;
    m_currentSearchRequest = nullptr;
    m_nDamageFlash = 0;
    m_nDamageFlashTicks = 0;
    m_rgbDamageFlash = RGB(255, 30, 30);
    m_bDamageFlash = FALSE;
    m_bSeenCounted = FALSE;
    m_bStationary = FALSE;
    m_nPushedCountdown = 0;
    m_cellPushedFrom = CPoint(-1, -1);
    m_bPushing = FALSE;
    m_bGroupPathPending = FALSE;
    m_nGroupPathArg = 0;
    m_nPendingFrontMoves = 0;
    m_nPendingBackMoves = 0;
    m_bMoveToBackList = 0;
    m_bMoveToFrontList = 0;

    m_posDest = CPoint(0, 0);
    m_nCommandPause = 0;
    m_typeAIOriginal = CAIObjectType();
    m_typeAIPersistent = CAIObjectType();
    m_bHitSequenceDone = 0;
    m_bRefreshStats = 0;
    m_bRemoveFromArea = FALSE;
    m_markerTarget.m_bVisible = 0;
    m_markerTarget.m_nHideCount = 1;
    m_targetId = CGameObjectArray::INVALID_INDEX;
    m_nLastSelectedWeapon = 0;
    m_nLastSelectedWeaponAbility = 0;

    // The first five rolls run from 1 to 20. The next two are shifted to 0 to 99 and the last two
    // to 0 to 19, so code that compares with them must know which range it has.
    m_saveRolls[0] = Roll(20);
    m_saveRolls[1] = Roll(20);
    m_saveRolls[2] = Roll(20);
    m_saveRolls[3] = Roll(20);
    m_saveRolls[4] = Roll(20);
    m_saveRolls[5] = static_cast<BYTE>(Roll(100) - 1);
    m_saveRolls[6] = static_cast<BYTE>(Roll(100) - 1);
    m_saveRolls[7] = static_cast<BYTE>(Roll(20) - 1);
    m_saveRolls[8] = static_cast<BYTE>(Roll(20) - 1);
    m_nSoundSetCycle = 0;
    m_nCommandCount = 0;
    m_nCommandSpecial = 0;
    m_nCommandCycle = 0;
    m_bPanicking = FALSE;
    m_bClearActionsOnRemove = 1;
    m_nDialogWait = 0;
    m_idDialogWaitTalker = CGameObjectArray::INVALID_INDEX;
    m_nTalkingTicks = 0;
    m_nPortraitRedrawTicks = 0;
    m_bLocalControl = TRUE;
    m_bControlChanged = 0;
    m_nCreationTime = WorldTime();
    m_bBerserkActive = FALSE;
    m_nBattleCryTime = 0;
    m_nConHPBonus = 0;
    // Stays TRUE until ApplyConHPBonus has worked the bonus into the hit points.
    m_bConHPBonusPending = TRUE;
    m_bLevelUpNotice = FALSE;
    m_bInterruptible = 1;
    m_nNoControlTicks = 0;
    m_resRefSoundPrefix = CResRef();
    m_nButtonRefreshTicks = 0;
    m_nStatsRefreshPending = 0;
    m_bStatsReady = TRUE;
    m_bDeleteOnRemove = 1;
    // Owned by the creature: the destructor deletes it, and Reinitialize swaps it for an empty
    // one.
    m_pLocalVariables = new CVariableHash(16);
    m_bLoadingCreatureData = FALSE;
    m_nBounceListTimer = 0;
    m_nVisualEffectId = CGameObjectArray::INVALID_INDEX;
    m_nLocatorTicks = 0;
    m_plstSelectSpell = nullptr;
    m_pDreamScript = nullptr;
    m_nHourCountdown = 0;
    m_nDialogStateA = 0;
    m_nDialogStateB = 0;
    m_nDialogStateC = -1;
    m_bIsImage = 0;
    m_idImageSource = CGameObjectArray::INVALID_INDEX;
    m_bInSearchMap = FALSE;
    m_bRemovedFromSearchMap = FALSE;
    m_bSpriteUpdatePending = 0;
    m_bCheckSight = 0;
    m_nVisualRange = 14;
    m_bEquipAgain = 0;
    m_bEquipping = 0;
    // Matches the test in SetResRef, which does not store a '*' here; this value therefore means
    // that no real name has been set.
    m_cFirstResRefChar = '*';
    m_bPausedSightDone = 0;
    m_nSpriteUpdateWait = 0;
    m_bSpriteUpdateHeld = 1;
}

// Bit n of the schedule covers the hour centred on n o'clock. Half an hour is added before
// dividing, so 7:30 counts as bit 8 and 23:30 wraps round to bit 0. The sum is 64 bits wide, so a
// world time near the 32-bit limit does not overflow.
BOOL CGameSprite::IsScheduledAt(DWORD dwSchedule, DWORD nWorldTime)
{
    const DWORD nHour = ((static_cast<ULONGLONG>(nWorldTime) + ONE_HOUR / 2) % ONE_DAY) / ONE_HOUR;
    return (dwSchedule >> nHour) & 1;
}

// Nulls each pointer after deleting it, so a second call finds nothing to free.
void CGameSprite::FreeMemorization()
{
    for (CCreatureFileMemorizedSpellLevel*& p : m_memorizedSpellsLevelPriest) {
        delete p;
        p = nullptr;
    }
    for (CCreatureFileMemorizedSpellLevel*& p : m_memorizedSpellsLevelMage) {
        delete p;
        p = nullptr;
    }
    for (CCreatureFileMemorizedSpellLevel*& p : m_memorizedSpellsLevelInnate) {
        delete p;
        p = nullptr;
    }
}

// ---- destruction --------------------------------------------------------------------------------

CGameSprite::~CGameSprite()
{
    delete m_pExtraScript;
    m_pExtraScript = nullptr;
    // The list holds untyped pointers; the cast to the real type is what makes the right
    // destructor run.
    while (!m_lstParticleClouds.IsEmpty()) {
        delete static_cast<CParticleCloud*>(m_lstParticleClouds.RemoveHead());
    }
    while (!m_lstNewEffects.IsEmpty()) {
        delete static_cast<CGameEffect*>(m_lstNewEffects.RemoveHead());
    }
    delete m_pCurrentSpell;
    m_pCurrentSpell = nullptr;
    delete m_pPendingProjectile;
    m_pPendingProjectile = nullptr;
    ClearPersistentEffects();
    while (!m_deferredFeedback.IsEmpty()) {
        delete static_cast<CDeferredFeedback*>(m_deferredFeedback.RemoveHead());
    }
    // A request the search thread may still hold is dropped under the search lock (made stale),
    // never deleted behind the thread's back.
    DropSearchRequest();
    delete[] m_pPath;
    m_pPath = nullptr;
    // The queued paths are arrays, so they need delete[]. Their lengths sit in a second list,
    // which is emptied along with them.
    while (!m_pathQueue.m_paths.IsEmpty()) {
        delete[] static_cast<DWORD*>(m_pathQueue.m_paths.RemoveHead());
    }
    m_pathQueue.m_lengths.RemoveAll();
    // The two arrays live as a pair: the offsets are freed only when the frames exist, so one must
    // not be allocated without the other.
    if (m_pEffectPieceFrames != nullptr) {
        delete[] m_pEffectPieceFrames;
        delete[] m_pEffectPieceOffsets;
    }
    m_pEffectPieceFrames = nullptr;
    m_pEffectPieceOffsets = nullptr;
    delete m_pLocalVariables;
    m_pLocalVariables = nullptr;
    if (m_plstSelectSpell != nullptr) {
        delete m_plstSelectSpell;
        m_plstSelectSpell = nullptr;
    }
    ReleaseDialogRecords();
    ClearCreatureData(FALSE);
    FreeMemorization();
    // FALSE for a creature that was never registered or was refused and has already left the
    // table.
    if (m_bInObjectArray) {
        LeaveObjectArray();
    }
}

void CGameSprite::LeaveObjectArray()
{
    COmnGame* pGame = Game();
    // The id is kept in a local because the member is cleared next. From then on the creature
    // counts as unregistered, whichever way this method returns.
    const LONG id = m_id;
    m_bInObjectArray = FALSE;
    m_id = CGameObjectArray::INVALID_INDEX;
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    // Only while the entry still holds this creature: the table itself deletes the objects of its
    // entries (Clean, Replace, its destructor) after taking them out.
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pHeld = nullptr;
    if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE) != CGameObjectArray::SUCCESS
        || pHeld != this) {
        return;
    }
    BYTE result;
    // Delete answers SHARED while the entry is still in use elsewhere, so it is asked again until
    // the answer changes; the call can therefore wait here.
    do {
        result = objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    } while (result == CGameObjectArray::SHARED);
}

// ---- small operations ---------------------------------------------------------------------------

void CGameSprite::SetResRef(const CResRef& resRef)
{
    m_resRef = resRef;
    BYTE raw[8];
    m_resRef.CopyToBytes(raw);
    // A name that starts with '*' replaces m_resRef but leaves the remembered first character as
    // it was.
    if (raw[0] != '*') {
        m_cFirstResRefChar = raw[0];
    }
}

// Translates the stored state bits into a look. The tests are independent and run in order, so a
// later one wins: a creature marked both dead and sleeping ends in sequence 16, not 9.
void CGameSprite::ApplyInitialStateLook()
{
    const DWORD dwState = m_baseStats.m_generalState;
    if (dwState == 0) {
        return;
    }
    // A creature without an animation (the temporary creature of a change of form) only takes the
    // look's flags.
    CAnimationBase* pAnimation = GetAnimation();
    if ((dwState & STATE_DEAD) != 0 && pAnimation != nullptr) {
        SetSequence(9);
    }
    if ((dwState & STATE_SLEEPING) != 0 && pAnimation != nullptr) {
        SetSequence(16);
        // Lying down already: stepped to the end of the sequence (the frame index is 16-bit, so a
        // sequence that never ends stops after a full turn of it).
        for (LONG n = 0; n < 0x10000 && !pAnimation->IsEndOfSequence(); n++) {
            pAnimation->IncrementFrame();
        }
    }
    if ((dwState & STATE_FLAME_DEATH) != 0 && pAnimation != nullptr) {
        pAnimation->SetColorEffectAll(0, RGB(75, 75, 75), 0);
    }
    // Colour and state bit share an index, so the two arrays must be kept in step. If both bits
    // are set, the frozen colour is applied last and stays.
    const BYTE aDeathColor[2] = { 72, 71 };
    const DWORD aDeathBit[2] = { STATE_STONE_DEATH, STATE_FROZEN_DEATH };
    for (INT k = 0; k < 2; k++) {
        if ((dwState & aDeathBit[k]) == 0) {
            continue;
        }
        // Done before the animation is tested, so a petrified or frozen creature loses its
        // personal space even when it has nothing to draw.
        m_bHasPersonalSpace = FALSE;
        if (pAnimation != nullptr && pAnimation->IsFalseColor()) {
            for (BYTE nRange = 0; nRange < COLOR_COUNT; nRange++) {
                // The colour goes into the derived statistics as well as the animation, so that
                // both hold the same value for the range.
                m_derivedStats.m_colorRanges.AddRange(nRange, aDeathColor[k]);
                pAnimation->SetColorRange(nRange, aDeathColor[k]);
            }
        }
    }
}

// Works on the difference from the bonus applied last time, so repeated calls do not add it twice.
// Going from 10 to 16 turns 20 of 30 hit points into 26 of 36. Going back to 10 lowers the maximum
// by 6 but leaves the current hit points alone.
void CGameSprite::ApplyConHPBonus()
{
    COmnGame* pGame = Game();
    CDerivedStats* pStats = GetActiveStats();
    const LONG nBonus = pGame != nullptr
        ? pGame->GetRuleTables().GetConHPBonus(m_typeAI, *pStats, static_cast<BYTE>(pStats->m_nCON))
        : 0;
    // Hit points are 16-bit: every change saturates to the signed 16-bit range.
    auto saturate = [](LONGLONG n) -> SHORT {
        // The sums are made in 64 bits and clamped before the cast: 32760 + 20 becomes 32767
        // instead of a negative number.
        return static_cast<SHORT>(n < SHRT_MIN ? SHRT_MIN : (n > SHRT_MAX ? SHRT_MAX : n));
    };
    const DWORD dwDeadBits = STATE_DEAD | STATE_STONE_DEATH | STATE_FROZEN_DEATH;
    const LONGLONG nDiff = static_cast<LONGLONG>(nBonus) - m_nConHPBonus;
    if (nDiff > 0) {
        if ((pStats->m_generalState & dwDeadBits) == 0) {
            m_baseStats.m_hitPoints = saturate(m_baseStats.m_hitPoints + nDiff);
        } else {
            // A dead creature must not gain life from a better bonus, so its hit points are set to
            // 0.
            m_baseStats.m_hitPoints = 0;
        }
    }
    if (nDiff != 0) {
        m_derivedStats.m_nMaxHitPoints = saturate(m_derivedStats.m_nMaxHitPoints + nDiff);
        m_baseStats.m_maxHitPoints = saturate(m_baseStats.m_maxHitPoints + nDiff);
    }
    m_nConHPBonus = nBonus;
    m_bConHPBonusPending = FALSE;
    const BYTE nAverage = m_derivedStats.GetAverageLevel(m_typeAI.m_class);
    // The maximum is at least the average level, but this floor goes into the derived statistics
    // only; the base maximum keeps its computed value.
    if (m_derivedStats.m_nMaxHitPoints < nAverage) {
        m_derivedStats.m_nMaxHitPoints = nAverage;
    }
    // A creature left without hit points is marked dead in both sets of statistics, so that they
    // agree. One that already carries a death bit is left as it is.
    if (m_baseStats.m_hitPoints < 1 && (GetActiveStats()->m_generalState & dwDeadBits) == 0) {
        m_baseStats.m_generalState |= STATE_DEAD;
        m_derivedStats.m_generalState |= STATE_DEAD;
    }
}

// Replaces the placeholders among the stored colours. 255 becomes 0, values below 200 are real
// colours and stay, and 200 to 254 name a column of the random colour table. The loop works on
// references, so the results land directly in the base statistics.
void CGameSprite::ApplyRandomColors()
{
    COmnGame* pGame = Game();
    for (BYTE& nColor : m_baseStats.m_colors) {
        if (nColor == 255) {
            nColor = 0;
            continue;
        }
        if (nColor < 200) {
            continue;
        }
        // Without a game there is no table, and the placeholder stays in the colour.
        if (pGame == nullptr) {
            continue;
        }
        const C2DArray& table = pGame->GetRuleTables().m_tRandColr;
        const LONG nRows = table.GetHeight();
        const LONG nColumns = static_cast<LONG>(table.m_aColumnNames.size());
        BOOL bFound = FALSE;
        // Row 0 holds the placeholder that names the column, so at least one more row is needed to
        // have something to draw from.
        for (LONG x = 0; x < nColumns && nRows > 1; x++) {
            if (table.GetIntAtPoint(CPoint(x, 0)) == nColor) {
                // Picks a row from 1 to the last and so skips the heading: with 5 rows, a rand()
                // of 16384 gives 16384 * 4 / 32768 + 1 = 3.
                const LONG y = static_cast<LONG>(static_cast<LONGLONG>(rand()) * (nRows - 1) / 32768 + 1);
                // A cell holds the colour in its low byte.
                nColor = static_cast<BYTE>(table.GetIntAtPoint(CPoint(x, y)));
                bFound = TRUE;
                // The search has to stop here, because nColor now holds the drawn colour and no
                // longer the placeholder the loop compares with.
                break;
            }
        }
        if (!bFound) {
            // Also a table of 0 or 1 rows: its default.
            if (nRows > 1) {
                STR_RES str;
                if (g_pTavrelTessel != nullptr) {
                    g_pTavrelTessel->m_cTlkTable.Fetch(m_baseStats.m_name, str);
                }
                WarningFailed(__LINE__, __FILE__,
                    static_cast<const char*>(CString("Bad random color table index for ") + str.szText), nullptr);
            }
            nColor = static_cast<BYTE>(atoi(static_cast<const char*>(table.GetDefault())));
        }
    }
}

// Refills the creature under the id it already has, without going through the object table. The
// old contents are cleared before the new data is checked, so after a FALSE result the creature is
// empty, not unchanged.
BOOL CGameSprite::Reinitialize(const BYTE* pCreature, LONG creatureSize)
{
    // Step 1: the defaults of the motion, path, marker, target, dice and statistics members.
    m_objectType = TYPE_SPRITE;
    m_resRef = CResRef();
    m_bGlobal = 0;
    m_bEnabled = TRUE;
    m_bActive = TRUE;
    m_nCreationTime = WorldTime();
    SetAllAITypes(CAIObjectType(), TRUE, TRUE);
    // Step 2.
    for (INT i = 0; i < PRIEST_LEVELS; i++) {
        SetMemorizationPriest(i, 0);
    }
    for (INT i = 0; i < MAGE_LEVELS; i++) {
        SetMemorizationMage(i, 0);
    }
    SetMemorizationInnate(0, 0);
    m_typeAIRemembered = CAIObjectType::NOONE;
    delete m_pLocalVariables;
    m_pLocalVariables = new CVariableHash(16);
    delete m_plstSelectSpell;
    m_plstSelectSpell = nullptr;
    // Step 3-6: both header parts must be there (725 bytes); shorter data is refused whole.
    m_bLoadingCreatureData = TRUE;
    ClearCreatureData(TRUE);
    if (pCreature == nullptr || creatureSize < CRE_HEADER_SIZE + 1) {
        CString s;
        s.Format("CGameSprite::Reinitialize: creature data refused (%ld bytes)", static_cast<long>(creatureSize));
        LogCreatureLine(s);
        m_bLoadingCreatureData = FALSE;
        m_derivedStats.Clear();
        return FALSE;
    }
    // Base statistics come first, then the random colours, and only then Reload below, which
    // copies these bytes into the derived statistics with the placeholders already resolved.
    memcpy(m_baseStats.GetBytes(), pCreature + CCreatureFileHeader::FILE_OFFSET, CCreatureFileHeader::SIZE);
    ApplyRandomColors();
    const BYTE* id = pCreature + 0x270;
    CAIObjectType type(id[0], id[1], id[2], id[3], id[4], id[5], pCreature[0x27B], m_id);
    // The name field has 32 bytes and may lack a terminating zero, so its length is bounded. It
    // ends at offset 0x2A0, inside the size checked above.
    type.m_name = CString(reinterpret_cast<const char*>(pCreature + 0x280),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(pCreature + 0x280), 32)));
    SetAllAITypes(type, TRUE, TRUE);
    // Comes after SetAllAITypes, which would otherwise overwrite the general value given to a dead
    // creature here.
    if ((m_baseStats.m_generalState & STATE_DEAD) != 0) {
        m_typeAIPersistent.m_general = 3;
        m_typeAI.m_general = 3;
    }
    // Step 7.
    m_bLoadingCreatureData = FALSE;
    m_derivedStats.Reload(m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage,
        m_memorizedSpellsLevelPriest);
    LoadCreatureScripts();
    UpdateNameText();
    // Step 8.
    m_nCurrentButtonState = -1;
    m_bRefreshStats = 1;
    m_bBerserkActive = FALSE;
    m_nLastSelectedWeapon = m_equipment.m_selectedWeapon;
    m_nLastSelectedWeaponAbility = m_equipment.m_selectedWeaponAbility;
    ApplyInitialStateLook();
    m_bLocalControl = IsControlledHere() ? 1 : 0;
    m_baseStats.m_flags &= ~0x80000000u;
    ApplyConHPBonus();
    // Step 9.
    m_nVisualRange = 14;
    return TRUE;
}

// Makes an independent creature with an id of its own, at position (-1, -1) and in no area. The
// caller owns the result and has to handle null, which means the copy could not be built.
CGameSprite* CGameSprite::Copy(BOOL bItemsUndroppable, BOOL bKeepAllItems)
{
    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing, FALSE);
    CGameSprite* pCopy = new CGameSprite(pData, static_cast<LONG>(nData), 0, EXPIRY_NEVER, 0, 0, SCHEDULE_ALWAYS, -1, -1, 0);
    // The constructor has finished reading by now, so the buffer is freed before the result is
    // checked; both outcomes are covered.
    delete[] pData;
    if (!pCopy->IsValid()) {
        // Refused or no room in the object table: the copy fails.
        delete pCopy;
        LogCreatureLine("CGameSprite::Copy: the copy was refused");
        return nullptr;
    }
    pCopy->SetResRef(m_resRef);
    // From here on the copy is made to differ from its source: one flag is cleared, script 7 is
    // removed and both dialogs are emptied.
    pCopy->m_baseStats.m_flags &= ~0x800u;
    pCopy->SetScript(7, nullptr);
    pCopy->m_dialog = CResRef();
    pCopy->m_secondDialog = CResRef();
    // A global creature's copy takes its party-member record, any other copy its area creature
    // record (neither places the copy anywhere).
    if (m_bGlobal) {
        CGameSaveCharacter record;
        MarshalSaveCharacter(&record, FALSE);
        pCopy->UnmarshalSaveCharacter(&record, FALSE, FALSE);
    } else {
        CAreaFileCreature* pRecord = nullptr;
        BYTE* pRecordData = nullptr;
        DWORD nRecordData = 0;
        MarshalAreaCreature(&pRecord, &pRecordData, &nRecordData);
        pCopy->UnmarshalAreaCreature(pRecord);
        // MarshalAreaCreature hands over two allocations. The copy is filled from the record
        // alone, but both have to be released here.
        delete pRecord;
        delete[] pRecordData;
    }
    if (!bKeepAllItems) {
        pCopy->m_baseStats.m_gold = 0;
        for (INT nSlot = 0; nSlot < SLOT_COUNT; nSlot++) {
            // A reference to the slot itself, so that setting it to null below empties the slot in
            // the copy.
            CItem*& pItem = pCopy->m_equipment.m_items[nSlot];
            if (nSlot == SLOT_FIST || pItem == nullptr) {
                continue;
            }
            // An item goes if flag 0x8 is set on it or if its file flags lack 0x4.
            if ((pItem->GetFlags() & 0x8) != 0 || (pItem->GetFlagsFile() & 0x4) == 0) {
                // Unequip needs the item and the slot intact, so it runs before the delete.
                pItem->Unequip(pCopy, nSlot, TRUE, FALSE);
                delete pItem;
                pItem = nullptr;
            }
        }
    }
    // Must follow the removal above. That step throws out items carrying flag 0x8, so marking
    // first would strip the copy of its items outside the fist slot.
    if (bItemsUndroppable) {
        for (INT nSlot = 0; nSlot < SLOT_COUNT; nSlot++) {
            CItem* pItem = pCopy->m_equipment.m_items[nSlot];
            if (nSlot != SLOT_FIST && pItem != nullptr) {
                pItem->SetFlags(pItem->GetFlags() | 0x8);
            }
        }
    }
    // Cleared after the records were read, so a copy of a global creature is not global itself,
    // whatever the record carried.
    pCopy->m_bGlobal = 0;
    return pCopy;
}

// Returns this on every path, so the result does not tell whether the creature entered the area.
// With a null area the position and list members are still stored, but JoinArea is not reached.
CGameSprite* CGameSprite::PlaceInArea(
    CGameArea* pArea, LONG x, LONG y, LONG z, BYTE listType, POSITION listPos, BYTE flag)
{
    if (!IsValid()) {
        // A creature whose construction stopped never enters an area.
        LogCreatureLine("CGameSprite::PlaceInArea: the creature was not built");
        return this;
    }
    if (pArea == nullptr) {
        WarningFailed(__LINE__, __FILE__, "m_pArea != NULL", nullptr);
    }
    if (listType > LIST_TOP) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    m_pos = CPoint(x, y);
    m_posZ = z;
    m_pArea = pArea;
    m_listType = listType;
    m_posVertList = listPos;
    m_bInfravisionCounted = flag;
    if (pArea == nullptr) {
        return this;
    }
    // AddToArea's steps from the exact position on, without the familiars check, the log line
    // and the area name; the area's add lists are left to the peer's own messages.
    JoinArea(CPoint(x, y), TRUE);
    return this;
}

// Blood type 7 becomes a particle spray; other types go to StartSpriteEffect as its second
// argument, cut to a byte.
void CGameSprite::StartBloodEffect(LONG /*ignored*/, WORD /*amount*/, WORD bloodType)
{
    if (bloodType != 7) {
        StartSpriteEffect(0, static_cast<BYTE>(bloodType), 0);
        return;
    }
    // Stays 0 for a creature without an animation, so its spray starts at ground level.
    LONG nBoxHeight = 0;
    if (CAnimationBase* pAnimation = GetAnimation()) {
        RECT rFrame { 0, 0, 0, 0 };
        POINT ptCenter { 0, 0 };
        pAnimation->GetCurrentCenter(rFrame, ptCenter, m_posZ);
        nBoxHeight = rFrame.bottom - rFrame.top;
    }
    // The spray at the creature's position, half its frame high (the amount does not change it).
    m_lstParticleClouds.AddTail(
        new CParticleCloud(m_pArea, m_pos.x, m_pos.y, nBoxHeight * 5 / 10, 0, bloodType, nBoxHeight));
}
