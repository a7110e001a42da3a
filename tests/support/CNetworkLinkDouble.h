// An in-memory link between two sliding windows, for tests, fuzzing and benchmarks.
//
// Two endpoints stand for two machines: each is the owner of six windows (slot 1 carries the
// other endpoint's player), keeps its own window lock, and hands the frames its windows send to
// the link, which delivers them to the other endpoint's window of slot 1 at the next step, after
// the faults the test asked for: every nth datagram lost, doubled or swapped with the one before
// it, and a delay. Faults count datagrams of both directions together, or each side its own
// (Faults::bEachSide), so a run is the same every time; with Faults::nSeed each fault strikes at
// random instead, one datagram in n on average, from a generator of the link's own seeded with it
// (the same seed gives the same run). Time is the test clock
// (CNetworkTestClock): the link never reads real time.
//
// Single-threaded: the test thread drives both endpoints.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "CNetworkWindow.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"

// Stops GetTickCount while it lives and moves it on only when told; restores the real clock after.
class CNetworkTestClock {
public:
    // The clock reads dwNow from now on.
    explicit CNetworkTestClock(DWORD dwNow = 0x10000000u);
    ~CNetworkTestClock();
    CNetworkTestClock(const CNetworkTestClock&) = delete;
    CNetworkTestClock& operator=(const CNetworkTestClock&) = delete;
    void SetNow(DWORD dwNow);
    void Advance(DWORD dwMilliseconds);
    DWORD Now() const { return m_dwNow; }

private:
    DWORD m_dwBase;
    DWORD m_dwNow;
};

class CNetworkLinkDouble;

// Builders of frames and envelopes as a peer would send them (the tests' and fuzz seeds' own).
namespace NetBytes {
// A frame: kind, sequence, acknowledgement and flags, then bytes 10.. as given; the CRC stamped.
std::vector<BYTE> Frame(BYTE nKind, WORD nSequence, WORD nAck, BYTE nFlags, const std::vector<BYTE>& aFrom10);
// Bytes 10.. of a first fragment: "JM", count, the payload's length (or nLength when not ~0), payload.
std::vector<BYTE> FirstEnvelope(WORD nCount, const std::vector<BYTE>& aPayload, DWORD nLength = 0xFFFFFFFFu);
// Bytes 10.. of a continuation ("JB") or an unsequenced envelope ("MG").
std::vector<BYTE> ShortEnvelope(const char* szMarker, const std::vector<BYTE>& aPayload);
// A whole single-fragment envelope with its ten reserved bytes, as it travels inside a pack.
std::vector<BYTE> PackEntry(const std::vector<BYTE>& aPayload);
// A window-compressed data frame of the bytes 10.. given; nDeclared overrides the length field.
std::vector<BYTE> CompressedFrame(
    WORD nSequence, WORD nAck, const std::vector<BYTE>& aFrom10, DWORD nDeclared = 0);
// A game message [0xFF][type][subtype][body] whose body of nBody bytes is drawn from nSeed;
// bCompressible gives text-like bytes, else noise.
std::vector<BYTE> GameMessage(BYTE nType, BYTE nSubtype, DWORD nBody, DWORD nSeed, bool bCompressible);
} // namespace NetBytes

// One machine: its player id, six windows, the host slot and the redirection filter.
class CNetworkLinkEndpoint : public CNetworkWindowOwner {
public:
    static constexpr BYTE PEER_SLOT = 1;

    CNetworkLinkEndpoint();
    CCriticalSection& WindowLock() override { return m_csWindows; }
    DWORD WindowLocalPlayerID() override { return m_idLocal; }
    DWORD WindowPeerID(BYTE nSlot) override { return nSlot < 6 ? m_aSlotIds[nSlot] : 0; }
    DWORD WindowHostPlayerID() override { return m_nHostSlot >= 0 ? m_aSlotIds[m_nHostSlot] : 0; }
    CNetworkWindow* WindowHost() override { return m_nHostSlot >= 0 ? &m_aWindows[m_nHostSlot] : nullptr; }
    void WindowSendFrame(DWORD idFrom, DWORD idTo, const BYTE* pFrame, DWORD nSize) override;
    BOOL WindowFilterRedirected(const BYTE* pMessage, DWORD nSize) override;

    CNetworkWindow& Window(int nSlot = PEER_SLOT) { return m_aWindows[nSlot]; }

    DWORD m_idLocal;
    DWORD m_aSlotIds[6];
    int m_nHostSlot;
    // Decides which messages of a departed peer go to the host (all when empty).
    std::function<BOOL(const BYTE*, DWORD)> m_filter;
    // Every frame this machine sent (kind, sequence, acknowledgement and bytes), oldest first.
    std::vector<std::vector<BYTE>> m_aSent;
    // Frames sent to an id that is not the other endpoint's.
    DWORD m_nSentElsewhere;
    CNetworkLinkDouble* m_pLink;
    int m_nSide;

private:
    CCriticalSection m_csWindows;
    CNetworkWindow m_aWindows[6];
};

class CNetworkLinkDouble {
public:
    struct Faults {
        DWORD nDropEvery = 0; // every nth datagram is lost (0: none)
        DWORD nDuplicateEvery = 0; // every nth datagram arrives twice
        DWORD nReorderEvery = 0; // every nth datagram overtakes the one before it
        DWORD nDelay = 0; // milliseconds between sending and arriving
        bool bEachSide = false; // each side counts its own datagrams, as two machines do
        DWORD nSeed = 0; // non-zero: the faults strike at random (one in n) from this seed
    };

    // Player ids of the two machines; both windows of slot 1 are initialised.
    CNetworkLinkDouble(DWORD idA = 11, DWORD idB = 22);
    CNetworkLinkEndpoint& Endpoint(int nSide) { return m_aEnd[nSide]; }
    CNetworkWindow& Window(int nSide) { return m_aEnd[nSide].Window(); }
    void SetFaults(const Faults& faults)
    {
        m_faults = faults;
        m_nRandom = faults.nSeed;
    }

    // One network step of both machines: sends, then delivers what is due, then the timers.
    void Step();
    // Hands a datagram to side nSide's window as if it had come over the wire.
    void Inject(int nSide, const BYTE* pFrame, DWORD nSize);

    // Called by the endpoints.
    void Transmit(int nFromSide, const BYTE* pFrame, DWORD nSize);
    // Datagrams sent and not yet delivered (either direction).
    size_t InFlightCount() const { return m_aInFlight[0].size() + m_aInFlight[1].size(); }

    DWORD m_nDatagrams; // sent by either side
    DWORD m_anSideDatagrams[2]; // sent by each side
    DWORD m_nLost;
    DWORD m_nDoubled;
    DWORD m_nSwapped;

private:
    struct InFlight {
        DWORD dwDue;
        std::vector<BYTE> aBytes;
    };
    CNetworkLinkEndpoint m_aEnd[2];
    // Whether the fault of period nEvery strikes the datagram numbered n.
    bool Strikes(DWORD nEvery, DWORD n);

    std::deque<InFlight> m_aInFlight[2]; // by receiving side
    Faults m_faults;
    DWORD m_nRandom = 0; // the seeded faults' generator
};
