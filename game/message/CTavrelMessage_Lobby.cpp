// CTavrelMessage: the session services that the lobby and the start of a multiplayer game use -
// the signals ('S','S') and their queue and the transfer of the host's resources ('R','D',
// 'R','R'). The character slots are in CTavrelMessage_CharacterSlots.cpp. See the header.
//
// Every body comes from a peer: it is read through the bounded reader, and a body of the wrong
// length, a value out of range or a sender that may not send it is dropped with one log line and
// changes nothing.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'S','S'  5  BYTE signal type, BYTE signal value
//   'R','D'     DWORD resource type, the name's characters to the end
//   'R','R'     BYTE n (at most 8), n name characters, DWORD type, DWORD d, d bytes
//
// TEMPORARY (the multiplayer-session-services issue): these are the parts of the signal and
// resource families that the lobby's road needs; the rest of those families (the signal request,
// stores, staged areas and commits) comes with that issue.
#include "CTavrelMessage.h"

#include <cstring>

#include "CDimm.h"
#include "CGameObjectArray.h"
#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "STR_RES.h"
#include "TavrelResTypes.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"

namespace {

// Milliseconds between two rounds of a signal wait.
constexpr DWORD SIGNAL_WAIT_SLEEP = 60;

// Null until both the tessel and its game exist; OnDemandResourceReply drops a resource in that
// case.
COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Points into the talk table that the tessel holds. Both users test for null before they read from
// the override or replace it.
CTlkTableOverride* Override()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->GetTlkTable()->m_cOverride : nullptr;
}

// The bytes the host's resource manager holds for (name, type); empty when it holds none.
template <WORD TYPE> void ResourceBytes(const CResRef& name, std::vector<BYTE>& rData)
{
    // The type is a template argument of the helper, so it must be known when compiling. The
    // switch in OnDemandResourceFromServer turns the type from the message into one of the fixed
    // instances.
    CResHelper<CRes, TYPE> res;
    res.SetResRef(name, TRUE, FALSE);
    const DWORD nSize = res.GetDataSize();
    const BYTE* pData = nSize != 0 ? static_cast<const BYTE*>(res.GetData()) : nullptr;
    if (pData != nullptr) {
        // Copies the bytes out before ReleaseData, because the pointer belongs to the resource and
        // must not be used after the release. With a size of 0 neither call is made and rData
        // stays as the caller passed it.
        rData.assign(pData, pData + nSize);
    }
    if (nSize != 0) {
        res.ReleaseData();
    }
}

} // namespace

// ---- signals ----------------------------------------------------------------------------------

