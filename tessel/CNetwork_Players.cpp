// CNetwork: the player table, notices, DirectPlay system messages and the network step.
//
// The table's lock (m_csPlayers) is a leaf: it is never held while a window, DirectPlay or an
// application hook is called, so every change below is made under it and the calls out follow
// after it is left.
#include <mutex>
#include "CNetwork.h"

#include <cstring>
#include <vector>

#include "CTessel.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "dx/DPlay.h"
#include "win32/Ini.h"
#include "win32/Time.h"

namespace {

// A text cut to the one-byte length that notices and DirectPlay names carry.
CString CutText(const CString& sText, INT nMax)
{
    // Lengths of notices are stored in a single byte, so callers pass nMax to keep them in range.
    // A text of exactly nMax characters is returned whole; a longer one loses its tail without any
    // mark.
    return sText.GetLength() > nMax ? sText.Left(nMax) : sText;
}

// Slots count from 0 to MAX_PLAYERS - 1. The value -1, used for "no such player", fails the test,
// so the host and local slot can be passed in unchecked.
BOOL ValidSlot(INT nSlot)
{
    return nSlot >= 0 && nSlot < CNetwork::MAX_PLAYERS;
}

} // namespace

// ----- The table -----

void CNetwork::ClearPlayersLocked()
{
    // The caller must already hold m_csPlayers, which is a plain std::mutex and cannot be locked
    // again here. The host slot, the local slot and the kicked list are left alone; a caller that
    // wants them gone clears them itself.
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_aidPlayers[i] = 0;
        m_asPlayerNames[i].Empty();
        m_abPlayerPresent[i] = 0;
        m_abPlayerVisible[i] = 0;
    }
    m_nPlayers = 0;
}

// Takes the object back to an empty table with no host and no local player, then starts all
// windows over and tells the application. The kicked list survives. The windows and the hook come
// after the inner block, because they may not run under the table's lock.
void CNetwork::ResetPlayerList()
{
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        m_nHostPlayerSlot = -1;
        m_nLocalPlayerSlot = -1;
        ClearPlayersLocked();
    }
    InitAllWindows();
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerSessionOpen(m_sJoinText, m_sKickText, m_sLeaveText);
    }
}

// Empties the rows only: unlike ResetPlayerList it keeps the host and local slot numbers, starts
// no window over and calls no hook.
void CNetwork::ClearPlayers()
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    ClearPlayersLocked();
}

// The plain form of adding: -1 asks for no particular slot, 0 reserves none, and no join notice is
// queued. The new player takes the lowest empty slot and gets a fresh window.
BOOL CNetwork::AddPlayer(DPID id, CString* pName, BOOL bHost, BOOL bVisible)
{
    return AddPlayerToSlot(id, pName, bHost, bVisible, -1, 0, FALSE);
}

// Works in two halves. AddPlayerLocked changes the table under the lock and records what it did in
// added; FinishAddPlayer then makes the calls that need the lock released. FALSE means that no
// player was entered and nothing was called.
BOOL CNetwork::AddPlayerToSlot(DPID id, CString* pName, BOOL bHost, BOOL bVisible, INT nOwnSlot,
    DWORD dwReservedSlots, BOOL bAnnounce)
{
    const CString sName = CutText(pName != NULL ? *pName : CString(), MAX_PLAYER_NAME);
    AddedPlayer added;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        if (!AddPlayerLocked(id, sName, bHost, bVisible, nOwnSlot, dwReservedSlots, added)) {
            return FALSE;
        }
    }
    FinishAddPlayer(added, bAnnounce);
    return TRUE;
}

