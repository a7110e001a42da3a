// CScreenInventory: the popups stacked above the main panel (colour grid, split stack, item
// description, ability choice, the error popup with one to three buttons), their common Done and
// Cancel, the error popup's states and buttons, resting from the inventory, the split amount and
// the ability choice.
//
// Error states (m_nErrorState): 0 resting refused, 1 rest?, 3 identify how?, 4 the scroll-copy
// result.
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"

#include "CAnimationBase.h"
#include "CButtonData.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetColors.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include <algorithm>
#include <memory>

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

// The error popup's buttons have the control ids 0 to 2 (see UpdateErrorPanel), so its text
// control comes right after them.
constexpr DWORD CONTROL_ERROR_TEXT = 3;
// An item ability of this attack type fires ammunition of a quiver.
constexpr BYTE ATTACK_LAUNCHER = 4;
constexpr DWORD CONTROL_ABILITY_TEXT = 8;

// The party's rest asked from the inventory: no dream chosen (255), healing, not a rented room,
// the rest movie, no price.
void RestPartyFromInventory(COmnGame& game)
{
    game.RestParty(255, TRUE, FALSE, TRUE, FALSE);
}

// The screen as CScreenPopupStack calls it back.
struct CPopupAdapter {
    // Held by reference: an adapter is built on the stack for one Summon or Dismiss call and works
    // on the live screen.
    CScreenInventory& m_screen;
    void EnableMainPanel(BOOL bEnable) { m_screen.EnableMainPanels(bEnable); }
    void UpdateMainPanel() { m_screen.UpdateMainPanel(TRUE); }
    void ShowPopupPanel(DWORD nPanel, BOOL bShow) { m_screen.ShowPopupPanel(nPanel, bShow); }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable) { m_screen.EnablePopupPanel(nPanel, bEnable); }
    void ResetPopupPanel(DWORD nPanel) { m_screen.ResetPopupPanel(nPanel); }
    void UpdatePopupPanel(DWORD nPanel) { m_screen.UpdatePopupPanel(nPanel); }
};

} // namespace

// ---- the popup stack ----

void CScreenInventory::SummonPopup(DWORD nPanel)
{
    CPopupAdapter adapter { *this };
    // What a popup shows has to be set before this call. For an error popup that is m_nErrorState,
    // m_strrefErrorText and the button texts, because the reset and update callbacks read them.
    m_lPopupStack.Summon(adapter, nPanel);
    m_cUIManager.KillToolTip();
}

void CScreenInventory::DismissPopup()
{
    CPopupAdapter adapter { *this };
    m_lPopupStack.Dismiss(adapter);
}

void CScreenInventory::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopupStack.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(PANEL_MAIN));
}

void CScreenInventory::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopupStack.EnablePopup(nPanel, bEnable);
    // Runs whichever popup was switched, and after the stack's own enabling, so the description
    // popup's buttons end up in the state computed here.
    UpdateDescriptionButtons();
}

