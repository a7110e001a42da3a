// Session enumeration over UDP (CPlSessionProbe.h).
#include "CPlSessionProbe.h"

#include <chrono>
#include <cstring>
#include <random>

#include "DPlayInternal.h"
#include "dx/DPlay.h"
#include "stream/CReadStream.h"

namespace {

// The two magics differ in the last byte only, which keeps a probe from being parsed as a reply
// and the reverse.
const BYTE PROBE_MAGIC[4] = { 'T', 'K', 'S', 'Q' };
const BYTE REPLY_MAGIC[4] = { 'T', 'K', 'S', 'R' };
const BYTE WIRE_VERSION = 1;

// Consumes the five bytes that open both datagrams, leaving the reader at the nonce. The reader's
// state is tested first, so a datagram that is too short is refused before its bytes are compared.
BOOL ReadMagic(CReadStream& r, const BYTE* pMagic)
{
    BYTE magic[4];
    r.ReadBytes(magic, 4);
    BYTE version = r.ReadUint8();
    return r.Good() && memcmp(magic, pMagic, 4) == 0 && version == WIRE_VERSION;
}

std::string AddressText(const ENetAddress& a)
{
    char host[32] = "?";
    enet_address_get_host_ip(&a, host, sizeof(host));
    return std::string(host) + ":" + std::to_string(a.port);
}

} // namespace

std::vector<BYTE> CPlSessionProbe::BuildProbe(DWORD dwNonce, const GUID& guidApplication)
{
    // The fields must go out in the order ParseProbe reads them: 4 + 1 + 4 + 16 = 25 bytes.
    std::vector<BYTE> v(PROBE_MAGIC, PROBE_MAGIC + 4);
    PlDPlayPut8(v, WIRE_VERSION);
    PlDPlayPut32(v, dwNonce);
    PlDPlayPutGuid(v, guidApplication);
    return v;
}

BOOL CPlSessionProbe::ParseProbe(const BYTE* pData, DWORD dwSize, DWORD* pdwNonce, GUID* pguidApplication)
{
    CReadStream r(pData, dwSize);
    if (!ReadMagic(r, PROBE_MAGIC)) {
        return FALSE;
    }
    DWORD dwNonce = r.ReadUint32LE();
    GUID guid = PlDPlayGetGuid(r);
    // Bytes left over are refused like missing ones, and the outputs are written only after this
    // check, so a failed parse leaves them as they were.
    if (!r.Good() || r.Remaining() != 0) {
        return FALSE;
    }
    *pdwNonce = dwNonce;
    *pguidApplication = guid;
    return TRUE;
}

std::vector<BYTE> CPlSessionProbe::BuildReply(DWORD dwNonce, const Found& session)
{
    // The nonce is the one taken from the probe, which lets the searcher match the answer. The
    // session's address is not sent; the receiver takes it from the datagram's source.
    std::vector<BYTE> v(REPLY_MAGIC, REPLY_MAGIC + 4);
    PlDPlayPut8(v, WIRE_VERSION);
    PlDPlayPut32(v, dwNonce);
    PlDPlayPutGuid(v, session.guidInstance);
    PlDPlayPutGuid(v, session.guidApplication);
    PlDPlayPut32(v, session.dwFlags);
    PlDPlayPut32(v, session.dwMaxPlayers);
    PlDPlayPut32(v, session.dwCurrentPlayers);
    PlDPlayPutText(v, session.sName, PLDPLAY_MAX_SESSION_TEXT);
    return v;
}

BOOL CPlSessionProbe::ParseReply(const BYTE* pData, DWORD dwSize, DWORD* pdwNonce, Found* pSession)
{
    CReadStream r(pData, dwSize);
    if (!ReadMagic(r, REPLY_MAGIC)) {
        return FALSE;
    }
    Found s;
    DWORD dwNonce = r.ReadUint32LE();
    s.guidInstance = PlDPlayGetGuid(r);
    s.guidApplication = PlDPlayGetGuid(r);
    s.dwFlags = r.ReadUint32LE();
    s.dwMaxPlayers = r.ReadUint32LE();
    s.dwCurrentPlayers = r.ReadUint32LE();
    s.sName = PlDPlayGetText(r, PLDPLAY_MAX_SESSION_TEXT);
    // The player counts come from the network, so they are bounded before a caller sees them.
    if (!r.Good() || r.Remaining() != 0 || s.dwMaxPlayers > PLDPLAY_MAX_PLAYERS
        || s.dwCurrentPlayers > PLDPLAY_MAX_PLAYERS) {
        return FALSE;
    }
    // The address is not on the wire; TakeReply fills it in after parsing.
    memset(&s.address, 0, sizeof(s.address));
    *pdwNonce = dwNonce;
    *pSession = s;
    return TRUE;
}

BOOL CPlSessionProbe::LooksLikeProbe(const BYTE* pData, size_t nSize)
{
    // Looks at the magic alone, so a probe with another version or a wrong length still answers
    // TRUE here and is refused by ParseProbe.
    return pData != nullptr && nSize >= 4 && memcmp(pData, PROBE_MAGIC, 4) == 0;
}

CPlSessionProbe::CPlSessionProbe()
    : m_socket(ENET_SOCKET_NULL)
    , m_target()
    , m_bUnicast(FALSE)
    , m_bAnswered(FALSE)
    , m_dwNonce(0)
    , m_guidApplication()
{
}

