// CGameSprite: guarding a point (action 27) and protecting an object (action 87) with the wielded
// weapon. Neither ends by itself: between swings they answer ACTION_INTERRUPTABLE, so that a
// pending action may take their place; the guard walks back to its point when it strayed.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "AIStrings.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

constexpr LONG GUARD_CELL_X = 16;
constexpr LONG GUARD_CELL_Y = 12;
constexpr BYTE GUARD_ABILITY_RANGED = 2;
// Protecting without a radius chases without limit, and stays within 6 cells when idle.
constexpr LONG GUARD_UNLIMITED = 5000;
constexpr LONG GUARD_IDLE_CELLS = 6;
// A guard with nobody to fight walks back when farther than 2 cells (box distance).
constexpr LONG GUARD_IDLE_DRIFT = 2;

COmnGame* GuardGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Integer division drops the remainder, so each pixel of a 16 by 12 block lands in the same cell:
// (100, 50) becomes cell (6, 4).
CPoint GuardCellOf(const CPoint& pt)
{
    return CPoint(pt.x / GUARD_CELL_X, pt.y / GUARD_CELL_Y);
}

// The distance stays squared to spare a root, so callers must compare it with a squared limit.
LONG GuardSquared(const CPoint& a, const CPoint& b)
{
    const LONG dx = a.x - b.x;
    const LONG dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// ACTION_DONE and ACTION_ERROR of a walk keep the guarding action going.
SHORT GuardKeepGoing(SHORT nResult)
{
    // A finished or failed walk is only one step of guarding. Passed up unchanged, either code
    // would end the action, so both become ACTION_INTERRUPTABLE and the next pass decides afresh.
    return nResult == CGameAIBase::ACTION_DONE || nResult == CGameAIBase::ACTION_ERROR
        ? CGameAIBase::ACTION_INTERRUPTABLE
        : nResult;
}

void GuardLogFirstPass(CGameSprite& sprite, CGameObject* pTarget)
{
    if (sprite.m_actionCount != 0 || !g_bLoggingOn) {
        return;
    }
    g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()),
        static_cast<int>(sprite.m_curAction.m_actionID),
        pTarget != nullptr ? static_cast<const char*>(pTarget->GetAIType().GetName()) : "-");
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// Whether the specifier names nobody (the failed or the untyped specifier).
BOOL GuardUnset(const CAIObjectType& type)
{
    return type.Equals(CAIObjectType::NOONE) || type.Equals(CAIObjectType::INVALID);
}

// The common weapon step: the weapon (demanded) or NULL, after equipping the best melee weapon
// when the weapon slot is empty.
CItem* GuardWeapon(CGameSprite& sprite, CItemAbilityView& ability)
{
    // An empty slot costs one pass: the creature equips a weapon and gets NULL, and the callers
    // answer ACTION_INTERRUPTABLE so that a later pass can demand it. A weapon that is returned
    // stays demanded until the caller releases it.
    const BYTE nSlot = sprite.m_equipment.m_selectedWeapon;
    if (nSlot >= CGameSpriteEquipment::NUM_SLOTS || sprite.m_equipment.m_items[nSlot] == nullptr) {
        sprite.EquipBestMeleeWeapon();
        return nullptr;
    }
    return sprite.DemandMeleeWeapon(ability);
}

// The common attack step against the share-held target E.
SHORT GuardAttack(CGameSprite& sprite, CGameSprite* pEnemy, BYTE nAbilityType, LONG nReach, LONG nOuter)
{
    // Distance in cells picks one of three answers: hold beyond nOuter, walk closer between nReach
    // and nOuter, swing within nReach. With reach 2 and outer limit 7, a target 8 cells off is
    // ignored, one at 5 is approached and one at 2 is struck. Ranged abilities measure in a
    // straight line, others by box distance.
    const CPoint own = GuardCellOf(sprite.m_pos);
    const CPoint other = GuardCellOf(pEnemy->m_pos);
    LONG d2;
    if (nAbilityType == GUARD_ABILITY_RANGED) {
        d2 = GuardSquared(own, other);
    } else {
        const LONG nBox = GetBoxDistance(own, other);
        d2 = nBox * nBox;
    }
    if (d2 > nOuter * nOuter) {
        return CGameAIBase::ACTION_INTERRUPTABLE;
    }
    if (d2 > nReach * nReach) {
        return GuardKeepGoing(sprite.MoveToObject(pEnemy));
    }
    // A path left from the approach would carry the creature on during the swing, so it is told to
    // stop first.
    if (sprite.m_pPath != nullptr && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageStopMoving(sprite.m_id, sprite.m_id), FALSE);
    }
    if (sprite.m_nSwingCounter == -2) {
        sprite.m_nSwingCounter = -1;
    }
    // Unlike the walk, the swing's result is passed up unchanged, so Swing itself decides whether
    // the action may be interrupted.
    return sprite.Swing(pEnemy);
}

} // namespace

