// CGameSprite: the creature's action dispatch. One step of the current action goes to the
// creature's handler of its id, to one of the small cases handled here, or to the dispatch that
// every scripted object shares (CGameAIBase::ExecuteAction).
//
// Every object a case takes for a target is held with a share and given back before the step
// returns; changes to other objects go out as messages.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CMessageStopMoving.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetSpriteByte.h"
#include "SessionServices.h"
#include "CRuleTables.h"
#include "CItem.h"
#include "CVisualEffect.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageRemoveItem.h"
#include "CMessageRemoveEffects.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "win32/Time.h"

namespace {

// One log line for an action number that has no creature behaviour (a script that gives it only
// fails the action).
void LogNoCreatureBehaviour(SHORT nActionId)
{
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format("CGameSprite::ExecuteAction %d has no creature behaviour\n", static_cast<int>(nActionId));
        LogWrite(&g_logFile, &sLine);
    }
}

// Object types of a target look-up: a creature, any scripted object.
constexpr BYTE DISPATCH_TARGET_CREATURE = 0x31;
constexpr BYTE DISPATCH_TARGET_SCRIPTED = 1;
// The action that is passed over: the next queued action runs in its place.
constexpr SHORT DISPATCH_ACTION_SKIP = 178;
// Effects the inline cases build.
constexpr WORD DISPATCH_EFFECT_MORALE = 23;
constexpr WORD DISPATCH_EFFECT_ANIMATION = 53;
// The creature flags of the cases: may not be interrupted, action 324's bit, the two fallen tables.
constexpr DWORD DISPATCH_FLAG_NO_INTERRUPT = 0x80000000u;
constexpr DWORD DISPATCH_FLAG_324 = 0x8000;
constexpr DWORD DISPATCH_FLAG_FALLEN_PALADIN = 0x200;
constexpr DWORD DISPATCH_FLAG_FALLEN_RANGER = 0x400;
// The feedback of a fall from grace, and its two texts.
constexpr WORD DISPATCH_FEEDBACK_FALLEN = 16;
constexpr STRREF DISPATCH_TEXT_FALLEN_PALADIN = 19620;
constexpr STRREF DISPATCH_TEXT_FALLEN_RANGER = 19621;

// Action ids 0-350 that have a creature row. Those that no case below handles yet answer
// ACTION_FAILED with one log line; ids without a row go to the shared dispatch.
const SHORT DISPATCH_CREATURE_ROWS[] = { 0, 1, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 27, 28, 29, 31, 33, 34, 36, 38, 39, 40, 47, 48, 69, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93,
    94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 107, 108, 110, 111, 112, 119, 124, 127, 128, 129,
    130, 134, 135, 137, 138, 139, 142, 145, 146, 147, 148, 149, 150, 152, 166, 168, 174, 175, 176, 179, 180,
    182, 184, 191, 192, 194, 198, 200, 206, 207, 208, 215, 219, 221, 222, 223, 224, 225, 229, 239, 242, 243,
    257, 258, 260, 265, 266, 267, 270, 274, 276, 277, 279, 280, 281, 282, 283, 284, 285, 288, 289, 290, 293,
    294, 296, 297, 322, 324, 329, 334, 336, 339, 345, 350 };

BOOL DispatchHasCreatureRow(SHORT nActionId)
{
    return std::binary_search(
        std::begin(DISPATCH_CREATURE_ROWS), std::end(DISPATCH_CREATURE_ROWS), nActionId);
}

