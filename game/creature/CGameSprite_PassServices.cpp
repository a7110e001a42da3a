// CGameSprite: the small services of every AI pass: the destination marker, the walking speed of
// a cut scene, whether a dialog wait may go on, the hourly expiry of worn items, the periodic
// berserk effect and the link of a puppet to its master.
#include "CGameSprite.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "CAITrigger.h"
#include "CGameEffect.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// SetDestinationMarker switches on these action ids. UpdateMarkers tests only 23 and 27 before it
// looks at m_targetId, so a move to an object (88) leaves that id alone.
constexpr SHORT MARKER_MOVE = 23;
constexpr SHORT MARKER_MOVE_TO_OBJECT = 88;
constexpr SHORT MARKER_GUARD = 27;
constexpr SHORT MARKER_FACE = 83;
constexpr SHORT MARKER_FACE_AT_ONCE = 84;
// The input mode of a cut scene, and the speed every walker of the party takes in it.
constexpr DWORD PASS_MODE_CUT_SCENE = 0x1016E;
constexpr BYTE PASS_CUT_SCENE_SPEED = 9;
// Ticks of one game hour, and the wear value from which an item counts the hours.
constexpr LONG PASS_HOUR_TICKS = 4500;
constexpr WORD PASS_WEAR_BASE = 255;
// The trigger an item gone from a slot raises.
constexpr SHORT PASS_TRIGGER_WEAPON_UNUSABLE = 9;
// The periodic effect: the statistic it sets (144) and the one that asks for it.
constexpr WORD PASS_EFFECT_STAT144 = 247;
constexpr DWORD PASS_TIMING_ABSOLUTE = 0x1000;
constexpr DWORD PASS_PERIODIC_DURATION = 45;
constexpr SHORT PASS_STAT_PERIODIC_ASK = 192;
// Puppets (the statistics the master keeps of its puppet: the puppet's kind, its id, and the
// hold that keeps the master from acting, read by the AI pass); the kind that hides its master and the kind that holds it; the state bits and the
// portrait icon the master takes.
constexpr LONG PASS_PUPPET_HIDES_MASTER = 1;
constexpr LONG PASS_PUPPET_HOLDS_MASTER = 2;
constexpr DWORD PASS_STATE_IMPROVED_INVISIBLE = 0x400000;
constexpr DWORD PASS_STATE_HELPLESS = 0x20;
constexpr SHORT PASS_ICON_PUPPET_HOLD = 77;
constexpr BYTE PASS_PORTRAIT_SHIMMER = 2;
// The dialog wait: actions during which it may go on in no case.
constexpr SHORT PASS_WAIT_BLOCKED_BOTH[] = { 108, 176, 8, 137, 198, 265, 266, 267, 334, 207, 208 };
// These two block the wait only as the remembered action; as the current action they do not,
// whereas the list above is tested against both.
constexpr SHORT PASS_WAIT_BLOCKED_REMEMBERED[] = { 293, 294 };

// Null until the tessel exists. A non-null result therefore also proves g_pTavrelTessel non-null,
// which CheckItemExpiry and CheckPuppetMaster rely on when they use the global without a test of
// their own.
COmnGame* PassGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes over the message in either case: it is queued, or deleted when there is no tessel to queue
// it. A caller must not touch the pointer afterwards.
void PassSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The range is half open: pLast is one past the final id and is not read, so std::begin and
// std::end of an array fit directly.
BOOL PassIn(SHORT nId, const SHORT* pFirst, const SHORT* pLast)
{
    for (const SHORT* p = pFirst; p != pLast; p++) {
        if (*p == nId) {
            return TRUE;
        }
    }
    return FALSE;
}

void PassLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

} // namespace

