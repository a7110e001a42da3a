// CGameSprite: choosing what the creature wields and wears without the inventory screen: the best
// melee weapon, a ranged attack, the ammunition of a launcher, and a worn slot filled from the
// backpack.
#include "CGameSprite.h"

#include "CButtonData.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CTavrelTessel.h"

namespace {

constexpr INT CHOOSE_SLOT_CREATED_WEAPON = 34;
constexpr INT CHOOSE_NUM_AMMO = 4;
constexpr INT CHOOSE_NUM_WEAPONS = 4;
constexpr INT CHOOSE_LAST_SLOT = CGameSprite::SLOT_COUNT - 1;
constexpr BYTE CHOOSE_ATTACK_MELEE = 1;
constexpr BYTE CHOOSE_ATTACK_RANGED = 2;
// The ability record's launcher code (byte 0x10): 3 is a sling, the one launcher used beside a
// shield.
constexpr DWORD CHOOSE_LAUNCHER_CODE = 0x10;
constexpr BYTE CHOOSE_LAUNCHER_SLING = 3;
constexpr WORD CHOOSE_TYPE_SHIELD = 12;
// The inventory's item location of weapon abilities (GetItemAbilityList's second argument).
constexpr SHORT CHOOSE_LOCATION_WEAPON = 1;
// Its third: every usable ability of the item.
constexpr SHORT CHOOSE_ALL_ABILITIES = -1;
constexpr BYTE CHOOSE_BAR_ANY = 255;
// The candidate slots of action 258: the miscellaneous slots outside the party, the backpack in it.
constexpr INT CHOOSE_FILL_FIRST = 15;
constexpr INT CHOOSE_FILL_LAST = 34;
constexpr INT CHOOSE_FILL_PARTY_FIRST = 18;
constexpr INT CHOOSE_FILL_PARTY_LAST = 33;

COmnGame* ChooseGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL ChooseInParty(CGameSprite& sprite)
{
    COmnGame* pGame = ChooseGame();
    return pGame != nullptr && pGame->GetCharacterPortraitNum(sprite.m_id) != -1;
}

// Whether the item's first ability shoots and may be used now: a ranged ability, a sling or no
// shield, and its launcher at hand (or none needed).
BOOL QualifiesForRanged(CGameSprite& sprite, CItem* pItem, BOOL bHasShield)
{
    if (pItem == nullptr || !pItem->Demand()) {
        return FALSE;
    }
    const CItemAbilityView ability = pItem->GetAbility(0);
    const BOOL bFits = ability && ability.GetType() == CHOOSE_ATTACK_RANGED
        && (ability.GetBytes()[CHOOSE_LAUNCHER_CODE] == CHOOSE_LAUNCHER_SLING || !bHasShield)
        && sprite.CheckLauncher(ability.GetBytes(), nullptr);
    pItem->Release();
    return bFits;
}

// The quick-weapon button of a weapon slot (none for -1) takes the first entry of the quiver
// slot's list; FALSE when nothing was copied. A list of several entries (ammunition of more than
// one usable ability) uses its first with one log line.
BOOL CopyQuiverButton(CGameSprite& sprite, INT nQuiverSlot, INT nWeaponSlot)
{
    CButtonDataList* pList = sprite.GetItemAbilityList(
        static_cast<SHORT>(nQuiverSlot), CHOOSE_LOCATION_WEAPON, CHOOSE_ALL_ABILITIES);
    if (pList->GetCount() > 1) {
        CString sWhat;
        sWhat.Format("%ld quiver slot %d lists %d abilities; the first is used",
            static_cast<long>(sprite.m_id), nQuiverSlot, static_cast<int>(pList->GetCount()));
        CGameSprite::LogItemRefusal(sWhat);
    }
    CButtonData* pFirst = pList->GetRecord(0);
    const INT nButton = nWeaponSlot - CGameSprite::SLOT_WEAPON;
    const BOOL bCopied = pFirst != nullptr && nButton >= 0 && nButton < CGameSprite::NUM_QUICK_WEAPONS;
    if (bCopied) {
        sprite.m_quickWeapons[nButton] = *pFirst;
    }
    delete pList;
    return bCopied;
}

} // namespace

