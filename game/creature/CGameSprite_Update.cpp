// CGameSprite: the per-tick update (AIUpdate).
//
// The area's update calls it on the game-loop thread with the creature under a THREAD_ASYNCH deny.
// It keeps the creature's bookkeeping going while the world clock stands (control changes, one
// sighting check, the AI step, sprite updates, list moves, a pending removal, markers and the
// infravision count), and while the clock runs also the dice, countdowns, idle line, expiry and
// schedule; then it lets the creature hop, turn, walk and advance its animation, and decides which
// sequence follows one that ends.
#include "CGameSprite.h"

#include <cstdlib>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSpriteMarker.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteResRef.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CParticleCloud.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace {

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

DWORD FrameCount() { return g_pTessel != NULL ? g_pTessel->m_nFrameCount.load() : 0; }

// rand() scaled to 0 ... n - 1 as the game scales it ((rand() × n) >> 15), in 64 bits.
LONG Draw(LONG n) { return static_cast<LONG>((static_cast<LONGLONG>(std::rand()) * n) >> 15); }

// Input modes in which no creature says its idle line (the cut-scene modes among them).
BOOL SilencingInputMode(DWORD mode) { return mode == 0x1016E || mode == 0x182 || mode == 0x502 || mode == 0x3016E; }

// The creature-file flag that lets a dead creature's body leave its area.
constexpr DWORD CREATURE_FLAG_BODY_LEAVES = 0x2;
constexpr SHORT SEQ_READY = 7;
constexpr SHORT SEQ_STAND = 6;
constexpr SHORT SEQ_WALK = 10;
constexpr SHORT SEQ_LIE_DEAD = 9;
// The chance (1 in n per update) of the idle line when statistic 184 is 0.
constexpr LONG IDLE_LINE_CHANCE = 1485;
// The sound-set line of the idle remark.
constexpr BYTE SOUND_IDLE = 35;

} // namespace

