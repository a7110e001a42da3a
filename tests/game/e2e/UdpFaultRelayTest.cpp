// The fault relay's schedule, and the relay itself in this process between sockets of 127.0.0.1:
// what arrives is counted, never timed (the one timed check is the delay's lower bound; every wait
// is a generous bound).
#include "UdpFaultRelay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using EFate = CUdpFaultRelay::EFate;
using Clock = CUdpFaultRelay::Clock;
using namespace std::chrono_literals;

// The bound of every wait for datagrams: far beyond what a loaded machine needs.
constexpr auto PATIENCE = 20s;
// The datagrams of a stream in the long checks: ten rounds of eleven.
constexpr uint64_t COUNT = 110;

TEST(CUdpFaultRelayTest, FateOfEachDatagramOfAStream)
{
    const struct {
        uint64_t n;
        EFate fate;
    } table[] = { { 1, EFate::Pass }, { 4, EFate::Pass }, { 5, EFate::Delay }, { 7, EFate::Drop },
        { 10, EFate::Hold }, { 11, EFate::Overtake }, { 14, EFate::Drop }, { 15, EFate::Delay },
        { 20, EFate::Delay },
        // 21 dropped: 22 has nothing to overtake, and 21 is not held for it.
        { 21, EFate::Drop }, { 22, EFate::Pass }, { 32, EFate::Hold }, { 33, EFate::Overtake },
        { 35, EFate::Drop },
        // 55 overtakes rather than waits; 65 is held rather than delayed.
        { 54, EFate::Hold }, { 55, EFate::Overtake }, { 65, EFate::Hold }, { 66, EFate::Overtake },
        // 77 is dropped, so 76 is not held for it.
        { 76, EFate::Pass }, { 77, EFate::Drop }, { 98, EFate::Drop }, { 99, EFate::Pass },
        { 109, EFate::Hold }, { 110, EFate::Overtake }, { 770, EFate::Drop }, { 771, EFate::Pass } };
    for (const auto& row : table) {
        EXPECT_EQ(CUdpFaultRelay::FateOf(row.n), row.fate) << "datagram " << row.n;
    }
    // Over the first 110: 15 dropped (7 ... 105), 7 overtaking (11, 33, 44, 55, 66, 88, 110) and as
    // many held, 15 delayed (the 22 fifths less 35, 70 and 105, 55 and 110, 10 and 65).
    std::map<EFate, int> counts;
    for (uint64_t n = 1; n <= COUNT; ++n) {
        ++counts[CUdpFaultRelay::FateOf(n)];
    }
    EXPECT_EQ(counts[EFate::Drop], 15);
    EXPECT_EQ(counts[EFate::Overtake], 7);
    EXPECT_EQ(counts[EFate::Hold], 7);
    EXPECT_EQ(counts[EFate::Delay], 15);
}

// A non-blocking UDP socket on 127.0.0.1 with a port of its own.
struct SSocket {
    int fd = -1;
    uint16_t nPort = 0;
    SSocket()
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        socklen_t nSize = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &nSize);
        nPort = ntohs(a.sin_port);
    }
    ~SSocket() { close(fd); }
    void SendTo(uint16_t nTo, uint64_t n) const
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(nTo);
        const std::string s = std::to_string(n);
        EXPECT_EQ(sendto(fd, s.data(), s.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a),
            static_cast<ssize_t>(s.size()));
    }
};

// What a socket received, by the port each datagram came from, in the order it came.
struct SArrival {
    uint64_t n;
    Clock::time_point at;
};
using Arrivals = std::map<uint16_t, std::vector<SArrival>>;

// Receives on socket s into arrivals until bDone says so, within PATIENCE; FALSE at the bound.
template <class Done> bool ReceiveUntil(const SSocket& s, Arrivals& arrivals, Done bDone)
{
    const Clock::time_point end = Clock::now() + PATIENCE;
    while (!bDone()) {
        if (Clock::now() > end) {
            return false;
        }
        pollfd fd { s.fd, POLLIN, 0 };
        poll(&fd, 1, 50);
        char buffer[64];
        sockaddr_in from {};
        socklen_t nFrom = sizeof from;
        ssize_t n;
        while ((n = recvfrom(s.fd, buffer, sizeof buffer - 1, 0, reinterpret_cast<sockaddr*>(&from), &nFrom))
            > 0) {
            buffer[n] = '\0';
            arrivals[ntohs(from.sin_port)].push_back({ std::stoull(buffer), Clock::now() });
            nFrom = sizeof from;
        }
    }
    return true;
}