// The caller holds m_csPlayers. Refused are id 0, an id already in the table, a full table and a
// kicked id; added is filled only when the result is TRUE. A refusal is not always without effect:
// for an id already present, the present mark and possibly the host slot are still updated.
BOOL CNetwork::AddPlayerLocked(DPID id, const CString& sName, BOOL bHost, BOOL bVisible, INT nOwnSlot,
    DWORD dwReservedSlots, AddedPlayer& added)
{
    if (id == 0) {
        return FALSE;
    }
    const DPID idLocal = m_idPlayer.load();
    INT nFree = -1;
    BOOL bFound = FALSE;
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (m_aidPlayers[i] == id) {
            bFound = TRUE;
            // RefreshPlayerList clears these marks beforehand and later treats a row without one
            // as a player who has left, so the mark must be set even though this call ends in
            // FALSE.
            m_abPlayerPresent[i] = 1;
            if (bHost) {
                m_nHostPlayerSlot = i;
            }
        } else if (m_aidPlayers[i] == 0 && nFree == -1 && (dwReservedSlots & (1u << i)) == 0) {
            // The first empty slot whose bit is not reserved. With slots 0 to 2 empty and
            // dwReservedSlots binary 101, slot 0 is passed over and slot 1 is taken.
            nFree = i;
        }
        if (idLocal != 0 && m_aidPlayers[i] == idLocal) {
            m_nLocalPlayerSlot = i;
        }
    }
    // A player's own former slot overrides the free one found above. It is normally among the
    // reserved slots, so the search would not have offered it. The window is kept only if that
    // slot is still empty; otherwise the player is placed like a newcomer.
    const BOOL bKeepWindow = ValidSlot(nOwnSlot) && m_aidPlayers[nOwnSlot] == 0;
    if (bKeepWindow) {
        nFree = nOwnSlot;
    }
    if (bFound || nFree == -1) {
        return FALSE;
    }
    // The whole kicked list is searched, since removals leave zero entries between used ones.
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (m_aidKicked[i] == id) {
            return FALSE;
        }
    }
    const INT nSlot = nFree;
    m_aidPlayers[nSlot] = id;
    m_asPlayerNames[nSlot] = sName;
    m_abPlayerVisible[nSlot] = bVisible ? 1 : 0;
    m_abPlayerPresent[nSlot] = 1;
    if (bHost) {
        m_nHostPlayerSlot = nSlot;
    }
    // The local slot follows from comparing ids, so m_idPlayer has to be set before the local
    // player is added.
    if (id == idLocal) {
        m_nLocalPlayerSlot = nSlot;
    }
    m_nPlayers++;
    added.nSlot = nSlot;
    added.id = id;
    added.sName = sName;
    // A player returning to his own slot must not have his window initialised, or its queues and
    // sequence numbers would be lost.
    added.bInitWindow = !bKeepWindow;
    return TRUE;
}

// Must be called without m_csPlayers held. The window is initialised before the application hears
// of the player, so that a hook which sends to him at once finds it ready.
void CNetwork::FinishAddPlayer(const AddedPlayer& added, BOOL bAnnounce)
{
    if (added.bInitWindow) {
        InitWindow(added.nSlot);
    }
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerPlayerJoin(added.id, added.sName);
    }
    if (bAnnounce) {
        AddNotice(added.sName, m_sJoinText);
    }
}

// Looks the player up, calls out with the lock released, then empties the row in a second locked
// section. FALSE means the id was not in the table. bImmediate matters only when the player is the
// host, where it is passed on to CloseSession.
BOOL CNetwork::RemovePlayer(DPID id, BOOL bImmediate)
{
    INT nSlot = -1;
    BOOL bHost = FALSE;
    CString sName;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        for (INT i = 0; i < MAX_PLAYERS && id != 0; i++) {
            if (m_aidPlayers[i] == id) {
                nSlot = i;
                break;
            }
        }
        if (nSlot == -1) {
            return FALSE;
        }
        bHost = nSlot == m_nHostPlayerSlot;
        // The name is copied now because the hook below runs without the lock, when the row may
        // already have changed.
        sName = m_asPlayerNames[nSlot];
    }
    if (bHost) {
        // Losing the host ends the session.
        CloseSession(bImmediate);
        return TRUE;
    }
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerLeave(id, sName);
    }
    // This runs while the row still carries the player's id; the slot becomes free for a newcomer
    // only after his window has been dealt with.
    RedirectWindowToHost(nSlot);
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        // The lock was released in between, so another thread may have emptied the slot or given
        // it to someone else. Comparing the id again keeps that player in place and stops
        // m_nPlayers from being lowered twice for one departure.
        if (m_aidPlayers[nSlot] == id) {
            m_aidPlayers[nSlot] = 0;
            m_asPlayerNames[nSlot].Empty();
            m_abPlayerPresent[nSlot] = 0;
            m_abPlayerVisible[nSlot] = 0;
            m_nPlayers--;
            if (m_nLocalPlayerSlot == nSlot) {
                m_nLocalPlayerSlot = -1;
            }
        }
    }
    return TRUE;
}

// Removes the player if he is in the table and puts his id on the kicked list, which makes
// AddPlayerLocked refuse it from then on. An id not in the table can be listed too, without a
// notice. The result is TRUE only if the id ends up listed and a needed removal succeeded; id 0
// gives FALSE.
BOOL CNetwork::KickPlayer(DPID id, BOOL bImmediate)
{
    BOOL bInTable = FALSE;
    BOOL bListed = FALSE;
    CString sName;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        for (INT i = 0; i < MAX_PLAYERS; i++) {
            if (id != 0 && m_aidPlayers[i] == id) {
                bInTable = TRUE;
                sName = m_asPlayerNames[i];
            }
            if (id != 0 && m_aidKicked[i] == id) {
                bListed = TRUE;
            }
        }
    }
    BOOL bKicked = FALSE;
    if (bInTable) {
        // If another thread removed the player after the look-up above, RemovePlayer returns FALSE
        // and the kick counts as failed: no new entry and no notice.
        if (RemovePlayer(id, bImmediate)) {
            bKicked = bListed || AddToKickedList(id);
        }
    } else {
        bKicked = bListed || AddToKickedList(id);
    }
    if (bInTable && bKicked) {
        AddNotice(sName, m_sKickText);
    }
    return bKicked;
}

