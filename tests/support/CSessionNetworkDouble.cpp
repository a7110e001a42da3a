// CSessionNetworkDouble (see the header).
#include "CSessionNetworkDouble.h"

#include "CTavrelTessel.h"

#include <algorithm>
#include <utility>

// Plays the network for one machine: incoming messages wait in one deque, and the message layer
// takes out either the front one through FetchMessage or the first that matches sender, type and
// subtype. Sends are recorded first and then, if they are set to succeed and a join is present,
// handed to it. The player table turns names into slots, and m_nPlayersChange tells a waiting
// message whether the slot it stored still holds. Install and InstallHandler need the application
// object to exist; the destructor copes with it being gone.
CSessionNetworkDouble::~CSessionNetworkDouble()
{
    if (m_bInstalled && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->GetTavrelMessage()->SetNetworkPort(nullptr);
    }
    // The handler's pointer is cleared only while it is still this double, so one installed later
    // stays in place.
    if (m_bHandlerInstalled && g_pTavrelTessel != nullptr
        && g_pTavrelTessel->m_cMessageHandler.m_pNetwork == this) {
        g_pTavrelTessel->m_cMessageHandler.m_pNetwork = nullptr;
    }
}

void CSessionNetworkDouble::InstallHandler()
{
    g_pTavrelTessel->m_cMessageHandler.m_pNetwork = this;
    m_bHandlerInstalled = TRUE;
}

void CSessionNetworkDouble::Install()
{
    g_pTavrelTessel->GetTavrelMessage()->SetNetworkPort(this);
    m_bInstalled = TRUE;
}

void CSessionNetworkDouble::SetPlayer(INT nSlot, DWORD idPlayer, const std::string& sName, BOOL bVisible)
{
    // An id of 0 also clears the name and the visibility, whatever was passed. nSlot has to lie
    // within 0 to MAX_PLAYERS - 1.
    m_aPlayers[nSlot]
        = SPlayer { idPlayer, idPlayer != 0 ? sName : std::string(), idPlayer != 0 && bVisible };
    m_nPlayersChange++;
}

INT CSessionNetworkDouble::SlotOf(const std::string& sName) const
{
    // The names are short: compared in place, without a library call per player.
    for (INT n = 0; n < CTavrelMessage::MAX_PLAYERS; n++) {
        const SPlayer& p = m_aPlayers[n];
        // Free slots are skipped first, as their empty names would otherwise match an empty sName.
        // Invisible players are found too.
        if (p.id == 0 || p.sName.size() != sName.size()) {
            continue;
        }
        size_t i = 0;
        while (i < sName.size() && p.sName[i] == sName[i]) {
            i++;
        }
        if (i == sName.size()) {
            return n;
        }
    }
    return -1;
}

void CSessionNetworkDouble::Host(DWORD idLocal, const std::string& sName)
{
    m_bSessionOpen = TRUE;
    m_bHosting = TRUE;
    m_idLocal = idLocal;
    m_sLocalName = sName;
    m_nHostSlot = 0;
    SetPlayer(0, idLocal, sName);
}

// Fills only the local and the host slot; players in other slots stay as they were.
void CSessionNetworkDouble::Client(INT nLocalSlot, DWORD idLocal, const std::string& sName, INT nHostSlot,
    DWORD idHost, const std::string& sHostName)
{
    m_bSessionOpen = TRUE;
    m_bHosting = FALSE;
    m_idLocal = idLocal;
    m_sLocalName = sName;
    m_nHostSlot = nHostSlot;
    SetPlayer(nLocalSlot, idLocal, sName);
    SetPlayer(nHostSlot, idHost, sHostName);
}

void CSessionNetworkDouble::Queue(const std::string& sFrom, const std::vector<BYTE>& message)
{
    // The name is kept even when no player holds it. If "Ana" is queued first and then put in slot
    // 1, the stored slot is -1 but the change count differs, so FetchMessage looks her up again
    // and reports 1.
    Push(message, SlotOf(sFrom)).sFrom = sFrom;
}