void CScreenInventory::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    // The three error panels share one reset; ResetErrorPanel tells them apart by the panel's own
    // id. An id that belongs to no popup ends in the assertion.
    switch (nPanel) {
    case PANEL_COLOR:
        ResetColorPanel(pPanel);
        break;
    case PANEL_QUANTITY:
        // Nothing is reset for the split popup, so m_nQuantity and m_nPopupSlot must hold their
        // starting values before it is summoned.
        break;
    case PANEL_DESCRIPTION:
        ResetDescriptionPanel(pPanel);
        break;
    case PANEL_ABILITY:
        ResetAbilityPanel(pPanel);
        break;
    case PANEL_ERROR_1:
    case PANEL_ERROR_2:
    case PANEL_ERROR_3:
        ResetErrorPanel(pPanel);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenInventory::UpdatePopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_COLOR:
        // The selection marks are already set by ResetColorPanel, so there is nothing left to
        // refresh here.
        break;
    case PANEL_QUANTITY:
        UpdateQuantityPanel();
        break;
    case PANEL_DESCRIPTION:
        UpdateDescriptionPanel(TRUE);
        break;
    case PANEL_ABILITY:
        UpdateAbilityPanel();
        break;
    case PANEL_ERROR_1:
    case PANEL_ERROR_2:
    case PANEL_ERROR_3:
        UpdateErrorPanel(m_cUIManager.GetPanel(nPanel));
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// ---- Done and Cancel ----

void CScreenInventory::OnDoneButtonClick()
{
    // Done acts on the topmost popup only; with no popup open it does nothing.
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    const DWORD nPanel = pTop->m_nID;
    // With one or two buttons, Done counts as button 0. This branch comes before the lock and the
    // character access below because OnErrorButtonClick takes both itself.
    if (nPanel == PANEL_ERROR_1 || nPanel == PANEL_ERROR_2) {
        OnErrorButtonClick(0);
        return;
    }
    // With three buttons Done chooses nothing; the player has to press one of the buttons
    // themselves, or Cancel.
    if (nPanel == PANEL_ERROR_3) {
        return;
    }
    // The render lock is taken before the character access. Both are locals, so on an early exit
    // they are destroyed in reverse order: first the access, then the lock.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        // The popup stays open.
        return;
    }
    switch (nPanel) {
    case PANEL_COLOR: {
        // The index is checked before it is used on m_colors. An index out of range leaves the
        // popup open and changes nothing.
        const BYTE nRange = m_nColorIndex;
        if (nRange >= CMessageSetColors::COLOR_COUNT) {
            TESSEL_WARNING(FALSE);
            break;
        }
        // The base colour is stored even when an effect overrides the range; only the repainting
        // of the animation depends on bApply.
        pSprite->m_baseStats.m_colors[nRange] = m_nColorChoice;
        // No effect overrides the range: the animation takes the colour, and so do the parts it
        // shows (weapon 0x10, shield 0x20, helmet 0x30) in this order; the other machines paint
        // it too.
        const BOOL bApply = pSprite->GetActiveStats()->GetColorRangeValue(nRange) == 0xFF;
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        if (bApply && pAnimation != NULL) {
            pAnimation->SetColorRange(nRange, m_nColorChoice);
            for (BYTE nPart : { BYTE(0x20), BYTE(0x30), BYTE(0x10) }) {
                if (!pAnimation->GetPartResRef(nPart).IsEmpty()) {
                    // The part is in the high four bits and the range in the low four: range 1 on
                    // the shield is 0x01 | 0x20 = 0x21. This holds only while range numbers stay
                    // below 0x10.
                    pAnimation->SetColorRange(static_cast<BYTE>(nRange | nPart), m_nColorChoice);
                }
            }
        }
        // Built while the access is still held, since it reads the colours and the id from the
        // sprite.
        SessionServices::SendGameMessage(new CMessageSetColors(
            pSprite->m_baseStats.m_colors, static_cast<BYTE>(bApply), pSprite->m_id, pSprite->m_id));
        // The access is given up before DismissPopup, because the panel callbacks can open an
        // access to the same character again, as UpdateErrorPanel does through
        // IsErrorButtonEnabled. The other cases keep the same order.
        access.Release();
        DismissPopup();
        break;
    }
    case PANEL_QUANTITY:
        access.Release();
        // An amount of 0 moves nothing and the popup just closes.
        if (m_nQuantity > 0) {
            // The slot must be read here before it is set to -1. The amount fits a WORD because
            // IncrementQuantity limits it to the item's count, itself a WORD.
            SwapWithSlot(static_cast<DWORD>(m_nPopupSlot), FALSE, static_cast<WORD>(m_nQuantity), TRUE);
            m_nPopupSlot = -1;
        }
        DismissPopup();
        break;
    case PANEL_DESCRIPTION:
        access.Release();
        m_nPopupSlot = -1;
        DismissPopup();
        break;
    case PANEL_ABILITY:
        // Needs the access still held, since it writes the sprite's quick slots, and m_nPopupSlot
        // still set, since that tells which quick slot to fill.
        ApplyChosenAbility(pSprite);
        access.Release();
        // The list serves only the open popup; passing NULL deletes it.
        SetAbilityList(NULL);
        DismissPopup();
        break;
    default:
        TESSEL_WARNING(FALSE);
        break;
    }
}

