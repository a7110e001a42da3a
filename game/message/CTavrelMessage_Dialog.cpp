// CTavrelMessage: the session's one dialog lock and the host's pause arbitration - the dialog
// request 'D','R' and its reply 'D','r', the dialog's end 'D','C', the host's 'D','K' to an idle
// owner, the pause request 'Q','R' and the host's pause state 'Q','A'. See the header.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'D','R'  4   BYTE 1 when the dialog needs the dialog permission, else 0
//   'D','r'  4   BYTE result 0, 1 or 3
//   'D','C'  4   BYTE 1 (not read)
//   'D','K'  3   none
//   'Q','R'  5   BYTE pause reason, BYTE the pause state wanted
//   'Q','A'  11  BYTE held paused, BYTE paused, DWORD player id, BYTE reason, BYTE unconditional
//
// A body of another size, a reply result outside its table and a kind the sender may not send
// here are dropped with one log line and change nothing.
#include "CTavrelMessage.h"

#include "CGameSave.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The game's two dialog input modes.
constexpr DWORD INPUT_MODE_DIALOG_WATCH = 0x182;
constexpr DWORD INPUT_MODE_DIALOG = 0x502;
// Message passes a returned reply waits to be taken before it is given back.
constexpr LONG DIALOG_REPLY_UPDATES = 5;
// The multiplayer permission to pause the game.
constexpr INT PERMISSION_PAUSE = 4;

// Yields null while the tessel is not there. The callers test the result, so handlers may run
// without a game object.
COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorld* World()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
}

// Either of the two dialog modes counts. Without a game object the answer is FALSE, so a caller
// that must tell "no game" from "no dialog" has to test Game() itself.
BOOL InDialogMode()
{
    const COmnGame* pGame = Game();
    return pGame != nullptr
        && (pGame->m_gameSave.m_mode == INPUT_MODE_DIALOG_WATCH || pGame->m_gameSave.m_mode == INPUT_MODE_DIALOG);
}

// Covers both kinds of pause. Callers that care whether the pause is held look at m_bHardPaused as
// well.
BOOL WorldPaused()
{
    const CScreenWorld* pWorld = World();
    return pWorld != nullptr && pWorld->m_bPaused != 0;
}

// A free lock is taken flag 0 together with owner id 0. The three fields change as a set:
// OnDialogEnd and KickDialogOwner read the owner id without looking at the flag, so a leftover id
// would still count as an owner.
void ReleaseLock(CMultiplayerSettings& settings)
{
    settings.m_nDialogLockIdleTicks = 0;
    settings.m_bDialogLockTaken = 0;
    settings.m_idDialogLockOwner = 0;
}

// Overwrites whatever owner was there, so the caller must have found the lock free first. The idle
// count restarts at 0 for the new owner.
void TakeLock(CMultiplayerSettings& settings, DWORD idOwner)
{
    settings.m_nDialogLockIdleTicks = 0;
    settings.m_bDialogLockTaken = 1;
    settings.m_idDialogLockOwner = idOwner;
}

} // namespace

// Three independent reasons make the host busy: its own dialog mode, a dialog lock held by any
// player, or a held pause. An ordinary pause with m_bHardPaused at 0 does not count.
BOOL CTavrelMessage::IsHostBusy()
{
    const COmnGame* pGame = Game();
    const CScreenWorld* pWorld = World();
    return InDialogMode() || (pGame != nullptr && pGame->m_multiplayerSettings.m_bDialogLockTaken != 0)
        || (pWorld != nullptr && pWorld->m_bHardPaused == 1);
}

// Resets only this machine's side of a request. The lock in the multiplayer settings is untouched;
// freeing it is the work of ReleaseLock on the host.
void CTavrelMessage::ClearDialogRequest()
{
    m_bDialogRequestPending = 0;
    m_bDialogReplyReturned = 0;
    m_nDialogReplyValue = 0;
    m_nDialogReplyUpdates = 0;
}

// ---- the dialog lock ----------------------------------------------------------------------------