void CSessionNetworkDouble::Queue(INT nSlot, const std::vector<BYTE>& message)
{
    // A free or out-of-range slot still queues the message, with slot -1 and no sender name.
    const BOOL bPlayer = nSlot >= 0 && nSlot < CTavrelMessage::MAX_PLAYERS && m_aPlayers[nSlot].id != 0;
    SWaiting& w = Push(message, bPlayer ? nSlot : -1);
    if (bPlayer) {
        w.sFrom = m_aPlayers[nSlot].sName;
    }
}

CSessionNetworkDouble::SWaiting& CSessionNetworkDouble::Push(const std::vector<BYTE>& message, INT nSlot)
{
    SWaiting& w = m_aWaiting.emplace_back();
    // An empty message gets one byte, so its buffer is a real one and a null from FetchMessage can
    // only mean that nothing was waiting.
    w.pMessage.reset(new BYTE[message.empty() ? 1 : message.size()]);
    std::copy(message.begin(), message.end(), w.pMessage.get());
    w.nSize = static_cast<DWORD>(message.size());
    w.nSlot = nSlot;
    w.nPlayersChange = m_nPlayersChange;
    return w;
}

// Counts whether or not the session is open, unlike IsMessageWaiting.
size_t CSessionNetworkDouble::Waiting(const std::string& sFrom) const
{
    size_t n = 0;
    for (const SWaiting& w : m_aWaiting) {
        n += w.sFrom == sFrom ? 1 : 0;
    }
    return n;
}

DWORD CSessionNetworkDouble::GetPlayerID(INT nSlot)
{
    return nSlot >= 0 && nSlot < CTavrelMessage::MAX_PLAYERS && m_aPlayers[nSlot].bVisible
        ? m_aPlayers[nSlot].id
        : 0;
}

void CSessionNetworkDouble::GetPlayerName(INT nSlot, CString& sName)
{
    sName = nSlot >= 0 && nSlot < CTavrelMessage::MAX_PLAYERS && m_aPlayers[nSlot].bVisible
        ? m_aPlayers[nSlot].sName.c_str()
        : "";
}

INT CSessionNetworkDouble::FindPlayerLocationByID(DWORD idPlayer, BOOL bInvisibleToo)
{
    // Free slots carry id 0, so without this test a search for 0 could return one of them.
    if (idPlayer == 0) {
        return -1;
    }
    for (INT n = 0; n < CTavrelMessage::MAX_PLAYERS; n++) {
        if (m_aPlayers[n].id == idPlayer && (m_aPlayers[n].bVisible || bInvisibleToo)) {
            return n;
        }
    }
    return -1;
}

DWORD CSessionNetworkDouble::FindPlayerIDByName(const CString& sName, BOOL bInvisibleToo)
{
    const std::string s(static_cast<const char*>(sName));
    if (s.empty()) {
        return 0;
    }
    for (const SPlayer& p : m_aPlayers) {
        if (p.id != 0 && p.sName == s) {
            // The first player of that name decides: if it is invisible and not asked for, the
            // answer is 0 without a look at later slots.
            return p.bVisible || bInvisibleToo ? p.id : 0;
        }
    }
    return 0;
}

DWORD CSessionNetworkDouble::GetKickedPlayerID(INT nEntry)
{
    return nEntry >= 0 && nEntry < CTavrelMessage::MAX_PLAYERS ? m_aKicked[nEntry] : 0;
}

BOOL CSessionNetworkDouble::KickPlayer(DWORD idPlayer, BOOL /*bImmediate*/)
{
    // Only recorded: the player keeps the slot, and m_aKicked is the test's to fill.
    m_aKicks.push_back(idPlayer);
    return TRUE;
}