// Looks ahead through the queue by recursion: next is the position of the action queued after
// pAction, or null when none follows. With move A, move B and nothing more queued, the call for A
// passes on to B and the marker lands on B's destination. The point (-1, -1) is set when there is
// no destination to show.
void CGameSprite::SetDestinationMarker(CAIAction* pAction, POSITION next)
{
    if (pAction == nullptr) {
        m_ptTarget.SetPoint(CPoint(-1, -1));
        return;
    }
    CAIAction* pFollowing = next != nullptr ? static_cast<CAIAction*>(m_queuedActions.GetAt(next)) : nullptr;
    // GetNext advances the position it is given, so a copy is moved. The recursive call needs the
    // position behind pFollowing, not that of pFollowing itself.
    POSITION after = next;
    if (after != nullptr) {
        m_queuedActions.GetNext(after);
    }
    switch (pAction->m_actionID) {
    case MARKER_MOVE:
    case MARKER_MOVE_TO_OBJECT:
        if (pFollowing != nullptr) {
            if (pFollowing->m_actionID == MARKER_MOVE || pFollowing->m_actionID == MARKER_MOVE_TO_OBJECT) {
                // In a run of moves the last one decides the point, since each move hands over to
                // the next.
                SetDestinationMarker(pFollowing, after);
            } else if (!m_ptTarget.IsShown()) {
                m_ptTarget.SetPoint(pAction->m_dest);
            }
        } else {
            m_ptTarget.SetPoint(pAction->m_dest);
        }
        return;
    case MARKER_GUARD:
        m_ptTarget.SetPoint(pAction->m_dest);
        return;
    // A turn has no destination of its own: the action after it decides, and a turn at the end of
    // the queue drops out of the switch and clears the point.
    case MARKER_FACE:
    case MARKER_FACE_AT_ONCE:
        if (pFollowing != nullptr) {
            SetDestinationMarker(pFollowing, after);
            return;
        }
        break;
    default:
        break;
    }
    m_ptTarget.SetPoint(CPoint(-1, -1));
}