void CScreenInventory::OnCancelButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const DWORD nPanel = pTop->m_nID;
    // This check relies on the popup ids forming one unbroken run from PANEL_COLOR to
    // PANEL_ERROR_3.
    if (nPanel < PANEL_COLOR || nPanel > PANEL_ERROR_3) {
        TESSEL_WARNING(FALSE);
        return;
    }
    // Cancel drops only what the popup was holding, the slot or the ability list, and applies
    // nothing. An error popup closes without its button's action, so in state 1 Cancel does not
    // rest.
    if (nPanel == PANEL_QUANTITY || nPanel == PANEL_DESCRIPTION) {
        m_nPopupSlot = -1;
    } else if (nPanel == PANEL_ABILITY) {
        SetAbilityList(NULL);
    }
    DismissPopup();
}

// ---- rest ----

void CScreenInventory::OnRestButtonClick()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strRefusal = 0;
    // When resting is refused, CanRest leaves the reason in strRefusal, which becomes the text of
    // the one-button popup below.
    if (pGame->CanRest(&strRefusal, FALSE)) {
        // Without the options object, or with confirmation switched off, the party rests at once
        // and no popup appears.
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
            // State, text and both labels are set before SummonPopup. Button 0 will rest and
            // button 1 will only close, as OnErrorButtonClick handles state 1.
            m_nErrorState = 1;
            m_strrefErrorText = 15358;
            SetErrorButtonText(0, 17199);
            SetErrorButtonText(1, 13727);
            SummonPopup(PANEL_ERROR_2);
        } else {
            RestPartyFromInventory(*pGame);
        }
    } else {
        m_nErrorState = 0;
        m_strrefErrorText = strRefusal;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_ERROR_1);
    }
}

// ---- the error popup ----

void CScreenInventory::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strrefErrorButtons, nButton, strText);
}

STRREF CScreenInventory::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strrefErrorButtons, nButton);
}

void CScreenInventory::ResetErrorPanel(CUIPanel* pPanel)
{
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    // The number of buttons follows from the panel, not from m_nErrorState. UpdateErrorPanel loops
    // up to this number, so the reset has to run before the update.
    switch (pPanel->m_nID) {
    case PANEL_ERROR_1:
        m_nNumErrorButtons = 1;
        break;
    case PANEL_ERROR_2:
        m_nNumErrorButtons = 2;
        break;
    case PANEL_ERROR_3:
        m_nNumErrorButtons = 3;
        break;
    default:
        TESSEL_ASSERT(FALSE);
        return;
    }
    CScreenPopupStack::ResetMessagePanel(
        pPanel, m_strrefErrorText, m_strrefErrorButtons, m_nNumErrorButtons, CONTROL_ERROR_TEXT, 0);
}

void CScreenInventory::UpdateErrorPanel(CUIPanel* pPanel)
{
    // Button n is the control with id n. A NULL panel ends the loop before its first pass, and a
    // control that is missing or is not a button is skipped.
    for (INT n = 0; pPanel != NULL && n < m_nNumErrorButtons; n++) {
        if (CUIControlButton* pButton
            = dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(n)))) {
            pButton->SetEnabled(IsErrorButtonEnabled(n));
        }
    }
}

// Returns an index into m_equipment.m_items, or -1 when the character has nothing usable to
// identify with. MISC3P is tried before SCRL75.
SHORT CScreenInventory::FindIdentifyItemSlot(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pSprite == NULL || pGame == NULL) {
        return -1;
    }
    // CheckItemUsable goes by portrait while the items come from pSprite, so both must stand for
    // the same character; otherwise one character's items are judged by another's abilities.
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    const SHORT nPotion = pSprite->FindItem(CResRef("MISC3P"));
    if (nPotion >= 0) {
        CItem* pItem = pSprite->m_equipment.m_items[nPotion];
        STRREF strError = 0;
        // This item also needs a charge left; the scroll below is not asked for one. strError only
        // receives the reason for a refusal, which is not shown here.
        if (pItem != NULL && pItem->GetUsageCount(0) != 0
            && pGame->CheckItemUsable(nPortrait, pItem, &strError, TRUE)) {
            return nPotion;
        }
    }
    const SHORT nScroll = pSprite->FindItem(CResRef("SCRL75"));
    if (nScroll >= 0) {
        CItem* pItem = pSprite->m_equipment.m_items[nScroll];
        STRREF strError = 0;
        if (pItem != NULL && pGame->CheckItemUsable(nPortrait, pItem, &strError, TRUE)) {
            return nScroll;
        }
    }
    return -1;
}

