// CScreenInventory: the item description popup's two buttons (abilities or identify; use, copy
// into the spell book, open as a store or talk), identifying by spell or by item, using an item,
// copying a scroll with its result two ticks later, and the interface sounds of items.
#include "CScreenInventory.h"

#include <memory>

#include "CAIAction.h"
#include "CButtonData.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

constexpr DWORD CONTROL_DESCRIPTION_TEXT = 5;
constexpr DWORD EFFECT_LEARN_SPELL = 147;
constexpr DWORD ITEM_FLAG_DIALOG = 0x800;
constexpr WORD ITEM_TYPE_POTION = 9;
constexpr WORD ITEM_TYPE_SCROLL = 11;
constexpr WORD ITEM_TYPE_CONTAINER = 36;
constexpr WORD ITEM_TYPE_FOOD = 38;
constexpr SHORT ACTION_USE_ITEM = 34;
constexpr SHORT ACTION_START_ITEM_DIALOG = 293;
constexpr INT MAGE_LEVELS = 9;

// Labels of the abilities button (modes 0 and 1) and of the use button (modes 0 to 4; 5 is the
// item's own label).
constexpr STRREF ABILITIES_LABELS[] = { 11960, 14133 };
// Indexed directly by mode. Mode 5 has no entry, so SetUseButtonMode must take its text from
// m_strUseButtonText instead.
constexpr STRREF USE_LABELS[] = { 19392, 17104, 10874, 44002, 4373 };

// The item of a slot control, or NULL.
CItem* SlotItem(CScreenInventory& screen, INT nControl)
{
    // Starts as NULL because a negative control number skips the lookup entirely. Control 0 is a
    // valid slot and is looked up.
    CItem* pItem = NULL;
    STRREF strName;
    CResRef icon;
    CResRef resRef;
    WORD nCount;
    if (nControl >= 0) {
        screen.GetSlotItemInfo(static_cast<DWORD>(nControl), pItem, strName, icon, resRef, nCount);
    }
    return pItem;
}

// The spell a scroll teaches (its ability 1, feature 0 is a learn-spell effect), else empty.
CResRef ScrollSpell(CItem* pItem, CGameSprite* pSprite)
{
    // Demand is tested last, so each early return leaves nothing to release; once it succeeds, the
    // Release below balances it.
    if (pItem == NULL || pItem->GetItemType() != ITEM_TYPE_SCROLL || !pItem->Demand()) {
        return CResRef();
    }
    CResRef cResSpell;
    // The effect is owned here and freed on return; only its resource name is copied out.
    std::unique_ptr<CGameEffect> pEffect(pItem->GetAbilityEffect(1, 0, pSprite));
    if (pEffect != NULL && pEffect->m_effectId == EFFECT_LEARN_SPELL) {
        cResSpell = pEffect->m_resource;
    }
    pItem->Release();
    return cResSpell;
}

// Why the character cannot copy the spell (72874 excluded by the kit, 72873 known already, 32097
// no room at its level), or 0.
STRREF LearnRefusal(CGameSprite* pSprite, const CResRef& cResSpell)
{
    COmnGame* pGame = Game();
    CSpell spell(cResSpell);
    // 0 here means that nothing could be checked, and callers cannot tell it from a spell without
    // a refusal.
    if (pGame == NULL || !spell.Demand()) {
        return 0;
    }
    STRREF strRefusal = 0;
    // Spell levels count from 1 but the known-spell lists from 0, so a level 3 spell is looked up
    // in list 2.
    const INT nLevel = static_cast<INT>(spell.GetLevel()) - 1;
    CDerivedStats* pStats = pSprite->GetActiveStats();
    const CRuleTables& rules = pGame->GetRuleTables();
    // The kit is tested first, so an excluded spell gives 72874 even when it is also known or its
    // level is full.
    if ((spell.GetExclusionFlags() & pSprite->GetKit()) != 0) {
        strRefusal = 72874;
    } else if (nLevel >= 0 && nLevel < MAGE_LEVELS && nLevel < rules.GetLearnSpellChance(*pStats)) {
        if (pSprite->FindKnownSpellMage(cResSpell, nLevel) >= 0) {
            strRefusal = 72873;
        } else if (pSprite->m_knownSpellsMage[nLevel].GetCount() >= rules.GetMaxKnownSpells(*pStats)) {
            strRefusal = 32097;
        }
    }
    spell.Release();
    return strRefusal;
}