COmnGame* DispatchGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void DispatchSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// "TKMain: <script name> <action id> <target>" at the first pass of a lock picked (145, the lock's
// script name), a container item taken (257, the item) and a leave on foot (108, "-"), with
// "Logging On": the end-to-end runs follow a thief's trick by these lines, as the other creature
// actions log theirs.
void DispatchTraceFirstPass(CGameSprite& sprite, SHORT nActionId, CGameObject* pTarget, const CString& sName)
{
    if (!g_bLoggingOn || sprite.m_actionCount != 0) {
        return;
    }
    CString sTarget = sName;
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_CONTAINER) {
        sTarget = static_cast<CGameContainer*>(pTarget)->m_scriptName;
    } else if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        sTarget = static_cast<CGameDoor*>(pTarget)->m_scriptName;
    }
    g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()), static_cast<int>(nActionId),
        sTarget.IsEmpty() ? "-" : static_cast<const char*>(sTarget));
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// The first party member with a share (asked again, a bounded number of times, while another
// thread holds it), NULL when there is none or it cannot be shared.
CGameObject* DispatchShareFirstMember(COmnGame* pGame)
{
    if (pGame == nullptr || pGame->m_nCharacters <= 0) {
        return nullptr;
    }
    const LONG id = pGame->m_characterPortraits[0];
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return nullptr;
    }
    return pObject;
}

// The class abilities of every level granted anew around a change of kit or of a fall from
// grace: against a copy of the statistics with its three class levels at 0, the abilities are
// taken away (when bRemove), the change is made, and they are given again (with their spells).
template <typename F>
void DispatchRegrantAbilities(CGameSprite& sprite, BOOL bRemove, F change)
{
    CDerivedStats old;
    old = sprite.m_derivedStats;
    old.m_nLevel1 = 0;
    old.m_nLevel2 = 0;
    old.m_nLevel3 = 0;
    if (bRemove) {
        sprite.RemoveLevelAbilities(old);
    }
    change();
    sprite.AddLevelAbilities(old, TRUE);
}

// The profiling totals of the creature attack (category 1 of 16): milliseconds outside and inside
// the attack, and the mark they are counted from. Nothing reads them but a profiler.
DWORD g_dispatchAttackMark = 0;
DWORD g_dispatchAttackOutside = 0;
DWORD g_dispatchAttackInside = 0;

} // namespace

// The landed walk toward m_dest of the point moves (and the group-path row that shares it until
// its handler comes): 1 while a path or a search request exists, -1 once the
// walk has ended in the goal's cell; a walk that ended short waits a moment and tries again, at
// most four times, unless the goal itself is closed.
SHORT SpriteWalkToDest(CGameSprite& sprite)
{
    const CPoint dest = sprite.m_curAction.m_dest;
    const CPoint pos = sprite.m_pos;
    const BOOL bInGoalCell = dest.x / 16 == pos.x / 16 && dest.y / 12 == pos.y / 12;
    if (sprite.m_actionCount == 0 && bInGoalCell) {
        return CGameAIBase::ACTION_DONE;
    }
    if (sprite.m_actionCount == 0) {
        sprite.StartWalking(dest, FALSE);
        return CGameAIBase::ACTION_INTERRUPTABLE;
    }
    if (sprite.m_pPath != nullptr || sprite.m_currentSearchRequest != nullptr) {
        return CGameAIBase::ACTION_INTERRUPTABLE;
    }
    if (bInGoalCell) {
        return CGameAIBase::ACTION_DONE;
    }
    SHORT nTerrain = 0;
    const BOOL bClosed = sprite.m_pArea == nullptr
        || sprite.m_pArea->m_search.GetCost(
               CPoint(dest.x / 16, dest.y / 12), sprite.m_walkingTerrainTable, nTerrain, FALSE)
            == CSearchBitmap::COST_IMPASSABLE;
    CAIAction retry = sprite.m_curAction;
    retry.m_specificID2++;
    if (sprite.m_curAction.m_specificID == -2 || retry.m_specificID2 >= 5 || bClosed) {
        return CGameAIBase::ACTION_FAILED;
    }
    CAIAction wait(83);
    wait.m_specificID = static_cast<LONG>(std::rand()) * 8 / 32768 + 1;
    sprite.InsertAction(retry);
    sprite.InsertAction(wait);
    return CGameAIBase::ACTION_DONE;
}