void CGameSprite::AIUpdate()
{
    COmnGame* pGame = Game();
    if (m_pArea == NULL || pGame == NULL) {
        TESSEL_WARNING(FALSE);
        if (pGame == NULL) {
            return;
        }
    }
    const BOOL bClockRuns = pGame->m_worldTime.m_active != 0;
    const DWORD nTime = pGame->m_worldTime.m_gameTime;

    // 1. Forced statistics rebuild after a change of control.
    if (m_bControlChanged && IsControlledHere()) {
        m_bRefreshStats = TRUE;
        UpdateEffectsAndStats();
    }
    m_bControlChanged = 0;
    // 2. Change of control.
    const BOOL bControlled = IsControlledHere();
    if (bControlled != (m_bLocalControl != 0)) {
        JumpToPoint(m_pos.x, m_pos.y, TRUE, TRUE, FALSE);
        m_bControlChanged = 1;
        if (bControlled) {
            m_bRefreshStats = TRUE;
            UpdateEffectsAndStats();
        }
    }
    m_bLocalControl = bControlled ? 1 : 0;
    // 3. One sighting check while the clock stands.
    if (!m_bPausedSightDone && !bClockRuns && TakesPart()) {
        CheckSeenByParty();
        m_bPausedSightDone = TRUE;
    }
    // 4. While the clock runs.
    if (bClockRuns && UpdateWhileClockRuns(nTime)) {
        return;
    }
    // 5. Skipped update.
    if (m_nSkipCount != 0 && pGame->GetCharacterPortraitNum(m_id) == -1) {
        if (m_bCheckSight) {
            CheckSeenByParty();
        }
        return;
    }
    // 6, 7.
    ProcessAI();
    if (m_nTalkingTicks > 0) {
        m_nTalkingTicks--;
    }
    // 8. Sprite updates: a change of hit points since the last update sent goes out at once;
    // otherwise a due update waits for a pending statistics rebuild (at most 15 updates) and, the
    // first time, is held four updates.
    // The message's packing copies the hit points it sends into m_lastUpdate.
    auto sendSpriteUpdate = [this]() {
        m_nSpriteUpdateWait = 0;
        Send(new CMessageSpriteUpdate(this, m_id, m_id));
        m_bSpriteUpdatePending = 0;
    };
    if (m_lastUpdate.m_nHitPoints != m_baseStats.m_hitPoints) {
        sendSpriteUpdate();
    }
    if (m_bSpriteUpdatePending == 1) {
        if (m_bRefreshStats && bClockRuns && m_nSpriteUpdateWait < 15) {
            m_nSpriteUpdateWait++;
        } else if (!m_bSpriteUpdateHeld) {
            sendSpriteUpdate();
        } else {
            if (m_nSpriteUpdateWait > 2) {
                m_bSpriteUpdateHeld = FALSE;
            }
            m_nSpriteUpdateWait++;
        }
    }
    // 9. List moves.
    if (m_bMoveToFrontList) {
        m_bMoveToFrontList = FALSE;
        MoveToFrontList();
    } else if (m_bMoveToBackList) {
        m_bMoveToBackList = FALSE;
        if (GetVertListType() == LIST_BACK) {
            m_derivedStats.m_generalState |= STATE_SLEEPING;
        }
        MoveToBackList();
    }
    // 10. Removal request.
    if (m_bRemoveFromArea) {
        m_bRemoveFromArea = FALSE;
        ClearAllActions();
        if (m_bEscapingArea) {
            Send(new CMessageSetSpriteFlagOff(m_id, m_id));
            m_bEscapingArea = 0;
        }
        if (m_bSelected) {
            Unselect();
            pGame->UpdateActionBar();
        }
        if (m_bGlobal) {
            m_resRefArea = CResRef();
            Send(new CMessageSetSpriteResRef(CResRef(), m_id, m_id));
        }
        RemoveFromArea();
        return;
    }
    // 11.
    if (m_pArea == NULL) {
        return;
    }
    CGameArea* pArea = m_pArea;
    // 12. Pointer highlight.
    if (m_id == pArea->m_iPicked) {
        m_bPointerOver = TRUE;
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(m_id), 1);
    } else if (m_bPointerOver) {
        m_bPointerOver = FALSE;
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(m_id), 1);
    }
    // 13. Markers.
    m_markerSelection.Update(this);
    if (IsControllable(FALSE) && (m_bSelected || m_id == pArea->m_iPicked) && m_ptTarget.GetPoint().x != -1) {
        m_markerTarget.Update(this);
    }
    // 14. Infravision count.
    const BOOL bCounts = CountsForInfravision();
    if (bCounts && !m_bInfravisionCounted) {
        m_bInfravisionCounted = 1;
        pArea->m_nCreatureCount1++;
    } else if (!bCounts && m_bInfravisionCounted) {
        m_bInfravisionCounted = 0;
        pArea->m_nCreatureCount1--;
    }
    // 15. Clock stopped.
    if (!bClockRuns) {
        if (TakesPart() && m_nAreaPass != pArea->m_nCharacters) {
            CheckSeenByParty();
        }
        m_nAreaPass = pArea->m_nCharacters;
        return;
    }
    // 16. Occupancy kind.
    const BOOL bStationary = IsStationary();
    if ((bStationary != FALSE) != (m_bStationary != FALSE) && IsAlive() && TakesPart()) {
        if (!bStationary && m_nPushedCountdown != 0) {
            SetSequence(SEQ_READY);
            m_nPushedCountdown = 0;
            m_cellPushedFrom = CPoint(-1, -1);
        }
        RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
        m_bStationary = bStationary;
        AddToSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), bStationary, TRUE);
    }
    // 17. Return after a push.
    if (m_nPushedCountdown != 0) {
        if (m_nPushedCountdown > 1) {
            m_nPushedCountdown--;
            if (m_nPushedCountdown == 1) {
                SetSequence(SEQ_READY);
            }
        }
        const BYTE nSize = GetFootprintSize();
        RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, nSize, m_bStationary);
        SHORT nCode = 0;
        const BYTE nCost = pArea->m_search.GetCostForSize(m_cellPushedFrom, GetVisibleTerrainTable(), nSize, nCode, FALSE);
        AddToSearchMap(GetSearchCell(), m_typeAI.m_ea, nSize, m_bStationary, TRUE);
        if (nCost != 255) {
            const CPoint home(m_cellPushedFrom.x * 16 + 8, m_cellPushedFrom.y * 12 + 6);
            JumpToPoint(home.x, home.y, TRUE, TRUE, FALSE);
            // Home before the countdown stood it ready: the push's walk sequence ends here, or
            // the creature would walk on the spot with no path for good.
            if (m_nPushedCountdown > 1 && m_nSequence == SEQ_WALK && m_pPath == nullptr
                && m_currentSearchRequest == nullptr) {
                SetSequence(SEQ_READY);
            }
            m_nPushedCountdown = 0;
            m_cellPushedFrom = CPoint(-1, -1);
        }
    }
    // 18. Damage flash.
    if (m_nDamageFlash > 0) {
        m_nDamageFlash = static_cast<SHORT>(m_nDamageFlash > 5 ? m_nDamageFlash - 5 : 0);
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(m_id), 1);
    }
    if (m_nDamageFlashTicks > 0) {
        m_rgbDamageFlash = DamageFlashColor(FrameCount() % 20);
        m_nDamageFlashTicks--;
    }
    // 19. Particle clouds.
    POSITION pos = m_lstParticleClouds.GetHeadPosition();
    while (pos != NULL) {
        POSITION posThis = pos;
        auto* pCloud = static_cast<CParticleCloud*>(m_lstParticleClouds.GetNext(pos));
        if (!pCloud->AIUpdate()) {
            m_lstParticleClouds.RemoveAt(posThis);
            delete pCloud;
        }
    }
    // 20. Phased sighting: one tick in 8 (16 with update mask 3), by the id, and whenever the
    // party's sight changed.
    if (TakesPart()) {
        const BOOL bPhase = m_nUpdateMask == 3 ? ((nTime >> 1) & 7) == ((static_cast<DWORD>(m_id) / 2) & 7)
                                               : (nTime & 7) == (static_cast<DWORD>(m_id) & 7);
        if (bPhase || m_nAreaPass != pArea->m_nCharacters) {
            CheckSeenByParty();
        }
        m_nAreaPass = pArea->m_nCharacters;
    }
    // 21. Sighting countdown.
    CountDownSighting();
    // 22, 23.
    UpdateOverlays();
    if (!m_bHasPersonalSpace) {
        return;
    }
    // 24. Hop of a creature above the ground.
    if (m_posZ < 0) {
        m_posZ -= m_nBounceSpeed;
        m_nBounceSpeed -= 1;
        if (m_posZ >= 0) {
            m_posZ = 0;
            if (m_nBouncesLeft > 0) {
                m_posZ = -1;
                m_nBounceSpeed = m_nBouncesLeft * (Draw(3) + 1);
                m_nBouncesLeft--;
            } else {
                m_bHasPersonalSpace = FALSE;
            }
        }
    }
    // 25, 26.
    if (!m_bScheduled) {
        return;
    }
    if (TimeStoppedForMe()) {
        return;
    }
    // 27-29.
    TurnTowardTarget();
    m_animation.PlaySequenceSounds(this);
    AdvanceSequence();
}

