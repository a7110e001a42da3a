// CMessageSetContainerItem (TEMPORARY (message families I and II); see the header).
#include "CMessageSetContainerItem.h"

#include "CGameContainer.h"
#include "CMessageContainerItems.h"
#include "SessionServices.h"

// Puts a copy of the message's item, or nothing when its resource name is empty, into one slot of
// a container. A negative slot such as -1 becomes SLOT_APPEND.
void CMessageSetContainerItem::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_CONTAINER) {
        return;
    }
    CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
    CItem* pItem = m_item.m_itemId.IsEmpty() ? nullptr : new CItem(m_item);
    pContainer->SetItem(m_nSlot < 0 ? CGameContainer::SLOT_APPEND : m_nSlot, pItem);
    // The slot is set first, so both the compression and the slot count sent below already reflect
    // the change.
    if (m_bCompress == 1) {
        pContainer->CompressContents();
    } else {
        SessionServices::SendGameMessage(new CMessageContainerItems(
            static_cast<DWORD>(pContainer->GetSlotCount()), pContainer->GetId(), pContainer->GetId()));
    }
}
