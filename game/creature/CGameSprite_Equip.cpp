// CGameSprite: equipping and unequipping the worn items, the wielded weapon and its launcher; item
// queries by resref in the slots and in bags; carried weight; the effects a weapon hit delivers.
//
// Bags are items of item type 36; their contents are stores the game object keeps, asked for here
// slot by slot.
#include "CGameSprite.h"

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"
#include "TsLog.h"

namespace {

// Works on one shared table, m_equipment.m_items, with m_selectedWeapon and
// m_selectedWeaponAbility marking what is wielded. Equipping and unequipping walk the worn slots
// in a fixed order, then the wielded item, then the launcher its current ability calls for. The
// bag functions find bags in that same table and pass each bag's resref to the game object, so
// they report nothing found or done while there is no game. For a hit, the effects of the weapon,
// of its launcher and of the active statistics all go through one routing step, which picks the
// receiver by target code.
constexpr WORD ITEM_TYPE_BAG = 36;
// The only ability type for which GetLauncher looks for a launcher; other types end its search at
// once.
constexpr BYTE ABILITY_TYPE_RANGED = 2;
// The item type of the launcher each launcher requirement (1 bow, 2 crossbow, 3 sling) needs.
constexpr WORD LAUNCHER_ITEM_TYPES[4] = { 0, 15, 27, 18 };
// The byte of an item ability that holds its launcher requirement (byte 16).
constexpr DWORD ABILITY_LAUNCHER_REQUIREMENT = 0x10;
// The worn slots in the order they are equipped and unequipped: helmet, armour, shield,
// gauntlets, left ring, right ring, amulet, belt, boots, cloak.
constexpr BYTE EQUIP_ORDER[10] = { 6, 1, 9, 5, 7, 8, 0, 2, 3, 4 };

// Null until the engine object exists, so each caller tests the result before using a bag.
COmnGame* EquipGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void EquipLog(const CString& sLine)
{
    if (!g_bLoggingOn) {
        return;
    }
    // Flushed after each line, so the text is handed on even if the program stops soon afterwards.
    LogWrite(&g_logFile, &sLine);
    LogFlush(&g_logFile);
}

// Whether the item's resref equals the name (at most 8 characters, without regard to case).
BOOL SameItem(const CItem* pItem, const CResRef& name)
{
    // An empty slot counts as no match, which lets callers pass slot contents without testing them
    // first.
    return pItem != nullptr && pItem->GetResRef() == name;
}

} // namespace

// ---- equipping -------------------------------------------------------------------------------

void CGameSprite::EquipAll(BOOL bAnimationOnly)
{
    // Inside an item's own equipping (an effect that changes the body), that outer equipping
    // puts the animation parts on once more when it ends.
    if (m_bEquipping) {
        m_bEquipAgain = TRUE;
    }
    // Worn items go on before the weapon and the launcher, in the order of the table and not by
    // slot number: slot 6 first, slot 4 last.
    for (BYTE nSlot : EQUIP_ORDER) {
        if (CItem* pItem = m_equipment.m_items[nSlot]) {
            pItem->Equip(this, nSlot, bAnimationOnly);
        }
    }
    // The selection is an unsigned byte that may lie outside the item table; such a value means
    // there is nothing to wield, and the worn items stay equipped.
    const BYTE nWielded = m_equipment.m_selectedWeapon;
    if (nWielded >= CGameSpriteEquipment::NUM_SLOTS) {
        return;
    }
    CItem* pWielded = m_equipment.m_items[nWielded];
    if (pWielded == nullptr) {
        return;
    }
    pWielded->Equip(this, nWielded, bAnimationOnly);
    SHORT nLauncherSlot = -1;
    // The launcher is derived from the wielded item's selected ability, so it is looked up anew
    // here and not remembered anywhere.
    if (CItem* pLauncher = GetWieldedLauncher(&nLauncherSlot)) {
        pLauncher->Equip(this, nLauncherSlot, bAnimationOnly);
    }
}

// Mirrors EquipAll slot for slot and takes items off without removing them from the table. The
// selected weapon is left as it is, so a following EquipAll finds the same weapon and launcher
// again.
void CGameSprite::UnequipAll(BOOL bAnimationOnly)
{
    for (BYTE nSlot : EQUIP_ORDER) {
        if (CItem* pItem = m_equipment.m_items[nSlot]) {
            pItem->Unequip(this, nSlot, TRUE, bAnimationOnly);
        }
    }
    const BYTE nWielded = m_equipment.m_selectedWeapon;
    if (nWielded >= CGameSpriteEquipment::NUM_SLOTS) {
        return;
    }
    CItem* pWielded = m_equipment.m_items[nWielded];
    if (pWielded == nullptr) {
        return;
    }
    pWielded->Unequip(this, nWielded, TRUE, bAnimationOnly);
    SHORT nLauncherSlot = -1;
    if (CItem* pLauncher = GetWieldedLauncher(&nLauncherSlot)) {
        pLauncher->Unequip(this, nLauncherSlot, TRUE, bAnimationOnly);
    }
}

