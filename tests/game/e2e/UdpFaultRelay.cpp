// CUdpFaultRelay: the relay's schedule and its loop (UdpFaultRelay.h).
#include "UdpFaultRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The largest datagram UDP carries.
constexpr size_t DATAGRAM_MAX = 65536;
// The longest wait of the loop between looks at its stop flag.
constexpr int WAIT_MAX_MS = 50;

sockaddr_in Loopback(uint16_t nPort)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(nPort);
    return a;
}

// A non-blocking UDP socket bound to 127.0.0.1:nPort, with a receive buffer as large as the
// system grants up to 1 MiB (a burst of datagrams waits there while the loop sends); -1 on failure.
int BoundSocket(uint16_t nPort)
{
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return -1;
    }
    int nBuffer = 1 << 20;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &nBuffer, sizeof nBuffer);
    sockaddr_in a = Loopback(nPort);
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

} // namespace

CUdpFaultRelay::EFate CUdpFaultRelay::FateOf(uint64_t n)
{
    if (n % 7 == 0) {
        return EFate::Drop;
    }
    if (n % 11 == 0) {
        return (n - 1) % 7 != 0 ? EFate::Overtake : EFate::Pass;
    }
    if ((n + 1) % 11 == 0 && (n + 1) % 7 != 0) {
        return EFate::Hold;
    }
    if (n % 5 == 0) {
        return EFate::Delay;
    }
    return EFate::Pass;
}

CUdpFaultRelay::CUdpFaultRelay(uint16_t nListenPort, uint16_t nUpstreamPort, std::chrono::milliseconds delay,
    std::chrono::milliseconds holdBound)
    : m_nListenPort(nListenPort)
    , m_nUpstreamPort(nUpstreamPort)
    , m_delay(delay)
    , m_holdBound(holdBound)
{
}

CUdpFaultRelay::~CUdpFaultRelay()
{
    for (const auto& pSource : m_sources) {
        close(pSource->nUpstream);
    }
    if (m_nListen >= 0) {
        close(m_nListen);
    }
}

bool CUdpFaultRelay::Open(std::string& sError)
{
    m_nListen = BoundSocket(m_nListenPort);
    if (m_nListen < 0) {
        sError = "cannot bind 127.0.0.1:" + std::to_string(m_nListenPort) + ": " + strerror(errno);
        return false;
    }
    sockaddr_in a {};
    socklen_t nSize = sizeof a;
    getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &nSize);
    m_nListenPort = ntohs(a.sin_port);
    return true;
}

CUdpFaultRelay::SSource* CUdpFaultRelay::SourceFor(const sockaddr_in& from)
{
    for (const auto& pSource : m_sources) {
        if (pSource->address.sin_port == from.sin_port
            && pSource->address.sin_addr.s_addr == from.sin_addr.s_addr) {
            return pSource.get();
        }
    }
    if (m_sources.size() >= MAX_SOURCES) {
        return nullptr;
    }
    int s = BoundSocket(0);
    sockaddr_in host = Loopback(m_nUpstreamPort);
    if (s < 0 || connect(s, reinterpret_cast<const sockaddr*>(&host), sizeof host) != 0) {
        if (s >= 0) {
            close(s);
        }
        return nullptr;
    }
    auto pSource = std::make_unique<SSource>();
    pSource->address = from;
    pSource->nUpstream = s;
    m_sources.push_back(std::move(pSource));
    ++m_nSources;
    return m_sources.back().get();
}

void CUdpFaultRelay::Send(const SSource& source, bool bToHost, const std::vector<uint8_t>& bytes)
{
    // A refused or full send is a datagram lost on the way, which the traffic must bear anyway.
    if (bToHost) {
        (void)send(source.nUpstream, bytes.data(), bytes.size(), 0);
    } else {
        (void)sendto(m_nListen, bytes.data(), bytes.size(), 0,
            reinterpret_cast<const sockaddr*>(&source.address), sizeof source.address);
    }
}

