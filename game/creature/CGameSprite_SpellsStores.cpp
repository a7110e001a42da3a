// CGameSprite: spending a memorised spell (action 147 and the inventory screen), opening a store
// for a party member (action 150), taking an item out of a container in sight (action 257), the
// sight range, and the creature's answer to whether the game may be saved now.
//
// Game-loop thread, under the creature's deny; other objects are held with THREAD_ASYNCH shares.
#include "CGameSprite.h"

#include <algorithm>
#include <iterator>

#include "CAIObjectType.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr BYTE SPEND_CLASS_SORCERER = 19;
constexpr WORD SPEND_TYPE_MAGE = 1;
constexpr WORD SPEND_TYPE_PRIEST = 2;
constexpr STRREF STORE_TEXT_NOT_IN_PARTY = 7489;
// COLORREF keeps red in its lowest byte, so 255 is pure red.
constexpr COLORREF STORE_TEXT_COLOUR = 255;
// Reach is measured in cells 16 wide and 12 high, not in plain map units, so a step in y weighs
// more than the same step in x.
constexpr LONG TAKE_CELL_X = 16;
constexpr LONG TAKE_CELL_Y = 12;
// The save refusals: a living enemy in sight, the creature busy, a party member out of control.
constexpr STRREF SAVE_TEXT_ENEMY = 16501;
constexpr STRREF SAVE_TEXT_BUSY = 16502;
constexpr STRREF SAVE_TEXT_MEMBER = 54401;
constexpr BYTE SAVE_EA_ENEMY = 200;
constexpr DWORD SAVE_FLAG_BLOCKS = 0x80000000u;
// Passed to GetAtOffset on the active stats. The value read there is an object id, with -1 for
// nobody.
constexpr SHORT SAVE_STAT_HELD_BY = 138;
constexpr DWORD SAVE_STATE_CONFUSED = 0x80000000u;
constexpr DWORD SAVE_STATE_PANIC = 0x4;
constexpr DWORD SAVE_STATE_BERSERK = 0x2;
// Compared with m_nMessageActionId, not with the current action. CanSaveGame tests 8 and 137
// against the current action as well.
const SHORT SAVE_BUSY_PREVIOUS[] = { 8, 137, 198, 265, 266, 267, 293, 294, 334 };

COmnGame* SpellsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// A portrait number of -1 means the id is not in the party. Without a game object nobody counts as
// a member.
BOOL SpellsIsMember(LONG id)
{
    COmnGame* pGame = SpellsGame();
    return pGame != nullptr && pGame->GetCharacterPortraitNum(id) != -1;
}

void SpellsLogRefusal(LONG id, const CString& spell, WORD nLevel)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: CGameSprite::SpendMemorizedSpell: %ld: %s has level %u, which no memorised list "
                     "holds\n",
        static_cast<long>(id), static_cast<const char*>(spell), static_cast<unsigned>(nLevel));
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

} // namespace

// The spell's name comes from the action's string. Only when that is empty is it looked up from
// the numeric id in m_specificID.
SHORT CGameSprite::SpendSpell()
{
    CString sSpell = m_curAction.m_string1;
    if (sSpell.IsEmpty()) {
        GetSpellResRef(m_curAction.m_specificID, sSpell);
    }
    return SpendMemorizedSpell(sSpell);
}

// Every failure returns before any memorised copy is touched. Once Demand has succeeded, each way
// out must call Release on the spell, so a new early return needs one too.
SHORT CGameSprite::SpendMemorizedSpell(const CString& spell)
{
    // 1.
    const CResRef name(spell);
    CSpell cSpell(name);
    if (!cSpell.Demand()) {
        return ACTION_FAILED;
    }
    // 2. The list of the spell's type and level; a level that no list has is refused.
    const WORD nLevel = cSpell.GetLevel();
    const WORD nType = cSpell.GetSpellType();
    const INT nLevels = nType == SPEND_TYPE_PRIEST ? PRIEST_LEVELS : (nType == SPEND_TYPE_MAGE ? MAGE_LEVELS : INNATE_LEVELS);
    // Spell levels count from 1 and the mage and priest lists from 0: a level 3 mage spell uses
    // index 2, and level 0 gives -1 and is refused below. Every other type goes to the single
    // index 0 whatever its level.
    const INT nIndex = nType == SPEND_TYPE_PRIEST || nType == SPEND_TYPE_MAGE ? static_cast<INT>(nLevel) - 1 : 0;
    if (nIndex < 0 || nIndex >= nLevels) {
        SpellsLogRefusal(m_id, spell, nLevel);
        cSpell.Release();
        return ACTION_FAILED;
    }
    CPtrList& list = nType == SPEND_TYPE_PRIEST ? m_memorizedSpellsPriest[nIndex]
        : nType == SPEND_TYPE_MAGE              ? m_memorizedSpellsMage[nIndex]
                                                : m_memorizedSpellsInnate[nIndex];
    // 3.-4. The first available copy.
    CCreatureFileMemorizedSpell* pCopy = nullptr;
    // GetNext moves pos on before the entry is tested, and the loop ends at the first match.
    // Copies whose FLAG_MEMORIZED is already clear are passed over, so one call spends one copy.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr && pCopy == nullptr;) {
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (p->m_spellId == name && (p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
            pCopy = p;
        }
    }
    if (pCopy == nullptr) {
        cSpell.Release();
        return ACTION_FAILED;
    }
    const BOOL bSorcerer = GetAIType().GetClass() == SPEND_CLASS_SORCERER;
    // For a sorcerer's mage spell the copy found only proves that the spell is available. The cost
    // is charged through DepleteMemorizedSpells, which takes the level counted from 1. A
    // sorcerer's priest and innate spells take the other branch and lose their own copy.
    if (bSorcerer && nType == SPEND_TYPE_MAGE) {
        DepleteMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
    } else {
        pCopy->m_flags = static_cast<WORD>(pCopy->m_flags & ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED);
    }
    // 5.
    if (!bSorcerer) {
        RefreshQuickSlots(name, -1, FALSE, FALSE);
        UpdateButtonArray(255);
    }
    cSpell.Release();
    return ACTION_DONE;
}