BOOL CTavrelMessage::SendSignal(BYTE nSignalType, BYTE nSignal)
{
    // FALSE means only that no session is open. A signal that could not be delivered is logged and
    // still gives TRUE, so a caller cannot learn from the result whether it arrived.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    const BOOL bHosting = net.GetSessionHosting();
    // A signal that does not fit this machine's role, or of an unknown type, is logged and not
    // stopped. Below, SIGNAL_SERVER goes to the host and every other type takes the broadcast
    // branch.
    if ((nSignalType == SIGNAL_ALL_CLIENTS && !bHosting) || (nSignalType == SIGNAL_SERVER && bHosting)
        || (nSignalType != SIGNAL_ALL_CLIENTS && nSignalType != SIGNAL_SERVER)) {
        LogLine(
            "signalType == SIGNAL_ALL_CLIENTS || signalType == SIGNAL_SERVER: signal %c%c sent all the same",
            nSignalType, nSignal);
    }
    // Two bytes after the 3 header bytes make the 5 that OnSignal insists on.
    const BYTE body[2] = { nSignalType, nSignal };
    BOOL bSent;
    if (nSignalType == SIGNAL_SERVER) {
        // A host slot the layer does not know leaves the name empty: nothing is delivered.
        const CString sHost = HostName();
        bSent = !sHost.IsEmpty()
            && net.SendSpecificMessage(
                sHost, SEND_GAME_MESSAGE, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, body, 2);
    } else {
        bSent = net.SendSpecificMessage(
            CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, body, 2);
    }
    if (!bSent) {
        LogLine("bSuccess == TRUE: signal %c%c not sent", nSignalType, nSignal);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnSignal(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    // The exact size is tested before bytes 3 and 4 are read, so a short message is never read
    // past its end.
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2) {
        LogLine("cnt == dwSize: a signal of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const BYTE nType = pMessage[3];
    const BYTE nSignal = pMessage[4];
    // The host hears the clients' signals, a client the host's.
    const BOOL bHosting = net.GetSessionHosting();
    // The slot range is part of the rule because the slot is stored as one byte and later used as
    // an index into an array of MAX_PLAYERS.
    const BOOL bAllowed = nPlayerSlot >= 0 && nPlayerSlot < MAX_PLAYERS
        && ((bHosting && nType == SIGNAL_SERVER)
            || (!bHosting && nType == SIGNAL_ALL_CLIENTS && IsFromHost(nPlayerSlot)));
    if (!bAllowed) {
        LogLine("a signal %c%c from slot %d dropped: not a signal that slot sends here", nType, nSignal,
            nPlayerSlot);
        return FALSE;
    }
    // One entry always stays free, since start equal to end means an empty queue. With a size of
    // 8, start 0 and end 7, (7 + 1) % 8 is 0, so the queue counts as full with 7 signals in it.
    if ((m_nSignalQueueEnd + 1) % m_nSignalQueueSize == m_nSignalQueueStart) {
        LogLine("CTavrelMessage::OnSignal: Signal queue full. (%c%c from slot %d dropped)", nType, nSignal,
            nPlayerSlot);
        return FALSE;
    }
    m_nSignalQueuePlayer[m_nSignalQueueEnd] = static_cast<BYTE>(nPlayerSlot);
    m_nSignalQueueType[m_nSignalQueueEnd] = nType;
    m_nSignalQueueSignal[m_nSignalQueueEnd] = nSignal;
    m_nSignalQueueEnd = static_cast<BYTE>((m_nSignalQueueEnd + 1) % m_nSignalQueueSize);
    return TRUE;
}

INT CTavrelMessage::FirstMissingSignal(BYTE nSignalType, BYTE nSignal)
{
    // Returns the lowest occupied slot whose signal is not in the queue, or -1 when none is
    // missing. It only reads the queue; removing the signals is left to the callers.
    CNetworkPort& net = Network();
    INT nHostSlot = net.GetHostPlayerSlot();
    if (nHostSlot < 0 || nHostSlot >= MAX_PLAYERS) {
        LogLine("Host player in no slot.  This is bad.");
        nHostSlot = 0;
    }
    BOOL bDelivered[MAX_PLAYERS];
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        // Sets who need not be waited for. With the host in slot 0, SIGNAL_SERVER starts as slot 0
        // delivered and all others missing, while SIGNAL_ALL_CLIENTS starts as slot 0 missing and
        // all others delivered, since only the host sends it.
        bDelivered[n] = nSignalType != SIGNAL_SERVER;
    }
    bDelivered[nHostSlot] = nSignalType == SIGNAL_SERVER;
    BYTE nEntry = m_nSignalQueueStart;
    // The step count ends the walk after one full round even if the end index is never met.
    for (INT nStep = 0; nStep < m_nSignalQueueSize && nEntry != m_nSignalQueueEnd; nStep++) {
        if (m_nSignalQueueType[nEntry] == nSignalType && m_nSignalQueueSignal[nEntry] == nSignal
            && m_nSignalQueuePlayer[nEntry] < MAX_PLAYERS) {
            // A second copy of the same signal from one player changes nothing here; RemoveSignals
            // later takes out both.
            bDelivered[m_nSignalQueuePlayer[nEntry]] = TRUE;
        }
        nEntry = static_cast<BYTE>((nEntry + 1) % m_nSignalQueueSize);
    }
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        // A slot without a player ID is never missing, so a player who leaves during a wait no
        // longer holds it up.
        if (net.GetPlayerID(n) != 0 && !bDelivered[n]) {
            return n;
        }
    }
    return -1;
}

BYTE CTavrelMessage::CheckSignal(BYTE nSignalType, BYTE nSignal)
{
    // The polling form of WaitForSignal: it takes in at most one message and returns at once. The
    // answer has three values, 255 without a session, TRUE when all signals are in and FALSE
    // otherwise, so a plain test for nonzero would take a closed session for success.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return 255;
    }
    const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
    if (nMissing < 0) {
        // The signals are used up on success, so the next wait for the same signal starts from
        // nothing and cannot be met by old entries.
        RemoveSignals(nSignalType, nSignal);
        return TRUE;
    }
    // One waiting signal of the first missing player joins the queue; it is checked next time.
    CString sName;
    net.GetPlayerName(nMissing, sName);
    std::vector<BYTE> message;
    if (net.PeekSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL)
        && net.FetchSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, message)) {
        OnSignal(nMissing, message.data(), static_cast<DWORD>(message.size()));
    }
    return FALSE;
}

