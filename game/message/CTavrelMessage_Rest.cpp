// CTavrelMessage: the rest request of a client ('r','R') and the host's rest announcement
// ('r','A'). Integers are little-endian; the sizes count the three header bytes. A client takes
// the announcement from the host's slot only, the host a request only from a player with the rest
// permission.
#include "CTavrelMessage.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

namespace {

// Carries a rest between the machines of a session in both directions. A client packs its values
// into a request body for the host, whose handler unpacks them and passes them to the game's
// RestParty. The announcement is the same body with a dream byte in front, so each later offset is
// one higher, and the host sends it to all players. Senders and handlers check the session role
// first, so a call on the wrong side returns FALSE before a body is built or read.
constexpr DWORD REST_REQUEST_BODY = 10;
constexpr DWORD REST_ANNOUNCEMENT_BODY = 11;
// The permission a player needs to rest.
constexpr INT PERMISSION_REST = 6;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

BOOL CTavrelMessage::RequestRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    // The healing value fills bytes 0 to 3, then come the two flags at 4 and 5 and the cost at 6
    // to 9, ten bytes in all. OnRequestRest reads at these same offsets, so the two must change
    // together.
    BYTE body[REST_REQUEST_BODY];
    WriteUint32LE(body, static_cast<DWORD>(nHeal));
    body[4] = bRenting;
    body[5] = bMovie;
    WriteUint32LE(body + 6, static_cast<DWORD>(nCost));
    return net.SendSpecificMessage(
        sHost, SEND_GAME_MESSAGE, MSG_TYPE_REST, MSG_SUBTYPE_REST_REQUEST, body, REST_REQUEST_BODY);
}

BOOL CTavrelMessage::SendRest(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    BYTE body[REST_ANNOUNCEMENT_BODY];
    body[0] = nDream;
    WriteUint32LE(body + 1, static_cast<DWORD>(nHeal));
    body[5] = bRenting;
    body[6] = bMovie;
    WriteUint32LE(body + 7, static_cast<DWORD>(nCost));
    return net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_REST,
        MSG_SUBTYPE_REST_ANNOUNCEMENT, body, REST_ANNOUNCEMENT_BODY);
}

BOOL CTavrelMessage::OnRequestRest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // The size must match exactly, here 3 + 10 = 13 bytes, which keeps the fixed-offset reads
    // below inside the packet.
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + REST_REQUEST_BODY) {
        LogLine("CTavrelMessage::OnRequestRest: Bad message size (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // The rest permission is the requesting player's own to have.
    if (!pGame->GetMultiplayerSettings().GetPermission(nPlayerSlot, PERMISSION_REST)) {
        LogLine("CTavrelMessage::OnRequestRest: slot %d may not rest; the request is ignored.", nPlayerSlot);
        return FALSE;
    }
    const BYTE* p = pMessage + SPEC_MSG_HEADER_LENGTH;
    // A request carries no dream byte, so 0xFF takes its place. The casts undo those in
    // RequestRest, so a negative value survives the trip. TRUE tells only that the request reached
    // RestParty.
    pGame->RestParty(
        0xFF, static_cast<INT>(ReadUint32LE(p)), p[4], p[5], static_cast<INT>(ReadUint32LE(p + 6)));
    return TRUE;
}

BOOL CTavrelMessage::OnRestAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + REST_ANNOUNCEMENT_BODY) {
        LogLine("CTavrelMessage::OnRestAnnouncement: Bad message size (%lu bytes from slot %d).",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("CTavrelMessage::OnRestAnnouncement: an announcement from slot %d, not the host's, ignored.",
            nPlayerSlot);
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    const BYTE* p = pMessage + SPEC_MSG_HEADER_LENGTH;
    // The flag is up only while RestParty runs, so code reached from that call can tell a rest
    // announced by the host from one started here. It must drop again before returning, or a later
    // rest would pass for an announcement.
    m_bInRestAnnouncement = 1;
    pGame->RestParty(
        p[0], static_cast<INT>(ReadUint32LE(p + 1)), p[5], p[6], static_cast<INT>(ReadUint32LE(p + 7)));
    m_bInRestAnnouncement = 0;
    return TRUE;
}