BYTE CTavrelMessage::RequestDialog(BYTE bNeedsPermission)
{
    // Meant to be called repeatedly. On a client the first call sends the request and returns
    // DIALOG_WAITING, later calls return DIALOG_WAITING until a reply is there, and the call that
    // takes the reply returns its result. On the host the answer comes at once, with no message.
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr) {
        return DIALOG_REFUSED;
    }
    if (net.GetSessionHosting()) {
        CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
        // Tested before the lock, so a paused host or one already in a dialog gets DIALOG_REFUSED
        // even when another player holds the lock.
        if (WorldPaused() || InDialogMode()) {
            m_bDialogRequestPending = 0;
            return DIALOG_REFUSED;
        }
        if (settings.m_bDialogLockTaken) {
            m_bDialogRequestPending = 0;
            return DIALOG_LOCK_TAKEN;
        }
        TakeLock(settings, net.GetLocalPlayerID());
        // The host leaves the same traces as a client whose reply has come back: pending,
        // returned, and a granted value. SendDialogEnd clears them through ClearDialogRequest.
        m_bDialogRequestPending = 1;
        m_bDialogReplyReturned = 1;
        m_nDialogReplyValue = DIALOG_GRANTED;
        m_nDialogReplyUpdates = DIALOG_REPLY_UPDATES;
        return DIALOG_GRANTED;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        m_bDialogRequestPending = 0;
        return DIALOG_REFUSED;
    }
    // The pending flag keeps repeated calls from sending a second request while the first is still
    // open.
    if (!m_bDialogRequestPending) {
        const BYTE body[1] = { bNeedsPermission };
        if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_REQUEST, body, 1)) {
            LogLine("bSuccess == TRUE: the dialog request was not sent");
        }
        m_bDialogRequestPending = 1;
        // A reply left from an earlier request must not answer this one, so the returned flag is
        // lowered as the new request goes out.
        m_bDialogReplyReturned = 0;
        m_nDialogReplyUpdates = 0;
        return DIALOG_WAITING;
    }
    BYTE nResult;
    // The reply can arrive in two ways: OnRequestDialogReply has already stored it, or it still
    // sits in the network queue and is fetched below. Both ways end with the returned flag down
    // and the request closed.
    if (m_bDialogReplyReturned) {
        nResult = m_nDialogReplyValue;
        m_bDialogReplyReturned = 0;
        m_nDialogReplyUpdates = 0;
    } else {
        // Looking before fetching lets this call return without a result while the request stays
        // pending for the next call.
        if (!net.PeekSpecificMessage(sHost, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_REPLY)) {
            return DIALOG_WAITING;
        }
        std::vector<BYTE> reply;
        net.FetchSpecificMessage(sHost, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_REPLY, reply);
        // A reply that cannot be read refuses the request, so that the caller stops asking.
        nResult = OnRequestDialogReply(net.GetHostPlayerSlot(), reply.data(), static_cast<DWORD>(reply.size()))
            ? m_nDialogReplyValue
            : DIALOG_REFUSED;
        // OnRequestDialogReply raised this flag for a later call to find, but the value is taken
        // right here.
        m_bDialogReplyReturned = 0;
    }
    m_bDialogRequestPending = 0;
    return nResult;
}