BOOL CNetwork::AddToKickedList(DPID id)
{
    if (id == 0) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // Takes the first zero entry, and also succeeds if it meets the id before one. FALSE after the
    // loop means that all MAX_PLAYERS entries belong to other ids.
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (m_aidKicked[i] == id) {
            return TRUE;
        }
        if (m_aidKicked[i] == 0) {
            m_aidKicked[i] = id;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CNetwork::RemoveFromKickedList(DPID id)
{
    BOOL bRemoved = FALSE;
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // The loop runs on after a match, so every entry with this id is cleared. An id of 0 ends it
    // at once, since zero marks a free entry.
    for (INT i = 0; i < MAX_PLAYERS && id != 0; i++) {
        if (m_aidKicked[i] == id) {
            m_aidKicked[i] = 0;
            bRemoved = TRUE;
        }
    }
    return bRemoved;
}

BOOL CNetwork::IsKicked(DPID id)
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    for (INT i = 0; i < MAX_PLAYERS && id != 0; i++) {
        if (m_aidKicked[i] == id) {
            return TRUE;
        }
    }
    return FALSE;
}

DPID CNetwork::GetKickedPlayerID(INT nEntry)
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // The kicked list has as many entries as the table has slots, so the same range check serves.
    // A result of 0 means a free entry or an index out of range.
    return ValidSlot(nEntry) ? m_aidKicked[nEntry] : 0;
}

void CNetwork::RefreshPlayerList(BOOL bAnnounce)
{
    if (!m_bSessionOpen) {
        return;
    }
    // One refresh at a time. A silent refresh empties the table while it rebuilds it; a refresh
    // on another thread in that moment (the stepping thread's, whenever the session's player
    // count differs from the table's) would take every player for a new one and start his window
    // over. Refreshes are rare, so one lock for every network object of the process will do; it
    // is taken before the table's and the session layer's locks.
    static std::recursive_mutex s_csRefresh;
    // The lock is recursive because the calls below leave this function while it is held; a hook
    // that asks for another refresh on the same thread then does not deadlock.
    std::lock_guard<std::recursive_mutex> refreshLock(s_csRefresh);
    // Without announcing, the table is rebuilt from the enumeration, every player invisible. A
    // player who was in the table before keeps his slot and its window: re-initialising the
    // window would drop what is queued, in flight or received and not yet fetched, and restart
    // its sequence numbers while the peer's window goes on with its own, after which neither
    // side accepts the other's frames. The table is emptied and refilled under one hold of its
    // lock, so that no other thread sees it empty: a datagram received in that moment would be
    // dropped, and a player-creation message would enter the player again with a new window.
    // The session's players are collected under the DirectPlay lock first; the windows are
    // updated after both locks are left, so that no path takes the window lock inside them.
    std::vector<SessionPlayer> aPlayers;
    CollectSessionPlayers(aPlayers);
    std::vector<AddedPlayer> aAdded;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        DPID aidBefore[MAX_PLAYERS] = {};
        if (!bAnnounce) {
            for (INT i = 0; i < MAX_PLAYERS; i++) {
                aidBefore[i] = m_aidPlayers[i];
            }
            ClearPlayersLocked();
        }
        // From here a mark of 1 means "seen in this enumeration or added since". AddPlayerLocked
        // sets it for known and new players alike.
        for (INT i = 0; i < MAX_PLAYERS; i++) {
            m_abPlayerPresent[i] = 0;
        }
        std::vector<INT> anOwnSlot(aPlayers.size(), -1);
        DWORD dwReserved = 0;
        // Old slots are all reserved before anyone is placed. Suppose slots 0 and 1 held ids 10
        // and 20 and the session lists 30, 10, 20: the mask becomes binary 11, so 30 goes to slot
        // 2 although it comes first, and 10 and 20 return to 0 and 1. The mask is a DWORD, so
        // MAX_PLAYERS must not exceed 32.
        for (size_t p = 0; p < aPlayers.size(); p++) {
            for (INT i = 0; i < MAX_PLAYERS && !bAnnounce; i++) {
                if (aidBefore[i] != 0 && aidBefore[i] == aPlayers[p].id && (dwReserved & (1u << i)) == 0) {
                    anOwnSlot[p] = i;
                    dwReserved |= 1u << i;
                    break;
                }
            }
        }
        for (size_t p = 0; p < aPlayers.size(); p++) {
            AddedPlayer added;
            // When announcing, players already in the table make this return FALSE and are merely
            // marked present, so aAdded holds just the newcomers. In a silent refresh the table
            // was emptied first, so everyone accepted is in it.
            if (AddPlayerLocked(aPlayers[p].id, CutText(aPlayers[p].sName, MAX_PLAYER_NAME), aPlayers[p].bHost,
                    FALSE, anOwnSlot[p], dwReserved, added)) {
                aAdded.push_back(added);
            }
        }
    }
    // After a silent refresh the join hook therefore runs again for players who kept their slots,
    // but their windows are left as they were.
    for (const AddedPlayer& added : aAdded) {
        FinishAddPlayer(added, bAnnounce);
    }
    // A silent refresh has no departures to handle: whoever was missing from the enumeration was
    // simply not put back.
    if (!bAnnounce) {
        return;
    }
    std::vector<std::pair<DPID, CString>> aGone;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        // The departed are gathered first and removed afterwards, because RemovePlayer takes
        // m_csPlayers itself. A player added by another thread since the enumeration has his mark
        // set and is not mistaken for one who left.
        for (INT i = 0; i < MAX_PLAYERS; i++) {
            if (m_aidPlayers[i] != 0 && !m_abPlayerPresent[i]) {
                aGone.emplace_back(m_aidPlayers[i], m_asPlayerNames[i]);
            }
        }
    }
    for (const auto& gone : aGone) {
        if (RemovePlayer(gone.first, FALSE)) {
            AddNotice(gone.second, m_sLeaveText);
        } else {
            // The id has already left the table, and now the session as well, so its kicked entry
            // is released for reuse.
            RemoveFromKickedList(gone.first);
        }
    }
}