BOOL CGameSprite::UpdateWhileClockRuns(DWORD nTime)
{
    COmnGame* pGame = Game();
    // 4.1 The dice of the next round.
    for (INT n = 0; n < 5; n++) {
        m_saveRolls[n] = static_cast<BYTE>(Draw(20) + 1);
    }
    m_saveRolls[5] = static_cast<BYTE>(Draw(100));
    m_saveRolls[6] = static_cast<BYTE>(Draw(100));
    m_saveRolls[7] = static_cast<BYTE>(Draw(20));
    m_saveRolls[8] = static_cast<BYTE>(Draw(20));
    // 4.2, 4.3
    m_bPausedSightDone = FALSE;
    if (m_nLocatorTicks > 0) {
        m_nLocatorTicks--;
    }
    // 4.4 The effects turned back by protections go home once every 25 clock-running updates.
    if (m_nBounceListTimer < 1) {
        m_nBounceListTimer = 25;
        m_lstBounce.Process(this);
    }
    m_nBounceListTimer--;
    // 4.5
    if (m_nButtonRefreshTicks > 0) {
        m_nButtonRefreshTicks--;
        if (m_nButtonRefreshTicks == 0) {
            UpdateButtonArray(255);
        }
    }
    // 4.6 Idle line.
    if (IsAlive() && !m_bGlobal && !SilencingInputMode(pGame->m_gameSave.m_mode)) {
        const LONG nStat = static_cast<LONG>(GetActiveStats()->m_nStat184);
        const LONG nChance = nStat == 0 ? IDLE_LINE_CHANCE : nStat;
        if (nChance != -1 && Draw(nChance) == 0 && m_nCountdown > 0) {
            PlaySoundSet(SOUND_IDLE, TRUE, TRUE, FALSE);
        }
    }
    // 4.7
    if (m_nBattleCryTime > 0) {
        m_nBattleCryTime--;
    }
    // 4.8 Expiry: a creature the party still sees stays until it is no longer seen.
    if (m_nExpiryTime < nTime && (!m_bScheduled || m_nCountdown < 1)) {
        RemoveFromArea();
        return TRUE;
    }
    // 4.9 Schedule.
    const DWORD dwState = GetActiveStats()->m_generalState;
    if ((dwState & (STATE_DEAD | STATE_STONE_DEATH)) == 0 && m_pArea != NULL) {
        const BOOL bPresent = IsScheduledAt(m_dwSchedule, nTime);
        if (m_bScheduled && m_bEnabled && m_bActive && !bPresent && m_nCountdown < 1) {
            m_bScheduled = FALSE;
            ClearPath();
            DropSearchRequest();
            UnregisterFromArea(TRUE);
        } else if (!m_bScheduled && m_bEnabled && m_bActive && bPresent) {
            CountDownSighting();
            if ((nTime & 7) == (static_cast<DWORD>(m_id) & 7)) {
                CheckSeenByParty();
            }
            if (m_nCountdown < 1) {
                m_bScheduled = TRUE;
                RegisterInArea(FALSE);
                if (m_listType == LIST_FRONT || (m_listType == LIST_BACK && (dwState & STATE_SLEEPING) != 0)) {
                    JumpToPoint(m_pos.x, m_pos.y, TRUE, TRUE, FALSE);
                }
            }
        }
    }
    return FALSE;
}

