// CTavrelMessage: the vote by which the host takes an area nobody stands in out of memory only
// when every client agrees ('k','s' query, 'k','r' answer, 'k','d' decision). The host's world
// tick (CScreenWorld::CheckUnusedAreas) runs the vote over the members below; each client answers
// for its own copy and follows the decision. Game-loop thread; the vote state has no lock.
#include "CTavrelMessage.h"

#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionFamilyWire.h"
#include "win32/Time.h"

using namespace SessionFamilyWire;

namespace {

// A longer name than this on the wire is a matter for the bounded reader; the senders append the
// name as it is given.
constexpr DWORD MAX_AREA_NAME = 8;
// The four states of one entry in m_areaReleaseAnswers. Only 'y' and 'n' travel in a packet; 'e'
// marks an entry with nobody to ask and 'p' a client that still owes its answer.
constexpr BYTE ANSWER_EMPTY = 'e';
constexpr BYTE ANSWER_PENDING = 'p';
constexpr BYTE ANSWER_YES = 'y';
constexpr BYTE ANSWER_NO = 'n';

CScreenWorld* World() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr; }

std::vector<BYTE> NameBody(const CString& sArea)
{
    std::vector<BYTE> body;
    AppendShortText(body, sArea);
    return body;
}

} // namespace

BOOL CTavrelMessage::SendAreaReleaseQuery(const CString& sArea, BYTE bRepeat)
{
    // Only the host of an open session may start or repeat a vote; elsewhere the stored vote state
    // is left untouched.
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // A first query records who is asked. A repeat keeps that list and the answers already in, so
    // a client that said yes still counts and a change of players since the first query is still
    // noticed.
    if (!bRepeat) {
        const DWORD idHost = net.GetLocalPlayerID();
        for (INT n = 0; n < MAX_PLAYERS; n++) {
            const DWORD id = net.GetPlayerID(n);
            m_areaReleasePlayerIds[n] = id;
            // The host does not vote here, so its own entry starts as 'e' like a free slot. With
            // the host and two clients the entries begin as e, p, p and the rest e.
            m_areaReleaseAnswers[n] = (id == 0 || id == idHost) ? ANSWER_EMPTY : ANSWER_PENDING;
        }
    }
    m_sAreaReleaseArea = sArea;
    m_bAreaReleaseQuery = 1;
    // Each query, repeated or not, moves the resend time on from now.
    m_nAreaReleaseDeadline = GetTickCount() + AREA_RELEASE_RESEND_MS;
    return SendFamilyAnnouncement(MSG_TYPE_AREA_RELEASE, MSG_SUBTYPE_AREA_RELEASE_QUERY, NameBody(sArea));
}

BOOL CTavrelMessage::OnAreaReleaseQuery(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaReleaseQuery";
    if (!AcceptFromHost(NAME, nPlayerSlot)) {
        return FALSE;
    }
    CBodyReader in(NAME, nPlayerSlot, pMessage, dwSize);
    const CString sArea = in.ShortText(MAX_AREA_NAME);
    if (!in.Finish()) {
        return FALSE;
    }
    // Yes only for a copy that is loaded here, holds no party character and is not on screen;
    // the copy then refuses entry until the decision.
    CScreenWorld* pWorld = World();
    // Without a world screen the answer is no, which keeps the area in the host's memory.
    const BYTE nAnswer = pWorld != nullptr ? pWorld->AnswerAreaReleaseQuery(sArea) : ANSWER_NO;
    SendAreaReleaseAnswer(sArea, nAnswer == ANSWER_YES ? 1 : 0);
    return TRUE;
}

BOOL CTavrelMessage::SendAreaReleaseAnswer(const CString& sArea, BYTE bYes)
{
    std::vector<BYTE> body = NameBody(sArea);
    AppendU8(body, bYes == 1 ? ANSWER_YES : ANSWER_NO);
    return SendFamilyRequest(MSG_TYPE_AREA_RELEASE, MSG_SUBTYPE_AREA_RELEASE_ANSWER, body);
}