BOOL CSessionNetworkDouble::SendSpecificMessage(
    const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype, const BYTE* pData, DWORD dwSize)
{
    // Recorded even when m_bSendsSucceed is FALSE, so a test can see failed attempts as well.
    SSend& send = m_aSends.emplace_back(SSend { static_cast<const char*>(sPlayerName), dwFlags, {}, FALSE });
    send.message.reserve(CTavrelMessage::SPEC_MSG_HEADER_LENGTH + dwSize);
    send.message.push_back(CTavrelMessage::SPEC_MSG_FLAG);
    send.message.push_back(nType);
    send.message.push_back(nSubtype);
    // With no payload pData is never touched and may be null. Two payload bytes give a packet of
    // five: flag, type, subtype and the two.
    if (dwSize != 0) {
        send.message.insert(send.message.end(), pData, pData + dwSize);
    }
    // The reference points into m_aSends, so Carry must not cause another send from this double
    // before it returns; growing the vector would move the entry.
    if (m_pJoin != nullptr && m_bSendsSucceed) {
        m_pJoin->Carry(*this, send.sName, dwFlags, send.message);
    }
    return m_bSendsSucceed;
}

BOOL CSessionNetworkDouble::SendSpecificMessage(
    const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype, BYTE* pData, DWORD dwSize)
{
    // The cast picks the const overload; without it this function would call itself.
    return SendSpecificMessage(sPlayerName, dwFlags, nType, nSubtype, static_cast<const BYTE*>(pData), dwSize);
}

BYTE* CSessionNetworkDouble::FetchMessage(INT* pnSlot, DWORD* pdwSize)
{
    if (!IsMessageWaiting()) {
        return nullptr;
    }
    SWaiting& w = m_aWaiting.front();
    // The stored slot holds as long as no player has changed since the message was queued;
    // otherwise the sender's name is looked up again.
    const INT nSlot = w.nPlayersChange == m_nPlayersChange ? w.nSlot : SlotOf(w.sFrom);
    if (pnSlot != nullptr) {
        *pnSlot = nSlot;
    }
    if (pdwSize != nullptr) {
        *pdwSize = w.nSize;
    }
    // The receiver owns the buffer from here.
    BYTE* p = w.pMessage.release();
    // The buffer was released before this, so removing the entry does not free it. The receiver
    // has to do so with delete[].
    m_aWaiting.pop_front();
    return p;
}

BOOL CSessionNetworkDouble::SendRawMessage(
    const CString& sPlayerName, DWORD dwFlags, const BYTE* pData, DWORD dwSize)
{
    m_aSends.push_back(SSend {
        static_cast<const char*>(sPlayerName), dwFlags, std::vector<BYTE>(pData, pData + dwSize), TRUE });
    if (m_pJoin != nullptr && m_bSendsSucceed) {
        m_pJoin->Carry(*this, m_aSends.back().sName, dwFlags, m_aSends.back().message);
    }
    return m_bSendsSucceed;
}

BOOL CSessionNetworkDouble::PeekSpecificMessage(const CString& sPlayerName, BYTE nType, BYTE nSubtype)
{
    m_nPeeks++;
    if (m_pJoin != nullptr) {
        // The join moves the network before the search, so a message that arrives during this peek
        // is already found by it.
        m_pJoin->OnPeek(*this);
    }
    const std::string s(static_cast<const char*>(sPlayerName));
    BOOL bFound = FALSE;
    for (const SWaiting& w : m_aWaiting) {
        if (w.Is(s, nType, nSubtype)) {
            bFound = TRUE;
            break;
        }
    }
    // Runs after the search, so whatever the hook queues or closes does not change this peek's
    // answer.
    if (m_fnOnPeek) {
        m_fnOnPeek();
    }
    return bFound;
}

BOOL CSessionNetworkDouble::FetchSpecificMessage(
    const CString& sPlayerName, BYTE nType, BYTE nSubtype, std::vector<BYTE>& rMessage)
{
    const std::string s(static_cast<const char*>(sPlayerName));
    for (auto it = m_aWaiting.begin(); it != m_aWaiting.end(); ++it) {
        if (it->Is(s, nType, nSubtype)) {
            rMessage.assign(it->pMessage.get(), it->pMessage.get() + it->nSize);
            // Messages in front that do not match keep their place and order. The erase
            // invalidates the iterator, so the loop must end here.
            m_aWaiting.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// The waiting messages are kept. FetchMessage yields nothing once the session is closed, while the
// peek and fetch by sender and type do not look at the session state.
void CSessionNetworkDouble::CloseSession(BOOL /*bImmediate*/)
{
    m_nCloses++;
    m_bSessionOpen = FALSE;
}
