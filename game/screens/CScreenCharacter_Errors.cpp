// CScreenCharacter: the message popup in its two forms (panel 9 with one button, panel 10 with
// two), what its buttons do by the question asked, and resting from the record.
//
// Error states (m_nErrorState): 0 resting refused, 1 rest?, 2 and 8 the level-up question of the
// equipment check, 3 its refusal, 4 and 9 the dual-class question, 5 its refusal, 6 overwrite the
// character file?, 7 choose the pending spells now?
#include "CScreenCharacter.h"

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "STR_RES.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"

using ScreenStoreSupport::Game;

namespace {

// The party's rest asked from the record: no dream chosen (255), healing, not a rented room,
// the rest movie, no price.
void RestPartyFromRecord(COmnGame& game)
{
    game.RestParty(255, TRUE, FALSE, TRUE, FALSE);
}

constexpr DWORD CONTROL_ERROR_TEXT = 3;

} // namespace

void CScreenCharacter::SetErrorButtonText(INT nButton, STRREF strRef)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strRef);
}

STRREF CScreenCharacter::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

void CScreenCharacter::ResetErrorPanel(CUIPanel* pPanel)
{
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_ERROR:
        m_nNumErrorButtons = 1;
        break;
    case PANEL_QUESTION:
        m_nNumErrorButtons = 2;
        break;
    default:
        TESSEL_ASSERT(FALSE);
        return;
    }
    const DWORD nPanel = pPanel->m_nID;

    // The message's sound plays at every opening, once, on channel 0.
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(m_strErrorText, str);
    }
    if (!str.GetSoundName().IsEmpty()) {
        str.cSound.SetChannel(0, NULL);
        str.cSound.SetFireForget(TRUE);
        str.cSound.Play(FALSE);
    }
    if (CUIControlTextDisplay* pText = GetControlLogged<CUIControlTextDisplay>(nPanel, CONTROL_ERROR_TEXT)) {
        pText->RemoveAll();
        DisplayText(pText, "%s", static_cast<const char*>(str.szText));
    }

    for (INT nButton = 0; nButton < m_nNumErrorButtons; nButton++) {
        if (CUIControlButton* pButton = GetControlLogged<CUIControlButton>(nPanel, static_cast<DWORD>(nButton))) {
            pButton->SetText(FetchString(GetErrorButtonText(nButton)));
        }
    }
}

void CScreenCharacter::DisableSpareErrorButtons(CUIPanel* pPanel)
{
    for (INT nButton = m_nNumErrorButtons; pPanel != NULL && nButton < CSCREENCHARACTER_ERROR_BUTTONS; nButton++) {
        if (CUIControlBase* pButton = pPanel->GetControl(static_cast<DWORD>(nButton))) {
            pButton->SetActive(FALSE);
        }
    }
}

void CScreenCharacter::OnErrorButtonClick(INT nButton)
{
    // A button beyond the ones shown (a layout's spare button) does nothing.
    if (nButton < 0 || nButton >= GetNumErrorButtons()) {
        return;
    }
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    const BOOL bConfirm = nButton == 0;
    switch (m_nErrorState) {
    case 0:
    case 3:
    case 5:
        DismissPopup(pSprite);
        break;
    case 1:
        DismissPopup(pSprite);
        if (bConfirm) {
            if (COmnGame* pGame = Game()) {
                RestPartyFromRecord(*pGame);
            }
        }
        break;
    case 2:
    case 8:
        DismissPopup(pSprite);
        if (bConfirm) {
            CompleteLevelUp(pSprite);
        }
        break;
    case 4:
    case 9:
        DismissPopup(pSprite);
        if (bConfirm) {
            ResetClassForDualClass(pSprite, m_nDualClass);
            ApplyDualClass(pSprite, m_nDualClass);
            DismissPopup(pSprite);
        }
        break;
    case 6:
        DismissPopup(pSprite);
        if (bConfirm) {
            ExportSelectedCharacter(m_sExportName, pSprite);
        }
        break;
    case 7:
        DismissPopup(pSprite);
        if (bConfirm) {
            BYTE* pPending = GetPendingSpellChoices(pSprite);
            for (INT nLevel = 0; pPending != NULL && nLevel < 10; nLevel++) {
                if (pPending[nLevel] != 0) {
                    m_nSpellLevel = static_cast<BYTE>(nLevel);
                    m_nSpellChoices = pPending[nLevel];
                    pPending[nLevel] = 0;
                    SummonPopup(PANEL_SPELLS, pSprite);
                    break;
                }
            }
        }
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenCharacter::OnRestButtonClick()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    STRREF strReason = 0;
    if (pGame->CanRest(&strReason, FALSE)) {
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
            m_nErrorState = 1;
            m_strErrorText = 15358;
            SetErrorButtonText(0, 17199);
            SetErrorButtonText(1, 13727);
            SummonPopup(PANEL_QUESTION, pSprite);
        } else {
            RestPartyFromRecord(*pGame);
        }
    } else {
        m_nErrorState = 0;
        m_strErrorText = strReason;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_ERROR, pSprite);
    }
}