SHORT CGameSprite::EquipBestMeleeWeapon()
{
    if (m_equipment.m_items[CHOOSE_SLOT_CREATED_WEAPON] != nullptr) {
        return ACTION_FAILED;
    }
    SHORT nBest = 0;
    INT nBestSlot = -1;
    INT nBestAbility = -1;
    for (INT nSlot = SLOT_WEAPON; nSlot < SLOT_WEAPON + CHOOSE_NUM_WEAPONS; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem == nullptr || !pItem->Demand()) {
            continue;
        }
        const INT nCount = pItem->GetAbilityCount();
        for (INT j = 0; j < nCount; j++) {
            const CItemAbilityView ability = pItem->GetAbility(j);
            if (!ability || ability.GetType() != CHOOSE_ATTACK_MELEE) {
                continue;
            }
            // Kept as the record's signed 16 bits; a tie goes to the later ability and slot.
            const SHORT nValue = static_cast<SHORT>(
                ability.GetDamageDiceCount() * ability.GetDamageDiceSize() + ability.GetDamageBonus());
            if (nValue >= nBest) {
                nBest = nValue;
                nBestSlot = nSlot;
                nBestAbility = j;
            }
        }
        pItem->Release();
    }
    if (nBestSlot == -1) {
        SelectWeaponAbility(SLOT_FIST, 0, TRUE, TRUE);
    } else {
        SelectWeaponAbility(static_cast<BYTE>(nBestSlot), static_cast<BYTE>(nBestAbility), TRUE, TRUE);
    }
    return ACTION_DONE;
}

SHORT CGameSprite::EquipRangedWeapon()
{
    CItem** aItems = m_equipment.m_items;
    if (aItems[CHOOSE_SLOT_CREATED_WEAPON] != nullptr) {
        return ACTION_FAILED;
    }
    CItem* pShield = aItems[SLOT_SHIELD];
    if (pShield != nullptr && pShield->GetItemType() != CHOOSE_TYPE_SHIELD) {
        return ACTION_FAILED;
    }
    const BOOL bHasShield = pShield != nullptr;
    if (ChooseInParty(*this) && m_equipment.m_selectedWeapon <= CHOOSE_LAST_SLOT) {
        CItem* pWielded = aItems[m_equipment.m_selectedWeapon];
        BOOL bRanged = FALSE;
        if (pWielded != nullptr && pWielded->Demand()) {
            const CItemAbilityView ability = pWielded->GetAbility(m_equipment.m_selectedWeaponAbility);
            bRanged = ability && ability.GetType() == CHOOSE_ATTACK_RANGED;
            pWielded->Release();
        }
        if (bRanged) {
            return ACTION_DONE;
        }
    }
    for (INT nSlot = SLOT_AMMO; nSlot < SLOT_AMMO + CHOOSE_NUM_AMMO; nSlot++) {
        if (!QualifiesForRanged(*this, aItems[nSlot], bHasShield)) {
            continue;
        }
        const SHORT nLauncherSlot = GetLauncherSlot(static_cast<SHORT>(nSlot), 0);
        SelectWeaponAbility(static_cast<BYTE>(nSlot), 0, TRUE, TRUE);
        // Without a launcher slot the entry has no button to go to.
        CopyQuiverButton(*this, nSlot, nLauncherSlot);
        UpdateButtonArray(CHOOSE_BAR_ANY);
        return ACTION_DONE;
    }
    for (INT nSlot = SLOT_WEAPON; nSlot < SLOT_WEAPON + CHOOSE_NUM_WEAPONS; nSlot++) {
        if (QualifiesForRanged(*this, aItems[nSlot], bHasShield)) {
            SelectWeaponAbility(static_cast<BYTE>(nSlot), 0, TRUE, TRUE);
            return ACTION_DONE;
        }
    }
    EquipBestMeleeWeapon();
    return ACTION_DONE;
}

