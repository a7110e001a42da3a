// CTavrelMessage: the loading progress every machine shows of every player ('B','S') and the
// host's order to empty the object tables ('O','P'). Integers are little-endian; sizes count the
// three header bytes.
//
// 'B','S': [progress][target][waiting shown: byte][waiting text][host waiting: byte][seconds
// left], 21 bytes, to every player. 'O','P': no body, 3 bytes, host to every player.
//
// A progress is stored under the sender's slot; a target of 0 or below, or a progress outside
// 0..target, is stored as no progress (0 of 0). Only the host's record changes the local host
// waiting byte and seconds left.
#include "CTavrelMessage.h"

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CProgressBar.h"
#include "CTavrelTessel.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD PROGRESS_BODY = 18;

} // namespace

BOOL CTavrelMessage::SendProgressBarStatus(
    LONG nProgress, LONG nTarget, BYTE bWaitingShown, LONG nWaitingText, BYTE bHostWaiting, LONG nSecondsLeft)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteInt32LE(nProgress);
    out.WriteInt32LE(nTarget);
    out.WriteUint8(bWaitingShown);
    out.WriteInt32LE(nWaitingText);
    out.WriteUint8(bHostWaiting);
    out.WriteInt32LE(nSecondsLeft);
    if (!out.Good()) {
        LogLine("FALSE: the progress record could not be built");
        return FALSE;
    }
    const std::vector<BYTE>& body = out.Buffer();
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_PROGRESS,
            MSG_SUBTYPE_PROGRESS_STATUS, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the progress record was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::SendProgressBarStatus(const CProgressBar& cProgress)
{
    return SendProgressBarStatus(cProgress.m_nActionProgress.load(), cProgress.m_nActionTarget.load(),
        cProgress.m_bStatusB.load(), cProgress.m_nStatusC.load(), cProgress.m_bStatusC.load(),
        cProgress.m_nWaitNumber.load());
}

BOOL CTavrelMessage::OnProgressBarStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (pMessage == nullptr) {
        LogLine("pMessage != NULL: an empty progress record from slot %d", nPlayerSlot);
        return FALSE;
    }
    if (dwSize != SPEC_MSG_HEADER_LENGTH + PROGRESS_BODY) {
        LogLine("cnt == dwSize: a progress record of %lu bytes from slot %d, dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    if (nPlayerSlot < 0 || nPlayerSlot >= CPROGRESSBAR_MAX_PLAYERS || g_pTessel == nullptr) {
        LogLine("a progress record from slot %d, dropped", nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage, dwSize);
    in.Skip(SPEC_MSG_HEADER_LENGTH);
    LONG nProgress = in.ReadInt32LE();
    LONG nTarget = in.ReadInt32LE();
    const BYTE bWaitingShown = in.ReadUint8();
    const LONG nWaitingText = in.ReadInt32LE();
    const BYTE bHostWaiting = in.ReadUint8();
    const LONG nSecondsLeft = in.ReadInt32LE();
    if (nTarget <= 0 || nProgress < 0 || nProgress > nTarget) {
        // The drawing divides by the target and expects the progress within it.
        nProgress = 0;
        nTarget = 0;
    }
    CProgressBar& bar = g_pTessel->m_cProgressBar;
    const SHORT nSlot = static_cast<SHORT>(nPlayerSlot);
    bar.SetRemoteProgress(nSlot, nProgress);
    bar.SetRemoteTarget(nSlot, nTarget);
    bar.SetRemoteStatus(nSlot, bWaitingShown);
    bar.SetRemoteValue(nSlot, nWaitingText);
    if (IsFromHost(nPlayerSlot)) {
        bar.m_bStatusC = bHostWaiting;
        bar.m_nWaitNumber = nSecondsLeft;
    }
    return TRUE;
}

BOOL CTavrelMessage::SendPurgeObjects()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_OBJECT,
            MSG_SUBTYPE_OBJECT_PURGE, nullptr, 0)) {
        LogLine("bSuccess == TRUE: the purge was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnPurgeObjects(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH) {
        LogLine("cnt == dwSize: a purge of %lu bytes from slot %d, dropped", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    const INT nHostSlot = net.GetHostPlayerSlot();
    const DWORD idHost = nHostSlot >= 0 && nHostSlot < MAX_PLAYERS ? net.GetPlayerID(nHostSlot) : 0;
    if (idHost == 0 || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS || net.GetPlayerID(nPlayerSlot) != idHost) {
        LogLine("a purge from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    pGame->m_cObjectArray.Clean();
    return TRUE;
}
