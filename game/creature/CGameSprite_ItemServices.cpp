// CGameSprite: the item services that later work builds in full. TEMPORARY (a later issue:
// creature action handlers II: dropping items and the ground pile); see the header's "item
// services of later work" block.
#include "CGameSprite.h"

#include "CItem.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

namespace {

constexpr DWORD ITM_FLAG_FIXED = 0x01;
constexpr DWORD ITM_FLAG_DROPPABLE = 0x04;
constexpr DWORD ITEM_FLAG_UNDROPPABLE = 0x08;

} // namespace

SHORT CGameSprite::DropItem(SHORT nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || nSlot == SLOT_FIST) {
        return ACTION_FAILED;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    if (pItem == nullptr) {
        return ACTION_FAILED;
    }
    const DWORD dwFlags = pItem->GetFlagsFile();
    if ((dwFlags & ITM_FLAG_DROPPABLE) == 0 || (dwFlags & ITM_FLAG_FIXED) != 0
        || (pItem->GetFlags() & ITEM_FLAG_UNDROPPABLE) != 0) {
        return ACTION_FAILED;
    }
    m_equipment.m_items[nSlot] = nullptr;
    pItem->Unequip(this, nSlot, TRUE, FALSE);
    CStandInLog::Add("CGameSprite::DropItem %ld %d", static_cast<long>(m_id), static_cast<int>(nSlot));
    GiveItemToContainer(pItem);
    return ACTION_DONE;
}

void CGameSprite::GiveItemToContainer(CItem* pItem)
{
    if (pItem == nullptr) {
        return;
    }
    CStandInLog::Add("CGameSprite::GiveItemToContainer %ld %s", static_cast<long>(m_id),
        pItem->GetResRef().GetTerminated().c_str());
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
}