// Whether every datagram of 1 ... nLast that the schedule sends without a delay is in a.
bool HasUndelayed(const std::vector<SArrival>& a, uint64_t nLast)
{
    std::set<uint64_t> got;
    for (const SArrival& x : a) {
        got.insert(x.n);
    }
    for (uint64_t n = 1; n <= nLast; ++n) {
        const EFate f = CUdpFaultRelay::FateOf(n);
        if (f != EFate::Drop && f != EFate::Delay && got.count(n) == 0) {
            return false;
        }
    }
    return true;
}

// One stream as it arrived: every datagram but the dropped, each once; each overtaking datagram
// before the one ahead of it; each delayed one at least the delay after its send (sent[n]).
void ExpectStream(
    const std::vector<SArrival>& a, const std::map<uint64_t, Clock::time_point>& sent, const char* pWhat)
{
    std::vector<uint64_t> order;
    for (const SArrival& x : a) {
        order.push_back(x.n);
    }
    std::vector<uint64_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint64_t> expected;
    for (uint64_t n = 1; n <= COUNT; ++n) {
        if (n % 7 != 0) {
            expected.push_back(n);
        }
    }
    EXPECT_EQ(sorted, expected) << pWhat;
    auto at = [&](uint64_t n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    for (uint64_t n : { 11, 33, 44, 55, 66, 88, 110 }) {
        EXPECT_LT(at(n), at(n - 1)) << pWhat << ": " << n << " did not overtake " << n - 1;
    }
    for (const SArrival& x : a) {
        if (CUdpFaultRelay::FateOf(x.n) == EFate::Delay) {
            EXPECT_GE(x.at - sent.at(x.n), 150ms) << pWhat << ": " << x.n << " was not delayed";
        }
    }
}

// The relay's loop on a thread of its own for the life of the object: stopped and joined at its
// end, however the test leaves.
class CRelayLoop {
public:
    explicit CRelayLoop(CUdpFaultRelay& relay)
        : m_thread([this, &relay] { relay.Run(m_bStop); })
    {
    }
    ~CRelayLoop() { Stop(); }
    void Stop()
    {
        m_bStop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    std::atomic<bool> m_bStop { false };
    std::thread m_thread;
};

TEST(CUdpFaultRelayTest, TwoSourcesBothWaysThroughTheRelay)
{
    SSocket host;
    CUdpFaultRelay relay(0, host.nPort, 150ms, PATIENCE);
    std::string sError;
    ASSERT_TRUE(relay.Open(sError)) << sError;
    CRelayLoop loop(relay);

    // Each source sends its stream round by round (eleven at a time, each round's held datagram
    // and its overtaker in it); the next round goes once every undelayed datagram has come, so the
    // sockets' buffers never overflow.
    SSocket a, b;
    std::map<uint64_t, Clock::time_point> sentB;
    Arrivals atHost;
    for (uint64_t nRound = 0; nRound < COUNT / 11; ++nRound) {
        for (uint64_t n = nRound * 11 + 1; n <= nRound * 11 + 11; ++n) {
            a.SendTo(relay.GetListenPort(), n);
            sentB[n] = Clock::now();
            b.SendTo(relay.GetListenPort(), n);
        }
        const uint64_t nLast = nRound * 11 + 11;
        ASSERT_TRUE(ReceiveUntil(host, atHost,
            [&] {
                return atHost.size() == 2 && std::all_of(atHost.begin(), atHost.end(), [&](const auto& p) {
                    return HasUndelayed(p.second, nLast);
                });
            }))
            << "round " << nRound << ": the undelayed datagrams of both sources did not all reach the host";
    }
    auto countAll = [&](const Arrivals& x) {
        size_t n = 0;
        for (const auto& p : x) {
            n += p.second.size();
        }
        return n;
    };
    ASSERT_TRUE(ReceiveUntil(host, atHost, [&] { return countAll(atHost) >= 2 * (COUNT - COUNT / 7); }));
    ASSERT_EQ(atHost.size(), 2u) << "one upstream socket per source";
    const uint16_t nUpA = atHost.begin()->first;
    const uint16_t nUpB = std::next(atHost.begin())->first;
    EXPECT_NE(nUpA, relay.GetListenPort());
    EXPECT_NE(nUpB, relay.GetListenPort());
    // Which upstream port is which source's is not known here: both streams are alike, and each is
    // checked against b's send times, the later of the two for every n (a delay measured from them
    // is the shorter).
    ExpectStream(atHost[nUpA], sentB, "to the host, first source");
    ExpectStream(atHost[nUpB], sentB, "to the host, second source");

    // The host's answers to each upstream port come back to the sources from the relay's port.
    Arrivals atA, atB;
    std::map<uint64_t, Clock::time_point> sentBack;
    for (uint64_t nRound = 0; nRound < COUNT / 11; ++nRound) {
        for (uint64_t n = nRound * 11 + 1; n <= nRound * 11 + 11; ++n) {
            sentBack[n] = Clock::now();
            host.SendTo(nUpA, n);
            host.SendTo(nUpB, n);
        }
        const uint64_t nLast = nRound * 11 + 11;
        ASSERT_TRUE(
            ReceiveUntil(a, atA, [&] { return atA.size() == 1 && HasUndelayed(atA.begin()->second, nLast); }))
            << "round " << nRound
            << ": the first source's undelayed answers did not all come from the relay's port";
        ASSERT_TRUE(
            ReceiveUntil(b, atB, [&] { return atB.size() == 1 && HasUndelayed(atB.begin()->second, nLast); }))
            << "round " << nRound
            << ": the second source's undelayed answers did not all come from the relay's port";
    }
    ASSERT_TRUE(ReceiveUntil(a, atA, [&] { return countAll(atA) >= COUNT - COUNT / 7; }));
    ASSERT_TRUE(ReceiveUntil(b, atB, [&] { return countAll(atB) >= COUNT - COUNT / 7; }));
    EXPECT_EQ(atA.begin()->first, relay.GetListenPort());
    EXPECT_EQ(atB.begin()->first, relay.GetListenPort());
    ExpectStream(atA.begin()->second, sentBack, "back to the first source");
    ExpectStream(atB.begin()->second, sentBack, "back to the second source");

    loop.Stop();
    // Four streams of 110.
    const CUdpFaultRelay::SCounts c = relay.GetCounts();
    EXPECT_EQ(c.nDatagrams, 4 * COUNT);
    EXPECT_EQ(c.nDropped, 4u * 15);
    EXPECT_EQ(c.nDelayed, 4u * 15);
    EXPECT_EQ(c.nOvertaken, 4u * 7);
    EXPECT_EQ(c.nHeldAlone, 0u);
    EXPECT_EQ(c.nSources, 2u);
    EXPECT_EQ(CUdpFaultRelay::FormatCounts(c),
        "UdpFaultRelay: 440 datagrams, 60 dropped, 60 delayed, 28 overtaken, 0 held alone, 2 sources");
}

TEST(CUdpFaultRelayTest, AHeldDatagramGoesAloneWhenItsSuccessorDoesNotCome)
{
    SSocket host;
    // A short hold bound: datagram 10 waits for an 11th that never comes.
    CUdpFaultRelay relay(0, host.nPort, 150ms, 100ms);
    std::string sError;
    ASSERT_TRUE(relay.Open(sError)) << sError;
    CRelayLoop loop(relay);
    SSocket a;
    for (uint64_t n = 1; n <= 10; ++n) {
        a.SendTo(relay.GetListenPort(), n);
    }
    Arrivals atHost;
    const bool bCame = ReceiveUntil(
        host, atHost, [&] { return atHost.size() == 1 && atHost.begin()->second.size() == 9; });
    loop.Stop();
    ASSERT_TRUE(bCame) << "the nine undropped datagrams did not all come";
    std::set<uint64_t> got;
    for (const SArrival& x : atHost.begin()->second) {
        got.insert(x.n);
    }
    EXPECT_EQ(got, (std::set<uint64_t> { 1, 2, 3, 4, 5, 6, 8, 9, 10 }));
    const CUdpFaultRelay::SCounts c = relay.GetCounts();
    EXPECT_EQ(c.nDatagrams, 10u);
    EXPECT_EQ(c.nDropped, 1u);
    EXPECT_EQ(c.nDelayed, 1u);
    EXPECT_EQ(c.nOvertaken, 0u);
    EXPECT_EQ(c.nHeldAlone, 1u);
}

} // namespace