// TRUE is returned only for a change from invisible to visible, so the hook does not run again for
// a player already visible. An unknown id gives FALSE.
BOOL CNetwork::MakePlayerVisible(DPID id)
{
    BOOL bChanged = FALSE;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        for (INT i = 0; i < MAX_PLAYERS && id != 0; i++) {
            if (m_aidPlayers[i] == id && !m_abPlayerVisible[i]) {
                m_abPlayerVisible[i] = 1;
                bChanged = TRUE;
            }
        }
    }
    if (bChanged && g_pTessel != NULL) {
        g_pTessel->OnMultiplayerPlayerVisible(id);
    }
    return bChanged;
}

BOOL CNetwork::MakePlayersVisible()
{
    std::vector<DPID> aIds;
    {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        for (INT i = 0; i < MAX_PLAYERS; i++) {
            if (m_aidPlayers[i] != 0 && !m_abPlayerVisible[i]) {
                aIds.push_back(m_aidPlayers[i]);
            }
        }
    }
    BOOL bAny = FALSE;
    for (DPID id : aIds) {
        // The call stands before the "or" on purpose: the other way round, short-circuit
        // evaluation would skip the remaining players after the first success.
        bAny = MakePlayerVisible(id) || bAny;
    }
    return bAny;
}

// ----- Lookups -----

DPID CNetwork::GetPlayerID(INT nSlot)
{
    if (!ValidSlot(nSlot)) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // An invisible player looks like an empty slot here; GetSlotPlayerID returns his id as well.
    return m_abPlayerVisible[nSlot] ? m_aidPlayers[nSlot] : 0;
}

void CNetwork::GetPlayerName(INT nSlot, CString& sName)
{
    // The result is built in a local copy, so the caller's string is assigned outside the lock,
    // and is emptied when the slot is invalid, empty or invisible.
    CString sCopy;
    if (ValidSlot(nSlot)) {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        if (m_abPlayerVisible[nSlot]) {
            sCopy = m_asPlayerNames[nSlot];
        }
    }
    sName = sCopy;
}

DPID CNetwork::GetSlotPlayerID(INT nSlot)
{
    if (!ValidSlot(nSlot)) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    return m_aidPlayers[nSlot];
}

void CNetwork::GetSlotPlayerName(INT nSlot, CString& sName)
{
    CString sCopy;
    if (ValidSlot(nSlot)) {
        std::lock_guard<std::mutex> lock(m_csPlayers);
        sCopy = m_asPlayerNames[nSlot];
    }
    sName = sCopy;
}

BOOL CNetwork::GetSlotPlayerVisible(INT nSlot)
{
    if (!ValidSlot(nSlot)) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    return m_aidPlayers[nSlot] != 0 && m_abPlayerVisible[nSlot];
}