void RefreshActionBar()
{
    if (COmnGame* pGame = Game()) {
        pGame->GetButtonArray()->UpdateButtons();
    }
}

} // namespace

// ---- the popup and its buttons ----

void CScreenInventory::ResetDescriptionPanel(CUIPanel* pPanel)
{
    {
        // Exclusive access, because the item's flags may change. It ends with this block, before
        // the text control is touched.
        CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        CItem* pItem = pSprite != NULL ? SlotItem(*this, m_nPopupSlot) : NULL;
        // An item is identified merely by opening its description when the character's stat at
        // offset 25 is at least the item's lore value: 40 against 40 is enough, 39 is not.
        if (pItem != NULL
            && pSprite->GetActiveStats()->GetAtOffset(25) >= static_cast<LONG>(pItem->GetLore())) {
            pItem->SetFlags(pItem->GetFlags() | CItem::FLAG_IDENTIFIED);
            RefreshActionBar();
        }
    }
    if (CUIControlTextDisplay* pText = pPanel != NULL
            ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_DESCRIPTION_TEXT))
            : NULL) {
        pText->RemoveAll();
    }
}

// Chooses what the use button does, and OnUseButtonClick branches on the result. The dialog flag
// outranks the item type, so a potion carrying it gives 5 and not 0. Types without a case, scrolls
// among them, give 1, the copying mode. pItem must not be NULL.
INT CScreenInventory::GetUseButtonMode(CItem* pItem)
{
    if ((pItem->GetFlagsFile() & ITEM_FLAG_DIALOG) != 0) {
        return 5;
    }
    switch (pItem->GetItemType()) {
    case ITEM_TYPE_POTION:
        return pItem->GetResRef() == CResRef("gberry") ? 2 : 0;
    case ITEM_TYPE_CONTAINER:
        return 3;
    case ITEM_TYPE_FOOD:
        return 4;
    default:
        return 1;
    }
}

void CScreenInventory::UpdateDescriptionButtons()
{
    CItem* pItem = SlotItem(*this, m_nPopupSlot);
    if (pItem == NULL) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DESCRIPTION);
    // The mode must be set before IsAbilitiesButtonEnabled is asked, since that test reads it.
    // Identified items get mode 0 (abilities), others mode 1 (identify).
    SetAbilitiesButtonMode((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) != 0 ? 0 : 1);
    if (CUIControlBase* pButton = pPanel != NULL ? pPanel->GetControl(CONTROL_ABILITIES_BUTTON) : NULL) {
        const BOOL bEnabled = IsAbilitiesButtonEnabled();
        pButton->SetActive(bEnabled);
        pButton->SetInactiveRender(bEnabled);
    }
    const INT nMode = GetUseButtonMode(pItem);
    if (nMode == 5 && Game() != NULL) {
        const CString sItem = pItem->GetResRef().GetTerminated().c_str();
        const C2DArray& table = Game()->GetRuleTables().m_titemDial;
        // Kept on the screen because UseItem sends it later as the action's string when the button
        // is clicked.
        m_strItemDialog = table.GetAt(CString("FILE"), sItem);
        int nLabel = -1;
        // A label cell that does not start with a number leaves the label at -1.
        if (sscanf(static_cast<const char*>(table.GetAt(CString("LABEL"), sItem)), "%d", &nLabel) != 1) {
            nLabel = -1;
        }
        m_strUseButtonText = FetchString(static_cast<STRREF>(nLabel));
        // A new text relabels the button even when the mode stays 5.
        m_nUseButtonMode = -1;
    }
    // As with the abilities button, the mode comes first: IsUseButtonEnabled depends on it.
    SetUseButtonMode(nMode);
    if (CUIControlBase* pButton = pPanel != NULL ? pPanel->GetControl(CONTROL_USE_BUTTON) : NULL) {
        const BOOL bEnabled = IsUseButtonEnabled();
        pButton->SetActive(bEnabled);
        pButton->SetInactiveRender(bEnabled);
    }
}