// Finds the launcher for the selected ability of the wielded item. Test the returned pointer, not
// the slot: the slot stays -1 if there is no usable weapon or ability, but once GetLauncher has
// run it can hold a slot number even though the result is null. pSlot must not be null here.
CItem* CGameSprite::GetWieldedLauncher(SHORT* pSlot)
{
    *pSlot = -1;
    const BYTE nWielded = m_equipment.m_selectedWeapon;
    CItem* pWielded = nWielded < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nWielded] : nullptr;
    if (pWielded == nullptr || !pWielded->Demand()) {
        return nullptr;
    }
    const CItemAbilityView ability = pWielded->GetAbility(m_equipment.m_selectedWeaponAbility);
    // The ability view reads the weapon's own data, so the search has to finish before the weapon
    // is released. The launcher itself is returned without a Demand; a caller that needs its data
    // must demand it.
    CItem* pLauncher = ability ? GetLauncher(ability.GetBytes(), pSlot) : nullptr;
    pWielded->Release();
    return pLauncher;
}

// Equips a single worn slot. Weapon and quiver slots pass the checks but are left alone, since
// wielding goes through the weapon selection.
void CGameSprite::EquipSlot(SHORT nSlot)
{
    // The range is tested before the slot is read; the order of these conditions keeps the index
    // valid.
    if (nSlot < 0 || nSlot >= SLOT_COUNT || m_equipment.m_items[nSlot] == nullptr) {
        return;
    }
    if (nSlot < CGameSpriteEquipment::NUM_WORN_SLOTS) {
        m_equipment.m_items[nSlot]->Equip(this, nSlot, FALSE);
        // EquipAll raises this flag when it runs while m_bEquipping is set, so finding it here
        // means the item's equipping reached EquipAll; the statistics are then marked for a
        // refresh.
        if (m_bEquipAgain) {
            m_bRefreshStats = TRUE;
        }
    }
}

// Worn items come off directly. A quiver or weapon slot is acted on only if it is the selected
// one, because other such slots are not in use; the creature then falls back to its fist.
void CGameSprite::UnequipSlot(SHORT nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT || m_equipment.m_items[nSlot] == nullptr) {
        return;
    }
    if (nSlot < CGameSpriteEquipment::NUM_WORN_SLOTS) {
        m_equipment.m_items[nSlot]->Unequip(this, nSlot, TRUE, FALSE);
        return;
    }
    const BOOL bQuiver = nSlot >= CGameSpriteEquipment::SLOT_AMMO && nSlot < CGameSpriteEquipment::SLOT_MISC;
    const BOOL bWeapon = nSlot >= CGameSpriteEquipment::SLOT_WEAPON;
    if ((!bQuiver && !bWeapon) || nSlot != m_equipment.m_selectedWeapon) {
        return;
    }
    m_equipment.m_items[nSlot]->Unequip(this, nSlot, TRUE, FALSE);
    // Looked up while the weapon is still selected and still in its slot. After the switch to the
    // fist below, the launcher could no longer be derived from it.
    SHORT nLauncherSlot = -1;
    if (CItem* pLauncher = GetWieldedLauncher(&nLauncherSlot)) {
        pLauncher->Unequip(this, nLauncherSlot, TRUE, FALSE);
    }
    SelectWeaponAbility(SLOT_FIST, 0, FALSE, TRUE);
}

// Searches the weapon slots for the first item of the type that a ranged ability requires. For
// example, requirement 2 selects item type 27. Without a match the result is null, yet *pSlot
// holds the last slot looked at, or 0 if the search never began. pSlot may be null.
CItem* CGameSprite::GetLauncher(const BYTE* pAbility, SHORT* pSlot)
{
    if (pSlot != nullptr) {
        *pSlot = 0;
    }
    const CItemAbilityView ability(pAbility);
    if (!ability || ability.GetType() != ABILITY_TYPE_RANGED) {
        return nullptr;
    }
    const BYTE nRequirement = pAbility[ABILITY_LAUNCHER_REQUIREMENT];
    // Entry 0 of the table is a filler, so the usable requirements are 1 to 3; this test also
    // keeps the index below inside the table.
    if (nRequirement == 0 || nRequirement >= sizeof(LAUNCHER_ITEM_TYPES) / sizeof(LAUNCHER_ITEM_TYPES[0])) {
        return nullptr;
    }
    for (SHORT nSlot = CGameSpriteEquipment::SLOT_WEAPON; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        if (pSlot != nullptr) {
            *pSlot = nSlot;
        }
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem != nullptr && pItem->GetItemType() == LAUNCHER_ITEM_TYPES[nRequirement]) {
            return pItem;
        }
    }
    return nullptr;
}