BOOL CTavrelMessage::WaitForSignal(BYTE nSignalType, BYTE nSignal)
{
    // Blocks until no signal is missing or the session closes; there is no time limit. Each round
    // looks for the first missing player and tries to fetch one signal from that player only.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    for (;;) {
        const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
        if (nMissing < 0) {
            break;
        }
        CString sName;
        net.GetPlayerName(nMissing, sName);
        std::vector<BYTE> message;
        if (net.PeekSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL)
            && net.FetchSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, message)) {
            // After a message the loop checks again without sleeping, so signals already waiting
            // are taken in quickly. OnSignal's result is not needed: if it dropped the signal, the
            // same player is still missing in the next round.
            OnSignal(nMissing, message.data(), static_cast<DWORD>(message.size()));
        } else {
            // With nothing to fetch, the round asks for a frame and feeds the music before it
            // sleeps, because this loop holds up its caller for as long as the wait lasts.
            net.RequestFrame();
            if (g_pTessel != nullptr) {
                g_pTessel->cSoundMixer.UpdateMusic();
            }
            SleepEx(SIGNAL_WAIT_SLEEP, FALSE);
        }
        // Tested in every round, as a lost session would leave the loop waiting for signals that
        // cannot come. This way out leaves the signals gathered so far in the queue.
        if (!net.GetSessionOpen()) {
            return FALSE;
        }
    }
    RemoveSignals(nSignalType, nSignal);
    return TRUE;
}

BYTE CTavrelMessage::KickPlayersWithoutSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return 255;
    }
    // Kicks at most one player a call, the first that is missing, and returns TRUE whether or not
    // there was one. The queue is left as it is, so a later call or check still sees the signals
    // that did arrive.
    const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
    if (nMissing >= 0) {
        CString sName;
        net.GetPlayerName(nMissing, sName);
        KickPlayer(sName);
    }
    return TRUE;
}

void CTavrelMessage::RemoveSignals(BYTE nSignalType, BYTE nSignal)
{
    // Clears the matching entries and closes the gaps in one pass. With A, X, B in entries 0 to 2
    // and X to be removed, A stays, X is cleared, B moves from 2 to 1, and the end becomes 2.
    BYTE nKept = 0;
    for (BYTE n = 0; n < SIGNAL_QUEUE_SIZE; n++) {
        // Player 255 marks a free entry. Unused entries must hold it, since any other value would
        // be counted as a signal and kept.
        if (m_nSignalQueuePlayer[n] == 255) {
            continue;
        }
        if (m_nSignalQueueType[n] == nSignalType && m_nSignalQueueSignal[n] == nSignal) {
            m_nSignalQueuePlayer[n] = 255;
            m_nSignalQueueType[n] = 0;
            m_nSignalQueueSignal[n] = 0;
            continue;
        }
        // An entry already in its place must be skipped: copying it onto itself and then clearing
        // the source would erase it.
        if (nKept != n) {
            m_nSignalQueuePlayer[nKept] = m_nSignalQueuePlayer[n];
            m_nSignalQueueType[nKept] = m_nSignalQueueType[n];
            m_nSignalQueueSignal[nKept] = m_nSignalQueueSignal[n];
            m_nSignalQueuePlayer[n] = 255;
            m_nSignalQueueType[n] = 0;
            m_nSignalQueueSignal[n] = 0;
        }
        nKept++;
    }
    // The kept entries now lie at the front without gaps, so the indexes must be reset together
    // with them.
    m_nSignalQueueStart = 0;
    m_nSignalQueueEnd = nKept;
}