void CGameSprite::CountDownSighting()
{
    if (m_nCountdown > 0) {
        m_nCountdown--;
        if (m_nCountdown == 0 && m_bSeenCounted) {
            m_bSeenCounted = FALSE;
            if (m_pArea != NULL) {
                m_pArea->m_nCreatureCount4--;
            }
        }
    }
}

COLORREF CGameSprite::DamageFlashColor(DWORD p)
{
    const LONG n = static_cast<LONG>(p % 20);
    LONG r = 0;
    LONG g = 0;
    if (n < 5) {
        r = 255 * n / 5;
        g = 30 * n / 5;
    } else if (n < 10) {
        r = 255;
        g = 30 + 225 * (n - 5) / 5;
    } else if (n < 15) {
        r = 255;
        g = 255 - 225 * (n - 10) / 5;
    } else {
        r = 255 - 255 * (n - 15) / 5;
        g = 30 - 30 * (n - 15) / 5;
    }
    return RGB(r, g, g);
}

BOOL CGameSprite::CountsForInfravision()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || m_pArea == NULL) {
        return FALSE;
    }
    const COmnara& view = m_pArea->m_cOmnara;
    const DWORD nDay = pGame->m_worldTime.m_gameTime % CTimerWorld::TIMESCALE_DAY_SIZE;
    const BOOL bNight = nDay >= 99000 || nDay < 27000;
    if (!((view.wAreaFlags & 0x20) != 0 || ((view.wAreaFlags & 0x2) != 0 && bNight))) {
        return FALSE;
    }
    if (!m_bSelected || pGame->GetCharacterPortraitNum(m_id) == -1) {
        return FALSE;
    }
    if (!pGame->m_cOptions.m_bInfravision && pGame->GetGroup()->GetCount() != 1) {
        return FALSE;
    }
    const DWORD dwState = GetActiveStats()->m_generalState;
    if ((dwState & STATE_SLEEPING) != 0) {
        return FALSE;
    }
    const BYTE nRace = m_typeAI.m_race;
    if (!(nRace == 2 || nRace == 3 || nRace == 4 || nRace == 6 || (dwState & 0x20000) != 0)) {
        return FALSE;
    }
    // The light at the creature's feet.
    const CPoint feet(m_pos.x, m_pos.y + m_pArea->GetHeightOffset(m_pos, m_listType) + m_posZ);
    const COLORREF tint = m_pArea->GetTintColor(feet, m_listType);
    LONG r = GetRValue(tint);
    LONG g = GetGValue(tint);
    LONG b = GetBValue(tint);
    const BOOL bNightTiles = (view.wAreaFlags & 0x40) != 0 && (view.nDayNight.load() & 0x2) != 0;
    if ((view.wAreaFlags & 0x2) != 0 && !bNightTiles) {
        CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
        const COLORREF light = pMode != NULL ? pMode->GetLightingColor() : 0xFFFFFF;
        r = r * GetRValue(light) / 255;
        g = g * GetGValue(light) / 255;
        b = b * GetBValue(light) / 255;
    }
    return (r * 299 + g * 587 + b * 114) / 2550 <= 43;
}

BOOL CGameSprite::TimeStoppedForMe()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->IsTimeStoppedFor(m_id) && GetActiveStats()->m_nStat197 == 0;
}

