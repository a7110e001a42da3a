// CScreenInventory: the item moves between the cursor and the item places.
//
// These are the only road by which the slots, the portraits and the paper doll change items. The
// item rules (what fits where, usability, stacking, asking the host in a session) are the game
// object's; a move picks the game call, keeps the character's quick-weapon and quick-item buttons
// and wielded weapon in step with the new equipment, shows the status line, plays the item sound
// and remembers where the cursor item came from.
#include "CScreenInventory.h"

#include <memory>

#include "CButtonData.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetContainerItem.h"
#include "COmnGame.h"
#include "CScreenInventoryControls.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

constexpr SHORT FIRST_WEAPON_SLOT = 35;

BOOL IsWeaponControl(DWORD nId)
{
    return nId >= 1 && nId <= 4;
}

BOOL IsQuickItemControl(DWORD nId)
{
    return nId >= 5 && nId <= 7;
}

BOOL IsAmmunitionControl(DWORD nId)
{
    return nId >= 15 && nId <= 17;
}

BOOL IsEquipmentControl(DWORD nId)
{
    return (nId >= 1 && nId <= 7) || (nId >= 11 && nId <= 17) || (nId >= 21 && nId <= 26);
}

BOOL IsBackpackControl(DWORD nId)
{
    return nId >= 30 && nId <= 45;
}

BOOL IsGroundControl(DWORD nId)
{
    return nId >= CScreenInventory::CONTROL_GROUND_FIRST && nId <= CScreenInventory::CONTROL_GROUND_LAST;
}

// The quick-weapon button a weapon slot (35 to 38) stands for, -1 for none.
INT QuickWeaponOfSlot(SHORT nSlot)
{
    return nSlot >= FIRST_WEAPON_SLOT ? nSlot - FIRST_WEAPON_SLOT : -1;
}

void SetQuickWeapon(CGameSprite* pSprite, INT nButton, const CButtonData& data)
{
    TESSEL_ASSERT_MSG(nButton >= 0 && nButton < CGameSprite::NUM_QUICK_WEAPONS,
        "buttonNum<CGAMESAVECHARACTER_NUM_QUICK_WEAPONS");
    if (nButton >= 0 && nButton < CGameSprite::NUM_QUICK_WEAPONS) {
        pSprite->m_quickWeapons[nButton] = data;
    }
}

void SetQuickItem(CGameSprite* pSprite, INT nButton, const CButtonData& data)
{
    TESSEL_ASSERT_MSG(nButton >= 0 && nButton < CGameSprite::NUM_QUICK_ITEMS,
        "buttonNum<CGAMESAVECHARACTER_NUM_QUICK_ITEMS");
    if (nButton >= 0 && nButton < CGameSprite::NUM_QUICK_ITEMS) {
        pSprite->m_quickItems[nButton] = data;
    }
}

// The first record of a slot's ability list of a location for ability 0 (an empty record when
// there is none). The list of one ability holds one record, except that an item whose ability is
// a launcher's lists the ammunition of every quiver: an item file can put such an item in a
// quiver or quick-item place, so more than one record is only a warning and the first is taken.
CButtonData FirstAbilityRecord(CGameSprite* pSprite, SHORT nSlot, SHORT nLocation, BOOL bAtMostOne)
{
    std::unique_ptr<CButtonDataList> pList(pSprite->GetItemAbilityList(nSlot, nLocation, 0));
    if (pList == NULL) {
        return CButtonData();
    }
    if (bAtMostOne) {
        TESSEL_WARNING_MSG(pList->GetCount() <= 1, "pList->GetCount() <= 1");
    }
    const CButtonData* pFirst = pList->GetRecord(0);
    return pFirst != NULL ? *pFirst : CButtonData();
}

