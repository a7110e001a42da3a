// CTavrelMessage: the host's control changes to the clients, message 'O','C' (TEMPORARY (the
// multiplayer-session-services issue); see the header).
#include "CTavrelMessage.h"

#include "CGameRemoteObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The table is a member of the game object, so the pointer is valid only as long as that game
// lives and must not be deleted. Without a game it is nullptr, which both callers test.
CGameRemoteObjectArray* RemoteObjects()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->m_cRemoteObjectArray : nullptr;
}

} // namespace

void CTavrelMessage::SendObjectControlChanges()
{
    CNetworkPort& net = Network();
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pRemote == nullptr) {
        return;
    }
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    if (!pRemote->MarshalControlChanges(&pData, &nSize)) {
        return;
    }
    // The empty player name goes with SEND_ALL_PLAYERS: the message is meant for every player, not
    // for one named receiver.
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_OBJECT,
            MSG_SUBTYPE_OBJECT_CONTROL_CHANGES, pData, nSize)) {
        LogLine("SendObjectControlChanges: %lu bytes not sent", static_cast<unsigned long>(nSize));
    }
    // The table allocated the bytes and handed them over, so they are freed here whether or not
    // the send succeeded.
    delete[] pData;
}

BOOL CTavrelMessage::OnObjectControlChanges(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CGameRemoteObjectArray* pRemote = RemoteObjects();
    if (!Network().GetSessionOpen() || Network().GetSessionHosting() || pRemote == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("OnObjectControlChanges: control changes from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    // The message goes on whole, with its header, and the table's verdict is the result.
    return pRemote->UnmarshalControlChanges(pMessage, dwSize);
}