DPID CNetwork::FindPlayerIDByName(const CString& sName, BOOL bInvisibleToo)
{
    if (sName.IsEmpty()) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        // Only the first slot carrying the name counts.
        if (m_aidPlayers[i] != 0 && m_asPlayerNames[i] == sName) {
            // The search ends at the first match even if that player is invisible. If slot 1 holds
            // an invisible "Ann" and slot 4 a visible one, this gives 0, while
            // FindPlayerLocationByName passes over slot 1 and gives 4.
            return (m_abPlayerVisible[i] || bInvisibleToo) ? m_aidPlayers[i] : 0;
        }
    }
    return 0;
}

INT CNetwork::FindPlayerLocationByID(DPID id, BOOL bInvisibleToo)
{
    if (id == 0) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (m_aidPlayers[i] == id && (bInvisibleToo || m_abPlayerVisible[i])) {
            return i;
        }
    }
    return -1;
}

INT CNetwork::FindPlayerLocationByName(const CString& sName, BOOL bInvisibleToo)
{
    if (sName.IsEmpty()) {
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (m_aidPlayers[i] != 0 && m_asPlayerNames[i] == sName && (bInvisibleToo || m_abPlayerVisible[i])) {
            return i;
        }
    }
    return -1;
}

INT CNetwork::GetPlayerCount()
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // Invisible players are counted too.
    return m_nPlayers;
}

INT CNetwork::GetLocalPlayerLocation()
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    return m_nLocalPlayerSlot;
}

INT CNetwork::GetHostPlayerLocation()
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    return m_nHostPlayerSlot;
}

DPID CNetwork::GetHostPlayerID()
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // Id and slot are read under one hold of the lock, so they belong together. Without a host the
    // slot is -1 and the result 0.
    return ValidSlot(m_nHostPlayerSlot) ? m_aidPlayers[m_nHostPlayerSlot] : 0;
}

// ----- The local player -----

void CNetwork::SetPlayerName(const CString& sName)
{
    m_sPlayerName = CutText(sName, MAX_PLAYER_NAME);
    // CreatePlayer refuses to run until this flag is set.
    m_bPlayerNameSet = 1;
}

// ----- Notices -----

DWORD CNetwork::BuildNotice(const CString& sName, const CString& sText, BYTE* pBuffer, DWORD dwBufferSize)
{
    // Layout: name length, name, text length, text, with no terminating zeros. "Ann" and "joined"
    // need 2 + 3 + 6 = 11 bytes: 3 at offset 0, the name at 1, 6 at offset 4, the text at 5.
    // Without a buffer, or with one too small, nothing is written and the needed size is returned,
    // so a caller can ask first and fill later.
    const CString sCutName = CutText(sName, MAX_PLAYER_NAME);
    const CString sCutText = CutText(sText, MAX_PLAYER_NAME);
    const DWORD nName = static_cast<DWORD>(sCutName.GetLength());
    const DWORD nText = static_cast<DWORD>(sCutText.GetLength());
    const DWORD nSize = 2 + nName + nText;
    if (pBuffer == NULL || dwBufferSize < nSize) {
        return nSize;
    }
    pBuffer[0] = static_cast<BYTE>(nName);
    memcpy(pBuffer + 1, static_cast<const char*>(sCutName), nName);
    pBuffer[1 + nName] = static_cast<BYTE>(nText);
    memcpy(pBuffer + 2 + nName, static_cast<const char*>(sCutText), nText);
    return nSize;
}

void CNetwork::AddNotice(const CString& sName, const CString& sText)
{
    const DWORD nNotice = BuildNotice(sName, sText, NULL, 0);
    // An "MG" envelope: frame kind 3 (unsequenced) in bytes 0..2, flags 0, the marker at 10.
    const DWORD nSize = 12 + nNotice;
    // If memory runs out the notice is dropped without a word; the change to the player table it
    // reports stands regardless.
    BYTE* pEnvelope = new (std::nothrow) BYTE[nSize];
    if (pEnvelope == NULL) {
        return;
    }
    memset(pEnvelope, 0, 12);
    pEnvelope[0] = 3;
    pEnvelope[1] = 3;
    pEnvelope[2] = 3;
    pEnvelope[10] = 'M';
    pEnvelope[11] = 'G';
    BuildNotice(sName, sText, pEnvelope + 12, nNotice);
    AddToSystemWindow(pEnvelope, nSize);
}

// ----- The network step -----