void CScreenInventory::SetAbilitiesButtonMode(INT nMode)
{
    if (nMode == m_nAbilitiesButtonMode) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DESCRIPTION);
    CUIControlButton* pButton = pPanel != NULL
        ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_ABILITIES_BUTTON))
        : NULL;
    // The mode is recorded only when the button exists and the label index is valid. A failed call
    // therefore leaves the old mode, and a later call can try again.
    if (pButton == NULL || nMode < 0 || nMode > 1) {
        TESSEL_WARNING(FALSE);
        return;
    }
    m_nAbilitiesButtonMode = nMode;
    pButton->SetText(FetchString(ABILITIES_LABELS[nMode]));
}

void CScreenInventory::SetUseButtonMode(INT nMode)
{
    if (nMode == m_nUseButtonMode) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DESCRIPTION);
    CUIControlButton* pButton
        = pPanel != NULL ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_USE_BUTTON)) : NULL;
    if (pButton == NULL || nMode < 0 || nMode > 5) {
        TESSEL_WARNING(FALSE);
        return;
    }
    m_nUseButtonMode = nMode;
    // Reaches the table only for modes 0 to 4, as the check above has limited the mode to 0 to 5.
    pButton->SetText(nMode == 5 ? m_strUseButtonText : FetchString(USE_LABELS[nMode]));
}

BOOL CScreenInventory::IsAbilitiesButtonEnabled()
{
    CItem* pItem = SlotItem(*this, m_nPopupSlot);
    if (pItem == NULL) {
        return FALSE;
    }
    // Identifying is offered for any item still in the slot; the tests below apply only to
    // choosing abilities.
    if (m_nAbilitiesButtonMode == 1) {
        return TRUE;
    }
    if (pItem->GetItemType() == ITEM_TYPE_SCROLL) {
        return FALSE;
    }
    SHORT nLocation = 0;
    // Only controls 1 to 7 can lead to an ability choice: 5 to 7 ask for the list with location 3,
    // 1 to 4 with location 1. Control 8, for instance, disables the button.
    if (m_nPopupSlot >= 5 && m_nPopupSlot <= 7) {
        nLocation = 3;
    } else if (m_nPopupSlot >= 1 && m_nPopupSlot <= 4) {
        nLocation = 1;
    } else {
        return FALSE;
    }
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return FALSE;
    }
    // The list is owned here and freed on return. A single ability leaves nothing to choose, so
    // the button needs at least two.
    std::unique_ptr<CButtonDataList> pList(
        pSprite->GetItemAbilityList(GetSlotFromControl(static_cast<DWORD>(m_nPopupSlot)), nLocation, -1));
    return pList != NULL && pList->GetCount() > 1;
}

BOOL CScreenInventory::IsUseButtonEnabled()
{
    CItem* pItem = SlotItem(*this, m_nPopupSlot);
    COmnGame* pGame = Game();
    if (pItem == NULL || pGame == NULL) {
        return FALSE;
    }
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return FALSE;
    }
    // Modes other than copying depend only on whether the selected character may use the item. The
    // error text is discarded.
    if (m_nUseButtonMode != 1) {
        STRREF strError = 0;
        return pGame->CheckItemUsable(static_cast<SHORT>(m_nSelectedCharacter), pItem, &strError, TRUE);
    }
    // Mode 1 is also the default for ordinary items, so this is where a sword, say, gets its
    // disabled button: it teaches no spell.
    const CResRef cResSpell = ScrollSpell(pItem, pSprite);
    if (cResSpell.IsEmpty()) {
        return FALSE;
    }
    const CAIObjectType& type = pSprite->GetAIType();
    if (!type.IsClass(1, TRUE) && !type.IsClass(5, TRUE)) {
        return FALSE;
    }
    // With the option set, the button stays enabled even for a spell that would be refused.
    // CopyScrollToSpellBook makes the same check again and keeps the reason to be shown.
    return pGame->GetOptions().m_bAllLearnSpellInfo != 0 || LearnRefusal(pSprite, cResSpell) == 0;
}

void CScreenInventory::OnAbilitiesButtonClick()
{
    // Held through the whole click, so the slot, the button mode and the popup change together as
    // seen by a render that takes this lock.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The item can have left the slot while the popup was open. The popup is then closed with a
    // status message.
    if (SlotItem(*this, m_nPopupSlot) == NULL) {
        DismissPopup();
        DisplayStatusText(10161, STATUS_WHITE);
        return;
    }
    // Checked again at the click, since the state may have changed after the button was last
    // refreshed.
    if (!IsAbilitiesButtonEnabled()) {
        return;
    }
    if (m_nAbilitiesButtonMode == 0) {
        SummonPopup(PANEL_ABILITY);
    } else if (m_nAbilitiesButtonMode == 1) {
        // The error panel works from these members, so they and the three button texts are set
        // before it is summoned.
        m_nErrorState = 3;
        m_strrefErrorText = 19394;
        SetErrorButtonText(0, 17105);
        SetErrorButtonText(1, 17106);
        SetErrorButtonText(2, 13727);
        SummonPopup(PANEL_ERROR_3);
    }
}