// Only a null target fails. A target outside the party gets a red notice instead of a store, and
// the action still counts as done, as it also does when there is no world screen.
SHORT CGameSprite::OpenStore(CGameSprite* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    if (!SpellsIsMember(pTarget->m_id)) {
        auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(-1), STORE_TEXT_NOT_IN_PARTY, STORE_TEXT_COLOUR,
            STORE_TEXT_COLOUR, -1, -1, -1);
        pMessage->m_bPlaySound = 1;
        SessionServices::SendGameMessage(pMessage);
        return ACTION_DONE;
    }
    if (CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr) {
        pWorld->StartStore(m_typeAIOriginal, pTarget->m_typeAIOriginal, CResRef(m_curAction.m_string1), TRUE, TRUE, TRUE);
    }
    return ACTION_DONE;
}

// The container found is stored in m_curAction.m_target, so a later call for the same action skips
// the search and goes straight to the reach test. The walk and the pick-up can thus be spread over
// several calls.
SHORT CGameSprite::TakeContainerItem()
{
    COmnGame* pGame = SpellsGame();
    if (pGame == nullptr || m_pArea == nullptr) {
        return ACTION_FAILED;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    // 1.
    const CResRef item(m_curAction.m_string1);
    // 2. The first container in sight that holds the item becomes the target.
    if (m_curAction.m_target.m_instanceId == -1) {
        CPtrList ids;
        m_pArea->GetAllInRangeByType(m_pos, CAIObjectType::ANYONE, GetVisualRange(), GetTerrainTable(), ids, TRUE,
            FALSE, TRUE);
        // The second condition ends the search as soon as a container has been chosen, so the
        // order of the list decides between several that hold the item.
        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr && m_curAction.m_target.m_instanceId == -1;) {
            // The list carries object ids cast to pointers, not objects. They must be turned back
            // into ids and never dereferenced or deleted.
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
            CGameObject* pObject = nullptr;
            // An object that cannot be shared now is skipped and does not end the search. Nothing
            // is held at this point, so there is nothing to release.
            if (objects.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject) != CGameObjectArray::SUCCESS) {
                continue;
            }
            // The range query asks for ANYONE, so the type has to be checked before the cast to a
            // container.
            if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                auto* pContainer = static_cast<CGameContainer*>(pObject);
                for (SHORT n = 0; n < pContainer->GetSlotCount(); n++) {
                    CItem* pItem = pContainer->GetItem(n);
                    if (pItem != nullptr && pItem->GetResRef() == item) {
                        // The whole target is overwritten first and the id set afterwards. In the
                        // other order the assignment would wipe out the id.
                        m_curAction.m_target = CAIObjectType::ANYONE;
                        m_curAction.m_target.m_instanceId = id;
                        // Leaves the slot loop only, so the share on this object is still released
                        // below before the outer loop stops.
                        break;
                    }
                }
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        if (m_curAction.m_target.m_instanceId == -1) {
            return ACTION_FAILED;
        }
    }
    // 3. A container that can no longer be had leaves the action nothing to work on.
    const LONG idContainer = m_curAction.m_target.m_instanceId;
    CGameObject* pObject = nullptr;
    // The share from the search has been given back, so the container is acquired afresh by its
    // id.
    if (objects.GetShareWhileBusy(idContainer, CGameObjectArray::THREAD_ASYNCH, &pObject) != CGameObjectArray::SUCCESS) {
        return ACTION_FAILED;
    }
    // The id may have been set before this call, in which case the search never checked it, so the
    // type is tested here too.
    if (pObject->GetObjectType() != CGameObject::TYPE_CONTAINER) {
        objects.ReleaseShare(idContainer, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return ACTION_FAILED;
    }
    auto* pContainer = static_cast<CGameContainer*>(pObject);
    // 4. Out of reach: walk to the container.
    const CPoint use = pContainer->GetPos();
    // Each position is reduced to its cell before subtracting: x 100 and x 40 are cells 6 and 2,
    // so dx is 4. The 64-bit type keeps the squares below from overflowing.
    const LONGLONG dx = m_pos.x / TAKE_CELL_X - use.x / TAKE_CELL_X;
    const LONGLONG dy = m_pos.y / TAKE_CELL_Y - use.y / TAKE_CELL_Y;
    // Half the footprint, rounded down, plus two cells: size 1 reaches 2 cells and size 3 reaches
    // 3.
    const LONGLONG nReach = static_cast<BYTE>((GetFootprintSize() - 1) >> 1) + 2;
    SHORT nResult = ACTION_DONE;
    // Squares are compared, which needs no root. With a reach of 3, an offset of 3 by 0 cells is
    // close enough (9 against 9), while 3 by 1 gives 10 and starts a walk.
    if (nReach * nReach < dx * dx + dy * dy) {
        nResult = WalkToPoint(use);
        // A finished walk is not a finished action, because the item has not been taken yet. DONE
        // therefore becomes INTERRUPTABLE, and other results of the walk pass through unchanged.
        nResult = nResult == ACTION_DONE ? ACTION_INTERRUPTABLE : nResult;
    } else {
        // 5.-6. The item moves into the creature's inventory (the slot is emptied first, so that the
        // container never lists an item it no longer owns).
        const SHORT nSlot = pContainer->FindItem(item);
        if (nSlot == -1) {
            nResult = ACTION_INTERRUPTABLE;
        } else {
            CItem* pItem = pContainer->GetItem(nSlot);
            pContainer->SetItem(nSlot, nullptr);
            pContainer->CompressContents();
            if (pItem != nullptr) {
                AddItemToInventory(pItem, TRUE, TRUE, 1, TRUE);
            }
        }
    }
    // Both branches meet here with their result in nResult, because the share must be released
    // whether the creature walked or took the item.
    objects.ReleaseShare(idContainer, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return nResult;
}

// Returns the previous range, so that a caller can restore it.
SHORT CGameSprite::SetVisualRange(BYTE nRange)
{
    const BYTE nOld = m_nVisualRange;
    // A party member's sight circle on the area's visibility map follows the new range.
    const BOOL bOnMap = m_pArea != nullptr && SpellsIsMember(m_id) && m_pArea->m_visibility.IsCharacterIdOnMap(m_id);
    if (bOnMap) {
        // The removal is given the old range and has to come before the fields change. Both map
        // calls use m_posLastSight, the position of the last sight update, rather than m_pos.
        m_pArea->m_visibility.RemoveCharacter(m_posLastSight, m_id, nOld, TRUE);
    }
    // The object base keeps its own copy, which the range queries (GetVisualRange) read.
    m_nVisualRange = nRange;
    CGameAIBase::m_nVisualRange = nRange;
    if (bOnMap) {
        m_pArea->m_visibility.AddCharacter(m_posLastSight, m_id, m_sightTerrainTable, nRange);
    }
    return nOld;
}

// The checks run in order and the first refusal decides the text. pStrError is written on every
// path, with -1 when saving is allowed, so it must not be null.
BOOL CGameSprite::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    const BOOL bMember = SpellsIsMember(m_id);
    const SHORT nCurrent = m_curAction.m_actionID;
    const SHORT nPrevious = m_nMessageActionId;
    auto refuse = [pStrError](STRREF strError) {
        *pStrError = strError;
        return FALSE;
    };
    // 1.
    if (m_typeAI.GetEA() >= SAVE_EA_ENEMY && m_nCountdown > 0 && IsAlive() && !bMember) {
        return refuse(SAVE_TEXT_ENEMY);
    }
    // 2.-8. The creature is busy with something a save would cut short.
    const BOOL bBusyPrevious
        = std::find(std::begin(SAVE_BUSY_PREVIOUS), std::end(SAVE_BUSY_PREVIOUS), nPrevious) != std::end(SAVE_BUSY_PREVIOUS);
    const LONG idHeldBy = GetActiveStats()->GetAtOffset(SAVE_STAT_HELD_BY);
    // A holder from the party does not block the save; an id outside it does, and -1 means there
    // is no holder.
    if (!IsFreeToAct() || nCurrent == 8 || nCurrent == 137 || bBusyPrevious
        || (nPrevious == 108 && !m_curAction.m_string1.IsEmpty()) || nCurrent == 207 || nPrevious == 207
        || (m_baseStats.m_flags & SAVE_FLAG_BLOCKS) != 0 || (idHeldBy != -1 && !SpellsIsMember(idHeldBy))) {
        return refuse(SAVE_TEXT_BUSY);
    }
    // 9.
    const DWORD dwState = GetActiveStats()->m_generalState;
    // Only party members are tested. Confusion or panic is enough alone, but the berserk state
    // counts only while m_bBerserkActive is also set.
    if (bMember
        && ((dwState & (SAVE_STATE_CONFUSED | SAVE_STATE_PANIC)) != 0
            || ((dwState & SAVE_STATE_BERSERK) != 0 && m_bBerserkActive))) {
        return refuse(SAVE_TEXT_MEMBER);
    }
    // 10.
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}
