// CMessageMoveItemToQuickSlot: hands a creature a new item that takes the place of an item it
// holds (the slot of the first item of the named resource); without that item the new one goes
// into the creature's inventory.
//
// TEMPORARY stand-in (message families I and II): it runs where the creature is controlled (here
// outside a session); its body does not travel to other machines yet.
#pragma once

#include <memory>

#include "CGameObject.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessage.h"
#include "CResRef.h"

class CMessageMoveItemToQuickSlot : public CMessage {
public:
    // Keeps its own copy of the item.
    CMessageMoveItemToQuickSlot(const CItem& item, const CResRef& replaced, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_pItem(new CItem(item))
        , m_replaced(replaced)
    {
    }

    SHORT GetCommType() const override { return COMM_CONTROLLER; }
    BYTE GetMsgSubType() const override { return 0; }
    void Run(CGameObject* pTarget) override
    {
        if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE
            || m_pItem == nullptr) {
            return;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
        const SHORT nSlot = pSprite->FindItem(m_replaced, 0, FALSE, FALSE);
        if (nSlot < 0) {
            pSprite->AddItemToInventory(m_pItem.release(), TRUE, TRUE, 1, FALSE);
            return;
        }
        pSprite->UnequipSlot(nSlot);
        delete pSprite->m_equipment.m_items[nSlot];
        pSprite->m_equipment.m_items[nSlot] = m_pItem.release();
        pSprite->EquipSlot(nSlot);
    }

    std::unique_ptr<CItem> m_pItem;
    CResRef m_replaced;
};