// ---- item queries ----------------------------------------------------------------------------

SHORT CGameSprite::FindItem(const CResRef& item, INT nSkip, BOOL bSkipInventory, BOOL bOnlyWieldedWeapon) const
{
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        // Slots dropped by either filter are passed over before the name is compared, so a match
        // in them does not use up nSkip.
        if (bSkipInventory && nSlot >= 18 && nSlot <= 34) {
            continue;
        }
        if (bOnlyWieldedWeapon && nSlot >= CGameSpriteEquipment::SLOT_WEAPON && nSlot != m_equipment.m_selectedWeapon) {
            continue;
        }
        if (!SameItem(m_equipment.m_items[nSlot], item)) {
            continue;
        }
        // nSkip counts the matches to pass over: with 0 or less the first match is returned, with
        // 1 the second. The result is -1 if fewer matches exist.
        if (nSkip < 1) {
            return nSlot;
        }
        nSkip--;
    }
    return -1;
}

// Adds up the item over all slots, without looking into bags.
WORD CGameSprite::CountItem(const CResRef& item)
{
    WORD nCount = 0;
    for (CItem* pItem : m_equipment.m_items) {
        if (!SameItem(pItem, item)) {
            continue;
        }
        // An item that cannot stack counts as one; a stack counts by its first usage count. Two
        // single items and a stack of 20 give 22.
        nCount = static_cast<WORD>(nCount + (pItem->GetMaxStackAmount() < 2 ? 1 : pItem->GetUsageCount(0)));
    }
    return nCount;
}

// Returns the slot of the bag at which the running total over the bags reaches nCount, not a bag
// that holds them all. With nCount 3 and two bags holding 2 each, the need goes 3, 1, -1 and the
// second bag's slot is returned.
SHORT CGameSprite::FindItemInBags(const CResRef& item, INT nCount, BOOL bIdentifiedOnly)
{
    COmnGame* pGame = EquipGame();
    if (pGame == nullptr) {
        return -1;
    }
    // A count of zero or less is treated as one, otherwise the first bag would satisfy it even
    // when empty.
    LONG nNeeded = nCount < 1 ? 1 : nCount;
    for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pBag = m_equipment.m_items[nSlot];
        if (pBag == nullptr || pBag->GetItemType() != ITEM_TYPE_BAG) {
            continue;
        }
        nNeeded -= pGame->FindItemInBag(pBag->GetResRef(), item, bIdentifiedOnly);
        if (nNeeded <= 0) {
            return nSlot;
        }
    }
    return -1;
}

// Sums the item over all bags, unidentified ones included, as the identified-only switch is passed
// as FALSE.
INT CGameSprite::CountItemInBags(const CResRef& item)
{
    COmnGame* pGame = EquipGame();
    INT nCount = 0;
    if (pGame == nullptr) {
        return 0;
    }
    for (CItem* pBag : m_equipment.m_items) {
        if (pBag != nullptr && pBag->GetItemType() == ITEM_TYPE_BAG) {
            nCount += pGame->FindItemInBag(pBag->GetResRef(), item, FALSE);
        }
    }
    return nCount;
}

// With nSlot -1 the bags are tried in slot order until one accepts the item; otherwise only the
// bag in that slot is tried. FALSE means that no bag took it. The reason reported in error is not
// passed on to the caller.
BOOL CGameSprite::AddItemToBags(CItem* pItem, SHORT nSlot)
{
    COmnGame* pGame = EquipGame();
    if (pGame == nullptr || pItem == nullptr) {
        return FALSE;
    }
    STRREF error = -1;
    if (nSlot != -1) {
        if (nSlot < 0 || nSlot >= SLOT_COUNT) {
            return FALSE;
        }
        CItem* pBag = m_equipment.m_items[nSlot];
        if (pBag == nullptr || pBag->GetItemType() != ITEM_TYPE_BAG) {
            return FALSE;
        }
        return pGame->AddItemToBag(pBag->GetResRef(), pItem, &error);
    }
    BOOL bResult = FALSE;
    for (CItem* pBag : m_equipment.m_items) {
        if (pBag != nullptr && pBag->GetItemType() == ITEM_TYPE_BAG) {
            bResult = pGame->AddItemToBag(pBag->GetResRef(), pItem, &error);
            if (bResult) {
                break;
            }
        }
    }
    return bResult;
}