BOOL CTavrelMessage::OnRequestDialog(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    CString sName;
    // An out-of-range slot leaves the name empty, and the test below drops the message for that
    // reason. A slot without a player name ends the same way.
    if (nPlayerSlot >= 0 && nPlayerSlot < MAX_PLAYERS) {
        net.GetPlayerName(nPlayerSlot, sName);
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 1 || sName.IsEmpty()) {
        LogLine("nMsgPtr == dwSize: a dialog request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
    BYTE nResult = DIALOG_GRANTED;
    // A remote request is also refused while the host is in a blocking wait. A taken lock gives
    // DIALOG_REFUSED here, whereas RequestDialog gives the host itself DIALOG_LOCK_TAKEN.
    if (m_bInBlockingWait || WorldPaused() || InDialogMode() || settings.m_bDialogLockTaken) {
        nResult = DIALOG_REFUSED;
    }
    // Runs after the state test and overrides it: a sender without the dialog permission gets
    // DIALOG_LOCK_TAKEN even if the host was paused. Neither result takes the lock.
    if (pMessage[3] == 1 && !settings.GetPermission(nPlayerSlot, CMultiplayerSettings::PERMISSION_DIALOG)) {
        nResult = DIALOG_LOCK_TAKEN;
    }
    if (nResult == DIALOG_GRANTED) {
        // The lock is taken before the reply goes out, so a second request handled after this one
        // already finds it held.
        TakeLock(settings, net.GetPlayerID(nPlayerSlot));
    }
    const BYTE body[1] = { nResult };
    if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_REPLY, body, 1)) {
        LogLine("bSuccess==TRUE: the dialog reply to %s was not sent", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestDialogReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // The last argument is the body size wanted after the header, here the one result byte read
    // below as pMessage[3].
    if (AcceptFromHost("CTavrelMessage::OnRequestDialogReply", nPlayerSlot, pMessage, dwSize, 1) == nullptr) {
        return FALSE;
    }
    const BYTE nResult = pMessage[3];
    if (nResult != DIALOG_REFUSED && nResult != DIALOG_GRANTED && nResult != DIALOG_LOCK_TAKEN) {
        LogLine("a dialog reply %u from slot %d dropped: not a result", static_cast<unsigned>(nResult), nPlayerSlot);
        return FALSE;
    }
    // Reached from the message handling and directly from RequestDialog, which reads the stored
    // value straight after a TRUE return. A rejected reply leaves the earlier value and flags
    // unchanged.
    m_nDialogReplyValue = nResult;
    m_bDialogReplyReturned = 1;
    m_nDialogReplyUpdates = DIALOG_REPLY_UPDATES;
    return TRUE;
}

BOOL CTavrelMessage::SendDialogEnd()
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        ClearDialogRequest();
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        // The host frees the lock only if it owns it. Ending a local dialog while a client holds
        // the lock must not take it away from that client.
        if (pGame != nullptr && pGame->m_multiplayerSettings.m_idDialogLockOwner == net.GetLocalPlayerID()) {
            ReleaseLock(pGame->m_multiplayerSettings);
        }
    } else {
        const CString sHost = HostName();
        const BYTE body[1] = { 1 };
        if (sHost.IsEmpty()
            || !net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_END, body, 1)) {
            LogLine("bSuccess == TRUE: the dialog's end was not sent");
        }
    }
    ClearDialogRequest();
    return TRUE;
}

