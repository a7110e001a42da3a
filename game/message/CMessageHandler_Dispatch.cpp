// CMessageHandler: receiving and dispatching packets, and the factory of game messages by subtype.
#include "CMessageHandler.h"

#include <array>
#include <utility>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessage.h"
#include "CMessageHandlerTestHooks.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"
#include "win32/Time.h"

namespace {

// Binds the subtype at compile time, which gives each subtype a function without parameters that
// fits MESSAGE_FACTORY.
template <BYTE SUBTYPE>
CMessage* CreateFamilyMessage()
{
    return MessageFamilyWire::CreateMessage(SUBTYPE);
}

template <std::size_t... N>
constexpr std::array<MESSAGE_FACTORY, sizeof...(N)> Families(std::index_sequence<N...>)
{
    // Expands to the addresses for 0, 1, 2 and so on, so an entry's position is its subtype. The
    // entries themselves are never NULL; a subtype without a class shows only when its function
    // returns NULL. The cast needs SUBTYPE_COUNT to be at most 256, as 256 would wrap to 0.
    return { { &CreateFamilyMessage<static_cast<BYTE>(N)>... } };
}

// One entry per subtype: the message class of that subtype (NULL for a subtype without one).
const std::array<MESSAGE_FACTORY, CMessage::SUBTYPE_COUNT> FACTORY
    = Families(std::make_index_sequence<CMessage::SUBTYPE_COUNT>());

// The factories that tests put in place of the program's (NULL: none).
std::array<MESSAGE_FACTORY, CMessage::SUBTYPE_COUNT> s_aTestFactories {};

void LogDrop(INT nSlot, const char* szWhat, BYTE nSubtype)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CMessageHandler: %s, subtype %d from slot %d dropped\n", szWhat, nSubtype, nSlot);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

CMessage* CMessageHandler::CreateMessage(BYTE nSubtype)
{
    // Keeps both table reads below in range for a subtype byte that came from a peer.
    if (nSubtype >= CMessage::SUBTYPE_COUNT) {
        return NULL;
    }
    // A test may put a factory of its own in a subtype's place.
    MESSAGE_FACTORY pfnTest = s_aTestFactories[nSubtype];
    CMessage* pMessage = pfnTest != NULL ? pfnTest() : FACTORY[nSubtype]();
    if (pMessage != NULL) {
        // Neutral ids until UnmarshalMessage fills them in. The caller owns the message.
        pMessage->m_callerId = 0;
        pMessage->m_targetId = 0;
    }
    return pMessage;
}

MESSAGE_FACTORY SetMessageFactoryForTest(BYTE nSubtype, MESSAGE_FACTORY pfnFactory)
{
    if (nSubtype >= CMessage::SUBTYPE_COUNT) {
        return NULL;
    }
    // Returns the factory in force before the call, so a test can pass it back later to restore
    // that state.
    MESSAGE_FACTORY pfnOld = s_aTestFactories[nSubtype] != NULL ? s_aTestFactories[nSubtype] : FACTORY[nSubtype];
    // The program's own factory is stored as NULL, which makes CreateMessage fall back to FACTORY.
    // Passing NULL has the same effect.
    s_aTestFactories[nSubtype] = pfnFactory == FACTORY[nSubtype] ? NULL : pfnFactory;
    return pfnOld;
}

void CMessageHandler::ReceiveMessages(BOOL bLogged)
{
    INetwork& cNetwork = Network();
    // Events come first, even without an open session, so the loop test sees the session as they
    // leave it.
    SessionLayer().HandleSessionEvents();
    // The session is tested again before each packet, since handling the previous one may have
    // closed it.
    while (cNetwork.GetSessionOpen() && cNetwork.IsMessageWaiting()) {
        INT nSlot = -1;
        DWORD nSize = 0;
        BYTE* pData = cNetwork.FetchMessage(&nSlot, &nSize);
        // Ends the loop if nothing comes although a message was reported waiting; it would
        // otherwise spin.
        if (pData == NULL) {
            break;
        }
        DispatchPacket(nSlot, pData, nSize, bLogged);
        // The packet is freed right after its dispatch, so a message must copy whatever it wants
        // to keep.
        delete[] pData;
    }
}

void CMessageHandler::DispatchPacket(INT nSlot, BYTE* pData, DWORD nSize, BOOL bLogged)
{
    if (pData == NULL || nSize == 0) {
        return;
    }
    // Bytes that a short packet lacks read as 0, so that it can be logged before its length is
    // judged.
    BYTE nType = nSize > 1 ? pData[1] : 0;
    BYTE nSubtype = nSize > 2 ? pData[2] : 0;
    if (bLogged) {
        if (g_bLoggingOn) {
            g_logLine.Format("OUT: %lu: %03d %03d %04lu ", GetTickCount(), nType, nSubtype, nSize);
            if (nType == PACKET_TYPE_GAME && nSubtype == 57 && nSize >= 8) {
                // Little-endian: the bytes 12 34 00 00 (hex) give 0x3412, which is 13330. The top
                // byte is widened to DWORD because shifting a value of 128 or more by 24 would
                // overflow an int.
                LONG id = static_cast<LONG>(pData[4] | (pData[5] << 8) | (pData[6] << 16)
                    | (static_cast<DWORD>(pData[7]) << 24));
                CString sId;
                sId.Format("ID: %04ld ", id);
                g_logLine += sId;
            }
            g_logLine += "\n";
            LogWrite(&g_logFile, &g_logLine);
        }
        LogFlush(&g_logFile);
    }
    ISessionLayer& cSession = SessionLayer();
    // Tested before the length, so a chat text shorter than a message header still arrives.
    if (pData[0] != PACKET_HEADER) {
        cSession.OnChatMessage(nSlot, pData, nSize);
        return;
    }
    if (nSize < CMessage::HEADER_LENGTH) {
        LogDrop(nSlot, "a packet shorter than its header", 0);
        return;
    }
    // Until the settings know the local player, only the types that CTavrelMessage accepts early
    // get through; the others are dropped without a log line.
    if (!cSession.HasLocalPlayer()) {
        if (CTavrelMessage::IsHandledBeforeReady(nType, nSubtype)) {
            cSession.OnSessionMessage(nSlot, pData, nSize);
        }
        return;
    }
    if (nType != PACKET_TYPE_GAME) {
        cSession.OnSessionMessage(nSlot, pData, nSize);
        return;
    }
    CMessage* pMessage = CreateMessage(nSubtype);
    if (pMessage == NULL) {
        return;
    }
    // A received message runs at once and does not join the queue.
    if (pMessage->UnmarshalMessage(pData, nSize) == TRUE) {
        if (SenderMayRun(nSlot, pMessage)) {
            // The run may need to know whose request it serves (the host's store demands).
            MessageFamilyWire::SetDispatchSender(nSlot >= 0 ? Network().GetPlayerID(nSlot) : 0);
            pMessage->Run();
            // Cleared so that work done after this run is not credited to the sender.
            MessageFamilyWire::SetDispatchSender(0);
        } else {
            LogDrop(nSlot, "a change to an object the sender does not control", nSubtype);
        }
    }
    // Reached after a run, a refused body and a dropped change alike; Run must not delete its own
    // message.
    delete pMessage;
}

BOOL CMessageHandler::SenderMayRun(INT nSlot, CMessage* pMessage)
{
    SHORT nCommType = pMessage->GetCommType();
    if (nCommType != CMessage::COMM_ALL_RUN_IF_CONTROLLER && nCommType != CMessage::COMM_OTHERS_IF_CONTROLLER) {
        return TRUE;
    }
    // Only the controller sends these: the sender is the slot the packet came in under, and the
    // network layer's extra window (-1) names nobody.
    INetwork& cNetwork = Network();
    // Slot -1 becomes id 0, and id 0 is refused below.
    DWORD dwSender = nSlot >= 0 ? cNetwork.GetPlayerID(nSlot) : 0;
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || dwSender == 0) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pTarget = NULL;
    const BYTE result = objects.GetShareWhileBusy(pMessage->m_targetId, CGameObjectArray::THREAD_ASYNCH, &pTarget);
    if (result != CGameObjectArray::SUCCESS) {
        // The target is gone: the message's Run finds nothing to change.
        return TRUE;
    }
    // The answer is taken before the share is released, as pTarget must not be read afterwards. No
    // share is left when Run then asks for exclusive access.
    BOOL bControlled = static_cast<DWORD>(pTarget->m_remotePlayerId) == dwSender;
    objects.ReleaseShare(pMessage->m_targetId, CGameObjectArray::THREAD_ASYNCH, -1);
    return bControlled;
}