// After placing the marker, this also hides the selection marker of the creature in m_targetId,
// once: the id is reset when that is done, so later calls stop at the test for INVALID_INDEX.
void CGameSprite::UpdateMarkers(CAIAction* pAction, POSITION next)
{
    // A formation move holds the marker (its shown flag) where it put it.
    if (m_ptTarget.IsShown()) {
        return;
    }
    SetDestinationMarker(pAction, next);
    if (pAction == nullptr || (pAction->m_actionID != MARKER_MOVE && pAction->m_actionID != MARKER_GUARD)
        || m_targetId == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    // A creature that is unselected or not controllable forgets its target without touching the
    // target's marker.
    if (!m_bSelected.load() || !IsControllable(FALSE)) {
        m_targetId = CGameObjectArray::INVALID_INDEX;
        return;
    }
    COmnGame* pGame = PassGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObject* pObject = nullptr;
    BYTE nResult;
    // SHARED and DENIED mean the object is held elsewhere for the moment, so the request is
    // repeated until it gets another answer. Any other failure leaves m_targetId set, and a later
    // call can try again.
    do {
        nResult = pGame->GetObjectArray().GetDeny(m_targetId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS || pObject == nullptr) {
        return;
    }
    if (pObject->GetObjectType() == TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->m_markerSelection.SetHidden(1);
    }
    // The release names the object by m_targetId, so the id may be cleared only after it.
    pGame->GetObjectArray().ReleaseDeny(m_targetId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    m_targetId = CGameObjectArray::INVALID_INDEX;
}

// Sets m_posStep, in 1/1024 units, towards m_posNodeTarget. Vertical distance counts 4/3, hence
// 16/9 under the root: dx 0, dy 30 gives a length of 40. bRound turns the truncation of the length
// into rounding. The 64-bit arithmetic keeps the squares and the factor 1024 from overflowing a
// LONG.
void CGameSprite::RecomputeWalkStep(BYTE nSpeed, BOOL bRound)
{
    const LONGLONG dx = static_cast<LONGLONG>(m_posNodeTarget.x) - m_pos.x;
    const LONGLONG dy = static_cast<LONGLONG>(m_posNodeTarget.y) - m_pos.y;
    const double fLength = std::sqrt(static_cast<double>(dx * dx + dy * dy * 16 / 9)) + (bRound ? 0.5 : 0.0);
    const LONGLONG d = static_cast<LONGLONG>(fLength);
    // The length is zero only when the creature already stands on the node; the zero step avoids a
    // division by it.
    if (d == 0) {
        m_posStep = CPoint(0, 0);
        return;
    }
    const LONGLONG s = nSpeed;
    // Below 9 the step has exactly the length of the speed. From 9 on, the distance is split into
    // a whole number of equal steps: d = 100 at speed 9 gives n = (100 + 4) / 9 = 11, so dx = 100
    // yields 102400 / 11 = 9309, slightly more than 9 units a step.
    if (s < 9) {
        m_posStep = CPoint(static_cast<LONG>(dx * 1024 * s / d), static_cast<LONG>((dy * 4 / 3) * 1024 * s / d));
    } else {
        // Without the case d < s, a short distance would make n zero: d = 4 at speed 9 gives (4 +
        // 4) / 9 = 0. One step then covers the whole distance.
        const LONGLONG n = d < s ? 1 : (d + s / 2) / s;
        m_posStep = CPoint(static_cast<LONG>(dx * 1024 / n), static_cast<LONG>(((dy * 4 / 3) * 1024) / n));
    }
}

// Works as a latch on m_bSavedMoveSpeed: the first pass in the cut scene saves the speed and
// forces another, the first pass after it puts the saved one back. The speed is read and written
// through the animation's PersonalSpace methods.
void CGameSprite::UpdateCutSceneSpeed()
{
    COmnGame* pGame = PassGame();
    if (pGame == nullptr || m_animation.m_animation == nullptr) {
        return;
    }
    BYTE nForced = PASS_CUT_SCENE_SPEED;
    // Creatures without a party portrait walk at their animation's default speed instead, and fall
    // back to 9 when that default is 0.
    if (pGame->GetCharacterPortraitNum(m_id) == -1) {
        nForced = m_animation.GetDefaultPersonalSpace();
        if (nForced == 0) {
            nForced = PASS_CUT_SCENE_SPEED;
        }
    }
    const BYTE nCurrent = m_animation.GetPersonalSpace();
    if (pGame->GetGameSave().m_mode == PASS_MODE_CUT_SCENE) {
        // The speed is saved only on entry. Saving it on a later pass would store the forced value
        // and lose the one to restore.
        if (!m_bSavedMoveSpeed) {
            m_nSavedMoveSpeed = nCurrent;
            m_bSavedMoveSpeed = TRUE;
            m_animation.SetPersonalSpace(nForced);
            if (nForced != m_nSavedMoveSpeed) {
                RecomputeWalkStep(nForced, FALSE);
            }
        } else if (nCurrent != nForced) {
            // Something changed the speed during the cut scene; it is forced again, and the saved
            // speed stays as it was on entry.
            m_animation.SetPersonalSpace(nForced);
            RecomputeWalkStep(nForced, FALSE);
        }
    } else if (m_bSavedMoveSpeed) {
        m_bSavedMoveSpeed = FALSE;
        m_animation.SetPersonalSpace(m_nSavedMoveSpeed);
        m_bRefreshStats = TRUE;
        // The current step was computed for nForced, so it needs new figures only when the
        // restored speed differs.
        if (m_nSavedMoveSpeed != nForced) {
            RecomputeWalkStep(m_nSavedMoveSpeed, FALSE);
        }
    }
}

// TRUE lets the wait go on. It needs no blocking action, no escape from the area, and either a
// creature free to act or a nonzero m_nDialogStateB. Every refusal also sets m_nDialogWait back to
// 0.
BOOL CGameSprite::CheckDialogWait()
{
    const SHORT nCurrent = m_curAction.m_actionID;
    const SHORT nRemembered = m_nMessageActionId;
    const BOOL bBlocked = m_bEscapingArea == 1
        || PassIn(nCurrent, std::begin(PASS_WAIT_BLOCKED_BOTH), std::end(PASS_WAIT_BLOCKED_BOTH))
        || PassIn(nRemembered, std::begin(PASS_WAIT_BLOCKED_BOTH), std::end(PASS_WAIT_BLOCKED_BOTH))
        || PassIn(nRemembered, std::begin(PASS_WAIT_BLOCKED_REMEMBERED), std::end(PASS_WAIT_BLOCKED_REMEMBERED));
    if (!bBlocked && (IsFreeToAct() || m_nDialogStateB != 0)) {
        return TRUE;
    }
    m_nDialogWait = 0;
    return FALSE;
}

// Runs its full scan on one call in 4501: the countdown is set to 4500, that many calls lower it
// to 0, and the next one scans. It is reset before the game is looked up, so a call without a game
// uses up its turn.
void CGameSprite::CheckItemExpiry()
{
    if (m_nItemCheckCountdown >= 1) {
        m_nItemCheckCountdown--;
        return;
    }
    m_nItemCheckCountdown = PASS_HOUR_TICKS;
    COmnGame* pGame = PassGame();
    if (pGame == nullptr) {
        return;
    }
    CTavrelEngine* pEngine = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
    if (pEngine != nullptr) {
        pEngine->UpdateCharacterStatus(m_id);
    }
    // Must be read before the loop, because an expiring wielded item switches the selection to the
    // fist and the launcher could no longer be found from it.
    const SHORT nLauncherSlot = GetLauncherSlot(m_equipment.m_selectedWeapon, m_equipment.m_selectedWeaponAbility);
    const DWORD nHour = (pGame->GetWorldTimer().m_gameTime.load() / PASS_HOUR_TICKS) & 0xFFFF;
    for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem == nullptr || pItem->GetWear() == 0) {
            continue;
        }
        // A wear value below the hour base names no hour: such an item (from a file) never
        // expires, and says so once.
        if (pItem->GetWear() < PASS_WEAR_BASE) {
            if (!m_bWearWarningLogged) {
                m_bWearWarningLogged = TRUE;
                CString sLine;
                sLine.Format("CGameSprite::CheckItemExpiry %s slot %d: wear %u below 255 never expires",
                    static_cast<const char*>(GetScriptName()), static_cast<int>(nSlot),
                    static_cast<unsigned>(pItem->GetWear()));
                PassLogLine(sLine);
            }
            continue;
        }
        // A wear of 255 + h expires at the first scan in which the game hour has reached h: 260
        // lasts until hour 5, while 255 itself is due at once.
        if (static_cast<DWORD>(pItem->GetWear() - PASS_WEAR_BASE) > nHour) {
            continue;
        }
        const BOOL bWielded = nSlot == m_equipment.m_selectedWeapon;
        if (bWielded) {
            RefreshQuickSlots(CAbilityId::KIND_ITEM, static_cast<SHORT>(nSlot),
                static_cast<SHORT>(m_equipment.m_selectedWeaponAbility), 0, TRUE);
            SelectWeaponAbility(CGameSpriteEquipment::SLOT_FIST, 0, FALSE, TRUE);
        } else {
            UnequipSlot(static_cast<SHORT>(nSlot));
            for (SHORT nAbility = 0; nAbility < 3; nAbility++) {
                RefreshQuickSlots(CAbilityId::KIND_ITEM, static_cast<SHORT>(nSlot), nAbility, 0, TRUE);
            }
            UpdateButtonArray(255);
        }
        // Copied out first, since the item may be deleted just below.
        const CResRef replacement = pItem->GetReplacementItem();
        if (replacement.IsEmpty()) {
            delete pItem;
            m_equipment.m_items[nSlot] = nullptr;
            if (nSlot >= SLOT_WEAPON && nSlot < SLOT_WEAPON + NUM_QUICK_WEAPONS) {
                m_quickWeapons[nSlot - SLOT_WEAPON] = CButtonData();
            }
        } else {
            pItem->SetResRef(replacement, TRUE);
            // Wear 0 makes later scans skip the slot, so the replacement does not expire in its
            // turn.
            pItem->m_wear = 0;
        }
        // Sent by the creature to itself, for a replaced item as well as for a deleted one.
        PassSend(new CMessageSetTrigger(CAITrigger(PASS_TRIGGER_WEAPON_UNUSABLE, 0), m_id, m_id));
        // The fist was only a stopgap while the slot changed. A weapon that fired from a launcher
        // gets new ammunition for it; otherwise a melee weapon is chosen.
        if (bWielded) {
            if (nLauncherSlot == -1) {
                EquipBestMeleeWeapon();
            } else {
                EquipAmmoForLauncher(m_equipment.m_items[nLauncherSlot]);
            }
        }
        UpdateButtonArray(0x65);
        UpdateButtonArray(0xFF);
    }
}

void CGameSprite::CheckPeriodicStatEffect()
{
    COmnGame* pGame = PassGame();
    if (pGame == nullptr) {
        return;
    }
    const DWORD nTime = pGame->GetWorldTimer().m_gameTime.load();
    CDerivedStats* pStats = GetActiveStats();
    // Each creature has its own tick in every hundred, which spreads the work: id 1234 passes when
    // the game time ends in 34. A statistic 144 already set keeps a second effect from being
    // added.
    if (nTime % 100 != static_cast<DWORD>(m_id) % 100 || pStats->GetAtOffset(PASS_STAT_PERIODIC_ASK) == 0
        || pStats->m_nStat144 != 0) {
        return;
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, PASS_EFFECT_STAT144);
    record.param2 = 1;
    record.timing = static_cast<WORD>(PASS_TIMING_ABSOLUTE);
    record.duration = PASS_PERIODIC_DURATION;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, m_pos, -1);
    if (pEffect != nullptr) {
        AddEffect(pEffect, TRUE, TRUE, TRUE);
    }
}

