// CMessageDialogTransitionUpdate's run on this machine: the listed replies of the state leave the
// message window and the chosen one is echoed, when the state is one of the current dialog's.
// (TEMPORARY (message families I and II): local queue only; see the header.)
#include "CMessageDialogTransitionUpdate.h"

#include "CGameDialog.h"
#include "CGameDialogState.h"
#include "CScreenWorld.h"
#include "GameDialogServices.h"

void CMessageDialogTransitionUpdate::Run(CGameObject* /*pTarget*/)
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL) {
        return;
    }
    if (CGameDialogState* pState = pWorld->m_pGameDialog->GetState(m_nState)) {
        pState->RemoveReplies(m_nReply, m_talkerColor, m_talkerName);
    }
}