SHORT CGameSprite::EquipAmmoForLauncher(CItem* pLauncher)
{
    CItem** aItems = m_equipment.m_items;
    INT nBestIndex = -1;
    WORD nMost = 0;
    for (INT n = 0; n < CHOOSE_NUM_AMMO; n++) {
        CItem* pAmmo = aItems[SLOT_AMMO + n];
        if (pAmmo == nullptr || !pAmmo->Demand()) {
            continue;
        }
        const CItemAbilityView ability = pAmmo->GetAbility(0);
        SHORT nLauncherSlot = 0;
        if (ability && ability.GetType() == CHOOSE_ATTACK_RANGED
            && GetLauncher(ability.GetBytes(), &nLauncherSlot) == pLauncher) {
            const WORD nCount = pAmmo->GetUsageCount(0);
            if (nCount > nMost) {
                nBestIndex = n;
                nMost = nCount;
            }
        }
        pAmmo->Release();
    }
    if (nBestIndex == -1) {
        EquipBestMeleeWeapon();
        return ACTION_DONE;
    }
    const INT nAmmoSlot = SLOT_AMMO + nBestIndex;
    SelectWeaponAbility(static_cast<BYTE>(nAmmoSlot), 0, TRUE, TRUE);
    for (INT nSlot = SLOT_WEAPON; nSlot < SLOT_WEAPON + CHOOSE_NUM_WEAPONS; nSlot++) {
        if (aItems[nSlot] == nullptr || aItems[nSlot] != pLauncher) {
            continue;
        }
        if (CopyQuiverButton(*this, nAmmoSlot, nSlot)) {
            CAbilityId none;
            none.m_kind = -1;
            none.m_slot = -1;
            none.m_ability = -1;
            RefreshQuickSlots(&none, 0, FALSE, FALSE);
            UpdateButtonArray(CHOOSE_BAR_ANY);
            break;
        }
    }
    return ACTION_DONE;
}

SHORT CGameSprite::FillSlotFromInventory()
{
    const LONG nTarget = m_curAction.GetSpecificID();
    if (nTarget < 0 || nTarget > CHOOSE_LAST_SLOT) {
        CString sWhat;
        sWhat.Format("%ld action 258 names slot %ld; nothing is moved", static_cast<long>(m_id),
            static_cast<long>(nTarget));
        LogItemRefusal(sWhat);
        return ACTION_DONE;
    }
    COmnGame* pGame = ChooseGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    const INT nFirst = bParty ? CHOOSE_FILL_PARTY_FIRST : CHOOSE_FILL_FIRST;
    const INT nLast = bParty ? CHOOSE_FILL_PARTY_LAST : CHOOSE_FILL_LAST;
    CItem** aItems = m_equipment.m_items;
    const SHORT nSlot = static_cast<SHORT>(nTarget);
    for (INT nCandidate = nFirst; nCandidate <= nLast; nCandidate++) {
        CItem* pCandidate = aItems[nCandidate];
        if (pCandidate == nullptr || nCandidate == nTarget) {
            continue;
        }
        STRREF strError = -1;
        if (!pGame->CheckSpriteItemSlot(this, nSlot, pCandidate, &strError)) {
            continue;
        }
        // Each item found goes in, the one it replaces into the candidate's slot.
        CItem* pPrevious = aItems[nTarget];
        if (pPrevious != nullptr) {
            UnequipSlot(nSlot);
        }
        aItems[nCandidate] = pPrevious;
        aItems[nTarget] = pCandidate;
        EquipSlot(nSlot);
    }
    return ACTION_DONE;
}
