// CGameSprite: fleeing from an object (actions 29 and 184) and the melee weapon check that the
// guarding handlers share. A creature outside the party runs for the nearest exit first; any
// other flight picks escape points away from the object, re-aims at the point opposite the object
// while it is near, and swings at an enemy within reach of a melee weapon.
#include "CGameSprite.h"

#include <cstdlib>

#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

constexpr LONG FLEE_CELL_X = 16;
constexpr LONG FLEE_CELL_Y = 12;
// The terrain code of a travel cell: a creature outside the party leaves there on action 184.
constexpr SHORT FLEE_TERRAIN_TRAVEL = 14;
constexpr BYTE FLEE_MORALE_ESCAPED = 20;
constexpr SHORT FLEE_ESCAPE_DELAY = 900;
// The object is near within 8 cells (squared); while it is, the creature re-aims every 15 passes.
constexpr LONG FLEE_NEAR_SQUARED = 64;
constexpr SHORT FLEE_REAIM_PASSES = 15;
// The three series of escape candidates: away, sideways, past the object.
constexpr INT FLEE_SERIES_AWAY = 120;
constexpr INT FLEE_SERIES_SIDEWAYS = 240;
constexpr INT FLEE_SERIES_PAST = 120;
constexpr BYTE FLEE_ABILITY_RANGED = 2;
constexpr BYTE FLEE_ABILITY_LAUNCHER = 4;
constexpr WORD FLEE_DEPLETION_UNUSABLE = 3;

COmnGame* FleeGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void FleeSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

CPoint FleeCellOf(const CPoint& pt)
{
    return CPoint(pt.x / FLEE_CELL_X, pt.y / FLEE_CELL_Y);
}

// The point inside 0 .. width and 0 .. height (a value at or past the edge becomes the edge).
CPoint FleeClamp(const CGameArea& area, CPoint pt)
{
    const LONG nWidth = static_cast<LONG>(area.m_cOmnara.nAreaX);
    const LONG nHeight = static_cast<LONG>(area.m_cOmnara.nAreaY);
    pt.x = pt.x < 0 ? 0 : (pt.x >= nWidth ? nWidth : pt.x);
    pt.y = pt.y < 0 ? 0 : (pt.y >= nHeight ? nHeight : pt.y);
    return pt;
}

// One offset of 16 + 0..199 pixels (x) or 12 + 0..199 (y), by one draw.
LONG FleeDrawOffset(LONG nBase)
{
    return nBase + ((static_cast<LONG>(std::rand()) * 200) >> 15);
}

// Leaves the area through the travel region: to its entry point in the destination area (loaded
// or not); ACTION_ERROR when that area has no such entry point.
SHORT FleeLeaveThroughRegion(CGameSprite& sprite, CGameTrigger& region, SHORT nDelay)
{
    COmnGame* pGame = FleeGame();
    if (pGame == nullptr) {
        return CGameAIBase::ACTION_ERROR;
    }
    const CString sEntry(region.m_destEntryPoint);
    const CString sArea = region.m_destArea.GetResRefStr();
    CPoint entry;
    SHORT nFacing = 0;
    CGameArea* pDest = pGame->GetArea(sArea);
    const BOOL bFound = pDest != nullptr ? pDest->GetEntryPoint(sEntry, &entry, &nFacing)
                                         : CGameArea::GetEntryPointFromRecord(region.m_destArea, sEntry, &entry, &nFacing);
    if (!bFound) {
        if (g_bLoggingOn) {
            g_logLine.Format("CGameSprite::RunAwayFrom: region %s: area %s has no entry point %s\n",
                static_cast<const char*>(region.GetScriptName()), static_cast<const char*>(sArea),
                static_cast<const char*>(sEntry));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        return CGameAIBase::ACTION_ERROR;
    }
    return sprite.JumpToArea(sArea, entry, static_cast<BYTE>(nFacing), nDelay, FALSE);
}

} // namespace