CPlSessionProbe::~CPlSessionProbe()
{
    if (m_socket != ENET_SOCKET_NULL) {
        enet_socket_destroy(m_socket);
    }
}

BOOL CPlSessionProbe::Start(const std::string& sHost, WORD nPort, const GUID& guidApplication)
{
    m_target.port = nPort;
    m_bUnicast = !sHost.empty();
    if (m_bUnicast) {
        if (enet_address_set_host(&m_target, sHost.c_str()) != 0) {
            PlDPlayLog("session search: cannot resolve the address \"%s\"", sHost.c_str());
            return FALSE;
        }
    } else {
        m_target.host = ENET_HOST_BROADCAST;
    }
    m_socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (m_socket == ENET_SOCKET_NULL) {
        return FALSE;
    }
    // Collect relies on this: it receives until nothing is waiting, and a blocking receive would
    // hold it past its time limit.
    enet_socket_set_option(m_socket, ENET_SOCKOPT_NONBLOCK, 1);
    if (!m_bUnicast) {
        enet_socket_set_option(m_socket, ENET_SOCKOPT_BROADCAST, 1);
    }
    // Port 0 lets the system choose a free local port; hosts reply to that port.
    ENetAddress any;
    any.host = ENET_HOST_ANY;
    any.port = 0;
    if (enet_socket_bind(m_socket, &any) != 0) {
        return FALSE;
    }
    std::random_device rd;
    // Setting the low bit keeps the nonce from ever being 0, the value it has before a search
    // starts.
    m_dwNonce = (static_cast<DWORD>(rd()) << 1) | 1;
    m_guidApplication = guidApplication;
    Resend();
    return TRUE;
}

void CPlSessionProbe::Resend()
{
    if (m_socket == ENET_SOCKET_NULL) {
        return;
    }
    // The nonce stays the same for the whole search, so a late reply to an earlier probe of this
    // search still counts.
    std::vector<BYTE> probe = BuildProbe(m_dwNonce, m_guidApplication);
    ENetBuffer buffer;
    buffer.data = probe.data();
    buffer.dataLength = probe.size();
    enet_socket_send(m_socket, &m_target, &buffer, 1);
}

BOOL CPlSessionProbe::Collect(DWORD dwWaitMs)
{
    using Clock = std::chrono::steady_clock;
    if (m_socket == ENET_SOCKET_NULL) {
        return FALSE;
    }
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(dwWaitMs);
    Clock::time_point nextProbe = Clock::now() + std::chrono::milliseconds(RESEND_INTERVAL);
    for (;;) {
        // Large enough for the longest reply: 53 bytes of fixed fields, one length byte and a name
        // of up to 199 make 253.
        BYTE data[512];
        ENetBuffer buffer;
        buffer.data = data;
        buffer.dataLength = sizeof(data);
        ENetAddress from;
        int n = enet_socket_receive(m_socket, &from, &buffer, 1);
        if (n > 0) {
            TakeReply(data, static_cast<DWORD>(n), from);
            if (m_bUnicast && m_bAnswered) {
                return TRUE;
            }
            // Goes straight back to receiving, so replies already queued are taken before the
            // clock is looked at. With dwWaitMs 0 the queue is therefore still emptied.
            continue;
        }
        Clock::time_point now = Clock::now();
        if (now >= end) {
            // A broadcast search gives FALSE here even when it found sessions; callers read those
            // from Sessions().
            return m_bUnicast && m_bAnswered;
        }
        if (now >= nextProbe) {
            Resend();
            nextProbe = now + std::chrono::milliseconds(RESEND_INTERVAL);
        }
        auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(end, nextProbe) - now).count();
        // Set anew on each round, because the wait overwrites it with what happened.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        // Sleeps until a datagram arrives, the next probe is due or the time is up. The cast cuts
        // a remainder below 1 ms to 0, which would make the loop spin, so at least 1 ms is waited.
        enet_socket_wait(m_socket, &condition, static_cast<enet_uint32>(left < 1 ? 1 : left));
    }
}

void CPlSessionProbe::TakeReply(const BYTE* pData, DWORD dwSize, const ENetAddress& from)
{
    DWORD dwNonce = 0;
    Found s;
    if (!ParseReply(pData, dwSize, &dwNonce, &s)) {
        PlDPlayLog("session search: dropped a malformed reply (%u bytes) from %s", dwSize,
            AddressText(from).c_str());
        return;
    }
    if (dwNonce != m_dwNonce) {
        return; // an answer to an earlier search
    }
    // A broadcast search has no single expected sender, so the source is compared for unicast
    // only.
    if (m_bUnicast && (from.host != m_target.host || from.port != m_target.port)) {
        return; // only the addressed host answers a unicast search
    }
    s.address = from;
    m_bAnswered = TRUE;
    // A host answers every probe it receives, so repeats are normal. The newer reply replaces the
    // older in place, which keeps the list's order and updates player counts and address.
    for (Found& f : m_sessions) {
        if (memcmp(&f.guidInstance, &s.guidInstance, sizeof(GUID)) == 0) {
            f = s;
            return;
        }
    }
    // Limits how far replies from the network can grow the list. Sessions already listed are still
    // refreshed when it is full, because the loop above comes first.
    if (m_sessions.size() < 64) {
        m_sessions.push_back(s);
    }
}
