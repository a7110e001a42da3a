// CScreenWorld: the dialog display: starting and ending a conversation, the continue button and
// the keys of a shown dialog state.
//
// TEMPORARY (the world-screen-completion issue: the dialog display): the least a conversation
// needs: no dialog window, panel switching, camera return, tokens, facing or session notices.
#include "CScreenWorld.h"

#include <atomic>

#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "CMessageClearActions.h"
#include "CMessageLoadDialog.h"
#include "CMessageSetDialogState.h"
#include "win32/VirtualKeys.h"

namespace {

constexpr DWORD WORLD_DIALOG_INPUT_MODE = 0x502;
constexpr DWORD WORLD_NORMAL_INPUT_MODE = 0xFFFFFFFFu;

COmnGame* WorldDialogGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

CUIControlBase* CScreenWorld::GetDialogButton()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DIALOG_BAR);
    return pPanel != NULL ? pPanel->GetControl(0) : NULL;
}

BOOL CScreenWorld::StartDialog(CGameSprite* pTalker, CGameSprite* pSpeaker, BOOL /*bPlayerInitiated*/,
    BOOL bUseSecondDialog, const CString& sDialog, LONG /*nParam1*/, LONG nParam2)
{
    COmnGame* pGame = WorldDialogGame();
    if (pGame == NULL || pTalker == NULL || pSpeaker == NULL) {
        return FALSE;
    }
    // The dialog resource: the given name, else the speaker's second or first dialog.
    CResRef name;
    if (!sDialog.IsEmpty()) {
        name = CResRef(sDialog);
    } else if (bUseSecondDialog) {
        name = pSpeaker->m_secondDialog;
    } else {
        name = pSpeaker->m_dialog;
    }
    if (name.IsEmpty()) {
        return FALSE;
    }
    m_bDialogNoPause = (CGameDialog::GetDialogFlags(name) & CGameDialog::FLAGS_NO_PAUSE_MASK) != 0
        && pGame->GetOptions().m_bForceDialogPause == 0;
    m_bDialogContinue = 0;
    m_bDialogOwner = TRUE;
    m_bDialogReplyPending = TRUE;

    // Every machine loads the dialog; this one at once as well.
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageLoadDialog(name, pSpeaker->GetId(), nParam2, pTalker->GetId(), pTalker->GetId()),
        m_bDialogNoPause);
    CGameDialog* pDialog = &m_cGameDialog;
    if (name == pSpeaker->m_dialog) {
        pDialog = &pSpeaker->m_dialogRecords[0];
    } else if (name == pSpeaker->m_secondDialog) {
        pDialog = &pSpeaker->m_dialogRecords[1];
    }
    pDialog->LoadDialog(name, pTalker->GetId(), pSpeaker->GetId(), FALSE);
    pDialog->ClearReplySelection();
    m_pGameDialog = pDialog;

    // The main thread reads the input mode while it draws: written as one relaxed atomic word.
    std::atomic_ref<DWORD>(pGame->GetGameSave().m_mode)
        .store(WORLD_DIALOG_INPUT_MODE, std::memory_order_relaxed);
    if (!m_bDialogNoPause) {
        pGame->GetWorldTimer().StopTime();
        m_bPaused = TRUE;
    }
    if (pDialog->ChooseStartingState(pSpeaker)) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageClearActions(pSpeaker->GetId(), pSpeaker->GetId()), m_bDialogNoPause);
        return TRUE;
    }
    UpdateDialog(FALSE, FALSE);
    return FALSE;
}

void CScreenWorld::UpdateDialog(BOOL bForce, BOOL /*bRestoreTopLine*/)
{
    m_nDialogStartDelay = 6;
    m_nPauseNoticeDelay = 50;
    if (!m_bDialogOwner && !bForce) {
        return;
    }
    COmnGame* pGame = WorldDialogGame();
    if (m_pGameDialog != NULL) {
        m_pGameDialog->NotifyEnd();
    }
    if (CUIControlBase* pButton = GetDialogButton()) {
        pButton->SetActive(FALSE);
    }
    if (pGame != NULL) {
        std::atomic_ref<DWORD>(pGame->GetGameSave().m_mode)
            .store(WORLD_NORMAL_INPUT_MODE, std::memory_order_relaxed);
        if (!m_bDialogNoPause) {
            pGame->GetWorldTimer().StartTime();
            m_bPaused = FALSE;
        }
    }
    if (m_pGameDialog != NULL) {
        m_pGameDialog->ClearReplySelection();
    }
}

void CScreenWorld::ContinueDialog()
{
    m_bDialogContinue = TRUE;
    if (!m_bDialogReplyPending && m_pGameDialog != NULL) {
        m_pGameDialog->SetReplySelection(m_nDialogReplySelection);
    }
}

BOOL CScreenWorld::OnDialogKey(SHORT nKey)
{
    COmnGame* pGame = WorldDialogGame();
    if (pGame == NULL || pGame->GetGameSave().m_mode != WORLD_DIALOG_INPUT_MODE || m_pGameDialog == NULL
        || !m_pGameDialog->m_bStateShown || !m_bDialogOwner) {
        return FALSE;
    }
    if (nKey == VK_RETURN) {
        ContinueDialog();
        return TRUE;
    }
    LONG nDigit = 0;
    if (nKey >= '1' && nKey <= '9') {
        nDigit = nKey - '0';
    } else if (nKey >= VK_NUMPAD1 && nKey <= VK_NUMPAD9) {
        nDigit = nKey - VK_NUMPAD0;
    } else {
        return FALSE;
    }
    CGameDialogState* pState = m_pGameDialog->GetState(m_pGameDialog->m_nCurrentState);
    if (pState == NULL) {
        return TRUE;
    }
    for (LONG j = 0; j < pState->GetSize(); j++) {
        CGameDialogReply* pReply = pState->GetReply(j);
        if (pReply->m_nNumber == nDigit && pReply->m_pEntry != NULL) {
            m_pGameDialog->SetReplySelection(j);
            break;
        }
    }
    return TRUE;
}

void CScreenWorld::AddFormerDialogOwner(LONG nId)
{
    const void* pId = reinterpret_cast<const void*>(static_cast<intptr_t>(nId));
    if (m_lstDialogParticipants.Find(const_cast<void*>(pId)) == NULL) {
        m_lstDialogParticipants.AddTail(const_cast<void*>(pId));
    }
}

void CScreenWorld::ReleaseFormerDialogOwners(LONG nCurrentOwner)
{
    while (!m_lstDialogParticipants.IsEmpty()) {
        const LONG nId = static_cast<LONG>(reinterpret_cast<intptr_t>(m_lstDialogParticipants.RemoveHead()));
        if (nId != nCurrentOwner && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetDialogState(0, 1, nId, nId), FALSE);
        }
    }
}
