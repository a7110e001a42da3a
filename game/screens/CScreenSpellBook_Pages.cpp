// CScreenSpellBook: the book page (whether it may be changed, its refresh, the level pages),
// memorising and forgetting, the spell information popup and resting.
#include "CScreenSpellBook.h"

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWizSpellControls.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

constexpr STRREF STRREF_LEVEL_TITLE = 12137;
constexpr STRREF STRREF_FORGET = 11824;
constexpr STRREF STRREF_FORGET_YES = 17507;
constexpr STRREF STRREF_REST = 15358;
constexpr STRREF STRREF_REST_YES = 17199;
constexpr STRREF STRREF_DONE = 11973;
constexpr STRREF STRREF_CANCEL = 13727;
const CResRef SOUND_MEMORIZED("GAM_24");
const CResRef SOUND_FORGOTTEN("GAM_44");

// Without an application object the answer is FALSE, so forgetting a spell or resting then goes
// ahead at once instead of opening a question popup.
BOOL ConfirmQuestions()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions;
}

// The result is NULL for a missing panel, a missing control and a control of another class alike,
// so callers need just one test.
CUIControlButtonWizSpellSlot* SlotButton(CUIPanel* pPanel, DWORD nId)
{
    return pPanel != NULL ? dynamic_cast<CUIControlButtonWizSpellSlot*>(pPanel->GetControl(nId)) : NULL;
}

} // namespace

// ---- whose book ----

BOOL CScreenSpellBook::IsControlledHere(const CGameSprite& sprite)
{
    // Outside a session no sprite can belong to a remote player, so ownership is compared by
    // player id only when a session is running.
    if (!SessionServices::InSession()) {
        return TRUE;
    }
    return sprite.m_remotePlayerId == static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID());
}

// Sets m_bBookEnabled, which UpdateMainPanel reads but doesn't work out again, so a change of
// character or permission shows on the page only after this has run and the page is refreshed. A
// sprite that can't be controlled disables the book, and the player's own character enables it.
// Another player's character needs the host or a player with the leader permission. With no sprite
// the book stays enabled.
void CScreenSpellBook::CheckBookEnabled()
{
    m_bBookEnabled = TRUE;
    // Cleared first, so the early return and the branches for foreign or uncontrollable characters
    // all leave it at FALSE.
    SetOwnCharacter(FALSE);
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    if (!pSprite->IsControllable(TRUE)) {
        m_bBookEnabled = FALSE;
    } else if (IsControlledHere(*pSprite)) {
        SetOwnCharacter(TRUE);
    } else {
        BOOL bPermission = SessionServices::IsHost();
        if (!bPermission && Game() != NULL) {
            const INT nSlot = g_pTessel->cNetwork.GetLocalPlayerLocation();
            // A negative location is no valid player slot, so it is ruled out before it is used to
            // look up a permission.
            bPermission = nSlot >= 0
                && Game()->GetMultiplayerSettings().GetPermission(nSlot, CMultiplayerSettings::PERMISSION_LEADER);
        }
        m_bBookEnabled = bPermission;
    }
}

// CheckBookEnabled calls this with FALSE and then, for the player's own character, again with
// TRUE, so a body put here has to bear both calls in a row.
void CScreenSpellBook::SetOwnCharacter(BOOL /*bOwn*/) { }

// ---- the lists ----

CCreatureFileKnownSpell* CScreenSpellBook::GetKnownSpell(CGameSprite& sprite, INT nIndex)
{
    // Both books are addressed by the zero-based level of the page and a position within that
    // level, so the same nIndex means another spell once the level or the book changes.
    return m_bPriestBook ? sprite.GetKnownSpellPriest(m_nSpellLevel, nIndex)
                         : sprite.GetKnownSpellMage(m_nSpellLevel, nIndex);
}

CCreatureFileMemorizedSpell* CScreenSpellBook::GetMemorizedSpell(CGameSprite& sprite, INT nIndex)
{
    return m_bPriestBook ? sprite.GetMemorizedSpellPriest(m_nSpellLevel, nIndex)
                         : sprite.GetMemorizedSpellMage(m_nSpellLevel, nIndex);
}