// After an exchange with an equipment or quick place: the quick buttons and the wielded weapon
// follow what the place holds now. bEmptied: the cursor was empty and the place is empty now.
// nLauncherButtonBefore and nWieldedBefore: for a quiver, the quick-weapon button of the launcher
// that fired its ammunition before the exchange and the wielded slot then (-1 for none).
void KeepQuickButtonsInStep(CGameSprite* pSprite, DWORD nControlId, SHORT nSlot, BOOL bEmptied,
    INT nLauncherButtonBefore, INT nWieldedBefore)
{
    const BYTE nWielded = pSprite->m_equipment.m_selectedWeapon;
    const BOOL bWieldedOrFist = nWielded == static_cast<BYTE>(nSlot) || nWielded == CGameSprite::SLOT_FIST;
    if (IsWeaponControl(nControlId)) {
        const INT nButton = static_cast<INT>(nControlId) - 1;
        if (bEmptied) {
            SetQuickWeapon(pSprite, nButton, CButtonData());
            if (bWieldedOrFist) {
                pSprite->SelectWeaponAbility(CGameSprite::SLOT_FIST, 0, TRUE, TRUE);
            }
        } else {
            // The weapon just put in is the one in hand.
            pSprite->SelectWeaponAbility(static_cast<BYTE>(nSlot), 0, TRUE, TRUE);
            SetQuickWeapon(pSprite, nButton, FirstAbilityRecord(pSprite, nSlot, 1, FALSE));
        }
    } else if (IsQuickItemControl(nControlId)) {
        const INT nButton = static_cast<INT>(nControlId) - 5;
        if (bEmptied) {
            SetQuickItem(pSprite, nButton, CButtonData());
        } else {
            const CButtonData record = FirstAbilityRecord(pSprite, nSlot, 3, TRUE);
            // A use that has run out and is not offered without a count leaves the button empty.
            SetQuickItem(pSprite, nButton,
                record.m_count == 0 && record.m_bUsableWithoutCount == 0 ? CButtonData() : record);
        }
    } else if (IsAmmunitionControl(nControlId)) {
        const SHORT nLauncherAfter = pSprite->GetLauncherSlot(nSlot, 0);
        const INT nLauncherButtonAfter = QuickWeaponOfSlot(nLauncherAfter);
        if (bEmptied) {
            if (nLauncherButtonAfter != -1) {
                SetQuickWeapon(pSprite, nLauncherButtonAfter, CButtonData());
            }
            if (nLauncherButtonBefore != -1 && nWieldedBefore == nSlot) {
                SetQuickWeapon(pSprite, nLauncherButtonBefore, CButtonData());
            }
            if (bWieldedOrFist) {
                pSprite->SelectWeaponAbility(CGameSprite::SLOT_FIST, 0, TRUE, TRUE);
            }
        } else {
            pSprite->SelectWeaponAbility(static_cast<BYTE>(nSlot), 0, TRUE, TRUE);
            const CButtonData record = FirstAbilityRecord(pSprite, nSlot, 1, TRUE);
            if (nLauncherButtonAfter != -1) {
                SetQuickWeapon(pSprite, nLauncherButtonAfter, record);
            }
        }
    }
}

void InvalidateControl(CUIPanel* pPanel, DWORD nId)
{
    if (pPanel != NULL) {
        if (CUIControlBase* pControl = pPanel->GetControl(nId)) {
            pControl->InvalidateRect();
        }
    }
}

} // namespace

SHORT CScreenInventory::GetSlotFromControl(DWORD nControlId)
{
    if (nControlId >= 1 && nControlId <= 4) {
        return static_cast<SHORT>(35 + nControlId - 1);
    }
    if (nControlId >= 5 && nControlId <= 7) {
        return static_cast<SHORT>(15 + nControlId - 5);
    }
    if (nControlId >= 15 && nControlId <= 17) {
        return static_cast<SHORT>(11 + nControlId - 15);
    }
    if (nControlId >= 30 && nControlId <= 45) {
        return static_cast<SHORT>(18 + nControlId - 30);
    }
    switch (nControlId) {
    case 11:
        return 1;
    case 12:
        return 5;
    case 13:
        return 6;
    case 14:
        return 0;
    case 21:
        return 2;
    case 22:
        return 7;
    case 23:
        return 8;
    case 24:
        return 4;
    case 25:
        return 3;
    case 26:
        return 9;
    default:
        TESSEL_WARNING(FALSE);
        return -1;
    }
}

