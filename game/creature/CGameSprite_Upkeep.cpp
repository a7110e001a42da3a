// CGameSprite: the upkeep of the creature's sound channels (by party membership), the
// per-update step of its spell overlays, their looping sound and the sprite effect (frame steps,
// placement of the pieces, expiry), and the small per-update jobs of its AI pass: the hit points
// over a party member's head, the start-up flag and the first member's rest script, removal in
// cut scenes, the arena visibility rules, the dead state, the two waits, the periodic snapshot for
// the other machines, the contingency countdown, sleeping and the clearing of disabling states.
// Game-loop thread, under the creature's deny (the per-tick update holds it); the drawing reads
// the same state under the render's share. The floating text is another object: it is taken from
// the object table with exclusive access and given back at once.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CAIScript.h"
#include "CGameArea.h"
#include "CGamePermission.h"
#include "CGameText.h"
#include "CMessageAddAction.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetSequence.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

// Overlay indexes in member order.
enum : INT {
    OVERLAY_SANCTUARY = 0,
    OVERLAY_ENTANGLE = 1,
    OVERLAY_MINOR_GLOBE = 2,
    OVERLAY_SHIELD = 3,
    OVERLAY_GREASE = 4,
    OVERLAY_WEB = 5,
};

// A random value 0 .. n - 1 from the C library's 15-bit generator.
LONG UpkeepRandom(LONG n)
{
    // The product is taken in 64 bits so that a large n cannot overflow before the shift. The top
    // draw, 0x7FFF with n = 2, gives 65534 >> 15 = 1, so n itself is never returned.
    return static_cast<LONG>((static_cast<LONGLONG>(std::rand() & 0x7FFF) * n) >> 15);
}

} // namespace

// Party membership is looked up at the time of the call, so a creature that joins or leaves the
// party keeps its old channel until this runs again. Without a game object it counts as a
// non-member. Only the walk and ambient sounds depend on membership.
void CGameSprite::SetSoundChannels()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
    const INT nChannel = bParty ? 18 : 19;
    for (CSound& sound : m_sndWalk) {
        sound.SetChannel(nChannel, m_pArea);
    }
    for (CSound& sound : m_sndAnimation) {
        sound.SetChannel(20, m_pArea);
    }
    m_sndAmbient.SetChannel(nChannel, m_pArea);
    m_sndDeath.SetChannel(15, m_pArea);
}