int CNetwork::ThreadStep()
{
    {
        // The hook is copied under its lock and called after the lock is left, so it may itself
        // replace the hook. When set, it stands in for the whole step, and its result is returned
        // as the step's own.
        std::function<int()> fnHook;
        {
            std::lock_guard<std::mutex> lock(m_csTestHooks);
            fnHook = m_fnThreadStepHook;
        }
        if (fnHook) {
            return fnHook();
        }
    }
    // The result is the number of milliseconds to wait before the next step, at most
    // MAX_STEP_SLEEP, or -1 when the session is closed.
    if (!m_bSessionOpen) {
        return -1;
    }
    SlidingWindowSend();
    SlidingWindowReceive();
    CheckTimeouts();
    CheckSessionStatus(TRUE);
    const DWORD dwNext = GetNextEventTime();
    DWORD dwSleep = dwNext - GetTickCount();
    if (dwSleep > static_cast<DWORD>(MAX_STEP_SLEEP)) {
        dwSleep = MAX_STEP_SLEEP;
    }
    // The flag is read again because the step itself can close the session, through a system
    // message or through the host falling silent.
    return m_bSessionOpen ? static_cast<int>(dwSleep) : -1;
}

DWORD CNetwork::GetNextEventTime()
{
    DWORD dwNext = GetTickCount() + MAX_STEP_SLEEP;
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        if (IsWindowInitialized(i)) {
            const DWORD dwWake = GetWindowNextWakeUp(i);
            if (dwWake <= dwNext) {
                dwNext = dwWake;
            }
        }
    }
    return dwNext;
}

void CNetwork::CheckTimeouts()
{
    if (!m_bSessionOpen) {
        return;
    }
    // The setting switches off only the removal of silent players; CheckWindowTimers below still
    // runs for every occupied slot with an initialised window.
    const BOOL bNoTimeout = g_pTessel != NULL
        && GetPrivateProfileInt("Multiplayer", "NoPlayerTimeout", 0, g_pTessel->GetIniFileName()) != 0;
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        DPID id = 0;
        INT nLocal = -1;
        INT nHost = -1;
        {
            // The three values are read afresh for each slot, since a kick or a closed session in
            // an earlier pass may have changed the table.
            std::lock_guard<std::mutex> lock(m_csPlayers);
            id = m_aidPlayers[nSlot];
            nLocal = m_nLocalPlayerSlot;
            nHost = m_nHostPlayerSlot;
        }
        if (id == 0 || !IsWindowInitialized(nSlot)) {
            continue;
        }
        CheckWindowTimers(nSlot);
        if (bNoTimeout) {
            continue;
        }
        // The host watches all the others, while any other player watches only the host. The test
        // against -1 is needed because with neither slot known both are -1 and would compare
        // equal, as if this player were hosting.
        if (nHost != -1 && nHost == nLocal) {
            if (nSlot != nLocal && WindowInactivityExpired(nSlot)) {
                // Logged before the kick, because the name is looked up in the row that the kick
                // empties.
                LogInactivity(nSlot, "removed");
                KickPlayer(id, FALSE);
            }
        } else if (nSlot == nHost && WindowInactivityExpired(nSlot)) {
            LogInactivity(nSlot, "the session closed");
            CloseSession(FALSE);
        }
    }
}

// ----- Test hooks -----

void CNetwork::SetPlayerForTest(INT nSlot, DPID id, const CString& sName, BOOL bVisible)
{
    if (!ValidSlot(nSlot)) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // The count changes only when a slot goes from empty to occupied or back; replacing one id by
    // another leaves it alone. No window is initialised and no hook is called.
    if (m_aidPlayers[nSlot] == 0 && id != 0) {
        m_nPlayers++;
    } else if (m_aidPlayers[nSlot] != 0 && id == 0) {
        m_nPlayers--;
    }
    m_aidPlayers[nSlot] = id;
    m_asPlayerNames[nSlot] = id != 0 ? sName : CString();
    m_abPlayerVisible[nSlot] = id != 0 && bVisible ? 1 : 0;
    m_abPlayerPresent[nSlot] = id != 0 ? 1 : 0;
}

void CNetwork::SetLocalPlayerForTest(DPID id, INT nSlot)
{
    m_idPlayer = id;
    std::lock_guard<std::mutex> lock(m_csPlayers);
    m_nLocalPlayerSlot = nSlot;
}

void CNetwork::SetHostSlotForTest(INT nSlot)
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    m_nHostPlayerSlot = nSlot;
}

void CNetwork::SetHostAddressForTest(const CString& sAddress)
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    m_sHostAddress = sAddress;
}

// ----- DirectPlay's side of the players -----