BOOL CScreenInventory::IsSlotEnabled(DWORD nControlId)
{
    if (!IsWeaponControl(nControlId)) {
        return TRUE;
    }
    COmnGame* pGame = Game();
    return pGame != NULL
        && static_cast<WORD>(nControlId - 1)
        < pGame->GetCharacterRuleValue(static_cast<SHORT>(m_nSelectedCharacter));
}

void CScreenInventory::GetSlotItemInfo(
    DWORD nControlId, CItem*& pItem, STRREF& strName, CResRef& icon, CResRef& resRef, WORD& nCount)
{
    pItem = NULL;
    strName = static_cast<STRREF>(-1);
    icon = CResRef();
    resRef = CResRef();
    nCount = 0;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (IsGroundControl(nControlId)) {
        const LONG idPile = GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            pGame->GetContainerItemInfo(idPile,
                static_cast<SHORT>(
                    m_nGroundTop.load(std::memory_order_relaxed) + (nControlId - CONTROL_GROUND_FIRST)),
                &pItem, &strName, icon, resRef, &nCount);
        }
        return;
    }
    if (IsEquipmentControl(nControlId) || IsBackpackControl(nControlId)) {
        pGame->GetInventoryItemInfo(static_cast<SHORT>(m_nSelectedCharacter), GetSlotFromControl(nControlId),
            &pItem, &strName, icon, resRef, &nCount);
    }
}

