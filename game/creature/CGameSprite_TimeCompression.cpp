// CGameSprite: time compression. When game time passes without updates (resting, travel,
// waiting), the area hands each creature the skipped ticks and the creature is brought to the
// state it would have reached: timers run down, expired creatures leave, intoxication and morale
// recover, turns and pending moves finish, schedules apply, long rests heal and restore spells
// and send creatures home. FALSE tells the caller's loop that the creature removed itself.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdint>

#include "CAIAction.h"
#include "CMessageSpriteUpdate.h"
#include "CGameObjectArray.h"
#include "CAIGroup.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"

namespace {

constexpr DWORD TICKS_MINUTE = 900;
constexpr DWORD TICKS_HOUR = 4500;
constexpr DWORD TICKS_DAY = 108000;
constexpr SHORT ACTION_KEPT = 96;
constexpr SHORT TRIGGER_KEPT_ACTION = 0x93;


// The formation of a session's placement after a compression.
constexpr SHORT SESSION_FORMATION = 6;
// Bit of the area-type word: the party moves as one in this area.
constexpr WORD AREA_TYPE_FORMATION = 0x1;

// The centre of the cell nearest to the goal cell where the creature may stand, when the leader
// can walk straight to it: there the creature jumps (TRUE).
BOOL CompressTryPlace(CGameSprite& sprite, CGameArea& area, const CPoint& leaderPos, const CPoint& goalCell)
{
    const BYTE nSize = sprite.GetFootprintSize();
    const CPoint cell = area.m_search.GetNearestOpenSquare(goalCell, sprite.m_walkingTerrainTable, nSize, -1);
    const CPoint goal(cell.x * 16 + 8, cell.y * 12 + 6);
    if (!area.CheckWalkable(leaderPos, goal, sprite.m_sightTerrainTable, static_cast<BYTE>(nSize + 2), TRUE)) {
        return FALSE;
    }
    sprite.JumpToPoint(goal.x, goal.y, TRUE, FALSE, FALSE);
    return TRUE;
}

// A creature that follows the party stands at its formation place around the leader, or else
// next to the leader, when the leader is in the same area and the area keeps formations.
void CompressPlaceInFormation(CGameSprite& sprite, COmnGame& game, LONG leaderId, SHORT nPosition, BOOL bSession)
{
    CGameObjectArray& objects = game.GetObjectArray();
    CGameObject* pObject = nullptr;
    if (objects.GetShare(leaderId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite& leader = *static_cast<CGameSprite*>(pObject);
        CGameArea* pArea = sprite.m_pArea;
        if (leader.m_pArea == pArea && pArea != nullptr && (pArea->m_header.m_areaType & AREA_TYPE_FORMATION) != 0) {
            const SHORT nLeaderPosition
                = bSession ? game.GetCharacterSlotFromId(leaderId) : game.GetCharacterPortraitNum(leaderId);
            const SHORT nFormation = bSession ? SESSION_FORMATION : static_cast<SHORT>(game.m_gameSave.m_curFormation);
            const SHORT nAngle = static_cast<SHORT>(((leader.m_nDirection + 8) * 360 / 16) % 360);
            CAIGroup* pGroup = game.GetGroup();
            const INT nOffsets = pGroup->GetOffsetCount(TRUE);
            CPoint* pOffsets = pGroup->GetOffsets(nFormation, nAngle, TRUE);
            const CPoint leaderCell(leader.m_pos.x / 16, leader.m_pos.y / 12);
            CPoint goalCell = leaderCell;
            if (nLeaderPosition >= 0 && nLeaderPosition < nOffsets && nPosition < nOffsets) {
                goalCell.x += -pOffsets[nLeaderPosition].x / 1000 + pOffsets[nPosition].x / 1000;
                goalCell.y += -pOffsets[nLeaderPosition].y / 1000 + pOffsets[nPosition].y / 1000;
            }
            delete[] pOffsets;
            if (!CompressTryPlace(sprite, *pArea, leader.m_pos, goalCell)) {
                CompressTryPlace(sprite, *pArea, leader.m_pos, leaderCell);
            }
        }
    }
    objects.ReleaseShare(leaderId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

} // namespace

BOOL CGameSprite::CompressTime(DWORD nTicks)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;

    // 1. Timers, the floating text (it removes itself from the skipped time) and the hour
    // countdown.
    UpdateTimers(static_cast<LONG>(nTicks / 15));
    m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
    m_nHourCountdown = static_cast<LONG>(static_cast<DWORD>(m_nHourCountdown) - nTicks);

    // 2. A minute or less changes nothing else.
    if (nTicks <= TICKS_MINUTE || pGame == nullptr) {
        return TRUE;
    }
    const DWORD nNow = pGame->GetWorldTimer().m_gameTime;

    // 3. Expiry.
    if (m_nExpiryTime < nNow) {
        RemoveFromArea();
        return FALSE;
    }

    CDerivedStats& active = *GetActiveStats();
    // 4. Intoxication wears off by whole hours.
    INT nFirst = 0;
    INT nPerHour = 0;
    INT nThird = 0;
    pGame->GetRuleTables().GetIntoxicationModifiers(static_cast<BYTE>(active.m_nCON), &nFirst, &nPerHour, &nThird);
    const LONGLONG nIntoxication
        = static_cast<LONGLONG>(m_baseStats.m_intoxication) - static_cast<LONGLONG>(nPerHour) * (nTicks / TICKS_HOUR);
    m_baseStats.m_intoxication = static_cast<BYTE>(std::clamp<LONGLONG>(nIntoxication, 0, 255));

    // 5. The creature's lasting objects advance; the state goes out; the sprite effect ends.
    ProcessPersistentEffects(static_cast<LONG>(std::min<DWORD>(nTicks, 0x7FFFFFFF)));
    m_bSpriteUpdatePending = TRUE;
    m_nEffectTicks = 0;

    // 6. Morale recovers toward 10.
    const DWORD nRecovery = active.m_nMoraleRecoveryTime;
    BYTE& nMorale = m_baseStats.m_morale;
    if (nRecovery == 0) {
        nMorale = 10;
    } else {
        const ULONGLONG nSteps = static_cast<ULONGLONG>(nTicks / 2) / (static_cast<ULONGLONG>(nRecovery) * 15);
        if (nMorale < 10) {
            nMorale = static_cast<BYTE>(std::min<ULONGLONG>(nMorale + nSteps, 10));
        } else if (nMorale > 10) {
            nMorale = static_cast<BYTE>(nMorale - std::min<ULONGLONG>(nSteps, nMorale - 10u));
        }
    }

    // 7. Back on the ground.
    if (m_posZ < 0) {
        m_posZ = 0;
        m_nBouncesLeft = 0;
        m_nBounceSpeed = 0;
    }

    // 8. Turns and sequences finish.
    const DWORD dwState = active.m_generalState;
    if ((dwState & STATE_STONE_DEATH) == 0) {
        m_nDirection = m_nTargetDirection;
        if (m_animation.m_animation != nullptr) {
            m_animation.m_animation->ChangeDirection(m_nDirection);
        }
        switch (m_nSequence) {
        case 5:
        case 9:
            SetSequence(9);
            break;
        case 16:
            // The frames of one sequence number at most 255.
            for (INT n = 0; n < 256 && m_animation.m_animation != nullptr && !m_animation.m_animation->IsEndOfSequence();
                 n++) {
                m_animation.m_animation->IncrementFrame();
            }
            break;
        default:
            SetSequence(7);
            break;
        }
    }

    // 9. Pending actions vanish; action 96 survives and says so.
    if (IsFreeToAct()) {
        if (m_curAction.m_actionID == 0) {
            CAIAction next;
            SetCurrAction(GetNextAction(next));
        }
        const CAIAction current = m_curAction;
        CAIAction head;
        const BOOL bHead = !m_queuedActions.IsEmpty();
        if (bHead) {
            head = *m_queuedActions.GetHead();
        }
        ClearAllActions();
        ClearPath();
        DropSearchRequest();
        const CAIAction* apKept[2] = { &current, bHead ? &head : nullptr };
        for (const CAIAction* pAction : apKept) {
            if (pAction != nullptr && pAction->m_actionID == ACTION_KEPT) {
                InsertAction(*pAction);
                SetTrigger(CAITrigger(TRIGGER_KEPT_ACTION, 0));
            }
        }
    }

    // 10. The schedule of the hour the compression ends in.
    const BOOL bDead = (dwState & STATE_DEAD) != 0;
    if (!bDead && (dwState & STATE_STONE_DEATH) == 0) {
        const DWORD nHour = ((nNow + 2250) % TICKS_DAY) / TICKS_HOUR;
        const BOOL bPresent = (m_dwSchedule & (1u << nHour)) != 0;
        if (!m_bScheduled && m_bEnabled && m_bActive && bPresent) {
            m_bScheduled = TRUE;
            RegisterInArea(TRUE);
            if (m_pArea != nullptr
                && (m_listType == LIST_FRONT || (m_listType == LIST_BACK && (dwState & STATE_SLEEPING) != 0))) {
                JumpToPoint(m_pos.x, m_pos.y, TRUE, FALSE, FALSE);
            }
        } else if (m_bScheduled && m_bEnabled && m_bActive && !bPresent) {
            UnregisterFromArea(TRUE);
            m_bScheduled = FALSE;
        }
    }

    // 11. Creatures that stay in their area.
    if (!m_bGlobal) {
        if (nTicks > TICKS_HOUR && bDead) {
            if ((m_baseStats.m_flags & 0x4) == 0) {
                RemoveFromArea();
                return FALSE;
            }
            return TRUE;
        }
        if (nTicks > static_cast<DWORD>(CRuleTables::EIGHT_HOURS) && !bDead && (dwState & STATE_STONE_DEATH) == 0) {
            if (m_pArea != nullptr && m_pos != m_posStart) {
                m_fScriptedMoveDone = 1;
                m_fScriptedMoveTotal = 0;
                JumpToPoint(m_posStart.x, m_posStart.y, TRUE, FALSE, FALSE);
                m_nCountdown = 0;
                // It leaves the area's enemy-sighted count, so that it is counted (and can pause
                // the game) again when the party next sees it.
                if (m_bSeenCounted) {
                    m_bSeenCounted = FALSE;
                    if (m_pArea->m_nCreatureCount4 > 0) {
                        m_pArea->m_nCreatureCount4--;
                    }
                }
                CheckSeenByParty();
            }
            if (active.m_nMaxHitPoints != m_baseStats.m_hitPoints) {
                ITEM_EFFECT record;
                CGameEffect::ClearItemEffect(&record, 17);
                record.param1 = 2147483647;
                record.param2 = 0;
                CGameEffect* pHeal = CGameEffect::CreateEffect(&record, m_pos, m_id, m_pos, -1);
                if (pHeal != nullptr) {
                    g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddEffect(m_id, m_id, pHeal, FALSE), FALSE);
                }
            }
            RefreshSpellsPriest();
            RefreshSpellsMage();
            RefreshSpellsInnate();
        }
        return TRUE;
    }

    // 12. Creatures that follow the party. The leader and the formation positions: the first
    // member by portrait and portrait positions, or in a session character slot 0 and character
    // slots.
    const BOOL bSession = g_pTavrelTessel->cNetwork.GetSessionOpen();
    LONG leaderId = CGameObjectArray::INVALID_INDEX;
    SHORT nPosition = -1;
    if (bSession) {
        leaderId = pGame->GetCharacterSlot(0);
        nPosition = pGame->GetCharacterSlotFromId(m_id);
    } else {
        leaderId = pGame->m_nCharacters > 0 ? pGame->m_characterPortraits[0] : CGameObjectArray::INVALID_INDEX;
        nPosition = pGame->GetCharacterPortraitNum(m_id);
    }
    if (nPosition != -1) {
        // A member's statistics and portrait are brought up to date.
        UpdateEffectsAndStats();
        CTavrelEngine* pEngine = g_pTavrelTessel->m_pActiveEngine != nullptr
            ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine)
            : nullptr;
        if (pEngine != nullptr) {
            pEngine->SelectCharacterById(m_id);
        }
        if (bSession && IsControlledHere()) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSpriteUpdate(this, m_id, m_id), FALSE);
        }
    }
    // A familiar stands at the place of the occupant of character slot 0.
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == m_id) {
            const LONG firstId = pGame->GetCharacterSlot(0);
            nPosition = firstId != CGameObjectArray::INVALID_INDEX ? pGame->GetCharacterSlotFromId(firstId) : -1;
            break;
        }
    }
    if (nPosition < 0 || leaderId == m_id || leaderId == CGameObjectArray::INVALID_INDEX || m_pArea == nullptr
        || !IsControllable(FALSE)) {
        return TRUE;
    }
    CompressPlaceInFormation(*this, *pGame, leaderId, nPosition, bSession);
    return TRUE;
}