namespace {

BOOL EnumPlayersCallback(DPID dpId, DWORD dwPlayerType, LPCDPNAME lpName, DWORD dwFlags, LPVOID lpContext)
{
    // The context must be exactly this vector type, as CollectSessionPlayers passes it. The
    // callback runs under the DirectPlay lock, so it only gathers data and leaves the table alone;
    // returning TRUE keeps the enumeration going, also past skipped entries.
    auto* pCollect = static_cast<std::vector<std::pair<std::pair<DPID, BOOL>, CString>>*>(lpContext);
    if (dwPlayerType != DPPLAYERTYPE_PLAYER || dpId == 0) {
        return TRUE;
    }
    CString sName;
    if (lpName != NULL && lpName->lpszShortNameA != NULL) {
        sName = CutText(CString(lpName->lpszShortNameA), CNetwork::MAX_PLAYER_NAME);
    }
    pCollect->push_back({ { dpId, (dwFlags & DPENUMPLAYERS_SERVERPLAYER) != 0 }, sName });
    return TRUE;
}

// The short name of a system message: a NUL-terminated text that must lie inside the message.
CString SystemMessageName(const BYTE* pMessage, DWORD dwSize, LPCSTR szName)
{
    if (szName == NULL) {
        return CString();
    }
    const BYTE* p = reinterpret_cast<const BYTE*>(szName);
    // A pointer outside the message is answered with an empty name instead of being read.
    if (p < pMessage || p >= pMessage + dwSize) {
        return CString();
    }
    const DWORD nMax = static_cast<DWORD>(pMessage + dwSize - p);
    DWORD n = 0;
    while (n < nMax && p[n] != 0) {
        n++;
    }
    // No terminator was found before the end of the message. With four bytes left, "Bob" and its
    // zero pass with n = 3, while four letters without a zero give n = 4 and an empty name.
    if (n == nMax) {
        return CString();
    }
    return CutText(CString(szName), CNetwork::MAX_PLAYER_NAME);
}

void LogSystemMessage(const char* szWhat, DWORD dwType)
{
    if (g_bLoggingOn) {
        g_logLine.Format(
            "Tessel: network system message %s (type 0x%lX)\n", szWhat, static_cast<unsigned long>(dwType));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

void CNetwork::LogInactivity(INT nSlot, const char* szWhat)
{
    // A line of its own (not the shared log line): the network thread writes it.
    if (g_bLoggingOn) {
        CString sName;
        GetPlayerName(nSlot, sName);
        CString sLine;
        sLine.Format("Tessel: nothing from %s for %lu ms: %s\n", static_cast<const char*>(sName),
            static_cast<unsigned long>(CNetworkWindow::INACTIVITY), szWhat);
        LogWrite(&g_logFile, &sLine);
        LogFlush(&g_logFile);
    }
}

// Replaces the list with the session's current players, touching only the DirectPlay lock. Without
// an interface the list comes back empty.
void CNetwork::CollectSessionPlayers(std::vector<SessionPlayer>& aPlayers)
{
    aPlayers.clear();
    std::vector<std::pair<std::pair<DPID, BOOL>, CString>> aCollected;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay == NULL) {
            return;
        }
        m_pDirectPlay->EnumPlayers(NULL, EnumPlayersCallback, &aCollected, 0);
    }
    for (const auto& c : aCollected) {
        aPlayers.push_back({ c.first.first, c.second, c.first.second });
    }
}

BOOL CNetwork::CreatePlayer(int* pnError)
{
    // This refusal leaves *pnError untouched. The later exits write it: 0 for success, 1 for a
    // name already in use, 2 for a failed creation or an id of 0, 3 for no connection or a general
    // failure.
    if (!m_bSessionOpen || !m_bPlayerNameSet) {
        m_bPlayerCreated = 0;
        return FALSE;
    }
    // Invisible players count as well, so a name is taken even before its owner is shown.
    if (FindPlayerIDByName(m_sPlayerName, TRUE) != 0) {
        m_bPlayerCreated = 0;
        if (pnError != NULL) {
            *pnError = 1;
        }
        return FALSE;
    }
    char szName[MAX_PLAYER_NAME + 1];
    const CString sName = CutText(m_sPlayerName, MAX_PLAYER_NAME);
    // One byte more than the longest name, all zero, so the copied text is always terminated.
    memset(szName, 0, sizeof(szName));
    memcpy(szName, static_cast<const char*>(sName), static_cast<size_t>(sName.GetLength()));
    DPNAME name;
    name.dwSize = sizeof(DPNAME);
    name.dwFlags = 0;
    name.lpszShortNameA = szName;
    name.lpszLongNameA = szName;
    const BOOL bHosting = m_bSessionHosting;
    DPID id = 0;
    // This starting value stays when there is no interface, which leads to the no-connection
    // branch below.
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            hr = m_pDirectPlay->CreatePlayer(&id, &name, NULL, NULL, 0, bHosting ? DPPLAYER_SERVERPLAYER : 0);
        }
    }
    if (hr == DPERR_NOCONNECTION || hr == E_FAIL) {
        ReportDirectPlayError(hr, "CreatePlayer(CreatePlayer)");
        m_bPlayerCreated = 0;
        if (pnError != NULL) {
            *pnError = 3;
        }
        return FALSE;
    }
    if (FAILED(hr) || id == 0) {
        ReportDirectPlayError(hr, "CreatePlayer(CreatePlayer)");
        m_bPlayerCreated = 0;
        if (pnError != NULL) {
            *pnError = 2;
        }
        return FALSE;
    }
    // Set before AddPlayer, which recognises the local player by this id and records his slot.
    m_idPlayer = id;
    m_bPlayerCreated = 1;
    CString sTableName = sName;
    AddPlayer(id, &sTableName, bHosting, TRUE);
    if (pnError != NULL) {
        *pnError = 0;
    }
    return TRUE;
}

