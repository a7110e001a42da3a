// Session enumeration over UDP: the probe a searching machine sends (unicast to the address it
// was given, or broadcast on the local network) and the reply a host gives from the UDP port of
// its session. Both datagrams are little-endian:
//   probe: "TKSQ", version 1, nonce (u32), application GUID (16)            = 25 bytes
//   reply: "TKSR", version 1, nonce (u32), instance GUID, application GUID, session flags (u32),
//          maximum players (u32), current players (u32), name (u8 length <= 199, bytes)
// A reply counts only when its nonce is the one of this search.
#pragma once

#include <enet/enet.h>

#include <string>
#include <vector>

#include "PlTypes.h"

class CPlSessionProbe {
public:
    // A session that answered.
    struct Found {
        GUID guidInstance;
        GUID guidApplication;
        DWORD dwFlags; // DPSESSION_*, DPSESSION_PASSWORDREQUIRED when it has a password
        DWORD dwMaxPlayers;
        DWORD dwCurrentPlayers;
        std::string sName;
        ENetAddress address; // where the host answered from: its session's port
    };

    static constexpr DWORD PROBE_SIZE = 25;
    static constexpr DWORD RESEND_INTERVAL = 500; // ms between probes of one search

    // The wire. The parsers read through the bounded reader and answer FALSE for anything but
    // exactly the layout above.
    static std::vector<BYTE> BuildProbe(DWORD dwNonce, const GUID& guidApplication);
    static BOOL ParseProbe(const BYTE* pData, DWORD dwSize, DWORD* pdwNonce, GUID* pguidApplication);
    static std::vector<BYTE> BuildReply(DWORD dwNonce, const Found& session);
    static BOOL ParseReply(const BYTE* pData, DWORD dwSize, DWORD* pdwNonce, Found* pSession);
    // Whether a datagram that reached a host's session port is a probe (its first four bytes).
    static BOOL LooksLikeProbe(const BYTE* pData, size_t nSize);

    CPlSessionProbe();
    ~CPlSessionProbe();
    CPlSessionProbe(const CPlSessionProbe&) = delete;
    CPlSessionProbe& operator=(const CPlSessionProbe&) = delete;

    // Opens the socket and sends the first probe: to sHost (a dotted IPv4 address or a name) at
    // nPort, or broadcast to nPort when sHost is empty. FALSE when the socket or the address fails.
    BOOL Start(const std::string& sHost, WORD nPort, const GUID& guidApplication);
    // Sends the probe again.
    void Resend();
    // Takes replies for up to dwWaitMs (0: only what is already there), resending the probe
    // every RESEND_INTERVAL ms. Returns early, TRUE, once the unicast host has answered.
    BOOL Collect(DWORD dwWaitMs);
    // Sessions found so far, each instance once (a later reply refreshes it).
    const std::vector<Found>& Sessions() const { return m_sessions; }
    BOOL IsUnicast() const { return m_bUnicast; }

private:
    void TakeReply(const BYTE* pData, DWORD dwSize, const ENetAddress& from);

    ENetSocket m_socket;
    ENetAddress m_target;
    BOOL m_bUnicast;
    BOOL m_bAnswered;
    DWORD m_dwNonce;
    GUID m_guidApplication;
    std::vector<Found> m_sessions;
};