BOOL CScreenSpellBook::HasMemorizedList(CGameSprite& sprite)
{
    // The range test has to come first, because the level is used as an array index right after
    // it. A NULL entry in the array means that the character has no list for this level.
    if (m_nSpellLevel < 0 || m_nSpellLevel >= m_nLevels) {
        return FALSE;
    }
    return (m_bPriestBook ? sprite.m_memorizedSpellsLevelPriest[m_nSpellLevel]
                          : sprite.m_memorizedSpellsLevelMage[m_nSpellLevel])
        != NULL;
}

// The count comes from the active stats, not from the number of entries in the list, so it is what
// the character may memorise and not what is memorised now. A level without a list has 0 slots.
INT CScreenSpellBook::GetSlotCount(CGameSprite& sprite)
{
    if (!HasMemorizedList(sprite)) {
        return 0;
    }
    CDerivedStats* pStats = sprite.GetActiveStats();
    return m_bPriestBook ? pStats->m_memorizationPriest[m_nSpellLevel].m_nMemorizable
                         : pStats->m_memorizationMage[m_nSpellLevel].m_nMemorizable;
}

// ---- the page ----

void CScreenSpellBook::SetSpellLevel(INT nLevel)
{
    // A level out of range is ignored and the page stays as it is.
    if (nLevel < 0 || nLevel >= m_nLevels) {
        return;
    }
    m_nSpellLevel = nLevel;
    // The controls get their new contents before the panel is invalidated, so the redraw shows the
    // new level.
    UpdateMainPanel();
    if (CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId())) {
        pMain->InvalidateRect(NULL);
    }
}

void CScreenSpellBook::PrevSpellLevel()
{
    // Tested here although SetSpellLevel refuses bad levels too, because otherwise the page sound
    // would play on the first page with nothing turning.
    if (m_nSpellLevel > 0) {
        PlayGUISound(GetPageSound());
        SetSpellLevel(m_nSpellLevel - 1);
    }
}

void CScreenSpellBook::NextSpellLevel()
{
    // With m_nLevels at 9 the last page is level 8: 8 < 8 fails, so neither sound nor refresh
    // follows.
    if (m_nSpellLevel < m_nLevels - 1) {
        PlayGUISound(GetPageSound());
        SetSpellLevel(m_nSpellLevel + 1);
    }
}

// The result tells UpdateMainPanel whether to fill the memorised slots. On FALSE it leaves those
// buttons untouched.
BOOL CScreenSpellBook::UpdateLayout(CGameSprite& /*sprite*/, BOOL /*bCaster*/)
{
    return TRUE;
}

void CScreenSpellBook::UpdateMainPanel()
{
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // OnSpellSlotClick and OnRestButtonClick already hold this lock when they call here, so it has
    // to stay one that the same thread can take twice.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const BOOL bCaster = IsCaster(*pSprite);
    const BOOL bSlots = UpdateLayout(*pSprite, bCaster);
    CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId());
    if (pMain == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    const BOOL bControlled = IsControlledHere(*pSprite);
    const CString sName = pSprite->GetName();
    SetLabelText(pMain, LABEL_NAME, "%s", static_cast<const char*>(sName));
    CString sLevel;
    // Levels are stored from 0 but shown from 1, so m_nSpellLevel 0 reads as "1".
    sLevel.Format("%d", m_nSpellLevel + 1);
    // The token has to be set before the title is fetched below, or the text would carry the
    // number of an earlier page.
    CRuleTables::SetToken("LEVEL", sLevel);
    SetLabelText(pMain, LABEL_LEVEL, "%s", static_cast<const char*>(FetchString(STRREF_LEVEL_TITLE)));

    // A character who is no caster gets 0 slots, which disables every slot button below, since i <
    // 0 never holds.
    const INT nSlots = bCaster ? GetSlotCount(*pSprite) : 0;
    const BOOL bShowKnown = m_bBookEnabled && ShowsKnownSpells(nSlots);
    for (INT i = 0; i < NUM_KNOWN; i++) {
        CUIControlButtonWizSpellSlot* pButton = SlotButton(pMain, CONTROL_FIRST_KNOWN + static_cast<DWORD>(i));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            continue;
        }
        CCreatureFileKnownSpell* pKnown = bShowKnown ? GetKnownSpell(*pSprite, i) : NULL;
        // The empty reference clears a button that still holds a spell from the page shown before.
        pButton->SetSpell(pKnown != NULL ? pKnown->m_knownSpellId : CResRef());
    }
    if (bSlots) {
        // Slots ask for more than known spells do: the character must also be controlled here. A
        // host looking at another player's character has m_bBookEnabled TRUE and bControlled
        // FALSE, so known spells can appear while all slots are disabled and empty.
        const BOOL bShowSlots = m_bBookEnabled && bControlled;
        for (INT i = 0; i < NUM_SLOTS; i++) {
            CUIControlButtonWizSpellSlot* pButton = SlotButton(pMain, CONTROL_FIRST_SLOT + static_cast<DWORD>(i));
            if (pButton == NULL) {
                AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
                continue;
            }
            // With nSlots at 3, buttons 0 to 2 are enabled and the rest disabled. The entry is
            // looked up for the disabled ones as well, so a spell beyond the count is still drawn.
            pButton->SetSlotEnabled(i < nSlots && bShowSlots);
            CCreatureFileMemorizedSpell* pEntry = bShowSlots ? GetMemorizedSpell(*pSprite, i) : NULL;
            if (pEntry != NULL) {
                pButton->SetSpell(pEntry->m_spellId);
                // An entry may hold a spell without being memorised yet. The spell is then shown
                // in its slot, but not as ready.
                pButton->SetReady((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0);
            } else {
                pButton->SetSpell(CResRef());
            }
        }
    }
    // The page is filled in any case. A character without hit points, a non-caster or a disabled
    // book only makes the panel inactive.
    const BOOL bActive = bCaster && pSprite->m_baseStats.m_hitPoints > 0 && m_bBookEnabled;
    // A popup keeps the page off until it goes.
    pMain->SetActive(bActive && GetTopPopup() == NULL);
}