BOOL CScreenInventory::IsControlledLocally(const CGameSprite* pSprite)
{
    // Outside a session everything counts as local, even a NULL sprite. Within a session a NULL
    // sprite counts as not local.
    if (!SessionServices::InSession()) {
        return TRUE;
    }
    const LONG nLocal = g_pTessel != NULL ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
    return pSprite != NULL && pSprite->m_remotePlayerId == nLocal;
}

// Decides both how a button is drawn (UpdateErrorPanel) and whether a click on it counts
// (OnErrorButtonClick), so a new error state has to be added here as well as there.
BOOL CScreenInventory::IsErrorButtonEnabled(INT nButton)
{
    if (nButton < 0 || nButton >= GetNumErrorButtons()) {
        TESSEL_WARNING(0 <= nButton && nButton < GetNumErrorButtons());
        return FALSE;
    }
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    // While the character cannot be reached no button is enabled, not even one that only closes
    // the popup. Cancel does not pass through this check.
    if (pSprite == NULL) {
        return FALSE;
    }
    switch (m_nErrorState) {
    case 0:
    case 4:
        if (nButton == 0) {
            return TRUE;
        }
        break;
    case 1:
        if (nButton <= 1) {
            return TRUE;
        }
        break;
    case 3: {
        // The third button only closes the popup, so it needs no item, spell or scroll.
        if (nButton == 2) {
            return TRUE;
        }
        CItem* pItem = NULL;
        STRREF strName;
        CResRef icon;
        CResRef resRef;
        WORD nCount;
        // With no slot chosen pItem stays NULL, which disables both ways of identifying. Only
        // pItem is used; the other variables are there because GetSlotItemInfo fills them.
        if (m_nPopupSlot >= 0) {
            GetSlotItemInfo(static_cast<DWORD>(m_nPopupSlot), pItem, strName, icon, resRef, nCount);
        }
        const BOOL bUnidentified = pItem != NULL && (pItem->GetFlags() & CItem::FLAG_IDENTIFIED) == 0;
        // Button 0 identifies by spell and needs it ready to cast; button 1 identifies by item and
        // needs a slot from FindIdentifyItemSlot. Both need an item that is still unidentified.
        if (nButton == 0) {
            return bUnidentified && pSprite->CanCastSpell(CString("SPWI110"));
        }
        return bUnidentified && FindIdentifyItemSlot(pSprite) >= 0;
    }
    default:
        break;
    }
    // Reached when the state does not know the button, for example button 2 in state 1, or when
    // the state itself is unknown.
    TESSEL_WARNING(FALSE);
    return FALSE;
}

void CScreenInventory::OnErrorButtonClick(INT nButton)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Checked again at the click, since Done also arrives here as button 0 without asking whether
    // that button is enabled.
    if (!IsErrorButtonEnabled(nButton)) {
        return;
    }
    switch (m_nErrorState) {
    case 0:
    case 4:
        DismissPopup();
        break;
    case 1:
        // The popup closes for either answer and before the rest begins; only button 0 goes on to
        // rest.
        DismissPopup();
        if (nButton == 0) {
            if (COmnGame* pGame = Game()) {
                RestPartyFromInventory(*pGame);
            }
        }
        break;
    case 3:
        // Closed before identifying, so the question is off the stack by the time the result is
        // handled. Button 2 stops here.
        DismissPopup();
        if (nButton == 0) {
            IdentifyWithSpell();
            PlayGUISound(CResRef("CAS_P04"));
        } else if (nButton == 1) {
            IdentifyWithItem();
            PlayGUISound(CResRef("CAS_P04"));
        }
        break;
    default:
        break;
    }
}

// ---- the colour grid ----

