// CPlayerGameModes: whether the player controlling an object is free of a dialog.
//
// Threads: the game-loop thread (the object is looked up with a share).
#include "CPlayerGameModes.h"

#include "CGameObject.h"
#include "CGameSave.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

// Tells whether the player controlling an object is outside the two dialog modes. Outside a
// session the game's own input mode decides; in one, the object's player id leads to a slot whose
// mode is checked.
BOOL IsDialogMode(DWORD dwMode)
{
    return dwMode == CGameSave::INPUT_MODE_DIALOG_WATCH || dwMode == CGameSave::INPUT_MODE_DIALOG;
}

} // namespace

BOOL CPlayerGameModes::IsObjectControllerFree(LONG id) const
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return TRUE;
    }
    if (!SessionServices::InSession()) {
        return !IsDialogMode(pGame->m_gameSave.m_mode);
    }
    CStandInLog::Add("CPlayerGameModes::IsObjectControllerFree %ld", static_cast<long>(id));
    CGameObject* pObject = nullptr;
    CGameObjectArray& objects = pGame->m_cObjectArray;
    if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        // An object that cannot be had counts as free.
        return TRUE;
    }
    // Copied while the share is held, as the object must not be read after the release.
    const DPID idPlayer = static_cast<DPID>(pObject->m_remotePlayerId);
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    const INT nSlot = g_pTessel->cNetwork.FindPlayerLocationByID(idPlayer, TRUE);
    // A player without a slot counts as free, and the order keeps a negative slot from reaching
    // GetMode.
    return nSlot < 0 || !IsDialogMode(GetMode(nSlot));
}
