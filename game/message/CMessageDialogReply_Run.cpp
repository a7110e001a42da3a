// CMessageDialogReply's run on this machine: the state shown by the world screen's current dialog,
// for a creature target (the owner).
// (TEMPORARY (message families I and II): local queue only; see the header.)
#include "CMessageDialogReply.h"

#include "CGameDialog.h"
#include "CGameSprite.h"
#include "CScreenWorld.h"
#include "GameDialogServices.h"

void CMessageDialogReply::Run(CGameObject* pTarget)
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL || pTarget == NULL
        || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    pWorld->m_pGameDialog->ShowState(
        m_nState, static_cast<CGameSprite*>(pTarget), m_bNoSpeakerName, m_bItemSpeaker);
}
