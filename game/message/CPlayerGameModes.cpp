// CPlayerGameModes: whether the player controlling an object is free of a conversation.
//
// Threads: the game-loop thread (the object is looked up with a share, THREAD_ASYNCH).
#include "CPlayerGameModes.h"

#include "CGameObject.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"

BOOL CPlayerGameModes::IsObjectControllerFree(LONG objectId) const
{
    if (!MessageFamilyWire::IsSessionOpen()) {
        return !IsDialogMode(m_anModes[0]);
    }
    CGameObject* pObject = nullptr;
    if (!MessageFamilyWire::GetShare(objectId, &pObject)) {
        return FALSE; // gone
    }
    const DPID idPlayer = static_cast<DPID>(pObject->m_remotePlayerId);
    MessageFamilyWire::ReleaseShare(objectId);
    const INT nSlot = g_pTavrelTessel->m_cMessageHandler.Network().FindPlayerLocationByID(idPlayer, FALSE);
    if (nSlot < 0 || nSlot >= NUM_PLAYERS) {
        return FALSE; // no longer a visible player of the session
    }
    return !IsDialogMode(m_anModes[nSlot]);
}

void CPlayerGameModes::SetModeOfSender(DWORD dwSenderId, LONG nMode)
{
    if (!MessageFamilyWire::IsSessionOpen()) {
        m_anModes[0] = nMode;
        return;
    }
    CMessageHandler::INetwork& network = g_pTavrelTessel->m_cMessageHandler.Network();
    const DWORD dwPlayer = dwSenderId != 0 ? dwSenderId : network.GetLocalPlayerID();
    SetMode(network.FindPlayerLocationByID(dwPlayer, FALSE), nMode);
}