BOOL CScreenInventory::SwapWithSlot(DWORD nControlId, BOOL bShowMessage, WORD wCount, BOOL bMergeStacks)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // 1. and 2.
    if (pGame == NULL || !IsSlotEnabled(nControlId)) {
        return FALSE;
    }
    // 3. The cursor item came from a party member out of the selected one's reach.
    if (!IsWithinReach(m_nSelectedCharacter)) {
        if (bShowMessage) {
            DisplayStatusText(18002, STATUS_WHITE);
        }
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strMessage = static_cast<STRREF>(-1);
    BOOL bResult = FALSE;
    BOOL bEquipment = FALSE;
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    // 4. The item put down may be handed over for deletion by the exchange (a merged stack, a
    // bag's contents, an item sent to the pile's controller), so its sound is taken now.
    const BOOL bHadItem = m_pTempItem != NULL;
    const CResRef cResPutDownSound = bShowMessage && bHadItem ? GetItemSound(m_pTempItem, NULL) : CResRef();

    // 5.
    if (IsEquipmentControl(nControlId)) {
        const SHORT nSlot = GetSlotFromControl(nControlId);
        INT nLauncherButtonBefore = -1;
        INT nWieldedBefore = -1;
        if (IsAmmunitionControl(nControlId)) {
            CObjectAccess share(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
            if (CGameSprite* pSprite = share.Sprite()) {
                const SHORT nLauncher = pSprite->GetLauncherSlot(nSlot, 0);
                if (nLauncher != -1) {
                    nLauncherButtonBefore = QuickWeaponOfSlot(nLauncher);
                    nWieldedBefore = pSprite->m_equipment.m_selectedWeapon;
                }
            }
        }
        if (pGame->SwapItemPersonalInventory(nPortrait, nSlot, &m_pTempItem, &strMessage, wCount, FALSE)) {
            CItem* pInSlot = NULL;
            STRREF strName;
            CResRef icon;
            CResRef resRef;
            WORD nCount;
            pGame->GetInventoryItemInfo(nPortrait, nSlot, &pInSlot, &strName, icon, resRef, &nCount);
            const BOOL bEmptied = !bHadItem && pInSlot == NULL;
            {
                CObjectAccess deny(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
                if (CGameSprite* pSprite = deny.Sprite()) {
                    KeepQuickButtonsInStep(
                        pSprite, nControlId, nSlot, bEmptied, nLauncherButtonBefore, nWieldedBefore);
                }
            }
            pGame->GetButtonArray()->RefreshState();
            bResult = TRUE;
            bEquipment = TRUE;
        }
    } else if (IsBackpackControl(nControlId)) {
        bResult = pGame->SwapItemBackpack(nPortrait, &m_pTempItem, GetSlotFromControl(nControlId),
            &strMessage, wCount, FALSE, bMergeStacks);
    } else if (IsGroundControl(nControlId)) {
        const LONG idPile = GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            const INT nIndex = m_nGroundTop.load(std::memory_order_relaxed)
                + static_cast<INT>(nControlId - CONTROL_GROUND_FIRST);
            if (m_pTempItem == NULL && nIndex >= pGame->GetContainerItemCount(idPile)) {
                // An empty hand on a place past the pile's end takes nothing, as from an empty
                // place within it.
                bResult = TRUE;
            } else {
                // An item put on a place past the pile's end is added after its last item.
                bResult = pGame->SwapItemContainer(
                    idPile, static_cast<SHORT>(nIndex), &m_pTempItem, &strMessage, wCount, FALSE);
            }
            // Whether or not it moved: the machine that controls the pile drops its empty places.
            SessionServices::SendGameMessage(new CMessageSetContainerItem(
                CCreatureFileItem(), CGameContainer::SLOT_APPEND, 1, idPile, idPile));
            if (CUIControlScrollBarInventoryGround* pScrollBar = pMain != NULL
                    ? dynamic_cast<CUIControlScrollBarInventoryGround*>(
                        pMain->GetControl(CONTROL_GROUND_SCROLL))
                    : NULL) {
                pScrollBar->UpdateGroundScrollBar();
                pScrollBar->RepaintGroundSlots();
            }
        }
    } else {
        TESSEL_WARNING(FALSE);
        return FALSE;
    }

    // 6. A gold pile never stays on the cursor: it joins the party's gold.
    if (m_pTempItem != NULL && m_pTempItem->GetResRef() == CResRef(CItem::GOLD_ITEM)) {
        pGame->AddPartyGold(m_pTempItem->GetUsageCount(0));
        pGame->AddDisposableItem(m_pTempItem);
        m_pTempItem = NULL;
    }
    // 7.
    UpdateMainPanel(FALSE);
    UpdateCursorShape();
    InvalidateControl(pMain, nControlId);
    InvalidateControl(pMain, CONTROL_PAPER_DOLL);
    // 8.
    if (bShowMessage) {
        if (!bResult) {
            DisplayStatusText(strMessage, STATUS_WHITE);
        } else {
            if (m_nPendingMessage != 0) {
                strMessage = m_nPendingMessage;
                m_nPendingMessage = 0;
            }
            DisplayStatusText(bEquipment ? strMessage : static_cast<STRREF>(-1), STATUS_WHITE);
            const CResRef cResSound = bHadItem ? cResPutDownSound : GetItemSound(NULL, m_pTempItem);
            if (!cResSound.IsEmpty()) {
                PlayGUISound(cResSound);
            }
        }
    }
    // 9.
    if (bResult) {
        if (m_pTempItem != NULL) {
            m_nCursorItemPortrait = m_nSelectedCharacter;
            m_nCursorItemControl = static_cast<INT>(nControlId);
        } else {
            m_nCursorItemPortrait = -1;
            m_nCursorItemControl = -1;
        }
    }
    return bResult;
}

BOOL CScreenInventory::GiveToPortrait(SHORT nPortrait, BOOL bShowMessage)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const BOOL bToOrigin = nPortrait == m_nCursorItemPortrait;
    BOOL bOk = TRUE;
    STRREF strMessage = static_cast<STRREF>(-1);
    SHORT nSlot = CGameContainer::SLOT_APPEND;
    DWORD nControl = 0;
    if (bToOrigin) {
        // 1. Back to the character it came from: into an empty backpack place.
        nSlot = pGame->FindEmptyBackpackSlot(nPortrait);
        if (nSlot == -1) {
            bOk = FALSE;
            strMessage = 61794;
        } else {
            nControl = static_cast<DWORD>(nSlot + 12);
        }
    } else {
        // 2. To another member: the first backpack place that fits.
        bOk = IsWithinReach(nPortrait);
        strMessage = IsCharacterDead(nPortrait) ? 61429 : 18002;
    }
    const BOOL bHadItem = m_pTempItem != NULL;
    const CResRef cResPutDownSound = bShowMessage && bHadItem ? GetItemSound(m_pTempItem, NULL) : CResRef();
    // 3.
    BOOL bResult = FALSE;
    if (bOk && pGame->SwapItemBackpack(nPortrait, &m_pTempItem, nSlot, &strMessage, 0xFFFF, FALSE, TRUE)) {
        UpdateCursorShape();
        bResult = TRUE;
        if (bToOrigin) {
            if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
                pMain->InvalidateRect(NULL);
                InvalidateControl(pMain, nControl);
            }
        }
    }
    // 4.
    if (bShowMessage) {
        if (!bResult) {
            DisplayStatusText(strMessage, STATUS_WHITE);
        } else {
            DisplayStatusText(static_cast<STRREF>(-1), STATUS_WHITE);
            const CResRef cResSound = bHadItem ? cResPutDownSound : GetItemSound(NULL, m_pTempItem);
            if (!cResSound.IsEmpty()) {
                PlayGUISound(cResSound);
            }
        }
    }
    // 5.
    if (bResult) {
        m_nCursorItemPortrait = -1;
        m_nCursorItemControl = -1;
    }
    return bResult;
}

