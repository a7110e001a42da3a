// CMessageLoadDialog's run on this machine: the named dialog loaded into the owner's dialog object
// of that name, or into the world screen's own, its reply selection cleared, and made the world
// screen's current dialog.
// (TEMPORARY (message families I and II): local queue only; see the header.)
#include "CMessageLoadDialog.h"

#include "CGameDialog.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "GameDialogServices.h"

void CMessageLoadDialog::Run(CGameObject* /*pTarget*/)
{
    COmnGame* pGame = GameDialogGame();
    CScreenWorld* pWorld = GameDialogWorld();
    if (pGame == NULL || pWorld == NULL) {
        return;
    }
    CGameDialog* pDialog = &pWorld->m_cGameDialog;
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pOwner = NULL;
    BYTE rc;
    do {
        rc = objects.GetShare(m_ownerId, CGameObjectArray::THREAD_ASYNCH, &pOwner, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc == CGameObjectArray::SUCCESS) {
        if (pOwner->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pOwner);
            if (m_dialog == pSprite->m_dialog) {
                pDialog = &pSprite->m_dialogRecords[0];
            } else if (m_dialog == pSprite->m_secondDialog) {
                pDialog = &pSprite->m_dialogRecords[1];
            }
        }
        objects.ReleaseShare(m_ownerId, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    pDialog->LoadDialog(m_dialog, m_targetId, m_ownerId, FALSE);
    pDialog->ClearReplySelection();
    pWorld->m_pGameDialog = pDialog;
}