BOOL CTavrelMessage::OnAreaReleaseAnswer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaReleaseAnswer";
    if (!AcceptRequest(NAME, nPlayerSlot)) {
        return FALSE;
    }
    CBodyReader in(NAME, nPlayerSlot, pMessage, dwSize);
    const CString sArea = in.ShortText(MAX_AREA_NAME);
    // Anything but 'y' counts as a no, so an unknown byte can only keep the area.
    const BYTE nAnswer = in.U8() == ANSWER_YES ? ANSWER_YES : ANSWER_NO;
    if (!in.Finish()) {
        return FALSE;
    }
    // An answer that comes after the vote ended, or names another area than the current one, is
    // dropped. The packet itself was well formed, hence TRUE.
    if (!m_bAreaReleaseQuery || sArea != m_sAreaReleaseArea || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS) {
        return TRUE;
    }
    const DWORD idSender = Network().GetPlayerID(nPlayerSlot);
    if (idSender == 0) {
        return TRUE;
    }
    // The entry is found by the player id stored at the first query, not by slot number. A player
    // who joined later has no entry, so its answer changes nothing.
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        if (m_areaReleasePlayerIds[n] == idSender) {
            m_areaReleaseAnswers[n] = nAnswer;
        }
    }
    return TRUE;
}

BOOL CTavrelMessage::SendAreaReleaseDecision(const CString& sArea, BYTE bRelease)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    ResetAreaReleaseQuery();
    std::vector<BYTE> body = NameBody(sArea);
    AppendU8(body, bRelease);
    return SendFamilyAnnouncement(MSG_TYPE_AREA_RELEASE, MSG_SUBTYPE_AREA_RELEASE_DECISION, body);
}

BOOL CTavrelMessage::OnAreaReleaseDecision(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnAreaReleaseDecision";
    if (!AcceptFromHost(NAME, nPlayerSlot)) {
        return FALSE;
    }
    CBodyReader in(NAME, nPlayerSlot, pMessage, dwSize);
    const CString sArea = in.ShortText(MAX_AREA_NAME);
    const BYTE nDecision = in.U8();
    if (!in.Finish()) {
        return FALSE;
    }
    // Only a decision byte of exactly 1 releases the area; any other value is passed on as a
    // refusal.
    if (CScreenWorld* pWorld = World()) {
        pWorld->OnAreaReleaseDecision(sArea, nDecision == 1 ? 1 : 0);
    }
    return TRUE;
}

BOOL CTavrelMessage::ResetAreaReleaseQuery()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    m_sAreaReleaseArea = "";
    m_bAreaReleaseQuery = 0;
    m_nAreaReleaseDeadline = 0;
    // With the ids at 0 and the answers at 'e', a late answer finds no entry to change.
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        m_areaReleasePlayerIds[n] = 0;
        m_areaReleaseAnswers[n] = ANSWER_EMPTY;
    }
    return TRUE;
}

BOOL CTavrelMessage::HaveAllAnsweredAreaRelease()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // The host's slot is skipped in both tallies. With clients at y and p this returns FALSE; at y
    // and n it returns TRUE, and AllAgreeAreaRelease then tells the two outcomes apart.
    const INT nHost = net.GetHostPlayerSlot();
    BOOL bPending = FALSE;
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        if (n == nHost) {
            continue;
        }
        if (m_areaReleasePlayerIds[n] != net.GetPlayerID(n)) {
            // A player came or went: the vote ends now (and keeps the area).
            return TRUE;
        }
        if (m_areaReleasePlayerIds[n] != 0 && m_areaReleaseAnswers[n] == ANSWER_PENDING) {
            bPending = TRUE;
        }
    }
    // With no clients nothing is pending, so the vote is complete at once.
    return !bPending;
}

BOOL CTavrelMessage::AllAgreeAreaRelease()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const INT nHost = net.GetHostPlayerSlot();
    BOOL bAll = TRUE;
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        if (n == nHost) {
            continue;
        }
        // The same change of players that ends the wait in HaveAllAnsweredAreaRelease makes the
        // result a no here, because a newcomer was never asked.
        if (m_areaReleasePlayerIds[n] != net.GetPlayerID(n)) {
            return FALSE;
        }
        // A pending answer counts against the release just as a no does, so calling this early
        // cannot yield a yes while a client is still silent.
        if (m_areaReleasePlayerIds[n] != 0 && m_areaReleaseAnswers[n] != ANSWER_YES) {
            bAll = FALSE;
        }
    }
    return bAll;
}
