// The session search's datagrams and the hostile bytes every control datagram parser refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dx/CPlSessionProbe.h"
#include "dx/DPlay.h"
#include "dx/DPlayTestHooks.h"

namespace {

const GUID kApp = { 0x7e570002, 1, 2, { 3, 4, 5, 6, 7, 8, 9, 10 } };

std::vector<BYTE> Framed(const std::vector<std::vector<BYTE>>& datagrams)
{
    std::vector<BYTE> v;
    for (const auto& d : datagrams) {
        v.push_back(static_cast<BYTE>(d.size()));
        v.push_back(static_cast<BYTE>(d.size() >> 8));
        v.insert(v.end(), d.begin(), d.end());
    }
    return v;
}

std::string Log()
{
    static char sz[65536];
    PlDPlayGetLog(sz, sizeof(sz));
    return sz;
}

TEST(DPlayProbeWire, ProbeAndReplyRoundTripAndMalformedOnesAreRefused)
{
    std::vector<BYTE> probe = CPlSessionProbe::BuildProbe(0x12345679, kApp);
    ASSERT_EQ(CPlSessionProbe::PROBE_SIZE, probe.size());
    DWORD dwNonce = 0;
    GUID app;
    ASSERT_TRUE(CPlSessionProbe::ParseProbe(probe.data(), static_cast<DWORD>(probe.size()), &dwNonce, &app));
    EXPECT_EQ(0x12345679u, dwNonce);
    EXPECT_TRUE(IsEqualGUID(kApp, app));

    CPlSessionProbe::Found s;
    s.guidInstance = kApp;
    s.guidInstance.Data1 = 9;
    s.guidApplication = kApp;
    s.dwFlags = DPSESSION_PASSWORDREQUIRED;
    s.dwMaxPlayers = 6;
    s.dwCurrentPlayers = 2;
    s.sName = std::string(PLDPLAY_MAX_SESSION_TEXT + 20, 'n'); // cut to 199 on the wire
    std::vector<BYTE> reply = CPlSessionProbe::BuildReply(7, s);
    CPlSessionProbe::Found back;
    ASSERT_TRUE(CPlSessionProbe::ParseReply(reply.data(), static_cast<DWORD>(reply.size()), &dwNonce, &back));
    EXPECT_EQ(7u, dwNonce);
    EXPECT_EQ(std::string(PLDPLAY_MAX_SESSION_TEXT, 'n'), back.sName);
    EXPECT_EQ(6u, back.dwMaxPlayers);
    EXPECT_EQ(2u, back.dwCurrentPlayers);

    auto with = [](std::vector<BYTE> v, size_t at, BYTE b) {
        v[at] = b;
        return v;
    };
    std::vector<BYTE> longName = reply;
    longName[54 - 1] = 200; // a name length above 199
    const struct {
        const char* pszName;
        std::vector<BYTE> bytes;
        bool bProbe;
    } bad[] = {
        { "empty probe", {}, true },
        { "short probe", std::vector<BYTE>(probe.begin(), probe.end() - 1), true },
        { "long probe",
            [&] {
                auto v = probe;
                v.push_back(0);
                return v;
            }(),
            true },
        { "probe version", with(probe, 4, 2), true },
        { "probe magic", with(probe, 0, 'X'), true },
        { "reply cut", std::vector<BYTE>(reply.begin(), reply.end() - 1), false },
        { "reply trailing",
            [&] {
                auto v = reply;
                v.push_back(0);
                return v;
            }(),
            false },
        { "reply name length", longName, false },
        { "reply players", with(reply, 45, 200), false },
        { "reply as probe", reply, true },
        { "probe as reply", probe, false },
    };
    for (const auto& k : bad) {
        SCOPED_TRACE(k.pszName);
        if (k.bProbe) {
            EXPECT_FALSE(CPlSessionProbe::ParseProbe(
                k.bytes.data(), static_cast<DWORD>(k.bytes.size()), &dwNonce, &app));
        } else {
            EXPECT_FALSE(CPlSessionProbe::ParseReply(
                k.bytes.data(), static_cast<DWORD>(k.bytes.size()), &dwNonce, &back));
        }
    }
}

// Hostile datagrams to a host, a client and the search are dropped with one log line each,
// never a crash (the sanitizers watch) or a change.
TEST(DPlayProbeWire, HostileControlDatagramsAreDroppedWithOneLogLine)
{
    PlResetDPlayTestHooks();
    const std::vector<std::vector<BYTE>> toHost = {
        {}, { 'J' },
        { 'J', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250 }, // password length above 199
        { 'C', 0, 0, 0, 0, 5, 'a' }, // name runs past the end
        { 'X', 1, 2 }, // cut id
        { 'Q', 1, 2, 3 }, // unknown kind
    };
    ASSERT_TRUE(PlDPlayFeedDatagrams(0, Framed(toHost).data(), static_cast<DWORD>(Framed(toHost).size())));
    std::string log = Log();
    // Each datagram goes in on both channels: one line per datagram and channel.
    size_t nLines = 0;
    for (size_t at = log.find("malformed"); at != std::string::npos; at = log.find("malformed", at + 1)) {
        ++nLines;
    }
    EXPECT_EQ(toHost.size() * 2, nLines);

    // A client that was never accepted takes no players or data; an accepted-looking answer that
    // lies about its counts is refused.
    PlResetDPlayTestHooks();
    std::vector<BYTE> accept = { 'A' };
    accept.resize(1 + 16 + 16 + 8, 0);
    accept.push_back(0); // name length 0
    accept.push_back(17); // 17 players: above the limit
    const std::vector<std::vector<BYTE>> toClient = {
        { 'd', 2, 0, 0, 0, 3, 0, 0, 0, 'h', 'i' }, // data before the join was accepted
        { 'N', 5, 0, 0, 0, 0, 0, 0, 0, 1, 'z' },
        accept,
        { 'P', 1 },
    };
    ASSERT_TRUE(
        PlDPlayFeedDatagrams(1, Framed(toClient).data(), static_cast<DWORD>(Framed(toClient).size())));
    log = Log();
    nLines = 0;
    for (size_t at = log.find("malformed"); at != std::string::npos; at = log.find("malformed", at + 1)) {
        ++nLines;
    }
    EXPECT_EQ(toClient.size() * 2, nLines);

    // A run of datagrams whose last length runs past the end stops there.
    std::vector<BYTE> run = Framed({ { 'J' } });
    run.push_back(200);
    run.push_back(0);
    EXPECT_TRUE(PlDPlayFeedDatagrams(2, run.data(), static_cast<DWORD>(run.size())));
    EXPECT_FALSE(PlDPlayFeedDatagrams(9, run.data(), static_cast<DWORD>(run.size())));
    PlResetDPlayTestHooks();
}

} // namespace