// ---- memorising and forgetting ----

void CScreenSpellBook::OnSpellSlotClick(DWORD nControlId)
{
    if (IgnoresSlotClicks()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    // Being allowed to look at another player's book isn't enough to change it, so only the player
    // who controls the character gets past this.
    if (pSprite == NULL || !IsControlledHere(*pSprite)) {
        return;
    }
    CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId());
    if (pMain == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (nControlId >= CONTROL_FIRST_KNOWN && nControlId <= CONTROL_LAST_KNOWN) {
        const INT nKnown = static_cast<INT>(nControlId - CONTROL_FIRST_KNOWN);
        // Stays -1 unless the call reports a slot, which the range test below relies on.
        INT nIndex = -1;
        const BOOL bMemorized = m_bPriestBook ? pSprite->MemorizeSpellPriest(m_nSpellLevel, nKnown, &nIndex)
                                              : pSprite->MemorizeSpellMage(m_nSpellLevel, nKnown, &nIndex);
        if (!bMemorized) {
            return;
        }
        CUIControlBase* pClicked = pMain->GetControl(nControlId);
        // Worked out as a signed number so that both ends can be tested. An nIndex of -1, or one
        // past the last slot button, gives a NULL pSlot, and the flash then starts without a slot
        // control.
        const INT nSlot = nIndex + static_cast<INT>(CONTROL_FIRST_SLOT);
        CUIControlBase* pSlot = nIndex >= 0 && nSlot <= static_cast<INT>(CONTROL_LAST_SLOT)
            ? pMain->GetControl(static_cast<DWORD>(nSlot))
            : NULL;
        StartMemorizeFlash(pClicked, pSlot);
        if (pClicked != NULL) {
            pClicked->InvalidateRect();
        }
        PlayGUISound(SOUND_MEMORIZED);
    } else if (nControlId >= CONTROL_FIRST_SLOT && nControlId <= CONTROL_LAST_SLOT) {
        const INT nIndex = static_cast<INT>(nControlId - CONTROL_FIRST_SLOT);
        // Kept in a member because the answer to the popup comes after this handler has returned
        // and its locals are gone.
        m_nForgetSlot = nIndex;
        CCreatureFileMemorizedSpell* pEntry = GetMemorizedSpell(*pSprite, nIndex);
        const BOOL bReady = pEntry != NULL && (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0;
        // Only a spell that is ready is worth a question. One that is merely chosen, or an empty
        // slot, goes straight to ForgetSpell.
        if (bReady && ConfirmQuestions()) {
            OpenErrorPopup(ERROR_FORGET, STRREF_FORGET, STRREF_FORGET_YES, STRREF_CANCEL, 2);
        } else {
            ForgetSpell(pSprite, nIndex);
            // bReady was read before the call on purpose: pEntry may no longer be valid once
            // ForgetSpell has removed the spell.
            if (bReady && RefreshAfterQuickForget()) {
                UpdateMainPanel();
            }
        }
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CScreenSpellBook::ForgetSpell(CGameSprite* pSprite, INT nIndex)
{
    if (pSprite == NULL) {
        return;
    }
    CCreatureFileMemorizedSpell* pEntry = GetMemorizedSpell(*pSprite, nIndex);
    if (pEntry != NULL && (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
        // Has to come before the removal below, because it reads the spell's id from the entry
        // that is about to go.
        pSprite->RefreshQuickSlots(pEntry->m_spellId, -1, FALSE, FALSE);
        pSprite->UpdateButtonArray(255);
    }
    const BOOL bRemoved = m_bPriestBook ? pSprite->UnmemorizeSpellPriest(m_nSpellLevel, nIndex)
                                        : pSprite->UnmemorizeSpellMage(m_nSpellLevel, nIndex);
    // Nothing was removed, for instance from an empty slot, so there is no flash and no sound.
    if (!bRemoved) {
        return;
    }
    CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId());
    CUIControlBase* pControl
        = pMain != NULL ? pMain->GetControl(CONTROL_FIRST_SLOT + static_cast<DWORD>(nIndex)) : NULL;
    // The spell is already gone by now, so a missing control costs only the flash and the sound.
    if (pControl == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pControl != NULL", NULL);
        return;
    }
    StartForgetFlash(pControl);
    pControl->InvalidateRect();
    PlayGUISound(SOUND_FORGOTTEN);
}

// ---- the information popup ----

void CScreenSpellBook::OnSpellSlotRightClick(DWORD /*nControlId*/, const CResRef& cResSpell)
{
    if (cResSpell.IsEmpty()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Set before the popup opens, because ResetSpellInfoPanel takes the spell from this member and
    // not from a parameter.
    m_resInfoSpell = cResSpell;
    SummonPopup(PANEL_INFO);
}

void CScreenSpellBook::ResetSpellInfoPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CSpell spell(m_resInfoSpell);
    // Release is paired with a successful Demand only, and both text references are copied out
    // before it, so the spell's data isn't read after its release.
    const BOOL bLoaded = spell.Demand();
    const STRREF strName = bLoaded ? spell.GetNameStrRef() : static_cast<STRREF>(-1);
    const STRREF strDescription = bLoaded ? spell.GetDescriptionStrRef() : static_cast<STRREF>(-1);
    if (bLoaded) {
        spell.Release();
    }
    SetLabelText(pPanel, LABEL_INFO_NAME, "%s", static_cast<const char*>(FetchString(strName)));
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_INFO_TEXT));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    // Without this the description would be added below that of the spell shown before.
    pText->RemoveAll();
    DisplayText(pText, "%s", static_cast<const char*>(FetchString(strDescription)));
    auto* pIcon = dynamic_cast<CUIControlButtonWizSpellInfoIcon*>(pPanel->GetControl(CONTROL_INFO_ICON));
    if (pIcon == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pIcon != NULL", NULL);
        return;
    }
    pIcon->SetSpell(m_resInfoSpell);
}

void CScreenSpellBook::UpdateSpellInfoPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // A missing scroll bar, or a control of another class, sets the wheel focus to NULL instead of
    // leaving it on a control of another panel.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_INFO_SCROLL));
    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_INFO_DONE));
    if (pDone == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pDone != NULL", NULL);
        return;
    }
    pDone->SetEnabled(IsDoneButtonClickable());
}

// ---- rest ----

void CScreenSpellBook::RestFromBook()
{
    if (COmnGame* pGame = Game()) {
        // No dream chosen, healing, not a rented room, the rest movie, no price.
        pGame->RestParty(255, 1, 0, 1, 0);
    }
}

void CScreenSpellBook::OnRestButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    STRREF strReason = 0;
    // Refusal is tested before the question is asked, so the player is never asked to confirm a
    // rest that can't take place. On refusal strReason becomes the text of a popup with a single
    // button.
    if (pGame->CanRest(&strReason, FALSE)) {
        if (ConfirmQuestions()) {
            OpenErrorPopup(ERROR_REST, STRREF_REST, STRREF_REST_YES, STRREF_CANCEL, 2);
        } else {
            RestFromBook();
            if (RefreshAfterQuickRest()) {
                UpdateMainPanel();
            }
        }
    } else {
        OpenErrorPopup(ERROR_REST_REFUSED, strReason, STRREF_DONE, STRREF_DONE, 1);
    }
}
