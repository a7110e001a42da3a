// CUdpFaultRelay: a UDP relay between the games of a multiplayer run and the host's session port,
// on 127.0.0.1 only, that spoils the traffic on a fixed schedule so the session must live with
// lost, late and reordered datagrams.
//
// Every source address that sends to the relay's port gets an upstream socket of its own, connected
// to the host's port: the host sees one peer per source, as it would without the relay, and what
// the host sends to that socket goes back to that source from the relay's port. Each direction of
// each source is a stream whose datagrams are counted from 1; datagram n of a stream meets the
// first of these that applies (FateOf):
//   n a multiple of 7                           dropped
//   n a multiple of 11, n - 1 not dropped       sent at once, ahead of datagram n - 1 (overtaking)
//   n a multiple of 11, n - 1 dropped           passed (there is nothing to overtake)
//   n + 1 a multiple of 11 and not dropped      held back until datagram n + 1 has gone
//   n a multiple of 5                           delayed (150 ms)
//   otherwise                                   passed
// A held datagram goes on its own when its successor does not come within the hold bound (a quiet
// stream); that is counted apart and is no overtaking.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CUdpFaultRelay {
public:
    using Clock = std::chrono::steady_clock;

    enum class EFate { Pass, Drop, Delay, Hold, Overtake };
    // The fate of datagram n (1, 2, ...) of a stream, as the table above says.
    static EFate FateOf(uint64_t n);

    struct SCounts {
        uint64_t nDatagrams = 0; // received from either side
        uint64_t nDropped = 0;
        uint64_t nDelayed = 0;
        uint64_t nOvertaken = 0; // datagrams sent ahead of the one before them
        uint64_t nHeldAlone = 0; // held datagrams sent at the hold bound, their successor not come
        uint64_t nSources = 0; // source addresses, each with its upstream socket
    };

    // The relay from nListenPort to nUpstreamPort, both of 127.0.0.1 (a listen port of 0 takes a
    // free one, GetListenPort names it once Open has bound it).
    CUdpFaultRelay(uint16_t nListenPort, uint16_t nUpstreamPort,
        std::chrono::milliseconds delay = std::chrono::milliseconds(150),
        std::chrono::milliseconds holdBound = std::chrono::milliseconds(250));
    ~CUdpFaultRelay();
    CUdpFaultRelay(const CUdpFaultRelay&) = delete;
    CUdpFaultRelay& operator=(const CUdpFaultRelay&) = delete;

    // Binds the listen socket; FALSE with the reason in sError.
    bool Open(std::string& sError);
    uint16_t GetListenPort() const { return m_nListenPort; }
    // Relays until bStop is set (checked at least every 50 ms), then sends nothing more: what is
    // still held or delayed is left unsent.
    void Run(const std::atomic<bool>& bStop);
    // The counts so far; safe from another thread while Run runs.
    SCounts GetCounts() const;
    // "UdpFaultRelay: N datagrams, N dropped, N delayed, N overtaken, N held alone, N sources".
    static std::string FormatCounts(const SCounts& counts);

    // The most source addresses the relay serves; datagrams of further sources are dropped
    // uncounted.
    static constexpr size_t MAX_SOURCES = 64;

private:
    struct SStream {
        uint64_t nCount = 0;
        std::optional<std::vector<uint8_t>> held;
        Clock::time_point heldUntil;
    };
    struct SSource {
        sockaddr_in address {};
        int nUpstream = -1; // connected to the host's port
        SStream toHost;
        SStream toSource;
    };
    struct SDelayed {
        SSource* pSource;
        bool bToHost;
        std::vector<uint8_t> bytes;
    };

    SSource* SourceFor(const sockaddr_in& from);
    void Receive(SSource& source, bool bToHost, std::vector<uint8_t> bytes, Clock::time_point now);
    void Send(const SSource& source, bool bToHost, const std::vector<uint8_t>& bytes);
    void SendDue(Clock::time_point now);
    // The wait until the next delayed or held datagram is due, at most 50 ms.
    int NextWaitMs(Clock::time_point now) const;

    uint16_t m_nListenPort;
    uint16_t m_nUpstreamPort;
    std::chrono::milliseconds m_delay;
    std::chrono::milliseconds m_holdBound;
    int m_nListen = -1;
    std::vector<std::unique_ptr<SSource>> m_sources;
    std::multimap<Clock::time_point, SDelayed> m_delayed;

    std::atomic<uint64_t> m_nDatagrams { 0 };
    std::atomic<uint64_t> m_nDropped { 0 };
    std::atomic<uint64_t> m_nDelayed { 0 };
    std::atomic<uint64_t> m_nOvertaken { 0 };
    std::atomic<uint64_t> m_nHeldAlone { 0 };
    std::atomic<uint64_t> m_nSources { 0 };
};
