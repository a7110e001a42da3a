// CScreenWorld: the clean-up when another screen is selected, the gold label of the container
// panel, the error popup's close and the creatures of the running dialog.
#include "CScreenWorld.h"

#include "CMessageHandler.h"
#include "CMessageSetDialogState.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The participant list stores ids in the pointer itself, so nothing is allocated for an entry and
// nothing has to be freed. ValueId undoes the cast; these pointers must not be dereferenced.
void* IdValue(LONG nId) { return reinterpret_cast<void*>(static_cast<intptr_t>(nId)); }

LONG ValueId(void* pValue) { return static_cast<LONG>(reinterpret_cast<intptr_t>(pValue)); }

constexpr DWORD LABEL_PARTY_GOLD = 0x10000036;

} // namespace

// Dispatches on the topmost popup: ids with a closing method run it and then reach the reset at
// the end, while the ids that return keep m_nTopPopupId. For example, 8 runs StopContainer and
// ends as -1, but 7 returns and stays 7.
void CScreenWorld::CleanUp()
{
    switch (m_nTopPopupId) {
    case 6:
        StopConsoleInput();
        break;
    case 8:
        StopContainer();
        break;
    case 16:
    case 24:
        StopPartyChoice();
        break;
    case 17:
        HideDeathPanel();
        break;
    case 25:
    case 26:
        HideErrorPopup();
        break;
    case -1:
    case 7:
    case 12:
    case 13:
    case 14:
    case 18:
    case 22:
    case 29:
    case 30:
    case 31:
        // Message windows and the dialog panel stay.
        return;
    default:
        // An id with no case asserts and is left as it is, so a new popup needs a case here.
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    m_nTopPopupId = -1;
}

void CScreenWorld::UpdatePartyGoldStatus()
{
    // The label belongs to the container panel, so with another popup on top the call does
    // nothing. UpdateContainerEncumbrance fills the same label itself when the panel opens.
    if (m_nTopPopupId != static_cast<LONG>(PANEL_CONTAINER)) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTAINER);
    TESSEL_ASSERT_MSG(pPanel != NULL, "pPanel != NULL");
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pPanel == NULL || pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (pPanel->GetControl(LABEL_PARTY_GOLD) != NULL) {
        SetLabelText(pPanel, LABEL_PARTY_GOLD, "%d", static_cast<INT>(pGame->GetGameSave().m_nPartyGold));
    }
}

void CScreenWorld::HideErrorPopup()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    // Read before the id is reset below, because it chooses which panel to switch off.
    const LONG nPopup = m_nTopPopupId;
    if (pGame != NULL) {
        pGame->SetInteractionState(4);
        pGame->GetWorldTimer().StartTime();
    }
    m_bPaused = FALSE;
    if (pGame != NULL) {
        pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // Ids 25 and 26 are also panel ids: popup 26 closes panel 26. For another value, such as
        // -1, GetErrorPanelId names the panel.
        const DWORD nPanel = (nPopup == 25 || nPopup == 26) ? static_cast<DWORD>(nPopup) : GetErrorPanelId();
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    SetTopPopupId(-1);
}

void CScreenWorld::AddDialogParticipant(LONG nId)
{
    // A repeated id is not added, so each participant gets one message on release.
    if (m_lstDialogParticipants.Find(IdValue(nId)) == NULL) {
        m_lstDialogParticipants.AddTail(IdValue(nId));
    }
}

void CScreenWorld::ReleaseDialogParticipants(LONG nExceptId)
{
    // Drains the whole list. The excepted id is removed too, only without a message, and without
    // the application object the list is still emptied.
    while (!m_lstDialogParticipants.IsEmpty()) {
        const LONG nId = ValueId(m_lstDialogParticipants.RemoveHead());
        if (nId != nExceptId && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetDialogState(0, 1, nId, nId), FALSE);
        }
    }
}
