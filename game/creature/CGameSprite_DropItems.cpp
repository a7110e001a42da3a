// CGameSprite: items leaving the creature: dropped into the ground pile at its feet, handed to
// the party, or one named item handed to another creature.
#include "CGameSprite.h"

#include <algorithm>

#include "CButtonData.h"
#include "CGameContainer.h"
#include "CItem.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageSetEquipment.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

constexpr DWORD DROP_ITM_FLAG_1 = 0x01;
constexpr DWORD DROP_ITM_MOVABLE = 0x04;
constexpr DWORD DROP_OWN_FLAG_STAYS = 0x08;
constexpr INT DROP_MISC_FIRST = 15;
constexpr INT DROP_MISC_LAST = 34;
// PlaceItemInBlankSlot's "any slot".
constexpr SHORT DROP_ANY_SLOT = 32767;
// The game feedback of an item a party member received.
constexpr WORD DROP_FEEDBACK_RECEIVED = 3;
// The most gold one "MISC07" stack counts.
constexpr DWORD DROP_GOLD_PER_STACK = 0xFFFF;

COmnGame* DropGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void DropSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The ground pile at a creature's cell, held exclusively from the first item handed to it until
// Release; the pile is looked up and locked once.
class CDropPile {
public:
    CDropPile(COmnGame* pGame, LONG idOwner)
        : m_pGame(pGame)
        , m_idOwner(idOwner)
    {
    }
    ~CDropPile() { Release(); }
    CDropPile(const CDropPile&) = delete;
    CDropPile& operator=(const CDropPile&) = delete;