SHORT CGameSprite::ExecuteAction()
{
    m_bInExecuteAction = TRUE;
    // Passed over: the next queued action (or the empty action) takes its place first.
    while (m_curAction.m_actionID == DISPATCH_ACTION_SKIP) {
        CAIAction next;
        SetCurrAction(GetNextAction(next));
    }
    const SHORT nActionId = m_curAction.m_actionID;
    if (!DispatchHasCreatureRow(nActionId)) {
        const SHORT nShared = CGameAIBase::ExecuteAction();
        m_nLastActionResult = nShared;
        m_bInExecuteAction = FALSE;
        return nShared;
    }
    m_bInExecuteAction = TRUE;

    COmnGame* pGame = DispatchGame();
    CGameObject* pTarget = nullptr;
    SHORT nResult = ACTION_DONE;
    const LONG n = m_curAction.m_specificID;
    switch (nActionId) {
    case 0:
        m_nIdleTicks++;
        break;
    case 1:
    case 36:
    case 127:
    case 221:
    case 222:
        break;
    case 3:
    case 98: {
        const DWORD nBefore = GetTickCount();
        g_dispatchAttackOutside += nBefore - g_dispatchAttackMark;
        g_dispatchAttackMark = nBefore;
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        if (pTarget == nullptr && pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
            // A party member without a target looks once more for an enemy (EA 255) of the
            // same description.
            CAIObjectType enemy(m_curAction.m_target);
            enemy.m_ea = 255;
            pTarget = GetTargetShare(enemy, DISPATCH_TARGET_CREATURE);
        }
        nResult = Attack(static_cast<CGameSprite*>(pTarget));
        const DWORD nAfter = GetTickCount();
        g_dispatchAttackInside += nAfter - g_dispatchAttackMark;
        g_dispatchAttackMark = nAfter;
        break;
    }
    case 5:
        // No creature behaviour: a script that gives it cannot stop the game.
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        LogNoCreatureBehaviour(nActionId);
        nResult = ACTION_FAILED;
        break;
    case 6:
    case 12:
        LogNoCreatureBehaviour(nActionId);
        nResult = ACTION_FAILED;
        break;
    case 8:
    case 265:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = pTarget == nullptr ? ACTION_FAILED : Dialog(static_cast<CGameSprite*>(pTarget));
        break;
    case 17:
        nResult = SignalNearbyObjects();
        break;
    case 94:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = AttackUntilInactive(static_cast<CGameSprite*>(pTarget));
        break;
    case 137:
    case 198:
    case 266:
    case 267:
    case 293:
    case 294:
    case 334:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        if (pTarget == nullptr) {
            pTarget = DispatchShareFirstMember(pGame);
        }
        nResult = DialogInPlace(static_cast<CGameSprite*>(pTarget));
        break;
    case 138:
        nResult = SetDialog();
        break;
    case 168:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = Interact(static_cast<CGameSprite*>(pTarget));
        break;
    case 22:
    case 180:
    case 208:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = MoveToObject(pTarget);
        break;
    case 23:
    case 90:
    case 207:
    case 239:
    case 297:
        SetDestinationMarker(&m_curAction, m_queuedActions.GetHeadPosition());
        nResult = MoveToPoint();
        break;
    case 27:
        SetDestinationMarker(&m_curAction, m_queuedActions.GetHeadPosition());
        nResult = GuardPoint();
        break;
    case 29:
    case 184:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = RunAwayFrom(pTarget);
        break;
    case 47:
        pTarget = GetCurrentActionTarget();
        nResult = FollowAtOffset(pTarget);
        break;
    case 48:
        nResult = JumpToPointAction();
        break;
    case 85:
    case 130:
        nResult = RandomWalk();
        break;
    case 87:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = ProtectObject(pTarget);
        break;
    case 200:
        nResult = Wander();
        break;
    case 206:
        nResult = FaceDirection();
        break;
    case 229:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = FaceObject(pTarget);
        break;
    case 31:
    case 191:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = CastSpell(pTarget);
        break;
    // Animation actions, the formation wait, wander moves and drops by name.
    case 38:
    case 339:
        if (m_actionCount == 0) {
            m_nSwingCounter = 0;
        }
        nResult = PlayAttackAnimation();
        break;
    case 39:
        nResult = PlayDamageAnimation();
        break;
    case 40:
    case 290:
        nResult = PlayDeadSequence();
        break;
    case 9:
        nResult = DropItemByName();
        break;
    case 100:
        nResult = PlanWanderMove();
        break;
    case 101:
        nResult = WanderMove();
        break;
    // Burrowing, replacement and borrowed looks.
    case 128:
        nResult = Emerge();
        break;
    case 129:
        nResult = Burrow();
        break;
    case 194:
    case 219:
        nResult = ChangeAnimation();
        break;
    case 270:
    case 285:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = CopyTargetAppearance(static_cast<CGameSprite*>(pTarget));
        break;
    case 84:
        nResult = FaceDirection();
        break;
    case 88:
        nResult = FormationMoveToPoint();
        break;
    case 89:
        nResult = FollowGroupPath();
        break;
    case 99:
        nResult = WaitForFormationMove();
        break;
    case 86:
        if (n == 0) {
            m_baseStats.m_flags |= DISPATCH_FLAG_NO_INTERRUPT;
        } else {
            m_baseStats.m_flags &= ~DISPATCH_FLAG_NO_INTERRUPT;
        }
        break;
    case 95:
    case 192:
        nResult = CastSpellPoint();
        break;
    case 34:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = UseItem(pTarget);
        break;
    case 97:
        nResult = UseItemPoint();
        break;
    case 102:
    case 103:
    case 104: {
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        if (pTarget == nullptr) {
            // Nobody to send the effect to: none is built.
            break;
        }
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, DISPATCH_EFFECT_MORALE);
        record.param1 = nActionId == 104 ? -n : n;
        record.param2 = nActionId == 102 ? 1 : 0;
        record.timing = 1;
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            DispatchSend(new CMessageAddEffect(m_id, pTarget->m_id, pEffect, 0));
        }
        break;
    }
    case 105:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = Attack(static_cast<CGameSprite*>(pTarget));
        break;
    case 111:
        m_bRemoveFromArea = TRUE;
        break;
    case 134:
        nResult = AttackWithRetarget();
        break;
    case 139:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = PlayerDialog(static_cast<CGameSprite*>(pTarget));
        break;
    case 146: {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, DISPATCH_EFFECT_ANIMATION);
        record.param1 = n;
        record.timing = 1;
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            DispatchSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
        }
        break;
    }
    // Weapons and items: choosing, filling a slot, dropping and handing over.
    case 149:
        nResult = EquipBestMeleeWeapon();
        break;
    case 174:
        nResult = EquipRangedWeapon();
        break;
    case 258:
        nResult = FillSlotFromInventory();
        break;
    case 119:
        nResult = DropItems(FALSE, FALSE);
        break;
    case 224:
        nResult = GiveItemsToParty();
        break;
    case 15:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = GiveItem(pTarget);
        break;
    case 152: {
        const CAIObjectType type(m_curAction.m_target);
        SetAllAITypes(type, FALSE, FALSE);
        m_typeAIOriginal = type;
        m_typeAIPersistent = type;
        break;
    }
    case 179:
        // The low byte of the parameter, here and on the other machines.
        m_bInterruptible = static_cast<BYTE>(n);
        DispatchSend(new CMessageSetSpriteByte(m_bInterruptible, m_id, m_id));
        break;
    case 182:
        m_nScriptHold = n * 15;
        break;
    case 215:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = KeepFormation(pTarget);
        break;
    case 260:
        if (n == 0) {
            m_baseStats.m_gold = 0;
            m_derivedStats.m_nGold = 0;
        } else {
            const LONG nGold = static_cast<LONG>(m_baseStats.m_gold) - n;
            m_baseStats.m_gold = nGold > 0 ? static_cast<DWORD>(nGold) : 0;
            const LONG nCopy = static_cast<LONG>(m_derivedStats.m_nGold) - n;
            m_derivedStats.m_nGold = nCopy > 0 ? static_cast<DWORD>(nCopy) : 0;
        }
        break;
    case 274:
    case 289:
        DispatchRegrantAbilities(*this, nActionId == 274, [&] { m_baseStats.m_kitLow = static_cast<WORD>(n); });
        break;
    case 281:
    case 282:
        DispatchRegrantAbilities(*this, TRUE, [&] {
            m_baseStats.m_flags |= nActionId == 281 ? DISPATCH_FLAG_FALLEN_PALADIN : DISPATCH_FLAG_FALLEN_RANGER;
        });
        FeedBack(DISPATCH_FEEDBACK_FALLEN, 0, 0, 0, 0,
            nActionId == 281 ? DISPATCH_TEXT_FALLEN_PALADIN : DISPATCH_TEXT_FALLEN_RANGER, CString(""));
        break;
    case 283:
    case 284:
        if (pGame != nullptr && pGame->m_nReputation / 10 < 10) {
            pGame->AddReputation(100, TRUE);
            nResult = ACTION_NORMAL;
            break;
        }
        DispatchRegrantAbilities(*this, TRUE, [&] {
            m_baseStats.m_flags &= ~(nActionId == 283 ? DISPATCH_FLAG_FALLEN_PALADIN : DISPATCH_FLAG_FALLEN_RANGER);
        });
        break;
    case 288:
        m_baseStats.m_name = n;
        m_baseStats.m_apparentName = n;
        break;
    case 91:
        nResult = LeaveArea();
        break;
    // Resting, joining and leaving the party, changing sides.
    case 10:
        nResult = MakeEnemy();
        break;
    case 19:
        nResult = JoinParty();
        break;
    case 21:
        nResult = LeaveParty();
        break;
    case 96:
    case 243:
        nResult = Rest(nActionId == 96);
        break;
    case 242:
        nResult = MakeAlly();
        break;
    case 92:
        nResult = SelectWeaponAction();
        break;
    case 110:
        nResult = LeaveAreaLuaAction();
        break;
    case 350:
        nResult = LeaveAreaLuaEntryAction();
        break;
    // Region triggers.
    case 93:
        nResult = LeaveAreaName();
        break;
    case 329:
        nResult = UseRegion();
        break;
    case 324:
        m_baseStats.m_flags |= DISPATCH_FLAG_324;
        break;
    case 345:
        DispatchSend(new CMessageSetSequence(m_id, m_id, static_cast<BYTE>(n)));
        break;
    case 69:
        // The debug animation switch, keyed by the parameter's low byte.
        if (COmnGame* pGame = DispatchGame()) {
            pGame->OnDebugAnimationKey(static_cast<BYTE>('0' + (n & 0xFF)));
        }
        break;
    case 135:
        if (g_pTavrelTessel != nullptr) {
            if (CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld()) {
                pWorld->m_idIdleTarget = m_id;
            }
        }
        break;
    case 166:
        DispatchSend(new CMessageSetSpriteLong(n, m_id, m_id));
        break;
    case 175:
        if (COmnGame* pGame = DispatchGame()) {
            CRuleTables& rules = pGame->GetRuleTables();
            const CString sPost = rules.GetPostDialogFile(GetScriptName());
            m_dialog = sPost == rules.m_tPDIALOG.GetDefault() ? CResRef("multig") : CResRef(static_cast<const char*>(sPost));
            if (SessionServices::InSession()) {
                DispatchSend(new CMessageSetDialogResRef(m_dialog, m_id, m_id));
            }
        }
        break;
    case 223:
    case 280:
        // Every equipped or carried item but the fist's slot leaves the creature (280 keeps the
        // items whose first flag bit is set).
        for (SHORT nSlot = 0; nSlot <= 38; nSlot++) {
            if (nSlot == 10) {
                continue;
            }
            CItem* pItem = m_equipment.m_items[nSlot];
            if (pItem == nullptr || (nActionId == 280 && (pItem->GetFlags() & 0x1) != 0)) {
                continue;
            }
            DispatchSend(new CMessageRemoveItem(nSlot, m_id, m_id));
            for (SHORT nAbility = 0; nAbility < 3; nAbility++) {
                RefreshQuickSlots(0, nSlot, nAbility, 0, TRUE);
            }
        }
        UpdateButtonArray(255);
        break;
    case 225: {
        const CString sEffect = m_curAction.GetString2();
        COmnGame* pGame = DispatchGame();
        if (!sEffect.IsEmpty() && pGame != nullptr && pGame->GetVisibleArea() != nullptr) {
            CVisualEffect::CreateVisualEffect(sEffect, pGame->GetVisibleArea(), m_pos, m_id, CPoint(-1, -1), 0, FALSE, 0);
        }
        nResult = JumpToArea(m_curAction.GetString1(), m_curAction.GetDest(), static_cast<BYTE>(n), FALSE, FALSE);
        break;
    }
    case 279:
        AddSpell(CResRef(static_cast<const char*>(m_curAction.GetString1())), TRUE);
        break;
    case 322:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        if (pTarget != nullptr) {
            DispatchSend(new CMessageRemoveEffects(n, m_id, pTarget->GetId()));
        }
        break;
    case 336:
        if (!m_bGlobal) {
            MakeGlobal();
        }
        break;
    // Modal states, hiding, thieving, locks, traps, containers and doors.
    case 296:
        nResult = SetModalState1Action();
        break;
    case 13:
        nResult = SetModalState2Action();
        break;
    case 33:
        nResult = SetModalState4Action();
        break;
    case 18:
        nResult = Hide();
        break;
    case 25:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = PickPocket(static_cast<CGameSprite*>(pTarget));
        break;
    case 28:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = DisarmTrap(static_cast<CGameAIBase*>(pTarget));
        break;
    case 112:
        nResult = OpenContainer();
        break;
    case 142:
        nResult = ToggleDoor();
        break;
    case 145:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        DispatchTraceFirstPass(*this, nActionId, pTarget, CString());
        nResult = PickLock(static_cast<CGameAIBase*>(pTarget));
        break;
    case 148:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = BashLock(static_cast<CGameAIBase*>(pTarget));
        break;
    // Leaving on foot, queue rewriting and the empty actions, spells, stores and container items.
    case 108:
    case 176:
    case 276:
        DispatchTraceFirstPass(*this, nActionId, nullptr, CString());
        nResult = EscapeArea(nullptr);
        break;
    case 277:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_SCRIPTED);
        nResult = EscapeArea(pTarget);
        break;
    case 107:
        nResult = WalkByOffset();
        break;
    case 24:
        nResult = StartRandomWalk();
        break;
    case 124:
        nResult = Berserk();
        break;
    case 11:
        pTarget = GetCurrentActionTarget();
        nResult = NoOp11(pTarget);
        break;
    case 14:
        pTarget = GetCurrentActionTarget();
        nResult = NoOp14(pTarget);
        break;
    case 20:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = NoOp20(pTarget);
        break;
    case 147:
        nResult = SpendSpell();
        break;
    case 150:
        pTarget = GetTargetShareOfType(DISPATCH_TARGET_CREATURE);
        nResult = OpenStore(static_cast<CGameSprite*>(pTarget));
        break;
    case 257:
        DispatchTraceFirstPass(*this, nActionId, nullptr, m_curAction.GetString1());
        nResult = TakeContainerItem();
        break;
    default:
        // Only the table's rows come here, and each has its case.
        nResult = CGameAIBase::ACTION_FAILED;
        break;
    }
    if (pTarget != nullptr) {
        ReleaseObjectShare(pTarget);
    }
    m_nLastActionResult = nResult;
    m_bInExecuteAction = FALSE;
    return nResult;
}