void CUdpFaultRelay::Receive(SSource& source, bool bToHost, std::vector<uint8_t> bytes, Clock::time_point now)
{
    ++m_nDatagrams;
    SStream& stream = bToHost ? source.toHost : source.toSource;
    const EFate fate = FateOf(++stream.nCount);
    // A held datagram waits for its successor only: it goes right after it when the successor
    // overtakes, else (never on the schedule) right before it.
    std::optional<std::vector<uint8_t>> held = std::move(stream.held);
    stream.held.reset();
    if (fate == EFate::Overtake) {
        Send(source, bToHost, bytes);
        if (held) {
            Send(source, bToHost, *held);
            ++m_nOvertaken;
        }
        return;
    }
    if (held) {
        Send(source, bToHost, *held);
    }
    switch (fate) {
    case EFate::Drop:
        ++m_nDropped;
        break;
    case EFate::Delay:
        ++m_nDelayed;
        m_delayed.emplace(now + m_delay, SDelayed { &source, bToHost, std::move(bytes) });
        break;
    case EFate::Hold:
        stream.held = std::move(bytes);
        stream.heldUntil = now + m_holdBound;
        break;
    default:
        Send(source, bToHost, bytes);
        break;
    }
}

void CUdpFaultRelay::SendDue(Clock::time_point now)
{
    while (!m_delayed.empty() && m_delayed.begin()->first <= now) {
        const SDelayed& d = m_delayed.begin()->second;
        Send(*d.pSource, d.bToHost, d.bytes);
        m_delayed.erase(m_delayed.begin());
    }
    for (const auto& pSource : m_sources) {
        for (bool bToHost : { true, false }) {
            SStream& stream = bToHost ? pSource->toHost : pSource->toSource;
            if (stream.held && stream.heldUntil <= now) {
                Send(*pSource, bToHost, *stream.held);
                stream.held.reset();
                ++m_nHeldAlone;
            }
        }
    }
}

int CUdpFaultRelay::NextWaitMs(Clock::time_point now) const
{
    Clock::time_point next = now + std::chrono::milliseconds(WAIT_MAX_MS);
    if (!m_delayed.empty()) {
        next = std::min(next, m_delayed.begin()->first);
    }
    for (const auto& pSource : m_sources) {
        for (const SStream* pStream : { &pSource->toHost, &pSource->toSource }) {
            if (pStream->held) {
                next = std::min(next, pStream->heldUntil);
            }
        }
    }
    if (next <= now) {
        return 0;
    }
    // Rounded up, so a wake-up never comes just before the time it waits for.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
}

void CUdpFaultRelay::Run(const std::atomic<bool>& bStop)
{
    std::vector<uint8_t> buffer(DATAGRAM_MAX);
    std::vector<pollfd> fds;
    while (!bStop) {
        fds.assign(1, pollfd { m_nListen, POLLIN, 0 });
        for (const auto& pSource : m_sources) {
            fds.push_back(pollfd { pSource->nUpstream, POLLIN, 0 });
        }
        poll(fds.data(), fds.size(), NextWaitMs(Clock::now()));
        // Everything that waits in the sockets now, one socket after the other; the sources made
        // by this pass are looked at in the next.
        const size_t nPolled = fds.size();
        for (size_t i = 0; i < nPolled; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            for (;;) {
                sockaddr_in from {};
                socklen_t nFrom = sizeof from;
                const ssize_t n = recvfrom(
                    fds[i].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
                if (n < 0) {
                    // A refusal the host's port reported is read and let go; anything else ends
                    // this socket's turn (nothing more waits in it now).
                    if (errno == ECONNREFUSED || errno == EINTR) {
                        continue;
                    }
                    break;
                }
                std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + n);
                if (i == 0) {
                    if (from.sin_family != AF_INET || from.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
                        continue;
                    }
                    if (SSource* pSource = SourceFor(from)) {
                        Receive(*pSource, true, std::move(bytes), Clock::now());
                    }
                } else {
                    Receive(*m_sources[i - 1], false, std::move(bytes), Clock::now());
                }
            }
        }
        SendDue(Clock::now());
    }
}

CUdpFaultRelay::SCounts CUdpFaultRelay::GetCounts() const
{
    SCounts c;
    c.nDatagrams = m_nDatagrams;
    c.nDropped = m_nDropped;
    c.nDelayed = m_nDelayed;
    c.nOvertaken = m_nOvertaken;
    c.nHeldAlone = m_nHeldAlone;
    c.nSources = m_nSources;
    return c;
}

std::string CUdpFaultRelay::FormatCounts(const SCounts& c)
{
    char s[256];
    snprintf(s, sizeof s,
        "UdpFaultRelay: %llu datagrams, %llu dropped, %llu delayed, %llu overtaken, %llu held alone, %llu "
        "sources",
        static_cast<unsigned long long>(c.nDatagrams), static_cast<unsigned long long>(c.nDropped),
        static_cast<unsigned long long>(c.nDelayed), static_cast<unsigned long long>(c.nOvertaken),
        static_cast<unsigned long long>(c.nHeldAlone), static_cast<unsigned long long>(c.nSources));
    return s;
}
