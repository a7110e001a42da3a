// CMessageNonControlledDialogStart.
// TEMPORARY (VEF visual effects, the falling projectile, and the door, world-state, screen, dialog,
// sound, appearance and global-list messages); see the header.
#include "CMessageNonControlledDialogStart.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageSetDialogStatus.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

// Tries to open a dialog between the target creature and the initiator named by id, then reports
// the outcome as a CMessageSetDialogStatus. The initiator is held under a share while the world
// starts the dialog. Once the target and the global pass the first test, a status goes out on both
// success and failure.
void CMessageNonControlledDialogStart::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_SPRITE || g_pTavrelTessel == nullptr) {
        return;
    }
    CGameSprite* pListener = static_cast<CGameSprite*>(pTarget);
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    // 3 stands unless StartDialog succeeds: a failed share, a non-creature initiator or a creature
    // addressing itself all report it.
    LONG nStatus = 3;
    if (pGame != nullptr && pWorld != nullptr && m_initiatorId != pListener->m_id) {
        CGameObjectArray& objects = pGame->m_cObjectArray;
        CGameObject* pObject = nullptr;
        if (objects.GetShare(m_initiatorId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
            == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                && pWorld->StartDialog(pListener, static_cast<CGameSprite*>(pObject), FALSE, FALSE,
                    m_dialog.GetResRefStr())) {
                nStatus = 2;
            }
            // Paired with the successful GetShare, so it also runs when the type test fails.
            objects.ReleaseShare(m_initiatorId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    SessionServices::SendGameMessage(new CMessageSetDialogStatus(nStatus, pListener->m_id, m_initiatorId));
}