BOOL CTavrelMessage::KickPlayer(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    // Only the host can kick, and an empty name is refused; GetPlayerName can leave the callers
    // with one.
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || sPlayerName.IsEmpty()) {
        return FALSE;
    }
    const DWORD idPlayer = net.FindPlayerIDByName(sPlayerName, TRUE);
    // An ID of 0 means that no player has this name. The second test keeps the host from removing
    // itself.
    if (idPlayer == 0 || idPlayer == net.GetLocalPlayerID()) {
        return FALSE;
    }
    return net.KickPlayer(idPlayer, TRUE);
}

// ---- resources from the host --------------------------------------------------------------------

BOOL CTavrelMessage::IsTransferableResource(const CString& sName, DWORD nType)
{
    // Used on both ends: the host checks what it is asked for, the client what it is sent. Because
    // just these four types pass, the later casts of the type to WORD lose nothing.
    if (nType != RESOURCE_TYPE_AREA && nType != RESOURCE_TYPE_TALK_OVERRIDE && nType != RESOURCE_TYPE_GAME
        && nType != RESOURCE_TYPE_WORLD_MAP) {
        return FALSE;
    }
    const int nLength = sName.GetLength();
    if (nLength < 1 || nLength > static_cast<int>(MAX_RESREF_LENGTH)) {
        return FALSE;
    }
    // The name becomes part of a file name in the save folder, so characters with a meaning in
    // paths must not get through: a dot, a slash, a backslash or a colon makes the whole name
    // fail.
    for (int n = 0; n < nLength; n++) {
        const char c = sName[n];
        const BOOL bLetterOrDigit
            = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!bLetterOrDigit && strchr("_-#!$", c) == nullptr) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTavrelMessage::DemandResourceFromServer(
    const CString& sName, WORD nType, BOOL bSend, BOOL bWait, BOOL bToTemp)
{
    // For clients only. Sending and waiting are separate switches, so a caller can send the demand
    // first and collect the reply in a later call with bSend off and bWait on.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!IsTransferableResource(sName, nType)) {
        LogLine("DemandResourceFromServer: %s of type %u cannot be fetched from the host",
            static_cast<const char*>(sName), static_cast<unsigned>(nType));
        return FALSE;
    }
    if (bSend) {
        CWriteStream out;
        // The type is widened from WORD to the 4 bytes the host reads. The name has no length of
        // its own and must stay last; a name of 6 characters gives a body of 10 bytes, 13 with the
        // header.
        out.WriteUint32LE(nType);
        out.WriteBytes(static_cast<const char*>(sName), static_cast<DWORD>(sName.GetLength()));
        if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_DEMAND,
                out.Data(), out.Size())) {
            LogLine("bSuccess == TRUE: the demand of %s was not sent", static_cast<const char*>(sName));
        }
    }
    // Without a wait, TRUE says nothing about the resource, nor about whether the demand went out.
    if (!bWait) {
        return TRUE;
    }
    if (!BlockingWait(sHost, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY)) {
        return FALSE;
    }
    std::vector<BYTE> reply;
    if (!net.FetchSpecificMessage(sHost, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY, reply)) {
        return FALSE;
    }
    // The fetched reply goes through the same checks as one that arrives by the message handler,
    // under the host's slot, since it was fetched from the host by name.
    return OnDemandResourceReply(
        net.GetHostPlayerSlot(), reply.data(), static_cast<DWORD>(reply.size()), bToTemp);
}