void CScreenInventory::ResetColorPanel(CUIPanel* pPanel)
{
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL || pPanel == NULL || m_nColorIndex >= CMessageSetColors::COLOR_COUNT) {
        return;
    }
    // The choice starts at the present base colour, so pressing Done without picking another
    // writes the same colour back.
    m_nColorChoice = pSprite->m_baseStats.m_colors[m_nColorIndex];
    for (INT n = 0; n < COLOR_BUTTONS; n++) {
        if (auto* pButton
            = dynamic_cast<CUIControlButtonInventoryColorChoice*>(pPanel->GetControl(static_cast<DWORD>(n)))) {
            // Buttons are matched by colour, not by position. If the grid does not offer the
            // present colour, none is marked.
            pButton->SetSelected(pButton->GetColor() == m_nColorChoice);
        }
    }
}

// ---- the split amount ----

void CScreenInventory::IncrementQuantity()
{
    CItem* pItem = NULL;
    STRREF strName;
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    if (m_nPopupSlot >= 0) {
        GetSlotItemInfo(static_cast<DWORD>(m_nPopupSlot), pItem, strName, icon, resRef, nCount);
    }
    // An empty slot leaves the amount alone and skips the refresh.
    if (pItem == NULL) {
        return;
    }
    // The amount stops at the item's count: with 5 in the stack, 4 becomes 5 and 5 stays 5.
    if (m_nQuantity < nCount) {
        m_nQuantity = std::min<INT>(m_nQuantity + 1, nCount);
    }
    UpdateQuantityPanel();
}

void CScreenInventory::DecrementQuantity()
{
    CItem* pItem = NULL;
    STRREF strName;
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    if (m_nPopupSlot >= 0) {
        GetSlotItemInfo(static_cast<DWORD>(m_nPopupSlot), pItem, strName, icon, resRef, nCount);
    }
    if (pItem == NULL) {
        return;
    }
    // The amount stops at 1: 2 becomes 1 and 1 stays. The limit to nCount also corrects an amount
    // above the stack: 10 with a count of 4 gives min(9, 4) = 4.
    if (m_nQuantity >= 2) {
        m_nQuantity = std::min<INT>(m_nQuantity - 1, nCount);
    }
    UpdateQuantityPanel();
}

// ---- the ability choice ----

void CScreenInventory::SetAbilityList(CPtrList* pList)
{
    if (m_pAbilityList != NULL) {
        // Every list the screen keeps is a CButtonDataList, which deletes its records.
        delete static_cast<CButtonDataList*>(m_pAbilityList);
    }
    m_pAbilityList = pList;
}

void CScreenInventory::ResetAbilityPanel(CUIPanel* pPanel)
{
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    CButtonDataList* pList = NULL;
    INT nChoice = 0;
    // m_nPopupSlot holds a control id here. Controls 5 to 7 are quick items 0 to 2 and controls 1
    // to 4 are quick weapons 0 to 3, so control 6 means quick item 1. GetSlotFromControl turns the
    // same id into an equipment slot.
    const INT nControl = m_nPopupSlot;
    if (nControl >= 5 && nControl <= 7) {
        const BYTE nButton = static_cast<BYTE>(nControl - 5);
        TESSEL_ASSERT(nButton < CGameSprite::NUM_QUICK_ITEMS);
        // The -1 asks for the abilities without naming one; ApplyChosenAbility passes the chosen
        // ability in its place and expects at most one record.
        pList = pSprite->GetItemAbilityList(GetSlotFromControl(static_cast<DWORD>(nControl)), 3, -1);
        pSprite->UpdateQuickItemName(nButton);
        nChoice = pSprite->m_quickItems[nButton].m_abilityId.m_ability;
    } else if (nControl >= 1 && nControl <= 4) {
        const BYTE nButton = static_cast<BYTE>(nControl - 1);
        const SHORT nSlot = GetSlotFromControl(static_cast<DWORD>(nControl));
        pList = pSprite->GetItemAbilityList(nSlot, 1, -1);
        CButtonData quick;
        pSprite->GetQuickWeapon(nButton, &quick);
        nChoice = quick.m_abilityId.m_ability;
        CItem* pWeapon = pSprite->m_equipment.m_items[nSlot];
        // The item's abilities are read only between a successful Demand and its Release. When
        // Demand fails there is nothing to release, and the quick weapon's choice stands.
        if (pWeapon != NULL && pWeapon->Demand()) {
            if (pWeapon->GetAbility(0).GetType() == ATTACK_LAUNCHER) {
                // For a launcher the choice is a quiver place, counted from equipment slot 11:
                // selected slot 12 gives 1. ApplyChosenAbility adds the 11 back.
                nChoice = pSprite->m_equipment.m_selectedWeapon - 11;
            }
            pWeapon->Release();
        }
    }
    access.Release();
    m_nSelectedAbility = nChoice;
    // The list belongs to the receiver, so it can be kept after the access is released. For any
    // other control id pList is still NULL, which leaves the popup without a list and the choice
    // at 0.
    SetAbilityList(pList);
    if (CUIControlTextDisplay* pText = pPanel != NULL
            ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_ABILITY_TEXT))
            : NULL) {
        // Cleared first, or the text would be added below that of the last opening.
        pText->RemoveAll();
        DisplayText(pText, "%s", static_cast<const char*>(FetchString(11322)));
    }
}