BOOL CTavrelMessage::OnDialogEnd(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 1 || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS) {
        LogLine("nMsgPtr == dwSize: a dialog's end of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
    const DWORD idSender = net.GetPlayerID(nPlayerSlot);
    // A free lock has owner id 0, so an id of 0 must not count as a match. An end from a player
    // who is not the owner is accepted but changes nothing, which keeps a late message from
    // freeing someone else's lock.
    if (idSender != 0 && settings.m_idDialogLockOwner == idSender) {
        ReleaseLock(settings);
    }
    return TRUE;
}

BOOL CTavrelMessage::KickDialogOwner()
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
    const DWORD idOwner = settings.m_idDialogLockOwner;
    // Owner id 0 skips the lookup and gives slot -1, so a lock without an owner is freed just like
    // one whose owner is gone.
    const INT nSlot = idOwner != 0 ? net.FindPlayerLocationByID(idOwner, FALSE) : -1;
    if (nSlot < 0) {
        // The owner has left the session.
        ReleaseLock(settings);
        ClearDialogRequest();
        return TRUE;
    }
    if (idOwner == net.GetLocalPlayerID()) {
        // The host's own idle lock is given back here, as a client does on 'D','K'.
        if (!InDialogMode()) {
            SendDialogEnd();
        }
        return TRUE;
    }
    CString sName;
    net.GetPlayerName(nSlot, sName);
    // Sending the kick does not free the lock. It stays with the owner until that client answers
    // with 'D','C', which OnDialogEnd handles.
    if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_DIALOG, MSG_SUBTYPE_DIALOG_KICK, nullptr, 0)) {
        LogLine("bSuccess==TRUE: the dialog kick to %s was not sent", static_cast<const char*>(sName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnKickDialogOwner(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnKickDialogOwner", nPlayerSlot, pMessage, dwSize, 0) == nullptr) {
        return FALSE;
    }
    // A client really in a dialog ignores the kick and keeps the lock. Otherwise SendDialogEnd
    // tells the host to release it and clears the local request.
    if (!InDialogMode()) {
        SendDialogEnd();
    }
    return TRUE;
}

// ---- pause arbitration --------------------------------------------------------------------------

BOOL CTavrelMessage::RequestPause(BYTE nReason, BYTE bPaused)
{
    // Only for clients; on the host it returns FALSE. TRUE does not mean that the host agreed,
    // since OnRequestPause may ignore the request without a reply.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    const BYTE body[2] = { nReason, bPaused };
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_PAUSE, MSG_SUBTYPE_PAUSE_REQUEST, body, 2)) {
        LogLine("bSuccess == TRUE: the pause request was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestPause(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = World();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2 || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS
        || net.GetPlayerID(nPlayerSlot) == 0) {
        LogLine("nMsgPtr == dwSize: a pause request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const BYTE nReason = pMessage[3];
    const BYTE bWanted = pMessage[4] != 0 ? 1 : 0;
    CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
    // A well-formed request that may not be carried out is ignored and still returns TRUE. The
    // last test matters because the call below toggles: with the world paused and bWanted 1 the
    // two sides are equal, and toggling would resume the game.
    if (pWorld == nullptr || InDialogMode() || settings.m_bDialogLockTaken
        || !settings.GetPermission(nPlayerSlot, PERMISSION_PAUSE)
        || (pWorld->m_bPaused && pWorld->m_bHardPaused) || (pWorld->m_bPaused != 0) == (bWanted != 0)) {
        return TRUE;
    }
    pWorld->TogglePauseGame(nReason, TRUE, static_cast<LONG>(net.GetPlayerID(nPlayerSlot)));
    return TRUE;
}

BOOL CTavrelMessage::SendPauseStatus(BYTE bHardPaused, BYTE bPaused, LONG nPlayerId, BYTE nReason, BYTE bUnconditional)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const DWORD id = static_cast<DWORD>(nPlayerId);
    // The player id goes out lowest byte first: 0x01020304 is sent as 04 03 02 01. OnPauseStatus
    // rebuilds it from pMessage[5] to pMessage[8], as the body starts after the 3 header bytes.
    const BYTE body[8] = { bHardPaused, bPaused, static_cast<BYTE>(id), static_cast<BYTE>(id >> 8),
        static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 24), nReason, bUnconditional };
    if (!net.SendSpecificMessage(
            CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_PAUSE, MSG_SUBTYPE_PAUSE_STATUS, body, 8)) {
        LogLine("bSuccess == TRUE: the pause state was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnPauseStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CScreenWorld* pWorld = World();
    if (AcceptFromHost("CTavrelMessage::OnPauseStatus", nPlayerSlot, pMessage, dwSize, 8) == nullptr) {
        return FALSE;
    }
    if (pWorld == nullptr) {
        LogLine("pWorld != NULL: a pause state from slot %d without a world screen", nPlayerSlot);
        return FALSE;
    }
    const BYTE bPaused = pMessage[4] != 0 ? 1 : 0;
    const LONG nPlayerId = static_cast<LONG>(static_cast<DWORD>(pMessage[5]) | (static_cast<DWORD>(pMessage[6]) << 8)
        | (static_cast<DWORD>(pMessage[7]) << 16) | (static_cast<DWORD>(pMessage[8]) << 24));
    const BYTE nReason = pMessage[9];
    // Stored before the comparison below, so a change of the held state takes effect even when the
    // paused state already matches and the function returns early.
    pWorld->m_bHardPaused = pMessage[3] != 0 ? 1 : 0;
    const BYTE bLocal = pWorld->m_bPaused != 0 ? 1 : 0;
    if (bLocal == bPaused) {
        // With matching states the toggle would produce the wrong one, so an ordinary status stops
        // here. An unconditional one first flips the flag: local 1 and received 1 becomes 0, and
        // the toggle brings it back to 1.
        if (pMessage[10] == 0) {
            return TRUE;
        }
        // Applied all the same: the toggle below brings the state (and its text) back.
        pWorld->m_bPaused = bLocal ? 0 : 1;
    }
    pWorld->TogglePauseGame(nReason, FALSE, nPlayerId);
    return TRUE;
}