BOOL CTavrelMessage::OnDemandResourceFromServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (!net.GetSessionHosting()) {
        LogLine("a resource demand from slot %d ignored: this machine does not host", nPlayerSlot);
        return FALSE;
    }
    CString sPlayer;
    net.GetPlayerName(nPlayerSlot, sPlayer);
    // The shortest demand accepted here is 7 bytes, a type with no name. It then fails the name
    // check and is answered empty, not dropped. A slot without a player name is dropped, as there
    // would be nobody to answer.
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH + 4 || sPlayer.IsEmpty()) {
        LogLine("a resource demand of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const DWORD nType = in.ReadUint32LE();
    // The name is everything to the end; only its first 8 characters can travel back.
    const DWORD nName = in.Remaining();
    const BYTE* pName = in.ReadSpan(nName);
    const CString sName(reinterpret_cast<const char*>(pName), static_cast<int>(nName));

    std::vector<BYTE> data;
    if (IsTransferableResource(sName, nType)) {
        const CResRef name(sName);
        switch (nType) {
        case RESOURCE_TYPE_AREA:
            ResourceBytes<RESOURCE_TYPE_AREA>(name, data);
            break;
        case RESOURCE_TYPE_GAME:
            ResourceBytes<RESOURCE_TYPE_GAME>(name, data);
            break;
        case RESOURCE_TYPE_WORLD_MAP:
            ResourceBytes<RESOURCE_TYPE_WORLD_MAP>(name, data);
            break;
        case RESOURCE_TYPE_TALK_OVERRIDE:
            if (CTlkTableOverride* pOverride = Override()) {
                const DWORD nData = pOverride->GetDataSize();
                // The buffer is made 8 bytes larger than GetDataSize reports and then cut to the
                // count GetData returns. For a reported size of 100 it offers 108 bytes, and the
                // reply carries only what was really written.
                data.resize(static_cast<size_t>(nData) + 8);
                data.resize(pOverride->GetData(data.data(), nData + 8));
            }
            break;
        default:
            break;
        }
    } else {
        // Answered empty, so that a waiting client is released.
        LogLine("a demand of %.8s of type %lu from slot %d answered empty: it cannot be transferred",
            static_cast<const char*>(sName), static_cast<unsigned long>(nType), nPlayerSlot);
    }
    // The length travels in one byte and the client refuses more than MAX_RESREF_LENGTH, so a
    // longer name is cut. A demand with 20 characters is answered with the first 8 and no data.
    const DWORD nReplyName = nName < MAX_RESREF_LENGTH ? nName : MAX_RESREF_LENGTH;
    CWriteStream out;
    out.WriteUint8(static_cast<BYTE>(nReplyName));
    out.WriteBytes(pName, nReplyName);
    out.WriteUint32LE(nType);
    // A length of 0 is a proper answer: the client reads it as the host not holding the resource,
    // and its wait ends.
    out.WriteUint32LE(static_cast<DWORD>(data.size()));
    out.WriteBytes(data.data(), static_cast<DWORD>(data.size()));
    if (!net.SendSpecificMessage(sPlayer, SEND_GAME_MESSAGE, MSG_TYPE_RESOURCE, MSG_SUBTYPE_RESOURCE_REPLY,
            out.Data(), out.Size())) {
        LogLine("bSuccess==TRUE: the resource %s was not sent", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnDemandResourceReplyMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // Gives the reply the three-argument form of the other message handlers;
    // DemandResourceFromServer calls the longer form directly.
    return OnDemandResourceReply(nPlayerSlot, pMessage, dwSize, TRUE);
}

BOOL CTavrelMessage::OnDemandResourceReply(
    INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL /*bToTemp*/)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    // A host never takes a resource from a peer, and a client takes one from the host's slot
    // alone. The game is needed for its save folder, so its absence is settled before the body is
    // read.
    if (net.GetSessionHosting() || !IsFromHost(nPlayerSlot) || pGame == nullptr) {
        LogLine("a resource from slot %d dropped: not the host's, or no game to take it", nPlayerSlot);
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH) {
        LogLine(
            "a resource of %lu bytes from slot %d dropped", static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const BYTE nName = in.ReadUint8();
    // An overlong name is not read at all. The reads below then start at the wrong place, but the
    // null pName makes the test after them refuse the message before any of the values are used.
    const BYTE* pName = nName <= MAX_RESREF_LENGTH ? in.ReadSpan(nName) : nullptr;
    const DWORD nType = in.ReadUint32LE();
    const DWORD nData = in.ReadUint32LE();
    const BYTE* pData = in.ReadSpan(nData);
    // The parts must fill the message exactly. A name of 6 and data of 100 need 1 + 6 + 4 + 4 +
    // 100 = 115 bytes after the header, 118 in all; one byte more or less is refused.
    if (!in.Good() || pName == nullptr || pData == nullptr || in.Remaining() != 0) {
        LogLine("cnt == dwSize: a resource of %lu bytes from slot %d dropped: its lengths do not add up",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const CString sName(reinterpret_cast<const char*>(pName), static_cast<int>(nName));
    if (!IsTransferableResource(sName, nType)) {
        LogLine("a resource %s of type %lu from slot %d refused: not a name and type this machine takes",
            static_cast<const char*>(sName), static_cast<unsigned long>(nType), nPlayerSlot);
        return FALSE;
    }
    // Stops here so that an empty answer never replaces a file in the save folder with one of no
    // length. A caller waiting for the resource gets FALSE.
    if (nData == 0) {
        LogLine("the host holds no resource %s of type %lu", static_cast<const char*>(sName),
            static_cast<unsigned long>(nType));
        return FALSE;
    }
    if (nType == RESOURCE_TYPE_TALK_OVERRIDE) {
        // The override pair checks the two lengths against the size before it replaces anything.
        CTlkTableOverride* pOverride = Override();
        // The talk override ends here and never reaches the file writing below; the result is the
        // override's own verdict.
        return pOverride != nullptr && pOverride->Marshal(CString(), pData, nData);
    }
    // NAME.EXT in the current save's folder, nowhere else.
    const CString sFolder = pGame->GetSaveGameFolder();
    BOOL bWritten = FALSE;
    CString sExtension;
    CString sResolved;
    // The conditions build on each other: the extension must be known before the path can be
    // formed. Of the path call only its success counts, as sResolved is not read again.
    if (g_pTessel != nullptr && TavrelResTypeToExtension(static_cast<WORD>(nType), sExtension)
        && g_pTessel->cDimm.CreateDirectoryPath(sFolder + sName + "." + sExtension, sResolved)) {
        // A resource the manager knows is pointed at the new file; any other is only written.
        CRes* pRes = g_pTessel->cDimm.GetResObject(CResRef(sName), static_cast<WORD>(nType), FALSE);
        if (pRes != nullptr) {
            bWritten = pRes->WriteToFile(sFolder, pData, nData);
            // Pairs with GetResObject above and is needed whether or not the write succeeded, so
            // the result is kept in bWritten first.
            g_pTessel->cDimm.ReleaseResObject(pRes);
        } else {
            bWritten = g_pTessel->cDimm.WriteFile(sFolder, sName + "." + sExtension, pData, nData);
        }
    }
    if (!bWritten) {
        LogLine("the resource %s of type %lu could not be written into %s", static_cast<const char*>(sName),
            static_cast<unsigned long>(nType), static_cast<const char*>(sFolder));
    }
    // FALSE covers an unknown extension, a path that could not be made and a failed write; the one
    // log line above does not tell them apart.
    return bWritten;
}
