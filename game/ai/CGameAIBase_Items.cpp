// CGameAIBase: items made out of nothing for an object or handed to a creature, where an item an
// object receives ends up (inventory slots, a container's list, the ground pile, the party's
// leader for a familiar), and the items taken from the party members. Game-loop thread, inside
// the acting object's pass; other objects change only through game messages.
#include <cstdint>

#include "C2DArray.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CKeyTable.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageMoveItemToQuickSlot.h"
#include "CMessageRemoveItem.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "StatusShares.h"

namespace {

constexpr WORD ITEMS_RES_TYPE_ITM = 1005;
// The flag every placed item carries.
constexpr DWORD ITEMS_FLAG_PLACED = 0x2;
// Slots: the miscellaneous slots a creature outside the party fills from the top, the inventory
// slots a party member fills from the bottom.
constexpr SHORT ITEMS_SLOT_MISC_FIRST = 15;
constexpr SHORT ITEMS_SLOT_MISC_LAST = 34;
constexpr SHORT ITEMS_SLOT_INVENTORY_FIRST = 18;
constexpr SHORT ITEMS_SLOT_INVENTORY_LAST = 33;
// A container slot of no preference.
constexpr SHORT ITEMS_ANY_SLOT = 0x7FFF;
// The largest stack one item carries.
constexpr DWORD ITEMS_MAX_STACK = 0xFFFF;
// A scoped variable name: the scope's 6 characters, then the name.
constexpr INT ITEMS_SCOPE_LENGTH = 6;
// Feedback lines of the game: an item received, an item given away.
constexpr WORD ITEMS_FEEDBACK_RECEIVED = 3;
constexpr WORD ITEMS_FEEDBACK_GIVEN = 4;
// Object functions 21 to 26 name the party's positions 1 to 6.
constexpr BYTE ITEMS_FUNCTION_PLAYER_FIRST = 21;
constexpr BYTE ITEMS_FUNCTION_PLAYER_LAST = 26;
// Squared distance in search cells within which 193 takes from a member.
constexpr LONG ITEMS_NEAR_CELLS_SQUARED = 100;
constexpr LONG ITEMS_CELL_X = 16;
constexpr LONG ITEMS_CELL_Y = 12;
// Ability indices whose quick buttons are cleared when an item leaves its slot.
constexpr SHORT ITEMS_QUICK_ABILITIES = 3;
constexpr BYTE ITEMS_QUICK_KIND_ITEM = 2;
constexpr BYTE ITEMS_BUTTONS_ANY = 255;

using StatusShares::Game;

void ItemsSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

BOOL ItemExists(const CResRef& name)
{
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    return pKeys != nullptr && pKeys->FindKey(name, ITEMS_RES_TYPE_ITM, TRUE) != nullptr;
}

BOOL IsFamiliar(COmnGame* pGame, LONG id)
{
    return pGame != nullptr
        && pGame->m_lstFamiliars.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr;
}

BOOL IsPartyMember(COmnGame* pGame, LONG id)
{
    if (pGame == nullptr) {
        return FALSE;
    }
    const SHORT n = pGame->GetCharacterPortraitNum(id);
    return n >= 0 && n < COMNGAME_MAXCHARACTERS;
}

// The first empty slot of the creature: a party member's inventory from the bottom, another
// creature's miscellaneous slots from the top; -1 when all are taken.
SHORT EmptySlot(CGameSprite* pSprite, BOOL bParty)
{
    if (bParty) {
        for (SHORT n = ITEMS_SLOT_INVENTORY_FIRST; n <= ITEMS_SLOT_INVENTORY_LAST; n++) {
            if (pSprite->m_equipment.m_items[n] == nullptr) {
                return n;
            }
        }
        return -1;
    }
    for (SHORT n = ITEMS_SLOT_MISC_LAST; n >= ITEMS_SLOT_MISC_FIRST; n--) {
        if (pSprite->m_equipment.m_items[n] == nullptr) {
            return n;
        }
    }
    return -1;
}

// The object's container, or null for any other object.
CGameContainer* AsContainer(CGameAIBase* pObject)
{
    return pObject->GetObjectType() == CGameObject::TYPE_CONTAINER ? dynamic_cast<CGameContainer*>(pObject)
                                                                   : nullptr;
}

// Puts the item into the container of the id under its exclusive access, asked again while it is
// shared elsewhere; FALSE (the item not taken) when it cannot be had.
BOOL PlaceInPile(LONG idPile, CItem* pItem)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || idPile == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(idPile, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    CGameContainer* pPile = pObject->GetObjectType() == CGameObject::TYPE_CONTAINER
        ? dynamic_cast<CGameContainer*>(pObject)
        : nullptr;
    if (pPile != nullptr) {
        pPile->PlaceItemInBlankSlot(pItem, TRUE, ITEMS_ANY_SLOT, TRUE);
    }
    pGame->m_cObjectArray.ReleaseDeny(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return pPile != nullptr;
}

} // namespace

// ---- where an item goes -------------------------------------------------------------------------

BOOL CGameAIBase::AddItemToInventory(
    CItem* pItem, BOOL bDirect, BOOL bDropWhenFull, UINT nCount, BOOL bFeedback)
{
    if (pItem == nullptr) {
        return TRUE;
    }
    // The copies go first, one after another (a bag's count reaches 0x7FFF; no recursion per copy).
    // Each copy asks for feedback; a copy that finds no place is not left to the caller.
    for (UINT n = 1; n < nCount; n++) {
        CItem* pCopy = new CItem(*pItem);
        if (!AddItemToInventory(pCopy, bDirect, bDropWhenFull, 1, TRUE) && !bDropWhenFull) {
            delete pCopy;
        }
    }
    pItem->SetFlags(pItem->GetFlags() | ITEMS_FLAG_PLACED);
    COmnGame* pGame = Game();

    if (IsFamiliar(pGame, m_id)) {
        // The familiar's master carries it: the message holds its own copy.
        ItemsSend(new CMessageGiveItem(*pItem, m_id, pGame->GetCharacterSlot(0)));
        delete pItem;
        return TRUE;
    }
    const BOOL bParty = IsPartyMember(pGame, m_id);
    if (!bParty && GetObjectType() != TYPE_SPRITE) {
        if (CGameContainer* pContainer = AsContainer(this)) {
            pContainer->PlaceItemInBlankSlot(pItem, TRUE, ITEMS_ANY_SLOT, TRUE);
            return TRUE;
        }
        if (bDropWhenFull) {
            delete pItem;
        }
        return FALSE;
    }
    if (GetObjectType() != TYPE_SPRITE) {
        if (bDropWhenFull) {
            delete pItem;
        }
        return FALSE;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(this);
    if (!bParty && bFeedback && pGame != nullptr) {
        pGame->FeedBack(ITEMS_FEEDBACK_GIVEN, 0);
    }
    const SHORT nSlot = EmptySlot(pSprite, bParty);
    if (nSlot < 0) {
        if (bDropWhenFull) {
            GiveItemToContainer(pItem);
        }
        return FALSE;
    }
    if (bDirect) {
        pSprite->m_equipment.m_items[nSlot] = pItem;
        return TRUE;
    }
    BOOL bStored = FALSE;
    if (pGame != nullptr) {
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = pGame->m_cObjectArray.GetDeny(m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            pSprite->m_equipment.m_items[nSlot] = pItem;
            bStored = TRUE;
            pGame->m_cObjectArray.ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    if (!IsControlledHere()) {
        ItemsSend(new CMessageGiveItem(*pItem, m_id, m_id));
    }
    if (!bStored) {
        // The slot could not be had: the item would end nowhere.
        delete pItem;
    }
    return TRUE;
}

void CGameAIBase::GiveItemToContainer(CItem* pItem)
{
    if (pItem == nullptr) {
        return;
    }
    COmnGame* pGame = Game();
    const LONG idPile = pGame != nullptr ? pGame->GetGroundPile(m_id) : CGameObjectArray::INVALID_INDEX;
    if (!PlaceInPile(idPile, pItem)) {
        // No ground pile can be had: the item would end nowhere.
        delete pItem;
    }
}

// ---- creating items -----------------------------------------------------------------------------

SHORT CGameAIBase::CreateItem()
{
    SHORT nResult = ACTION_DONE;
    DWORD nCount = static_cast<DWORD>(m_curAction.m_specificID);
    if (m_curAction.m_actionID == 256) {
        const CString sWhole = m_curAction.m_string1;
        const CString sScope = sWhole.Left(ITEMS_SCOPE_LENGTH);
        const CString sName
            = sWhole.GetLength() > ITEMS_SCOPE_LENGTH ? sWhole.Mid(ITEMS_SCOPE_LENGTH) : CString();
        CVariable* pVariable = GetVariable(sScope, sName);
        nCount = pVariable != nullptr ? static_cast<DWORD>(pVariable->m_nValue) : 0;
        // From now on the action is an 82 for the item.
        m_curAction.m_string1 = m_curAction.m_string2;
        m_curAction.m_actionID = 82;
    }
    if (nCount > ITEMS_MAX_STACK) {
        // Stacks of 65,535; the rest on the next tick.
        m_curAction.m_specificID = static_cast<LONG>(nCount - ITEMS_MAX_STACK);
        nCount = ITEMS_MAX_STACK;
        nResult = ACTION_NORMAL;
    }
    const CResRef name(m_curAction.m_string1);
    if (!ItemExists(name)) {
        return ACTION_FAILED;
    }
    CItem* pItem = new CItem(name, static_cast<WORD>(nCount), static_cast<WORD>(m_curAction.m_specificID2),
        static_cast<WORD>(m_curAction.m_specificID3), 0, 0);
    COmnGame* pGame = Game();
    if (GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(this);
        const SHORT nSlot = EmptySlot(pSprite, IsPartyMember(pGame, m_id));
        if (nSlot < 0) {
            GiveItemToContainer(pItem);
            return ACTION_FAILED;
        }
        pSprite->m_equipment.m_items[nSlot] = pItem;
        return nResult;
    }
    if (CGameContainer* pContainer = AsContainer(this)) {
        pContainer->PlaceItemInBlankSlot(pItem, TRUE, ITEMS_ANY_SLOT, TRUE);
        return nResult;
    }
    const LONG idPile = pGame != nullptr ? pGame->GetGroundPile(m_id) : CGameObjectArray::INVALID_INDEX;
    if (!PlaceInPile(idPile, pItem)) {
        delete pItem;
        return ACTION_FAILED;
    }
    return nResult;
}

SHORT CGameAIBase::GiveNewItem(CGameAIBase* pTarget)
{
    COmnGame* pGame = Game();
    StatusShares::CHeld held;
    CGameAIBase* pReceiver = pTarget;
    if (pReceiver == nullptr) {
        CAIObjectType specifier = m_curAction.m_target;
        // The function as the script wrote it (a specifier that names nobody resolves to none).
        const BYTE nFunction = specifier.m_specialCase[0];
        specifier.Decode(this);
        CGameObject* pObject = GetTargetShare(specifier, TYPE_SPRITE);
        held.Hold(pObject);
        if (pObject == nullptr && nFunction >= ITEMS_FUNCTION_PLAYER_FIRST
            && nFunction <= ITEMS_FUNCTION_PLAYER_LAST && pGame != nullptr) {
            // A party position that names nobody: the party's first character.
            if (held.Take(pGame->GetCharacterSlot(0), TRUE) != CGameObjectArray::SUCCESS) {
                return ACTION_FAILED;
            }
            pObject = held.Get();
        }
        if (pObject == nullptr || (pObject->GetObjectType() & 1) == 0) {
            return ACTION_FAILED;
        }
        pReceiver = static_cast<CGameAIBase*>(pObject);
    }
    const CResRef name(m_curAction.m_string1);
    if (!ItemExists(name)) {
        return ACTION_FAILED;
    }
    CItem* pItem = new CItem(name, static_cast<WORD>(m_curAction.m_specificID),
        static_cast<WORD>(m_curAction.m_specificID2), static_cast<WORD>(m_curAction.m_specificID3), 0, 0);
    if (pReceiver->GetObjectType() != TYPE_SPRITE) {
        delete pItem;
        return ACTION_DONE;
    }
    const BOOL bParty = IsPartyMember(pGame, pReceiver->m_id);
    if (m_curAction.m_actionID == 278) {
        if (bParty) {
            pGame->FeedBack(ITEMS_FEEDBACK_GIVEN, 0);
            pGame->FeedBack(ITEMS_FEEDBACK_RECEIVED, 0);
        }
        ItemsSend(
            new CMessageMoveItemToQuickSlot(*pItem, CResRef(m_curAction.m_string2), m_id, pReceiver->m_id));
    } else {
        if (bParty) {
            pGame->FeedBack(ITEMS_FEEDBACK_RECEIVED, 0);
        }
        ItemsSend(new CMessageGiveItem(*pItem, m_id, pReceiver->m_id));
    }
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
    return ACTION_DONE;
}

// ---- taking items from the party ----------------------------------------------------------------

namespace {

// The item of slot nSlot of the member leaves it (through a message to its controlling machine)
// and no quick button points at the slot any more; the copy that the taker receives.
CItem* TakeFromSlot(CGameAIBase& taker, CGameSprite* pMember, SHORT nSlot)
{
    CItem* pCopy = new CItem(*pMember->m_equipment.m_items[nSlot]);
    ItemsSend(new CMessageRemoveItem(nSlot, taker.m_id, pMember->m_id));
    for (SHORT nAbility = 0; nAbility < ITEMS_QUICK_ABILITIES; nAbility++) {
        pMember->RefreshQuickSlots(ITEMS_QUICK_KIND_ITEM, nSlot, nAbility, 0, TRUE);
    }
    pMember->UpdateButtonArray(ITEMS_BUTTONS_ANY);
    return pCopy;
}

SHORT PartyCount(COmnGame* pGame)
{
    return pGame->m_nCharacters < COMNGAME_MAXCHARACTERS ? pGame->m_nCharacters : COMNGAME_MAXCHARACTERS;
}

// How a walk over the party ended.
enum EPartyWalk {
    // Every member was visited.
    WALK_COMPLETE,
    // The step asked to stop.
    WALK_STOPPED,
    // A member could not be reached now: the action starts over on the next tick.
    WALK_BUSY,
};

// Visits the party's creatures in portrait order, each held shared (asked again while busy) for
// the step, which answers TRUE to stop the walk. A member that is gone never comes back and is
// passed over, so that a deleted member cannot hold the action up for good.
template <class F> EPartyWalk WalkParty(COmnGame* pGame, F step)
{
    for (SHORT n = 0; n < PartyCount(pGame); n++) {
        StatusShares::CHeld held;
        const BYTE rc = held.Take(pGame->m_characterPortraits[n], TRUE);
        if (rc == CGameObjectArray::DELETED || rc == CGameObjectArray::BAD_INDEX) {
            continue;
        }
        if (rc != CGameObjectArray::SUCCESS) {
            return WALK_BUSY;
        }
        if (held.IsSprite() && step(static_cast<CGameSprite*>(held.Get()))) {
            return WALK_STOPPED;
        }
    }
    return WALK_COMPLETE;
}

} // namespace

SHORT CGameAIBase::TakePartyItems()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    const SHORT nId = m_curAction.m_actionID;
    const CResRef name(m_curAction.m_string1);
    LONG nRemaining = nId == 204 ? m_curAction.m_specificID : 1;
    BOOL bTaken = FALSE;
    const EPartyWalk walk = WalkParty(pGame, [&](CGameSprite* pMember) {
        if (nId == 193) {
            if (pMember->GetArea() != GetArea() || GetArea() == nullptr) {
                return FALSE;
            }
            const LONG dx = pMember->GetPos().x / ITEMS_CELL_X - GetPos().x / ITEMS_CELL_X;
            const LONG dy = pMember->GetPos().y / ITEMS_CELL_Y - GetPos().y / ITEMS_CELL_Y;
            if (dx * dx + dy * dy > ITEMS_NEAR_CELLS_SQUARED) {
                return FALSE;
            }
        }
        for (INT nSkip = 0;; nSkip++) {
            const SHORT nSlot = pMember->FindItem(name, nSkip, FALSE, FALSE);
            if (nSlot == -1) {
                break;
            }
            CItem* pCopy = TakeFromSlot(*this, pMember, nSlot);
            bTaken = TRUE;
            if (nId == 204) {
                const LONG nAmount = pCopy->GetMaxStackAmount() > 1 ? pCopy->GetUsageCount(0) : 1;
                nRemaining -= nAmount;
                if (nRemaining < 0) {
                    // Too many in this stack: the rest goes back to the member.
                    CItem back(*pCopy);
                    back.SetUsageCount(0, static_cast<WORD>(-nRemaining));
                    pCopy->SetUsageCount(0, static_cast<WORD>(nAmount + nRemaining));
                    ItemsSend(new CMessageGiveItem(back, m_id, pMember->m_id));
                }
            }
            AddItemToInventory(pCopy, TRUE, TRUE, 1, TRUE);
            if (nId == 116 || nId == 193 || (nId == 204 && nRemaining <= 0)) {
                return TRUE;
            }
        }
        if (!bTaken || nId == 188 || (nId == 204 && nRemaining > 0)) {
            const WORD nFromBags = pMember->TakeItemFromBags(name, nRemaining, -1);
            if (nFromBags > 0) {
                nRemaining -= nFromBags;
                AddItemToInventory(new CItem(name, 1, 0, 0, 0, 0), TRUE, TRUE, nFromBags, TRUE);
                if (nId == 204 && nRemaining <= 0) {
                    return TRUE;
                }
            }
        }
        return FALSE;
    });
    if (walk == WALK_BUSY) {
        return ACTION_NORMAL;
    }
    return walk == WALK_STOPPED || bTaken ? ACTION_DONE : ACTION_FAILED;
}

SHORT CGameAIBase::TakePartyItemList()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    C2DArray table;
    table.Load(CResRef(m_curAction.m_string1));
    const BOOL b226 = m_curAction.m_actionID == 226;
    LONG nCounter = b226 ? m_curAction.m_specificID : -1;
    for (SHORT nRow = 0; nRow < table.GetHeight(); nRow++) {
        const CResRef name(table.GetAtPoint(CPoint(0, nRow)));
        BOOL bAny = FALSE;
        const EPartyWalk walk = WalkParty(pGame, [&](CGameSprite* pMember) {
            for (INT nSkip = 0;; nSkip++) {
                const SHORT nSlot = pMember->FindItem(name, nSkip, FALSE, FALSE);
                if (nSlot == -1) {
                    break;
                }
                AddItemToInventory(TakeFromSlot(*this, pMember, nSlot), TRUE, TRUE, 1, FALSE);
                bAny = TRUE;
            }
            const WORD nFromBags = pMember->TakeItemFromBags(name, 0x7FFF, -1);
            if (nFromBags > 0) {
                bAny = TRUE;
                AddItemToInventory(new CItem(name, 1, 0, 0, 0, 0), TRUE, TRUE, nFromBags, FALSE);
            }
            return FALSE;
        });
        if (walk == WALK_BUSY) {
            return ACTION_NORMAL;
        }
        if (bAny && b226) {
            nCounter--;
            if (nCounter < 1) {
                return ACTION_DONE;
            }
        }
    }
    if (b226 && nCounter == m_curAction.m_specificID) {
        // Nothing was taken: the consolation item the table names.
        CString sDefault = table.GetDefault();
        sDefault.MakeUpper();
        const CResRef name(sDefault);
        if (ItemExists(name)) {
            AddItemToInventory(new CItem(name, 0, 0, 0, 0, 0), TRUE, TRUE, 1, FALSE);
        }
    }
    return ACTION_DONE;
}