// Each pass looks for work in a fixed order: weapon, distance from the post, nearest enemy. The
// post is the action's destination, and the radius is m_specificID in pixels, turned into cells by
// dividing by 16.
SHORT CGameSprite::GuardPoint()
{
    GuardLogFirstPass(*this, nullptr);
    // 1.
    const LONG r = m_curAction.m_specificID / 16;
    SHORT nResult = ACTION_INTERRUPTABLE;
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    const CAIObjectType enemies = GetAIType().GetEnemyFilter();

    // 2.
    CItemAbilityView ability(nullptr);
    CItem* pWeapon = GuardWeapon(*this, ability);
    if (pWeapon == nullptr) {
        return ACTION_INTERRUPTABLE;
    }

    // 3. Too far from the point: back to it, then on guard again.
    const CPoint guard = m_curAction.m_dest;
    const CPoint ownCell = GuardCellOf(m_pos);
    const CPoint guardCell = GuardCellOf(guard);
    const CAIAction back(23, guard, 0, -1);
    // With m_specificID 80 the radius is 5 cells: an offset of (3, 4) gives 25 and may stay, (4,
    // 4) gives 32 and sends the guard back.
    if (GuardSquared(ownCell, guardCell) > r * r) {
        // The walk is inserted last so that it runs first, with the copy of the guard action
        // waiting behind it. ACTION_DONE then ends only the current instance.
        InsertAction(m_curAction);
        InsertAction(back);
        pWeapon->Release();
        return ACTION_DONE;
    }

    // 4.
    const LONG idEnemy = m_pArea->GetNearest(
        m_id, enemies, GetVisualRange(), GetTerrainTable(), TRUE, GetCanSeeInvisible(), FALSE, 0);

    // 5.
    COmnGame* pGame = GuardGame();
    // Without an enemy the tighter idle limit applies: a guard with radius 5 may stand 4 cells
    // away while fighting, but returns once nobody is left.
    if (idEnemy == CGameObjectArray::INVALID_INDEX || pGame == nullptr) {
        if (GetBoxDistance(ownCell, guardCell) > GUARD_IDLE_DRIFT) {
            InsertAction(m_curAction);
            InsertAction(back);
            nResult = ACTION_DONE;
        }
        pWeapon->Release();
        return nResult;
    }

    // 6.
    CGameObject* pEnemy = nullptr;
    // SHARED and DENIED mean trying again. Any other failure skips the attack and leaves nResult
    // at ACTION_INTERRUPTABLE. pEnemy may be used only until ReleaseShare.
    BYTE nShare;
    do {
        nShare = pGame->m_cObjectArray.GetShare(
            idEnemy, CGameObjectArray::THREAD_ASYNCH, &pEnemy, static_cast<INT>(INFINITE));
    } while (nShare == CGameObjectArray::SHARED || nShare == CGameObjectArray::DENIED);
    if (nShare == CGameObjectArray::SUCCESS) {
        if (pEnemy->GetObjectType() == TYPE_SPRITE) {
            // Range is counted from the creature's centre, so half its footprint is added: size 3
            // adds 1 cell, size 1 adds none.
            const BYTE nSizeTerm = static_cast<BYTE>((GetFootprintSize() - 1) >> 1);
            const LONG nReach = static_cast<LONG>(ability.GetRange()) + 1 + nSizeTerm;
            nResult = GuardAttack(*this, static_cast<CGameSprite*>(pEnemy), ability.GetType(), nReach, nReach + r);
        }
        pGame->m_cObjectArray.ReleaseShare(idEnemy, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    pWeapon->Release();
    return nResult;
}

// Targets come from the first remembered object of the protected one and of this creature, not
// from an area search as in GuardPoint.
SHORT CGameSprite::ProtectObject(CGameObject* pProtected)
{
    // 1.
    LONG r = m_curAction.m_specificID / 16;
    // Any m_specificID from 0 to 15 divides down to 0 and so counts as no radius.
    if (r == 0) {
        r = GUARD_UNLIMITED;
    }
    SHORT nResult = ACTION_INTERRUPTABLE;

    // 2.
    if (pProtected == nullptr) {
        return ACTION_ERROR;
    }
    GuardLogFirstPass(*this, pProtected);
    const BOOL bProtectedCreature = pProtected->GetObjectType() == TYPE_SPRITE;
    if (bProtectedCreature) {
        const CGameSprite* pSprite = static_cast<const CGameSprite*>(pProtected);
        if (!pSprite->m_bScheduled || !pSprite->m_bEnabled || !pSprite->m_bActive) {
            return ACTION_ERROR;
        }
    }

    // 3.
    CItemAbilityView ability(nullptr);
    CItem* pWeapon = GuardWeapon(*this, ability);
    if (pWeapon == nullptr) {
        return ACTION_INTERRUPTABLE;
    }

    // 4. The target among the two last attackers.
    COmnGame* pGame = GuardGame();
    // An object that is not a CGameAIBase remembers nobody, so only this creature's own entry can
    // supply a target.
    CGameAIBase* pProtectedBase = dynamic_cast<CGameAIBase*>(pProtected);
    const CAIObjectType theirs = pProtectedBase != nullptr ? pProtectedBase->m_rememberedObjects[0] : CAIObjectType::NOONE;
    const CAIObjectType mine = m_rememberedObjects[0];
    CGameObject* pTheirs = nullptr;
    CGameObject* pMine = nullptr;
    CGameObject* pTarget = nullptr;
    if (GuardUnset(theirs)) {
        if (!GuardUnset(mine)) {
            pMine = mine.GetShareType(this, TYPE_SPRITE, FALSE);
            pTarget = pMine;
        }
    } else {
        pTheirs = theirs.GetShareType(this, TYPE_SPRITE, FALSE);
        if (!GuardUnset(mine)) {
            pMine = mine.GetShareType(this, TYPE_SPRITE, FALSE);
        }
        if (pTheirs == nullptr || pMine == nullptr) {
            pTarget = pTheirs != nullptr ? pTheirs : pMine;
        } else {
            // With both targets available, the alignment byte chooses: 0x23 takes this creature's
            // own, 0x12 draws at random on each pass, and 0x43 falls outside the band and takes
            // the protected one's.
            const BYTE nAlign = GetAIType().m_align;
            const BYTE nLow = static_cast<BYTE>(nAlign & 0x0F);
            const BYTE nHigh = static_cast<BYTE>(nAlign & 0xF0);
            const BOOL bBand = nHigh == 0x10 || nHigh == 0x20 || nHigh == 0x30;
            if (bBand && nLow == 0x3) {
                pTarget = pMine;
            } else if (bBand && nLow == 0x2) {
                pTarget = std::rand() < 16384 ? pMine : pTheirs;
            } else {
                pTarget = pTheirs;
            }
        }
    }
    // Party members do not strike each other. Only pTarget is cleared; pTheirs and pMine keep
    // their shares for the releases at the end.
    if (pTarget != nullptr && pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1
        && pGame->GetCharacterPortraitNum(pTarget->m_id) != -1) {
        pTarget = nullptr;
    }

    if (pTarget == nullptr) {
        // 5.
        const LONG nLimit = std::min(r, GUARD_IDLE_CELLS);
        // The smaller limit wins: radius 3 follows beyond 3 cells, while no radius (5000) still
        // follows beyond 6.
        if (GetBoxDistance(GuardCellOf(m_pos), GuardCellOf(pProtected->GetPos())) > nLimit) {
            nResult = GuardKeepGoing(MoveToObject(pProtected));
        }
    } else {
        // 6.
        auto* pEnemy = static_cast<CGameSprite*>(pTarget);
        const BYTE nSizeTerm
            = static_cast<BYTE>(((GetFootprintSize() - 1) >> 1) + ((pEnemy->GetFootprintSize() - 1) >> 1) - 1);
        const LONG nReach = static_cast<LONG>(ability.GetRange()) + 1 + nSizeTerm;
        // The radius widens the chase as measured from this creature to its target, not from the
        // protected object.
        nResult = GuardAttack(*this, pEnemy, ability.GetType(), nReach, nReach + r);
    }

    // 7.
    if (pTheirs != nullptr) {
        ReleaseObjectShare(pTheirs);
    }
    if (pMine != nullptr) {
        ReleaseObjectShare(pMine);
    }
    pWeapon->Release();
    return nResult;
}