BOOL CNetwork::DestroyPlayer()
{
    // On success only the created flag is cleared; the table row and m_idPlayer are not changed
    // here. After a failure the flag stays set, so the call can be repeated.
    if (!m_bPlayerCreated) {
        return FALSE;
    }
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            hr = m_pDirectPlay->DestroyPlayer(m_idPlayer);
        }
    }
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "DestroyPlayer(DestroyPlayer)");
        return FALSE;
    }
    m_bPlayerCreated = 0;
    return TRUE;
}

BOOL CNetwork::HandleSystemMessage(BYTE* pMessage, DWORD dwSize)
{
    // A system message comes from the platform layer, but its size and the names it points at
    // are still checked before they are read.
    if (pMessage == NULL || dwSize < sizeof(DWORD)) {
        LogSystemMessage("too short", 0);
        return FALSE;
    }
    DWORD dwType = 0;
    // Copied rather than read through a cast, since the byte buffer promises no alignment. TRUE
    // from this function means handled or knowingly ignored; FALSE means too short or of an
    // unknown type.
    memcpy(&dwType, pMessage, sizeof(DWORD));
    switch (dwType) {
    case DPSYS_CREATEPLAYERORGROUP: {
        if (dwSize < sizeof(DPMSG_CREATEPLAYERORGROUP)) {
            LogSystemMessage("too short", dwType);
            return FALSE;
        }
        DPMSG_CREATEPLAYERORGROUP msg;
        // The name pointer in the copy still points into the original message, which is why
        // SystemMessageName gets pMessage and dwSize as its bounds.
        memcpy(&msg, pMessage, sizeof(msg));
        if (msg.dwPlayerType != DPPLAYERTYPE_PLAYER) {
            return TRUE;
        }
        CString sName = SystemMessageName(pMessage, dwSize, msg.dpnName.lpszShortNameA);
        // A newcomer enters invisible and never as host from here, with a join notice. If he is
        // already in the table, the call is refused and no second notice appears.
        AddPlayerToSlot(msg.dpId, &sName, FALSE, FALSE, -1, 0, TRUE);
        return TRUE;
    }
    case DPSYS_DESTROYPLAYERORGROUP: {
        if (dwSize < sizeof(DPMSG_DESTROYPLAYERORGROUP)) {
            LogSystemMessage("too short", dwType);
            return FALSE;
        }
        DPMSG_DESTROYPLAYERORGROUP msg;
        memcpy(&msg, pMessage, sizeof(msg));
        if (msg.dwPlayerType != DPPLAYERTYPE_PLAYER) {
            return TRUE;
        }
        CString sName = SystemMessageName(pMessage, dwSize, msg.dpnName.lpszShortNameA);
        // The name has to be settled before RemovePlayer, which empties the row it may come from.
        if (sName.IsEmpty()) {
            // The table's own name of the player, when the message carries none.
            const INT nSlot = FindPlayerLocationByID(msg.dpId, TRUE);
            if (nSlot >= 0) {
                GetSlotPlayerName(nSlot, sName);
            }
        }
        if (RemovePlayer(msg.dpId, FALSE)) {
            AddNotice(sName, m_sLeaveText);
        } else {
            // This is the usual end of a kick: KickPlayer has already emptied the row and listed
            // the id, so the later departure message finds no player and frees the entry.
            RemoveFromKickedList(msg.dpId);
        }
        return TRUE;
    }
    case DPSYS_SESSIONLOST:
        CloseSession(FALSE);
        return TRUE;
    case DPSYS_HOST:
    case DPSYS_SETPLAYERORGROUPNAME:
    case DPSYS_SETSESSIONDESC:
        return TRUE;
    default:
        LogSystemMessage("not handled", dwType);
        return FALSE;
    }
}