void CScreenInventory::ApplyChosenAbility(CGameSprite* pSprite)
{
    // A negative choice leaves the quick slots and the selected weapon as they were.
    if (m_nSelectedAbility < 0 || pSprite == NULL) {
        return;
    }
    const INT nControl = m_nPopupSlot;
    const SHORT nAbility = static_cast<SHORT>(m_nSelectedAbility);
    if (nControl >= 5 && nControl <= 7) {
        const INT nButton = nControl - 5;
        std::unique_ptr<CButtonDataList> pList(
            pSprite->GetItemAbilityList(GetSlotFromControl(static_cast<DWORD>(nControl)), 3, nAbility));
        TESSEL_ASSERT(pList == NULL || pList->GetCount() <= 1);
        CButtonData* pRecord = pList != NULL ? pList->GetRecord(0) : NULL;
        if (pRecord != NULL && pRecord->m_abilityId.m_ability >= 0) {
            // The record is assigned by value because pList deletes its records at the end of this
            // block.
            pSprite->m_quickItems[nButton] = *pRecord;
        } else {
            // Without a usable record the quick item is emptied. The quick weapon branch differs:
            // it keeps its old record when none is returned.
            pSprite->m_quickItems[nButton] = CButtonData();
        }
    } else if (nControl >= 1 && nControl <= 4) {
        const INT nButton = nControl - 1;
        TESSEL_ASSERT(nButton < CGameSprite::NUM_QUICK_WEAPONS);
        const SHORT nSlot = GetSlotFromControl(static_cast<DWORD>(nControl));
        // Stays FALSE for an empty slot or a failed Demand, so the choice is then taken as an
        // ability of the slot itself.
        BOOL bLauncher = FALSE;
        CItem* pWeapon = pSprite->m_equipment.m_items[nSlot];
        if (pWeapon != NULL && pWeapon->Demand()) {
            bLauncher = pWeapon->GetAbility(0).GetType() == ATTACK_LAUNCHER;
            pWeapon->Release();
        }
        if (bLauncher) {
            // The choice is a quiver place: 1 selects equipment slot 11 + 1 = 12 with its ability
            // 0. For other weapons, below, the slot is the weapon's own and the choice is the
            // ability.
            pSprite->SelectWeaponAbility(static_cast<BYTE>(11 + nAbility), 0, TRUE, TRUE);
        } else {
            pSprite->SelectWeaponAbility(static_cast<BYTE>(nSlot), static_cast<BYTE>(nAbility), TRUE, TRUE);
        }
        // Fetched after SelectWeaponAbility, so the record stored in the quick slot is built with
        // the new selection in place.
        std::unique_ptr<CButtonDataList> pList(pSprite->GetItemAbilityList(nSlot, 1, nAbility));
        if (CButtonData* pRecord = pList != NULL ? pList->GetRecord(0) : NULL) {
            pSprite->m_quickWeapons[nButton] = *pRecord;
        }
    }
    // Comes last, so the button array is refreshed from quick slots that already hold the new
    // records.
    if (COmnGame* pGame = Game()) {
        pGame->GetButtonArray()->RefreshState();
    }
}