    BOOL IsTaken() const { return m_pPile != nullptr; }
    // FALSE when no pile can be had or it cannot be held.
    BOOL Take()
    {
        if (m_pPile != nullptr) {
            return TRUE;
        }
        if (m_pGame == nullptr) {
            return FALSE;
        }
        const LONG idPile = m_pGame->GetGroundPile(m_idOwner);
        if (idPile == CGameObjectArray::INVALID_INDEX) {
            return FALSE;
        }
        CGameObject* pObject = nullptr;
        if (m_pGame->m_cObjectArray.GetDenyWhileBusy(idPile, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        m_idPile = idPile;
        m_pPile = pObject->GetObjectType() == CGameObject::TYPE_CONTAINER
            ? dynamic_cast<CGameContainer*>(pObject)
            : nullptr;
        if (m_pPile == nullptr) {
            Release();
            return FALSE;
        }
        return TRUE;
    }
    // The pile owns the item from now on.
    void Place(CItem* pItem) { m_pPile->PlaceItemInBlankSlot(pItem, TRUE, DROP_ANY_SLOT, TRUE); }
    void Release()
    {
        if (m_idPile != CGameObjectArray::INVALID_INDEX) {
            m_pGame->m_cObjectArray.ReleaseDeny(m_idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            m_idPile = CGameObjectArray::INVALID_INDEX;
        }
        m_pPile = nullptr;
    }

private:
    COmnGame* m_pGame;
    LONG m_idOwner;
    LONG m_idPile = CGameObjectArray::INVALID_INDEX;
    CGameContainer* m_pPile = nullptr;
};

// The quick buttons as their constructor leaves them.
void EmptyQuickButtons(CGameSprite& sprite)
{
    std::fill(std::begin(sprite.m_quickWeapons), std::end(sprite.m_quickWeapons), CButtonData());
    std::fill(std::begin(sprite.m_quickItems), std::end(sprite.m_quickItems), CButtonData());
}

// The creature's new equipment for the other machines (sent in a session from the controlling
// machine only).
void SendEquipment(CGameSprite& sprite)
{
    SessionServices::SendGameMessage(new CMessageSetEquipment(&sprite, sprite.m_id, sprite.m_id));
}

// The party member's first free inventory slot takes the item (the feedback of a received item
// for a member with a portrait); FALSE when the member cannot be had or has no room.
BOOL OfferToMember(COmnGame& game, LONG idMember, CItem* pItem)
{
    CGameObject* pObject = nullptr;
    if (game.m_cObjectArray.GetShareWhileBusy(idMember, CGameObjectArray::THREAD_ASYNCH, &pObject)
        != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    BOOL bPlaced = FALSE;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pMember = static_cast<CGameSprite*>(pObject);
        if (pMember->IsControllable(TRUE)) {
            bPlaced = pMember->AddItemToInventory(pItem, FALSE, FALSE, 1, TRUE);
            if (bPlaced && game.GetCharacterPortraitNum(idMember) != -1) {
                game.FeedBack(DROP_FEEDBACK_RECEIVED, 0);
            }
        }
    }
    game.m_cObjectArray.ReleaseShare(idMember, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return bPlaced;
}

} // namespace

BOOL CGameSprite::IsMovableItem(CItem* pItem)
{
    return pItem != nullptr && (pItem->GetFlagsFile() & DROP_ITM_MOVABLE) != 0
        && (pItem->GetFlags() & DROP_OWN_FLAG_STAYS) == 0;
}

SHORT CGameSprite::DropItems(BOOL bOnlyFlag1Items, BOOL bOnlyMiscSlots)
{
    if (m_pArea == nullptr) {
        return ACTION_DONE;
    }
    COmnGame* pGame = DropGame();
    CDropPile pile(pGame, m_id);
    for (INT nSlot = 0; nSlot < SLOT_COUNT; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (nSlot == SLOT_FIST || !IsMovableItem(pItem)) {
            continue;
        }
        if (bOnlyFlag1Items && (pItem->GetFlagsFile() & DROP_ITM_FLAG_1) == 0) {
            continue;
        }
        if (bOnlyMiscSlots && (nSlot < DROP_MISC_FIRST || nSlot > DROP_MISC_LAST)) {
            continue;
        }
        if (!pile.Take()) {
            return ACTION_FAILED;
        }
        UnequipSlot(static_cast<SHORT>(nSlot));
        pile.Place(pItem);
        m_equipment.m_items[nSlot] = nullptr;
    }
    SelectWeaponAbility(SLOT_FIST, 0, FALSE, TRUE);
    if (m_baseStats.m_gold != 0) {
        if (!pile.Take()) {
            return ACTION_FAILED;
        }
        // The purse as stacks of at most 65,535 (a stack's count is 16 bits): none of it is lost.
        DWORD nGold = m_baseStats.m_gold;
        while (nGold != 0) {
            const DWORD nStack = std::min(nGold, DROP_GOLD_PER_STACK);
            pile.Place(new CItem(CResRef(CItem::GOLD_ITEM), static_cast<WORD>(nStack), 0, 0, 0, 0));
            nGold -= nStack;
        }
        m_baseStats.m_gold = 0;
        m_derivedStats.m_nGold = 0;
    }
    if (!pile.IsTaken()) {
        return ACTION_DONE;
    }
    if (SessionServices::InSession() && IsControlledHere()) {
        SendEquipment(*this);
    }
    EmptyQuickButtons(*this);
    pile.Release();
    return ACTION_DONE;
}

SHORT CGameSprite::GiveItemsToParty()
{
    COmnGame* pGame = DropGame();
    for (INT nSlot = 0; nSlot < SLOT_COUNT; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (nSlot == SLOT_FIST || !IsMovableItem(pItem)) {
            continue;
        }
        UnequipSlot(static_cast<SHORT>(nSlot));
        m_equipment.m_items[nSlot] = nullptr;
        BOOL bPlaced = FALSE;
        for (SHORT n = 0; pGame != nullptr && n < pGame->m_nCharacters && !bPlaced; n++) {
            bPlaced = OfferToMember(*pGame, pGame->m_characters[n], pItem);
        }
        if (!bPlaced) {
            GiveItemToContainer(pItem);
        }
    }
    return ACTION_DONE;
}

SHORT CGameSprite::GiveItem(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_SPRITE) {
        return ACTION_FAILED;
    }
    auto* pReceiver = static_cast<CGameSprite*>(pTarget);
    if (!pReceiver->m_bScheduled || !pReceiver->m_bEnabled || !pReceiver->m_bActive) {
        return ACTION_FAILED;
    }
    const CResRef name(m_curAction.GetString1());
    CItem* pItem = nullptr;
    const SHORT nSlot = FindItem(name, 0, FALSE, FALSE);
    if (nSlot != -1) {
        pItem = m_equipment.m_items[nSlot];
        UnequipSlot(nSlot);
        m_equipment.m_items[nSlot] = nullptr;
    } else {
        pItem = RemoveItemFromBags(name);
        if (pItem == nullptr) {
            return ACTION_FAILED;
        }
    }
    COmnGame* pGame = DropGame();
    if (pGame != nullptr && pGame->GetCharacterPortraitNum(pReceiver->m_id) != -1) {
        pGame->FeedBack(DROP_FEEDBACK_RECEIVED, 0);
    }
    // The message carries its own copy; this one is deleted later on the render path.
    CMessage* pMessage = new CMessageGiveItem(*pItem, m_id, pReceiver->m_id);
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
    DropSend(pMessage);
    return ACTION_DONE;
}

SHORT CGameSprite::DropItem(SHORT nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || nSlot == SLOT_FIST) {
        return ACTION_FAILED;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    if (!IsMovableItem(pItem) || (pItem->GetFlagsFile() & DROP_ITM_FLAG_1) != 0) {
        return ACTION_FAILED;
    }
    m_equipment.m_items[nSlot] = nullptr;
    pItem->Unequip(this, nSlot, TRUE, FALSE);
    GiveItemToContainer(pItem);
    return ACTION_DONE;
}