// Runs on the puppet and writes to its master, whose id is statistic 138 (-1 for none). The master
// is held under a deny throughout, and no path between the grant and the release at the end
// returns early.
void CGameSprite::CheckPuppetMaster()
{
    const LONG idMaster = GetActiveStats()->m_nStat138;
    COmnGame* pGame = PassGame();
    if (idMaster == -1 || pGame == nullptr) {
        return;
    }
    CGameObject* pObject = nullptr;
    // Asked once, without the retry loop of UpdateMarkers: if the master is not granted, this pass
    // changes nothing.
    if (pGame->GetObjectArray().GetDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS
        || pObject == nullptr) {
        return;
    }
    if (pObject->GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pMaster = static_cast<CGameSprite*>(pObject);
        // In a session the puppet goes to the player who runs its master.
        const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
        if (bSession && !pMaster->IsControlledHere() && pGame->GetCharacterPortraitNum(idMaster) != -1) {
            g_pTavrelTessel->GetTavrelMessage()->GiveObjectControl(static_cast<DWORD>(pMaster->m_remotePlayerId), m_id);
        }
        if (IsAlive()) {
            const LONG nType = GetActiveStats()->m_nStat139;
            pMaster->m_derivedStats.m_nStat140 = nType;
            if (nType == PASS_PUPPET_HIDES_MASTER) {
                // The portrait message goes out only when the shimmer starts or the master's
                // statistics are due for a refresh, not on every pass; the state bit is set each
                // time.
                if (pMaster->m_bInvisibleShimmer == 0 || pMaster->m_bRefreshStats) {
                    PassSend(new CMessageSetPortraitState(pMaster->m_id, pMaster->m_id, PASS_PORTRAIT_SHIMMER, 1));
                }
                pMaster->m_derivedStats.m_generalState |= PASS_STATE_IMPROVED_INVISIBLE;
                pMaster->m_bInvisibleShimmer = 1;
            } else if (nType == PASS_PUPPET_HOLDS_MASTER) {
                pMaster->m_derivedStats.m_nStat141 = m_id;
                // The hold lasts only while the master is not hit. A hit removes the puppet from
                // the area and asks for a refresh of the master's statistics.
                if (!pMaster->m_bHitThisPass) {
                    pMaster->m_derivedStats.m_nStat174 = 1;
                    pMaster->m_derivedStats.m_generalState |= PASS_STATE_HELPLESS;
                    std::vector<SHORT>& icons = pMaster->m_lstPortraitIcons;
                    // This branch runs again on each pass of the hold, so the icon is added only
                    // if the list lacks it.
                    if (std::find(icons.begin(), icons.end(), PASS_ICON_PUPPET_HOLD) == icons.end()) {
                        icons.push_back(PASS_ICON_PUPPET_HOLD);
                    }
                } else {
                    SetRemoveFromArea(TRUE);
                    pMaster->m_bRefreshStats = TRUE;
                }
            }
        } else {
            // A dead puppet clears its kind from the master before it leaves the area, and the
            // master's statistics are refreshed.
            pMaster->m_derivedStats.m_nStat140 = 0;
            SetRemoveFromArea(TRUE);
            pMaster->m_bRefreshStats = TRUE;
        }
    }
    pGame->GetObjectArray().ReleaseDeny(idMaster, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}