// One call moves each active overlay by at most one step and takes at most one tick from
// m_nEffectTicks, so the length of the sprite effect is counted in calls of this method.
void CGameSprite::UpdateOverlays()
{
    // 1, 2. The active overlays step; the first active one of sanctuary, minor globe and shield
    // starts the looping overlay sound when none plays.
    static const INT ORDER[NUM_OVERLAYS]
        = { OVERLAY_GREASE, OVERLAY_SANCTUARY, OVERLAY_MINOR_GLOBE, OVERLAY_SHIELD, OVERLAY_ENTANGLE, OVERLAY_WEB };
    // The order of the table settles which overlay gets the shared sound: sanctuary is asked
    // before minor globe, and minor globe before shield.
    for (INT nIndex : ORDER) {
        SOverlay& overlay = m_overlays[nIndex];
        if (!overlay.m_bActive) {
            continue;
        }
        const char* szSound = nullptr;
        switch (nIndex) {
        case OVERLAY_SANCTUARY:
            szSound = "AFT_P01";
            break;
        case OVERLAY_MINOR_GLOBE:
            szSound = "AFT_M02";
            break;
        case OVERLAY_SHIELD:
            szSound = "AFT_M01";
            break;
        default:
            break;
        }
        // The three overlays share one sound object, so anything already playing on it keeps a new
        // loop from starting. The position is handed over only at the start of the loop.
        if (szSound != nullptr && !m_sndTerrain.IsSoundPlaying(FALSE)) {
            m_sndTerrain.m_cResRef.SetResRef(CResRef(szSound), TRUE, FALSE);
            m_sndTerrain.SetLoopingFlag(TRUE);
            m_sndTerrain.SetChannel(14, m_pArea);
            m_sndTerrain.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
        }
        CVidCell& cell = overlay.m_cell;
        // Sequence 0 is a lead-in that plays once. At its end entangle goes on with sequence 1,
        // and the others draw 1 or 2. Sequences other than 0 just advance, with no test for their
        // end here.
        if (cell.m_nCurrentSequence != 0) {
            cell.FrameAdvance();
        } else if (!cell.IsEndOfSequence(FALSE)) {
            cell.FrameAdvance();
        } else {
            const WORD nNext = nIndex == OVERLAY_ENTANGLE ? 1 : static_cast<WORD>(UpkeepRandom(2) + 1);
            cell.SetSequence(nNext);
            cell.SetFrame(0);
        }
    }

    // 3. The sprite effect.
    if (m_nEffectTicks == 0) {
        // This branch is taken on every call while no ticks are left, so the pointers are nulled
        // to keep the next call from deleting the arrays again. Both arrays are released on the
        // test of the first alone, so they must exist or be absent together.
        if (m_pEffectPieceFrames != nullptr) {
            delete[] m_pEffectPieceFrames;
            delete[] m_pEffectPieceOffsets;
            m_pEffectPieceFrames = nullptr;
            m_pEffectPieceOffsets = nullptr;
        }
        return;
    }
    // The effect's own cell plays to its end before any piece is touched, but the ticks already
    // run down meanwhile.
    if (!m_cellEffect.IsEndOfSequence(FALSE)) {
        m_cellEffect.FrameAdvance();
        m_nEffectTicks--;
        return;
    }
    if (m_pEffectPieceFrames == nullptr) {
        m_nEffectTicks--;
        return;
    }
    if (m_animation.m_animation == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_animation != NULL", nullptr);
    }
    RECT frame {};
    POINT center {};
    // The frame is measured anew on each call, because its size and centre can change with the
    // animation. The piece offsets below are relative to this centre.
    m_animation.m_animation->GetCurrentCenter(frame, center, m_posZ);
    const LONG w = frame.right - frame.left;
    const LONG h = frame.bottom - frame.top;
    const LONG cx = center.x;
    const LONG cy = center.y;
    const LONG nGroups = m_nEffectPieceRows;
    const LONG nMinimum = m_nEffectPieceSpreadLow;
    const LONG nExtra = m_nEffectPieceSpreadHigh;
    // This is the largest count a group can draw. With a low of 3 and a high of 4 the draw is 3 to
    // 6, so 6 slots. The frame array must hold rows times slots WORDs, and the offset array twice
    // as many LONGs.
    const LONG nSlots = nMinimum - 1 + nExtra;
    // Zero rows would make the modulo below divide by zero, and zero slots leave nothing to place.
    // The tick is still taken, so the effect runs out all the same.
    if (nGroups <= 0 || nSlots <= 0) {
        m_nEffectTicks--;
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const DWORD nTime = pGame != nullptr ? static_cast<DWORD>(pGame->GetWorldTimer().m_gameTime) : 0;
    // Each group stays due for two values of the game time. With 5 groups, times 0 and 1 pick
    // group 0, 2 and 3 pick group 1, and 10 comes back to group 0.
    const LONG nDue = static_cast<LONG>((nTime / 2) % static_cast<DWORD>(nGroups));
    auto* pFrames = reinterpret_cast<WORD*>(m_pEffectPieceFrames);
    auto* pOffsets = reinterpret_cast<LONG*>(m_pEffectPieceOffsets);
    // Horizontally a piece lands in the middle third of the frame. With w = 90 and cx = 45 the
    // result is -15 to 15.
    auto newX = [&]() { return w / 3 + UpkeepRandom(w / 3 + 1) - cx; };
    // Vertically a piece lands in the four fifths of the frame next to its bottom edge. With h =
    // 100 and cy = 80 the result runs from 20 down to -60.
    auto newY = [&]() { return h - UpkeepRandom(h * 4 / 5 + 1) - cy; };
    for (LONG g = 0; g < nGroups; g++) {
        WORD* pGroupFrames = pFrames + g * nSlots;
        LONG* pGroupOffsets = pOffsets + g * nSlots * 2;
        if (g == nDue) {
            // 0xFFFF marks an empty slot, and groups are filled from the front, so the first mark
            // ends a group. The whole group is emptied first; otherwise a smaller new draw would
            // leave old pieces behind it.
            for (LONG n = 0; n < nSlots; n++) {
                pGroupFrames[n] = 0xFFFF;
            }
            // Near the end no new pieces are made: with 5 groups and 4 ticks left, the due group
            // is only emptied.
            if (m_nEffectTicks >= nGroups) {
                // The cap keeps the writes inside the group. It matters when the high value is 0:
                // the draw then gives the low value, while there is one slot fewer than that.
                const LONG nNew = std::min<LONG>(UpkeepRandom(nExtra) + nMinimum, nSlots);
                for (LONG n = 0; n < nNew; n++) {
                    // The drawn sequence goes into the high byte and the low byte starts at 0.
                    // Sequence 2 is stored as 0x0200 and becomes 0x0201 at the next step.
                    pGroupFrames[n] = static_cast<WORD>(UpkeepRandom(m_nEffectPieceSequences) * 256);
                    pGroupOffsets[n * 2] = newX();
                    pGroupOffsets[n * 2 + 1] = newY();
                }
            }
            continue;
        }
        for (LONG n = 0; n < nSlots && pGroupFrames[n] != 0xFFFF; n++) {
            LONG& x = pGroupOffsets[n * 2];
            LONG& y = pGroupOffsets[n * 2 + 1];
            // A piece placed against an earlier frame may lie outside the present one. Only the
            // coordinate that is out of range is drawn again, so the piece keeps its other
            // coordinate and its frame count.
            if (x < w / 3 - cx || x > 2 * w / 3 - cx) {
                x = newX();
            }
            if (y > h - cy || y < h - h * 4 / 5 - 1 - cy) {
                y = newY();
            }
            pGroupFrames[n] = static_cast<WORD>(pGroupFrames[n] + 1);
        }
    }
    m_nEffectTicks--;
}

// ---- per-update jobs of the AI pass ----

namespace {

// Null when the global object is not set, so a caller must test the result before using it.
COmnGame* UpkeepGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// State bits of the upkeep.
constexpr DWORD UPKEEP_ASLEEP = 0x1;
constexpr DWORD UPKEEP_BERSERK = 0x2;
constexpr DWORD UPKEEP_PANIC = 0x4;
constexpr DWORD UPKEEP_STUNNED = 0x8;
constexpr DWORD UPKEEP_HELD = 0x20;
constexpr DWORD UPKEEP_DEAD = 0x800;
constexpr DWORD UPKEEP_CHARMED = 0x2000;
constexpr DWORD UPKEEP_BLIND = 0x40000;
constexpr DWORD UPKEEP_START_DISABLED = 0x80000;
constexpr DWORD UPKEEP_UNDETECTABLE = 0x200000;
constexpr DWORD UPKEEP_CONFUSED = 0x80000000u;
// Animation sequences.
constexpr SHORT UPKEEP_SEQ_GET_UP = 1;
constexpr SHORT UPKEEP_SEQ_DIE = 5;
constexpr SHORT UPKEEP_SEQ_DEATH_REQUESTED = 9;
constexpr SHORT UPKEEP_SEQ_WALK = 10;
constexpr SHORT UPKEEP_SEQ_SLEEP = 16;
// EA values of the arena rules.
constexpr BYTE UPKEEP_EA_REMOTE = 253;
constexpr BYTE UPKEEP_EA_PARTY = 2;
constexpr BYTE UPKEEP_EA_ENEMY = 255;
// An exclusive bound: it is compared with <, so 30 falls below it and 31 does not.
constexpr BYTE UPKEEP_EA_GOOD_LIMIT = 31;

// The current, original and persistent types are written together, so that none of them still
// holds the former EA after a change of control.
void SetThreeEA(CGameSprite& sprite, BYTE nEA)
{
    sprite.m_typeAI.m_ea = nEA;
    sprite.m_typeAIOriginal.m_ea = nEA;
    sprite.m_typeAIPersistent.m_ea = nEA;
}

} // namespace

// Renews the text named by m_lFloatingTextId if it still exists in the creature's area, and
// otherwise creates one and stores its id. nRefreshTime serves a renewed text and nTime a new one.
// bForce passes over the player's option only; the area, permission and party tests still apply.
void CGameSprite::ShowHitPointText(BOOL bForce, LONG nTime, LONG nRefreshTime)
{
    COmnGame* pGame = UpkeepGame();
    // 1.
    if (pGame == nullptr || m_pArea == nullptr || !(m_bScheduled && m_bEnabled && m_bActive)) {
        return;
    }
    // 2, 3.
    if (!IsControlledHere()) {
        // For a creature controlled elsewhere the hit points are shown only in a session outside
        // arena mode, and only to the host or a player holding one of the two permissions.
        const INT nSlot = g_pTessel->cNetwork.GetLocalPlayerLocation();
        CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
        const BOOL bAllowed
            = (SessionServices::IsHost() || settings.GetPermission(nSlot, CGamePermission::LEADER)
                  || settings.GetPermission(nSlot, CGamePermission::VIEW_CHARACTERS))
            && SessionServices::InSession() && pGame->m_gameSave.m_bArenaMode == 0;
        if (!bAllowed) {
            return;
        }
    }
    if (pGame->GetCharacterPortraitNum(m_id) == -1) {
        return;
    }
    if (!bForce && pGame->GetOptions().m_bHPOverHead == 0) {
        return;
    }
    // 4.
    CString sText;
    // The current value comes from the base stats but the maximum from the active stats, so the
    // maximum follows whatever the active stats hold at the moment.
    sText.Format("%d/%d", static_cast<int>(m_baseStats.m_hitPoints),
        static_cast<int>(GetActiveStats()->m_nMaxHitPoints));
    LONG nHeight = m_posZ;
    if (m_animation.m_animation != nullptr) {
        RECT frame {};
        POINT center {};
        m_animation.m_animation->GetCurrentCenter(frame, center, m_posZ);
        nHeight += center.y;
    }
    // Tick counts past a byte are held at 255 (the text keeps them in bytes).
    auto ticks = [](LONG n) { return static_cast<BYTE>(std::clamp<LONG>(n, 0, 255)); };
    // 5.
    const LONG idText = m_lFloatingTextId;
    CGameObject* pHeld = nullptr;
    // Starting from a result other than SUCCESS lets a creature without a text skip the lookup and
    // go straight to creating one.
    BYTE rc = CGameObjectArray::BAD_INDEX;
    if (idText != CGameObjectArray::INVALID_INDEX) {
        // Being refused because another holder has the object is only temporary, so the request is
        // repeated. Any other result ends the loop, and a failure is then treated as the text
        // being gone.
        do {
            rc = pGame->m_cObjectArray.GetDeny(
                idText, CGameObjectArray::THREAD_ASYNCH, &pHeld, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    }
    // The id may name an object that is not a text; the cast then gives null and a new text is
    // made.
    CGameText* pText = rc == CGameObjectArray::SUCCESS ? dynamic_cast<CGameText*>(pHeld) : nullptr;
    BOOL bRenewed = FALSE;
    BOOL bElsewhere = FALSE;
    if (pText != nullptr) {
        if (pText->m_pArea == m_pArea) {
            pText->SetText(m_pos, pText->m_posZ, ticks(nRefreshTime), ticks(nRefreshTime - 1), sText);
            bRenewed = TRUE;
        } else {
            bElsewhere = TRUE;
        }
    }
    // The release depends on the result of the request, not on the cast, so an object of another
    // type is given back too. It also comes before the early return below; pText must not be used
    // after it.
    if (rc == CGameObjectArray::SUCCESS) {
        pGame->m_cObjectArray.ReleaseDeny(
            idText, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    if (bRenewed) {
        return;
    }
    // A text left in another area is not moved: a new one is created here and its id replaces the
    // old one.
    CGameText* pNew = bElsewhere
        ? CGameText::CreateText(m_pArea, m_pos, nHeight, ticks(nTime), ticks(nTime - 1), sText)
        : CGameText::CreateText(m_pArea, m_pos, nHeight, ticks(nTime), ticks(nTime), sText);
    // If creation fails, the invalid id makes the next call skip the lookup and try to create
    // again.
    m_lFloatingTextId = pNew != nullptr ? pNew->m_id : CGameObjectArray::INVALID_INDEX;
}

void CGameSprite::CheckRestScript()
{
    COmnGame* pGame = UpkeepGame();
    const SHORT nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : -1;
    // 1.
    if ((m_baseStats.m_generalState & UPKEEP_START_DISABLED) != 0) {
        // The flag is cleared before the tests, so it is used up even when no message goes out, as
        // for a party member or a creature that is not enabled.
        m_baseStats.m_generalState &= ~UPKEEP_START_DISABLED;
        if (m_bEnabled && nPortrait == -1) {
            SessionServices::SendGameMessage(new CMessageSetObjectEnabled(0, m_id, m_id));
        }
    }
    // 2.
    if (m_pDreamScript == nullptr && nPortrait == 0) {
        // The null test limits this to one script per sprite. A member who later leaves the first
        // slot keeps the script as far as this method is concerned.
        m_pDreamScript = new CAIScript(CResRef("PLAYER1D"));
    }
}

void CGameSprite::CheckExtraDestruction()
{
    COmnGame* pGame = UpkeepGame();
    if (pGame == nullptr || pGame->GetGameSave().m_mode != CGameSave::INPUT_MODE_CUTSCENE) {
        return;
    }
    const BYTE nGender = m_typeAI.m_gender;
    // The value 8 and the range 10 to 18 match; 9 does not.
    if (nGender == 8 || (nGender >= 10 && nGender <= 18)) {
        SetRemoveFromArea(TRUE);
    }
}

// Brings the visibility map and the EA into line with who controls the creature. It can run
// repeatedly, because the map is changed only when its tracking disagrees with the control.
void CGameSprite::UpdateArenaVisibility()
{
    COmnGame* pGame = UpkeepGame();
    if (pGame == nullptr || pGame->m_gameSave.m_bArenaMode == 0) {
        return;
    }
    const BOOL bHere = IsControlledHere();
    const BOOL bHost = SessionServices::IsHost();
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    // 1.
    if (m_pArea != nullptr) {
        CVisibilityMap& map = m_pArea->m_visibility;
        const BOOL bTracked = map.IsCharacterIdOnMap(m_id);
        if (!bHere && bTracked) {
            // Control has gone elsewhere while the creature is still tracked, so its sight is
            // taken off this machine's map. The branch below does the reverse, but never on the
            // host.
            map.RemoveCharacter(m_pos, m_id, m_nVisualRange, TRUE);
        } else if (bHere && !bHost && !bTracked && (GetActiveStats()->m_nStat148 != 0 || bParty)) {
            map.AddCharacter(m_pos, m_id, m_sightTerrainTable, m_nVisualRange);
        }
    }
    // 2.
    if (!bHere && m_typeAI.m_ea < UPKEEP_EA_GOOD_LIMIT) {
        // 253 is not below the limit of 31, so the next call does not come in here again. The same
        // value tells step 3 that a creature now controlled here was marked as remote earlier.
        SetThreeEA(*this, UPKEEP_EA_REMOTE);
        return;
    }
    // 3.
    if (bHere && m_typeAI.m_ea == UPKEEP_EA_REMOTE) {
        if (!bHost) {
            SetThreeEA(*this, UPKEEP_EA_PARTY);
        } else if (!bParty) {
            SetThreeEA(*this, UPKEEP_EA_ENEMY);
        } else {
            // On the host a party member's EA is not written directly; an action is sent to the
            // creature instead. While the EA stays 253, this branch is taken again on each call.
            CAIAction action(21);
            action.m_specificID = 0;
            action.m_specificID2 = -1;
            action.m_specificID3 = 0;
            action.m_dest = CPoint(-1, -1);
            action.m_internalFlags = 0;
            SessionServices::SendGameMessage(new CMessageAddAction(action, m_id, m_id));
        }
    }
}

// Returns TRUE only for a dead creature without an area, after its effects, and possibly its
// instant actions, have been run here.
BOOL CGameSprite::UpdateDeadState()
{
    const BOOL bDead = (GetActiveStats()->m_generalState & UPKEEP_DEAD) != 0;
    // 1.
    if (bDead && m_nSequence != UPKEEP_SEQ_DIE && m_nSequence != UPKEEP_SEQ_DEATH_REQUESTED
        && m_bDeathAnimationRequest) {
        SetSequence(UPKEEP_SEQ_DEATH_REQUESTED);
        // SetSequence may leave the sequence unchanged. The request is then dropped, so that it is
        // not tried again on every call.
        if (m_nSequence != UPKEEP_SEQ_DEATH_REQUESTED) {
            m_bDeathAnimationRequest = FALSE;
        }
    }
    // 2.
    if (m_nDeathRefreshCount == 1) {
        // A count of 3 on a dead creature goes to 2 and 1, each with a stats refresh, and then to
        // 0 without one. A creature that is not dead loses the count at once.
        m_nDeathRefreshCount = 0;
    } else if (bDead && m_nDeathRefreshCount > 1) {
        m_nDeathRefreshCount--;
        m_bRefreshStats = TRUE;
    } else {
        m_nDeathRefreshCount = 0;
    }
    // 3.
    if (m_pArea == nullptr && bDead) {
        if (UpdateEffectsAndStats()) {
            RunInstantActions(TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

void CGameSprite::CheckDialogWaitTriggers()
{
    // The emptiness test must come before GetHead, which needs a list with an element.
    if (m_nDialogWait <= 0 || m_pendingTriggers.IsEmpty()) {
        return;
    }
    const CAITrigger* pFirst = m_pendingTriggers.GetHead();
    // Only the oldest entry is looked at: a matching trigger further back does not end the wait.
    if (pFirst->m_triggerID == 2 || pFirst->m_triggerID == 32) {
        m_nDialogWait = 0;
    }
}

// The creature counts as idle only when it has no current action and the queue does not supply
// one. Only then are the scripts released and the wait ticks reset.
void CGameSprite::CheckIdle()
{
    if (m_curAction.m_actionID != CAIACTION_NO_ACTION) {
        return;
    }
    if (!m_queuedActions.IsEmpty()) {
        CAIAction next;
        SetCurrAction(GetNextAction(next));
        m_bInterruptPending = FALSE;
        // The queue may hand over an entry that is itself no action, in which case the creature is
        // treated as idle.
        if (m_curAction.m_actionID != CAIACTION_NO_ACTION) {
            return;
        }
    }
    m_bScriptsSuspended = FALSE;
    m_nDialogWaitTicks = 0;
}

void CGameSprite::SendSpriteUpdate()
{
    COmnGame* pGame = UpkeepGame();
    if (pGame == nullptr) {
        return;
    }
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    // 1.
    const DWORD nId = static_cast<DWORD>(m_id);
    BOOL bPhase;
    if (bParty) {
        // The id shifts the phase, so that creatures do not all send on the same tick. A member
        // with id 37 has 37 % 16 = 5 and sends at ticks 5, 21, 37 and so on.
        bPhase = m_nAITicks % 16 == nId % 16;
    } else if (pGame->GetGameSave().m_cutScene != 0) {
        bPhase = m_nAITicks % 32 == nId % 32;
    } else {
        bPhase = m_nAITicks % 2048 == nId % 2048;
    }
    // 2.
    if (!bPhase || !IsControlledHere()) {
        return;
    }
    if (bParty && m_nSequence != UPKEEP_SEQ_WALK) {
        JumpToPoint(m_pos.x, m_pos.y, FALSE, TRUE, FALSE);
    }
    // 3. The snapshot consumes the marker.
    const BOOL bMarker = m_lastUpdate.m_bForceFull != 0;
    SessionServices::SendGameMessage(new CMessageSpriteUpdate(this, m_id, m_id));
    m_lastUpdate.m_bForceFull = FALSE;
    // 4.
    if (m_bSpriteUpdateHeld && m_bSpriteUpdatePending == 1 && bMarker) {
        // The marker was saved before the send and cleared after it. Under this hold it is put
        // back, so the next snapshot carries it again.
        m_lastUpdate.m_bForceFull = TRUE;
    }
}

// With the timer at 3 and the world clock running, three calls only count down and the fourth
// processes the triggers. A stopped clock does not lower the timer.
void CGameSprite::UpdateContingencyTimer()
{
    COmnGame* pGame = UpkeepGame();
    if (pGame != nullptr && pGame->GetWorldTimer().m_active.load() != 0 && m_nContingencyTimer > 0) {
        m_nContingencyTimer--;
        return;
    }
    m_derivedStats.m_contingencies.ProcessStatusTriggers(this);
}

void CGameSprite::UpdateSleepState()
{
    const DWORD nState = GetActiveStats()->m_generalState;
    // The death and resurrection effects leave their list move as a request (the death-handling
    // flag); a move is pending while such a request or a counted back move waits.
    const BOOL bDeathHandling = m_bMoveToBackList || m_bMoveToFrontList;
    // 1.
    if ((nState & (UPKEEP_ASLEEP | UPKEEP_DEAD)) == 0 && GetVertListType() == LIST_BACK) {
        if (!bDeathHandling) {
            // The asleep bit is on only while MoveToFrontList runs and is taken off straight
            // after, so the creature is not left asleep. nState was read earlier, so step 2 does
            // not see this change.
            m_derivedStats.m_generalState |= UPKEEP_ASLEEP;
        }
        MoveToFrontList();
        if (!bDeathHandling) {
            m_derivedStats.m_generalState &= ~UPKEEP_ASLEEP;
        }
        SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, UPKEEP_SEQ_GET_UP));
    }
    // 2.
    if ((nState & UPKEEP_ASLEEP) != 0) {
        // The tests on the two requests and the counted moves keep a second move from being added
        // while one is still waiting.
        if (GetVertListType() != LIST_BACK && !bDeathHandling && m_nPendingBackMoves == 0) {
            MoveToBackList();
        }
        if (m_nSequence != UPKEEP_SEQ_SLEEP) {
            SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, UPKEEP_SEQ_SLEEP));
        }
    }
}

// Returns 0 for a party member and -1 for others, whether or not anything was cleared.
// m_bStatesCleared remembers, across calls, that the stats were changed here.
SHORT CGameSprite::ClearDisablingStates()
{
    COmnGame* pGame = UpkeepGame();
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
    const SHORT nResult = bParty ? 0 : -1;
    // 1. The party's death, the world screen's hold (CMessageSetWorldFlagD) once its countdown
    // (CMessageSetWorldFlagC) has run out, or a party member leaving the area.
    const SHORT nAction = m_curAction.m_actionID;
    const BOOL bLeaving = bParty && (nAction == 91 || nAction == 93 || nAction == 110 || nAction == 350);
    const CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    const BOOL bHeld = pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC < 1;
    if (!((pGame != nullptr && pGame->m_nDeathCountdown > 0) || bHeld || bLeaving)) {
        if (m_bStatesCleared) {
            // When the hold is over, one refresh of the stats is requested. Resetting the flag
            // keeps later calls from asking again.
            m_bStatesCleared = FALSE;
            m_bRefreshStats = TRUE;
        }
        return nResult;
    }
    // 2.
    if (!m_bStatesCleared && bParty) {
        // Setting the flag first makes this block run once per hold, not on each call.
        m_bStatesCleared = TRUE;
        BOOL bFound = FALSE;
        for (POSITION pos = m_timedEffects.GetHeadPosition(); pos != nullptr;) {
            const CGameEffect* pEffect = static_cast<const CGameEffect*>(m_timedEffects.GetNext(pos));
            if (pEffect->m_sourceResource == CResRef("SPIN823")) {
                bFound = TRUE;
                break;
            }
        }
        if (bFound) {
            // The effects are removed only after the search loop has ended, so its list position
            // is not used on a changed list. Removing the spell before adding it leaves the
            // creature with it afterwards.
            FireSpell(CResRef("SPMDSLAY"), this, FALSE, -1, nullptr, FALSE, FALSE);
            m_timedEffects.RemoveAllOfSource(this, nullptr, CResRef("SPIN823"));
            RemoveSpell(CResRef("SPIN822"));
            AddSpell(CResRef("SPIN822"), FALSE);
        }
    }
    // 3.
    CDerivedStats& stats = m_derivedStats;
    if (stats.m_nStat58 != 0) {
        stats.m_nStat58 = 0;
        m_bPendingRemoteUpdate = TRUE;
        m_bStatesCleared = TRUE;
    }
    if (stats.m_nStat70 != 0) {
        stats.m_nStat70 = 0;
        m_bPendingRemoteUpdate = TRUE;
        m_bStatesCleared = TRUE;
    }
    // Only the derived stats are changed; the base stats keep their bits. Each bit is tested
    // first, so the flag records a real change. The dead bit is not in the list, so a dead
    // creature stays dead.
    for (DWORD nBit : { UPKEEP_ASLEEP, UPKEEP_HELD, UPKEEP_STUNNED, UPKEEP_PANIC, UPKEEP_BERSERK,
             UPKEEP_CHARMED, UPKEEP_BLIND, UPKEEP_CONFUSED }) {
        if ((stats.m_generalState & nBit) != 0) {
            stats.m_generalState &= ~nBit;
            m_bStatesCleared = TRUE;
        }
    }
    if (!stats.m_creatureTypeProtections.IsEmpty()) {
        stats.m_creatureTypeProtections.ClearAll();
        m_bStatesCleared = TRUE;
    }
    if ((stats.m_generalState & UPKEEP_UNDETECTABLE) != 0) {
        stats.m_generalState &= ~UPKEEP_UNDETECTABLE;
        m_bStatesCleared = TRUE;
    }
    // 4.
    if (!bParty) {
        return -1;
    }
    // pGame needs no test here, since bParty can be true only when it is not null. While the
    // party's death is flagged, an inactive member stays inactive.
    if (!m_bActive && pGame->m_bPartyDeath == 0) {
        m_bStatesCleared = TRUE;
        SetActive(TRUE);
    }
    return nResult;
}