// Returns how many were really taken, which may be fewer than asked. A slot other than -1 limits
// the search to that one bag.
WORD CGameSprite::TakeItemFromBags(const CResRef& item, INT nCount, SHORT nSlot)
{
    COmnGame* pGame = EquipGame();
    if (pGame == nullptr || nCount < 1) {
        return 0;
    }
    // Does no range check of its own, so the index must be tested before the call, as both uses
    // below do.
    auto bagAt = [this](SHORT n) -> CItem* {
        CItem* pBag = m_equipment.m_items[n];
        return pBag != nullptr && pBag->GetItemType() == ITEM_TYPE_BAG ? pBag : nullptr;
    };
    // Capped at 65535 so that a larger request does not wrap to a small number in the 16-bit
    // count.
    const WORD nWanted = static_cast<WORD>(std::min<INT>(nCount, 0xFFFF));
    if (nSlot != -1) {
        if (nSlot < 0 || nSlot >= SLOT_COUNT || bagAt(nSlot) == nullptr) {
            return 0;
        }
        return pGame->TakeItemFromBag(bagAt(nSlot)->GetResRef(), item, nWanted);
    }
    WORD nTaken = 0;
    for (SHORT n = 0; n < CGameSpriteEquipment::NUM_SLOTS && nTaken < nWanted; n++) {
        if (CItem* pBag = bagAt(n)) {
            // Each bag is asked only for the remainder: if 5 are wanted and the first bag gives 2,
            // the next is asked for 3.
            nTaken = static_cast<WORD>(nTaken + pGame->TakeItemFromBag(pBag->GetResRef(), item, nWanted - nTaken));
        }
    }
    return nTaken;
}