void CScreenInventory::OnUseButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CItem* pItem = SlotItem(*this, m_nPopupSlot);
    if (pItem == NULL) {
        DismissPopup();
        DisplayStatusText(10161, STATUS_WHITE);
        return;
    }
    if (!IsUseButtonEnabled()) {
        return;
    }
    switch (m_nUseButtonMode) {
    case 1:
        // Copying must come before DismissPopup, because it finds the scroll through m_nPopupSlot.
        // The same order holds for UseItem in the cases below.
        CopyScrollToSpellBook();
        DismissPopup();
        break;
    case 3: {
        // Taken as a local value before the world screen is called, so StartStore does not depend
        // on pItem. This case does not dismiss the popup itself.
        const CResRef cResStore = pItem->GetResRef();
        CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
        if (pSprite != NULL && pWorld != NULL) {
            pWorld->StartStore(pSprite->GetAIType(), pSprite->GetAIType(), cResStore, 1, 0, 0);
        }
        break;
    }
    case 4:
        UseItem();
        DismissPopup();
        PlayGUISound(CResRef("EFF_P86"));
        break;
    case 5:
        UseItem();
        DismissPopup();
        break;
    default:
        UseItem();
        DismissPopup();
        PlayGUISound(CResRef("GAM_07"));
        break;
    }
}