BOOL CGameSprite::InDialogHold()
{
    return m_nDialogWait > 0 && m_typeAI.m_ea <= 199 && m_bInterruptible && GetActiveStats()->m_nStat82 == 0;
}

void CGameSprite::AdvanceSequence()
{
    switch (m_nSequence) {
    case 0:
    case 2:
    case 8:
    case 14:
        AdvanceOrSet(SEQ_READY);
        break;
    case 1:
        if (m_animation.GetAwakeInReverse()) {
            if (m_animation.IsBeginningOfSequence()) {
                SetSequence(SEQ_READY);
            } else {
                m_animation.DecrementFrame();
            }
        } else {
            AdvanceOrSet(SEQ_READY);
        }
        break;
    case 3:
        m_animation.IncrementFrame();
        break;
    case 4:
        if (m_animation.IsEndOfSequence()) {
            m_bHitSequenceDone = TRUE;
            SetSequence(m_pPath != NULL ? SEQ_WALK : SEQ_READY);
        } else {
            m_animation.IncrementFrame();
        }
        break;
    case 5:
        if (m_animation.IsEndOfSequence()) {
            if (m_bDamageFlash == 1) {
                m_bDamageFlash = 0;
                m_nDamageFlash = 128;
                m_nDamageFlashTicks = 128;
                COmnGame* pGame = Game();
                if (pGame != NULL) {
                    pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(m_id), 1);
                }
            }
            SetSequence(SEQ_LIE_DEAD);
            const LONG nFirst = Draw(4);
            const LONG nSecond = Draw(4);
            m_nTwitchRepeats = static_cast<BYTE>(nFirst + nSecond);
        } else {
            m_animation.IncrementFrame();
        }
        break;
    case 6:
        if (m_animation.IsEndOfSequence()) {
            // The animation starts its standing sequence again by itself.
            m_animation.SetSequence(SEQ_STAND);
        } else {
            m_animation.IncrementFrame();
        }
        break;
    case 7:
        if (!InDialogHold()) {
            WalkPath();
        }
        m_animation.IncrementFrame();
        break;
    case 9:
        AdvanceLyingDead();
        break;
    case 10:
        StepScriptedMove();
        if (!InDialogHold()) {
            WalkPath();
        } else if (m_nSequence != SEQ_READY) {
            Send(new CMessageSetSequence(m_id, m_id, SEQ_READY));
        }
        if (m_bWalkBackwards || m_bReverseWalkFrames) {
            m_animation.DecrementFrame();
        } else {
            m_animation.IncrementFrame();
        }
        break;
    case 15:
        AdvanceOrSet(SEQ_STAND);
        break;
    case 16:
        if (!m_animation.IsEndOfSequence()) {
            m_animation.IncrementFrame();
        }
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CGameSprite::AdvanceOrSet(SHORT nNext)
{
    if (m_animation.IsEndOfSequence()) {
        SetSequence(nNext);
    } else {
        m_animation.IncrementFrame();
    }
}

void CGameSprite::AdvanceLyingDead()
{
    if (m_nTwitchRepeats > 0) {
        // A twitch ends at a cycle boundary; the next begins with one chance in ten per update.
        if (m_animation.IsFrameInSequence()) {
            if (Draw(10) != 0) {
                return;
            }
            m_nTwitchRepeats--;
        }
        m_animation.IncrementFrame();
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const LONG idProtagonist = pGame->m_characters[0];
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    if (IsAlive() || m_id == idProtagonist) {
        return;
    }
    if (bParty && IsControlledHere()) {
        const SHORT nPosition = pGame->GetCharacterPortraitNum(m_id);
        CGameArea* pArea = m_pArea;
        RemoveFromArea();
        // The creature may be gone now: only the saved values are read below.
        if (pArea != NULL && pArea->m_nCharacters == 0) {
            pGame->SelectCharacter(idProtagonist, FALSE);
            pGame->UpdateActionBar();
            CTavrelEngine* pActive
                = g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : NULL;
            if (pActive != NULL && pActive != g_pTavrelTessel->GetScreenWorld()
                && pActive->GetSelectedCharacter() == nPosition) {
                pActive->SelectCharacter(pGame->GetCharacterPortraitNum(idProtagonist));
            }
        }
    } else if (!bParty && (m_baseStats.m_flags & CREATURE_FLAG_BODY_LEAVES) != 0) {
        RemoveFromArea();
    }
}
