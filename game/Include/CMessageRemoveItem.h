// CMessageRemoveItem: takes the item out of one equipment slot of a creature (message 'C',
// subtype 34).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only, on this
// machine's creature (the item leaves its slot and is deleted).
#pragma once

#include "CGameObject.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessage.h"

class CMessageRemoveItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 34;

    CMessageRemoveItem(SHORT nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override
    {
        if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE || m_nSlot < 0
            || m_nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
            return;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
        if (pSprite->m_equipment.m_items[m_nSlot] == nullptr) {
            return;
        }
        pSprite->UnequipSlot(m_nSlot);
        delete pSprite->m_equipment.m_items[m_nSlot];
        pSprite->m_equipment.m_items[m_nSlot] = nullptr;
    }

    SHORT m_nSlot;
};