void CScreenInventory::UseItem()
{
    CItem* pItem = SlotItem(*this, m_nPopupSlot);
    const LONG id = GetShownCharacterId();
    if (pItem == NULL || id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    // A dialog item starts its conversation whatever its type, the same precedence as in
    // GetUseButtonMode.
    if ((pItem->GetFlagsFile() & ITEM_FLAG_DIALOG) != 0) {
        CAIAction action(ACTION_START_ITEM_DIALOG, CPoint(-1, -1), 0, -1);
        action.SetString1(m_strItemDialog);
        // The character is both sender and target. The item is not changed here; the effect comes
        // when the queued action is carried out.
        SessionServices::SendGameMessage(new CMessageAddAction(action, id, id));
        return;
    }
    const WORD nType = pItem->GetItemType();
    // Other types send nothing, so a call for them has no effect.
    if (nType == ITEM_TYPE_POTION || nType == ITEM_TYPE_FOOD) {
        CAIAction action(
            ACTION_USE_ITEM, CPoint(-1, -1), GetSlotFromControl(static_cast<DWORD>(m_nPopupSlot)), 0);
        SessionServices::SendGameMessage(new CMessageAddAction(action, id, id));
    }
}

// ---- identifying ----

void CScreenInventory::IdentifyWithSpell()
{
    {
        // The access ends with this block, before UpdatePopupPanel refreshes the description,
        // which then finds the item identified.
        CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        CItem* pItem = pSprite != NULL ? SlotItem(*this, m_nPopupSlot) : NULL;
        // Also covers a missing character. The test stands before the spell is spent, so a
        // vanished item costs nothing.
        if (pItem == NULL) {
            return;
        }
        pSprite->SpendMemorizedSpell(CString("SPWI110"));
        pItem->SetFlags(pItem->GetFlags() | CItem::FLAG_IDENTIFIED);
        RefreshActionBar();
    }
    UpdatePopupPanel(PANEL_DESCRIPTION);
}

void CScreenInventory::IdentifyWithItem()
{
    {
        CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        // The item the popup's button was enabled for, checked again: in a session it may have
        // gone between the refresh and the click, and then nothing happens.
        const SHORT nSlot = FindIdentifyItemSlot(pSprite);
        if (nSlot < 0) {
            return;
        }
        // This is the item that pays for the identification, not the one shown in the popup.
        CItem* pCharge = pSprite->m_equipment.m_items[nSlot];
        const WORD nUses = pCharge->GetUsageCount(0);
        // The count is unsigned, so lowering it from 0 would wrap to 65535.
        if (nUses != 0) {
            pCharge->SetUsageCount(0, static_cast<WORD>(nUses - 1));
        }
        // The charge's item may be gone after this.
        pSprite->UseItemCharge(nSlot, 0);
        // Looked up only now, after the charge has been used, so that no item pointer from before
        // UseItemCharge is relied on.
        if (CItem* pItem = SlotItem(*this, m_nPopupSlot)) {
            pItem->SetFlags(pItem->GetFlags() | CItem::FLAG_IDENTIFIED);
        }
        RefreshActionBar();
    }
    UpdatePopupPanel(PANEL_DESCRIPTION);
}

// ---- copying a scroll into the spell book ----

void CScreenInventory::CopyScrollToSpellBook()
{
    // Exclusive access is kept for the whole copy, from reading the use count to starting the
    // result check.
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    CItem* pScroll = pSprite != NULL ? SlotItem(*this, m_nPopupSlot) : NULL;
    const CResRef cResSpell = ScrollSpell(pScroll, pSprite);
    // An empty name covers every reason to stop: no character, no item in the slot, not a scroll,
    // or no learn-spell effect. Past this point pScroll and pSprite are not NULL.
    if (cResSpell.IsEmpty()) {
        return;
    }
    // 1. A scroll with no use left is not lowered (a count of 0 would wrap) and copies nothing.
    const WORD nUses = pScroll->GetUsageCount(0);
    if (nUses == 0) {
        return;
    }
    pScroll->SetUsageCount(0, static_cast<WORD>(nUses - 1));
    // 2.
    m_bLearnFailed = FALSE;
    const STRREF strRefusal = LearnRefusal(pSprite, cResSpell);
    if (strRefusal != 0) {
        m_bLearnFailed = TRUE;
        m_strrefLearnFailure = strRefusal;
        // A refused copy gets its use back: a count of 3 went down to 2 above and returns to 3
        // here. The refusal is still reported through the check started at the end.
        pScroll->SetUsageCount(0, nUses);
    } else {
        // 3.
        m_strrefLearnFailure = static_cast<STRREF>(-1);
        // Worked out before the charge is used, because both UseItemCharge and the quick-slot
        // refresh need it.
        const SHORT nSlot = GetSlotFromControl(static_cast<DWORD>(m_nPopupSlot));
        if (pScroll->Demand()) {
            const INT nFeatures = pScroll->GetAbility(1).GetEffectCount();
            // Sends the effects of ability 1 to the character, feature by feature. At least one
            // pass is made even when the count is 0, and a feature that yields no effect is
            // skipped.
            for (INT n = 0; n < std::max(nFeatures, 1); n++) {
                if (CGameEffect* pEffect = pScroll->GetAbilityEffect(1, n, pSprite)) {
                    SessionServices::SendGameMessage(
                        new CMessageAddEffect(pSprite->m_id, pSprite->m_id, pEffect, 0));
                }
            }
            pScroll->Release();
        }
        // The scroll may be gone after this.
        pSprite->UseItemCharge(nSlot, 0);
        CAbilityId ability;
        ability.m_kind = CAbilityId::KIND_ITEM;
        ability.m_slot = nSlot;
        ability.m_ability = 0;
        pSprite->RefreshQuickSlots(&ability, -1, FALSE, FALSE);
        pSprite->UpdateButtonArray(255);
    }
    // 4.
    StartSpellLearnCheck(cResSpell);
}

// Only arms the check: the spell name is what marks it as pending, and ShowSpellLearnResult reads
// the outcome later. This gives the effect messages time to reach the character. A second call
// replaces a pending check.
void CScreenInventory::StartSpellLearnCheck(const CResRef& cResSpell)
{
    m_cResSpellToLearn = cResSpell;
    m_nSpellLearnDelay = 1;
}

void CScreenInventory::ClearSpellLearnCheck()
{
    m_cResSpellToLearn = CResRef();
    m_nSpellLearnDelay = 0;
}

// Decides success by looking for the spell in the character's known list, not from what the copy
// sent. It returns without a popup when no check is pending, the character or spell cannot be had,
// or the level is outside 1 to 9. It leaves the pending spell set; ClearSpellLearnCheck is what
// resets it.
void CScreenInventory::ShowSpellLearnResult()
{
    if (m_cResSpellToLearn.IsEmpty()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    CSpell spell(m_cResSpellToLearn);
    if (pSprite == NULL || !spell.Demand()) {
        return;
    }
    const INT nLevel = static_cast<INT>(spell.GetLevel()) - 1;
    // Released straight after the level is read, so the returns below need no release of their
    // own.
    spell.Release();
    if (nLevel < 0 || nLevel >= MAGE_LEVELS) {
        return;
    }
    // A refused copy never counts as found, even though the spell may well be in the book: that is
    // the case for refusal 72873.
    const BOOL bFound = !m_bLearnFailed && pSprite->FindKnownSpellMage(m_cResSpellToLearn, nLevel) >= 0;
    // The character is let go before the sound and the popup, which need only bFound.
    access.Release();
    m_nErrorState = 4;
    if (bFound) {
        m_strrefErrorText = 10830;
        PlayGUISound(CResRef("GAM_44"));
    } else {
        // A refusal shows its own reason. 10831 is for a copy that went ahead but left no spell in
        // the list.
        m_strrefErrorText = m_bLearnFailed ? m_strrefLearnFailure : 10831;
        PlayGUISound(CResRef("EFF_M10"));
    }
    SetErrorButtonText(0, 11973);
    SummonPopup(PANEL_ERROR_1);
}

// ---- item sounds ----

CResRef CScreenInventory::GetItemSound(CItem* pPutDown, CItem* pPickedUp)
{
    // The item put down wins when both are given, as in a swap, and the suffix below follows the
    // same choice.
    CItem* pItem = pPutDown != NULL ? pPutDown : pPickedUp;
    if (pItem == NULL) {
        return CResRef();
    }
    // Used for types without a case and for type 2 items whose animation code matches none of the
    // patterns.
    INT nSound = 21;
    switch (pItem->GetItemType()) {
    case 1:
        nSound = 14;
        break;
    case 2: {
        // The code packs two characters, the first in the high byte. 0x4132 is 'A' then '2' and
        // gives sound 15; a 'W' gives 36 whatever follows it.
        const WORD nCode = pItem->GetAnimationType();
        const char cLetter = static_cast<char>(nCode >> 8);
        const char cDigit = static_cast<char>(nCode & 0xFF);
        if (cLetter == 'A' || cLetter == 'a') {
            nSound = cDigit == '2' ? 15 : cDigit == '3' ? 16 : cDigit == '4' ? 17 : 21;
        } else if (cLetter == 'W' || cLetter == 'w') {
            nSound = 36;
        }
        break;
    }
    case 3:
    case 4:
    case 6:
        nSound = 18;
        break;
    case 5:
    case 31:
        nSound = 20;
        break;
    case 7:
        nSound = 22;
        break;
    case 8:
        nSound = 23;
        break;
    case 9:
        nSound = 38;
        break;
    case 10:
        nSound = 43;
        break;
    case 11:
    case 37:
        nSound = 25;
        break;
    case 12:
        nSound = 26;
        break;
    case 14:
        nSound = 27;
        break;
    case 15:
        nSound = 28;
        break;
    case 16:
        nSound = 29;
        break;
    case 17:
        nSound = 30;
        break;
    case 18:
        nSound = 31;
        break;
    case 19:
    case 20:
        nSound = 41;
        break;
    case 21:
    case 25:
        nSound = 33;
        break;
    case 22:
    case 23:
        nSound = 34;
        break;
    case 26:
    case 29:
    case 35:
        nSound = 39;
        break;
    case 27:
        nSound = 40;
        break;
    case 30:
        nSound = 32;
        break;
    case 32:
        nSound = 36;
        break;
    case 33:
        nSound = 37;
        break;
    case 34:
        nSound = 24;
        break;
    default:
        break;
    }
    char szName[16];
    // Putting down ends in B, picking up in A. A scroll (type 11, sound 25) put down gives
    // GAM_25B, and picked up GAM_25A.
    snprintf(szName, sizeof(szName), "GAM_%02d%c", nSound, pPutDown != NULL ? 'B' : 'A');
    return CResRef(szName);
}

void CScreenInventory::PlayItemSound(CItem* pPutDown, CItem* pPickedUp)
{
    const CResRef cResSound = GetItemSound(pPutDown, pPickedUp);
    // The name is empty only when neither item was given, and then nothing is played.
    if (!cResSound.IsEmpty()) {
        PlayGUISound(cResSound);
    }
}