// Stops at the first bag that reports success, so at most one bag is changed; FALSE means that
// none reported it.
BOOL CGameSprite::ChangeItemChargesInBags(const CResRef& item, SHORT nDelta, SHORT nAbility)
{
    COmnGame* pGame = EquipGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    for (CItem* pBag : m_equipment.m_items) {
        if (pBag != nullptr && pBag->GetItemType() == ITEM_TYPE_BAG
            && pGame->RemoveBagItemCharges(pBag->GetResRef(), item, nDelta, nAbility)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Hands back the item from the first bag that yields one, or null; later bags are then left
// untouched.
CItem* CGameSprite::RemoveItemFromBags(const CResRef& item)
{
    COmnGame* pGame = EquipGame();
    if (pGame == nullptr) {
        return nullptr;
    }
    for (CItem* pBag : m_equipment.m_items) {
        if (pBag != nullptr && pBag->GetItemType() == ITEM_TYPE_BAG) {
            if (CItem* pItem = pGame->RemoveItemFromBag(pBag->GetResRef(), item)) {
                return pItem;
            }
        }
    }
    return nullptr;
}

// Each occupied slot adds its item's GetWeight once. No stack count is multiplied in and no bag
// contents are looked up here.
DWORD CGameSprite::GetTotalItemWeight()
{
    DWORD nWeight = 0;
    for (CItem* pItem : m_equipment.m_items) {
        if (pItem != nullptr) {
            nWeight += pItem->GetWeight();
        }
    }
    return nWeight;
}

// Either pointer may be null if that number is not wanted. The count covers slots 18 to 33, which
// are the 16 slots reported as the maximum.
void CGameSprite::GetNumInventoryItems(INT* pCount, INT* pMax)
{
    if (pMax != nullptr) {
        *pMax = 16;
    }
    if (pCount != nullptr) {
        *pCount = 0;
        for (INT nSlot = 18; nSlot <= 33; nSlot++) {
            if (m_equipment.m_items[nSlot] != nullptr) {
                (*pCount)++;
            }
        }
    }
}

// ---- the effects of a hit --------------------------------------------------------------------

void CGameSprite::AddWeaponEffectsToProjectile(
    CProjectile* pProjectile, CItem* pWeapon, SHORT nAbility, const CPoint& ptTarget, LONG targetId)
{
    // The Demand here is paired with a Release on each way out below; the weapon's ability data is
    // read only between the two.
    if (pWeapon == nullptr || !pWeapon->Demand()) {
        return;
    }
    const CItemAbilityView ability = pWeapon->GetAbility(nAbility);
    if (!ability) {
        pWeapon->Release();
        return;
    }
    SHORT nLauncherSlot = -1;
    CItem* pLauncher = GetLauncher(ability.GetBytes(), &nLauncherSlot);
    // A launcher whose data cannot be had is dropped from the hit, so it adds no effects and is
    // not released later; the weapon's own effects still go out.
    if (pLauncher != nullptr && !pLauncher->Demand()) {
        pLauncher = nullptr;
    }
    // bFromList: an effect of the hit-effect list, for which target code 2 and codes outside the
    // table go into the projectile.
    auto deliver = [this, pProjectile, &ptTarget, targetId](CGameEffect* pEffect, BOOL bFromList) {
        // Source and target are stamped before the routing, since every receiver gets the effect
        // in this state. The lambda owns pEffect from here: each path hands it on or deletes it.
        pEffect->m_sourceX = m_pos.x;
        pEffect->m_sourceY = m_pos.y;
        pEffect->m_sourceId = m_id;
        pEffect->m_sourceTarget = targetId;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        const DWORD nType = pEffect->m_targetType;
        switch (nType) {
        case 1:
            if (g_pTavrelTessel != nullptr) {
                // Code 1 returns to the creature itself as a message addressed to its own id, so
                // the effect is queued and not applied within this call.
                g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddEffect(m_id, m_id, pEffect, 0), FALSE);
            } else {
                delete pEffect;
            }
            return;
        case 2:
            break;
        case 9:
            pEffect->m_effectFlags |= 0x2;
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            pEffect->m_effectFlags |= 0x4;
            // Code 6 depends on who strikes: a party member's effect goes to the party, while
            // another creature's goes through its area, selected by its own specifics value.
            if (nType == 3 || (nType == 6 && SwingRules::IsPartyMember(*this))) {
                ApplyEffectToParty(pEffect);
            } else if (m_pArea != nullptr) {
                if (nType == 4) {
                    m_pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, nullptr);
                } else if (nType == 5) {
                    m_pArea->ApplyEffectToObjects(pEffect, TRUE, FALSE, 0, nullptr);
                } else if (nType == 6) {
                    m_pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, m_typeAI.GetSpecifics(), nullptr);
                } else if (nType == 8) {
                    m_pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, this);
                }
            }
            // The object given to the party or the area is still owned here and is deleted
            // afterwards, also when the creature is in no area and nothing was applied.
            delete pEffect;
            return;
        default:
            if (!bFromList) {
                // The item's effect names no receiver: it is dropped.
                CString sLine;
                sLine.Format("Tavrel: a weapon effect of target code %lu is dropped\n",
                    static_cast<unsigned long>(nType));
                EquipLog(sLine);
                delete pEffect;
                return;
            }
            break;
        }
        // Reached by codes 2 and 9, and by unlisted codes from the hit-effect list. Without a
        // projectile there is no carrier, so the effect is deleted.
        if (pProjectile != nullptr) {
            pProjectile->AddEffect(pEffect);
        } else {
            delete pEffect;
        }
    };
    const WORD nEffects = ability.GetEffectCount();
    for (WORD m = 0; m < nEffects; m++) {
        if (CGameEffect* pEffect = pWeapon->GetAbilityEffect(nAbility, m, this)) {
            deliver(pEffect, FALSE);
        }
    }
    pWeapon->Release();
    if (pLauncher != nullptr) {
        // The launcher always contributes its ability 0, whichever ability of the weapon was used.
        const WORD nLauncherEffects = pLauncher->GetAbility(0).GetEffectCount();
        for (WORD m = 0; m < nLauncherEffects; m++) {
            if (CGameEffect* pEffect = pLauncher->GetAbilityEffect(0, m, this)) {
                deliver(pEffect, FALSE);
            }
        }
        pLauncher->Release();
    }
    // The hit effects the statistics carry (the list effect 249 fills) go with every hit.
    CDerivedEffectList& hitEffects = GetActiveStats()->m_resourceEffects2;
    POSITION pos = hitEffects.GetHeadPosition();
    while (pos != nullptr) {
        CGameEffect* pEffect = static_cast<CGameEffect*>(hitEffects.GetNext(pos));
        if (pEffect != nullptr) {
            // The statistics keep their own effects for later hits, so a copy is delivered; the
            // routing may delete whatever it is given.
            if (CGameEffect* pCopy = pEffect->Copy()) {
                deliver(pCopy, TRUE);
            }
        }
    }
}
