// CGameSprite: the item services that later work builds in full. TEMPORARY (the creature-completion
// issue: the action bar, quick slots and the equipping of one slot; a later issue: creature action
// handlers II: dropping items and the ground pile); see the header's "item services of later
// work" block.
#include "CGameSprite.h"

#include "CItem.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

namespace {

constexpr DWORD ITM_FLAG_FIXED = 0x01;
constexpr DWORD ITM_FLAG_DROPPABLE = 0x04;
constexpr DWORD ITEM_FLAG_UNDROPPABLE = 0x08;
constexpr BYTE ABILITY_TYPE_ITEM = 2;

} // namespace

void CGameSprite::RefreshQuickSlots(BYTE nType, SHORT nSlot, SHORT nAbility, SHORT nCount, BOOL bClear)
{
    CStandInLog::Add("CGameSprite::RefreshQuickSlots %ld %d %d %d %d %d", static_cast<long>(m_id),
        static_cast<int>(nType), static_cast<int>(nSlot), static_cast<int>(nAbility), static_cast<int>(nCount),
        static_cast<int>(bClear));
    if (nType != ABILITY_TYPE_ITEM || !bClear) {
        return;
    }
    for (CButtonData& button : m_quickWeapons) {
        if (button.m_abilityId.m_slot == nSlot && button.m_abilityId.m_ability == nAbility) {
            button = CButtonData();
        }
    }
    for (CButtonData& button : m_quickItems) {
        if (button.m_abilityId.m_slot == nSlot && button.m_abilityId.m_ability == nAbility) {
            button = CButtonData();
        }
    }
}

SHORT CGameSprite::GetLauncherSlot(SHORT /*nSlot*/, SHORT /*nAbility*/) { return -1; }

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