DWORD CScreenInventory::GetAutoEquipControl(WORD nItemType)
{
    switch (nItemType) {
    case 0:
    case 8:
    case 9:
    case 11:
    case 13:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
        return FindFreeSlotControl(5, 7);
    case 1:
        return 14;
    case 2:
        return 11;
    case 3:
        return 21;
    case 4:
        return 25;
    case 5:
    case 14:
    case 31:
        return FindFreeSlotControl(15, 17);
    case 6:
        return 12;
    case 7:
        return 13;
    case 10:
        return FindFreeSlotControl(22, 23);
    case 12:
        return 26;
    case 32:
        return 24;
    default:
        if (nItemType >= 15 && nItemType <= 30) {
            return FindFreeSlotControl(1, 4);
        }
        return 0;
    }
}

BOOL CScreenInventory::AutoEquip()
{
    if (m_pTempItem == NULL) {
        return FALSE;
    }
    const DWORD nTarget = GetAutoEquipControl(m_pTempItem->GetItemType());
    if (nTarget == 0) {
        // The item type comes from the item's file: one outside the table equips nowhere.
        TESSEL_WARNING(FALSE);
        return FALSE;
    }
    return SwapWithSlot(nTarget, TRUE, 0xFFFF, TRUE);
}

DWORD CScreenInventory::FindFreeSlotControl(DWORD nFirst, DWORD nLast)
{
    COmnGame* pGame = Game();
    DWORD nResult = nLast;
    for (DWORD nId = nFirst; nId <= nLast; nId++) {
        if (!IsSlotEnabled(nId)) {
            continue;
        }
        nResult = nId;
        CItem* pItem = NULL;
        STRREF strName;
        CResRef icon;
        CResRef resRef;
        WORD nCount;
        if (pGame != NULL) {
            pGame->GetInventoryItemInfo(static_cast<SHORT>(m_nSelectedCharacter), GetSlotFromControl(nId),
                &pItem, &strName, icon, resRef, &nCount);
        }
        if (icon.IsEmpty()) {
            break;
        }
    }
    return nResult;
}
