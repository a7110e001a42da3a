// CMessageGiveItem: hands a creature a copy of an item; the creature puts it into its first free
// inventory slot (or, with none free, into the ground pile at its feet).
//
// TEMPORARY stand-in (message families I and II): it runs where the creature is controlled (here
// outside a session); its body does not travel to other machines yet.
#pragma once

#include <memory>

#include "CGameAIBase.h"
#include "CGameObject.h"
#include "CItem.h"
#include "CMessage.h"

class CMessageGiveItem : public CMessage {
public:
    // Keeps its own copy of the item.
    CMessageGiveItem(const CItem& item, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_pItem(new CItem(item))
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
        static_cast<CGameAIBase*>(pTarget)->AddItemToInventory(m_pItem.release(), TRUE, TRUE, 1, FALSE);
    }

    std::unique_ptr<CItem> m_pItem;
};