CItem* CGameSprite::DemandMeleeWeapon(CItemAbilityView& ability)
{
    ability = CItemAbilityView(nullptr);
    const BYTE nSlot = m_equipment.m_selectedWeapon;
    CItem* pItem = nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    if (pItem == nullptr || !pItem->Demand()) {
        return nullptr;
    }
    const int nAbility = m_equipment.m_selectedWeaponAbility;
    const CItemAbilityView found = pItem->GetAbility(nAbility);
    if (!found || found.GetType() == FLEE_ABILITY_LAUNCHER
        || (found.GetChargeBehaviour() == FLEE_DEPLETION_UNUSABLE && pItem->GetUsageCount(nAbility) == 0
            && found.GetMaxCharges() > 0)) {
        pItem->Release();
        return nullptr;
    }
    ability = found;
    return pItem;
}

SHORT CGameSprite::RunAwayFrom(CGameObject* pObject)
{
    const SHORT nOrdinary = m_curAction.m_actionID == 184 ? ACTION_NORMAL : ACTION_INTERRUPTABLE;
    COmnGame* pGame = FleeGame();

    // 1.
    if (pObject == nullptr || m_pArea == nullptr || pObject->GetArea() != m_pArea) {
        return ACTION_ERROR;
    }
    const BOOL bObjectIsCreature = pObject->GetObjectType() == CGameObject::TYPE_SPRITE;
    if (bObjectIsCreature) {
        const CGameSprite* pSprite = static_cast<const CGameSprite*>(pObject);
        if (!pSprite->m_bScheduled || !pSprite->m_bEnabled || !pSprite->m_bActive) {
            return ACTION_ERROR;
        }
    }
    if (m_actionCount == 0 && g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetScriptName()),
            static_cast<int>(m_curAction.m_actionID), static_cast<const char*>(pObject->GetAIType().GetName()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    CGameArea& area = *m_pArea;
    const CPoint own = m_pos;
    const CPoint from = pObject->GetPos();

    // 2. A flight time of N runs N + 1 passes from a timer at 0.
    const SHORT nOld = m_runAwayTimer;
    m_runAwayTimer = static_cast<SHORT>(m_runAwayTimer + 1);
    if (nOld > m_curAction.m_specificID) {
        m_runAwayTimer = 0;
        if (m_nSequence != SEQ_READY) {
            FleeSend(new CMessageStopMoving(m_id, m_id));
            FleeSend(new CMessageSetSequence(m_id, m_id, static_cast<BYTE>(SEQ_READY)));
        }
        return ACTION_DONE;
    }
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;

    // 3. Next to a travel cell a creature outside the party escapes (action 184 only).
    if (m_curAction.m_actionID == 184 && !bParty) {
        const CPoint cell = FleeCellOf(own);
        for (LONG dx = -1; dx <= 1; dx++) {
            for (LONG dy = -1; dy <= 1; dy++) {
                if ((dx == 0 && dy == 0) || area.m_search.GetTerrainCode(cell.x + dx, cell.y + dy) != FLEE_TERRAIN_TRAVEL) {
                    continue;
                }
                if (m_bSpawned == 1) {
                    SetRemoveFromArea(TRUE);
                    return ACTION_DONE;
                }
                m_baseStats.m_morale = FLEE_MORALE_ESCAPED;
                JumpToArea(CString(area.m_resRef.GetResRefStr()), own, static_cast<BYTE>((m_nDirection + 8) % 16),
                    FLEE_ESCAPE_DELAY, FALSE);
                return ACTION_DONE;
            }
        }
    }

    // 4. Outside the party the nearest exit in sight range comes first.
    if (m_pPath == nullptr && m_currentSearchRequest == nullptr && !bParty) {
        const LONG idRegion = area.GetNearestExit(m_id, GetVisualRange(), GetVisibleTerrainTable(), FALSE, FALSE);
        if (idRegion != CGameObjectArray::INVALID_INDEX) {
            CAIObjectType region;
            region.m_instanceId = idRegion;
            CGameObject* pRegion = GetTargetShare(region, CGameObject::TYPE_TRIGGER);
            SHORT nResult = MoveToObject(pRegion);
            if (nResult == ACTION_DONE && pRegion != nullptr) {
                m_baseStats.m_morale = FLEE_MORALE_ESCAPED;
                nResult = FleeLeaveThroughRegion(*this, *static_cast<CGameTrigger*>(pRegion), 0);
            }
            if (pRegion != nullptr) {
                ReleaseObjectShare(pRegion);
            }
            return nResult;
        }
    }

    // 5.
    const CPoint ownCell = FleeCellOf(own);
    const CPoint fromCell = FleeCellOf(from);
    const LONG nCellX = ownCell.x - fromCell.x;
    const LONG nCellY = ownCell.y - fromCell.y;
    if (nCellX * nCellX + nCellY * nCellY <= FLEE_NEAR_SQUARED) {
        if (m_runAwayTimer % FLEE_REAIM_PASSES == 0) {
            m_ptGoal = FleeClamp(area, CPoint(2 * own.x - from.x, 2 * own.y - from.y));
            StartWalking(m_ptGoal, FALSE);
        }
    } else if (m_pPath == nullptr && m_currentSearchRequest == nullptr) {
        // 6. Escape points: away from the object, then sideways, then past it.
        const BOOL bLeft = own.x - from.x < 0;
        const BOOL bUp = own.y - from.y < 0;
        for (INT i = 0; i < FLEE_SERIES_AWAY + FLEE_SERIES_SIDEWAYS + FLEE_SERIES_PAST; i++) {
            LONG dx = FleeDrawOffset(16);
            if (bLeft) {
                dx = -dx;
            }
            LONG dy = FleeDrawOffset(12);
            if (bUp) {
                dy = -dy;
            }
            if (i >= FLEE_SERIES_AWAY + FLEE_SERIES_SIDEWAYS) {
                dx = -dx;
                dy = -dy;
            } else if (i >= FLEE_SERIES_AWAY) {
                if (std::rand() < 16384) {
                    dx = -dx;
                } else {
                    dy = -dy;
                }
            }
            const CPoint candidate = FleeClamp(area, CPoint(own.x + dx, own.y + dy));
            if (area.CheckLOS(own, candidate, GetTerrainTable(), FALSE, GetVisualRange())) {
                m_ptGoal = candidate;
                if (candidate != own) {
                    StartWalking(candidate, FALSE);
                }
                return nOrdinary;
            }
        }
    }

    // 7. A swing at an enemy within melee reach.
    const CAIObjectType enemies = GetAIType().GetEnemyFilter();
    CItemAbilityView ability(nullptr);
    CItem* pWeapon = DemandMeleeWeapon(ability);
    if (pWeapon == nullptr) {
        return nOrdinary;
    }
    const BYTE nType = ability.GetType();
    const LONG nReach = static_cast<LONG>(ability.GetRange()) + 1;
    pWeapon->Release();
    if (nType == FLEE_ABILITY_RANGED) {
        return nOrdinary;
    }
    BYTE nSizeTerm = 0;
    if (bObjectIsCreature) {
        nSizeTerm = static_cast<BYTE>(((GetFootprintSize() - 1) >> 1)
            + ((static_cast<CGameSprite*>(pObject)->GetFootprintSize() - 1) >> 1) - 1);
    }
    const LONG idEnemy = area.GetNearest(m_id, enemies, static_cast<SHORT>((nReach + nSizeTerm) * 16),
        GetVisibleTerrainTable(), TRUE, GetCanSeeInvisible(), FALSE, 0);
    if (idEnemy == CGameObjectArray::INVALID_INDEX || pGame == nullptr) {
        return nOrdinary;
    }
    CGameObject* pEnemy = nullptr;
    BYTE nShare;
    do {
        nShare = pGame->m_cObjectArray.GetShare(
            idEnemy, CGameObjectArray::THREAD_ASYNCH, &pEnemy, static_cast<INT>(INFINITE));
    } while (nShare == CGameObjectArray::SHARED || nShare == CGameObjectArray::DENIED);
    if (nShare != CGameObjectArray::SUCCESS) {
        return nOrdinary;
    }
    if (pEnemy->GetObjectType() == CGameObject::TYPE_SPRITE) {
        if (m_nSwingCounter == -2) {
            m_nSwingCounter = -1;
        }
        Swing(static_cast<CGameSprite*>(pEnemy));
    }
    pGame->m_cObjectArray.ReleaseShare(idEnemy, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return nOrdinary;
}
