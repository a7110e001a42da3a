// The version check: the host's version message, the joining machine's comparison of the version
// text, frame rate and arena mode, the expansion taken over from the host, and the version text
// read from both forms of the product version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace version_check_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;

    // The host's and this machine's side of one check.
    struct SSide {
        std::string sProductVersion = "2, 0, 0, 1";
        std::string sBuild = "Linux";
        DWORD nFrameRate = 30;
        DWORD bArena = 0;
        DWORD bExpansion = 0;
    };

    class CTavrelMessageVersionTest : public ::testing::Test {
    protected:
        void SetUp() override { m_pGame = &m_fx.Build(); }
        void TearDown() override
        {
            g_sProductVersion = m_sProductVersion;
            g_sPrivateBuild = m_sPrivateBuild;
            CTessel::FRAME_RATE = 30;
            g_pTavrelTessel->m_bCommandConnect = FALSE;
            PlResetTestHooks();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        void Apply(const SSide& side)
        {
            g_sProductVersion = side.sProductVersion.c_str();
            g_sPrivateBuild = side.sBuild.c_str();
            CTessel::FRAME_RATE = side.nFrameRate;
            m_pGame->m_gameSave.m_bArenaMode = side.bArena;
            m_pGame->m_bExpansion = side.bExpansion;
            m_pGame->m_bExpansionCampaign = side.bExpansion;
        }
        // The version message the host builds for Ana.
        std::vector<BYTE> HostMessage(const SSide& host)
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana", FALSE);
            m_net.Install();
            Apply(host);
            EXPECT_TRUE(Layer().SendVersion("Ana"));
            EXPECT_EQ(m_net.m_aSends.size(), 1u);
            if (m_net.m_aSends.empty()) {
                return {};
            }
            EXPECT_EQ(m_net.m_aSends[0].sName, "Ana");
            EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0xA00u);
            return m_net.m_aSends[0].message;
        }
        // This machine is Ana joining the host's session.
        void Join(const SSide& own)
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.Install();
            Apply(own);
            Layer().m_bVersionMismatch = FALSE;
            Layer().m_nVersionMismatchReason = 0;
            Layer().m_sServerVersion.Empty();
            Layer().m_sClientVersion.Empty();
        }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
        CString m_sProductVersion = g_sProductVersion;
        CString m_sPrivateBuild = g_sPrivateBuild;
    };

} // namespace

// The joining machine passes only when the version text, the frame rate and the arena mode are
// the host's; the first that differs is recorded with both values and closes the session.
TEST_F(CTavrelMessageVersionTest, TheJoiningMachineComparesTheHostsVersion)
{
    struct SCase {
        const char* szName;
        SSide host;
        SSide own;
        BOOL bConnect; // started with "+connect"
        BOOL bResult;
        BYTE nReason;
        const char* szHost;
        const char* szOwn;
        DWORD bArenaAfter;
    };
    SSide base;
    SSide upper = base;
    upper.sBuild = "LINUX";
    SSide sixty = base;
    sixty.nFrameRate = 60;
    SSide arena = base;
    arena.bArena = 1;
    SSide otherNumbers = base;
    otherNumbers.sProductVersion = "2, 1, 0, 0";
    const SCase aCases[] = {
        { "the same", base, base, FALSE, TRUE, 0, "", "", 0 },
        { "texts differing in case only", upper, base, FALSE, FALSE, 1, "v2.0.LINUX", "v2.0.Linux", 0 },
        { "another minor number", otherNumbers, base, FALSE, FALSE, 1, "v2.1.Linux", "v2.0.Linux", 0 },
        { "a host at 60, this machine at 30", sixty, base, FALSE, FALSE, 3, "60", "30", 0 },
        { "a host at 30, this machine at 60", base, sixty, FALSE, FALSE, 3, "30", "60", 0 },
        { "an arena host", arena, base, FALSE, FALSE, 4, "#4398", "#4399", 0 },
        { "an arena host, \"+connect\"", arena, base, TRUE, TRUE, 0, "", "", 1 },
        { "an arena client, \"+connect\"", base, arena, TRUE, TRUE, 0, "", "", 0 },
        { "an arena client", base, arena, FALSE, FALSE, 4, "#4399", "#4398", 1 },
    };
    for (const SCase& c : aCases) {
        const std::vector<BYTE> message = HostMessage(c.host);
        Join(c.own);
        g_pTavrelTessel->m_bCommandConnect = c.bConnect;
        EXPECT_EQ(Dispatch(0, message), c.bResult) << c.szName;
        EXPECT_EQ(Layer().m_bVersionMismatch != 0, !c.bResult) << c.szName;
        EXPECT_EQ(Layer().m_nVersionMismatchReason, c.nReason) << c.szName;
        EXPECT_EQ(std::string(Layer().m_sServerVersion), c.szHost) << c.szName;
        EXPECT_EQ(std::string(Layer().m_sClientVersion), c.szOwn) << c.szName;
        EXPECT_EQ(m_net.m_nCloses, c.bResult ? 0 : 1) << c.szName;
        EXPECT_EQ(m_pGame->m_gameSave.m_bArenaMode, c.bArenaAfter) << c.szName;
        EXPECT_TRUE(m_net.m_aSends.empty()) << c.szName; // a mismatch is never reported to the host
    }
}

// A host with the expansion switches both of the client's flags on; a host without it leaves
// them as they were.
TEST_F(CTavrelMessageVersionTest, TheExpansionIsTakenOverFromTheHost)
{
    SSide host;
    host.bExpansion = 1;
    SSide own;
    std::vector<BYTE> message = HostMessage(host);
    Join(own);
    EXPECT_TRUE(Dispatch(0, message));
    EXPECT_EQ(m_pGame->m_bExpansion, 1u);
    EXPECT_EQ(m_pGame->m_bExpansionCampaign, 1u);

    message = HostMessage(own);
    Join(host);
    EXPECT_TRUE(Dispatch(0, message));
    EXPECT_EQ(m_pGame->m_bExpansion, 1u);
    EXPECT_EQ(m_pGame->m_bExpansionCampaign, 1u);
}

// The host sends the message to a joining player only, never to itself, and a client sends none;
// a version message from a client's slot, on the host, or with lengths that do not add up
// changes nothing and closes nothing.
TEST_F(CTavrelMessageVersionTest, OnlyTheHostsWholeMessageIsCompared)
{
    SSide side;
    const std::vector<BYTE> message = HostMessage(side);
    // [0xFF]['V']['s'][3][n]["v2.0.Linux"][expansion][LONG 30][arena]
    std::vector<BYTE> expected { 0xFF, 'V', 's', 3, 10 };
    for (char ch : std::string("v2.0.Linux")) {
        expected.push_back(static_cast<BYTE>(ch));
    }
    expected.insert(expected.end(), { 0, 30, 0, 0, 0, 0 });
    EXPECT_EQ(message, expected);
    m_net.m_aSends.clear();
    EXPECT_FALSE(Layer().SendVersion("Host"));
    EXPECT_TRUE(m_net.m_aSends.empty());
    EXPECT_FALSE(Dispatch(1, message)); // the host takes no version

    Join(side);
    EXPECT_FALSE(Layer().SendVersion("Host"));
    EXPECT_TRUE(m_net.m_aSends.empty());

    std::vector<BYTE> longer = message;
    longer.push_back(0);
    std::vector<BYTE> shorter(message.begin(), message.end() - 1);
    std::vector<BYTE> overlong = message;
    overlong[4] = 200; // a text length past the end
    SSide other;
    other.nFrameRate = 60;
    Join(other);
    for (const auto& m : { longer, shorter, overlong }) {
        ErrLogCapture log;
        EXPECT_FALSE(Dispatch(0, m));
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    }
    ErrLogCapture log;
    EXPECT_FALSE(Dispatch(2, message)); // not the host's slot
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_FALSE(Layer().m_bVersionMismatch);
    EXPECT_EQ(m_net.m_nCloses, 0);
}

// The two numbers of the version text are read from either form of the product version; a
// missing one counts 0.
TEST_F(CTavrelMessageVersionTest, TheVersionTextReadsBothForms)
{
    const struct {
        const char* szProductVersion;
        const char* szText;
    } aCases[] = {
        { "2, 0, 0, 1", "v2.0.Linux" },
        { "2.0.0.1", "v2.0.Linux" },
        { "3,5", "v3.5.Linux" },
        { "7", "v7.0.Linux" },
        { "", "v0.0.Linux" },
        { "beta", "v0.0.Linux" },
    };
    g_sPrivateBuild = "Linux";
    for (const auto& c : aCases) {
        g_sProductVersion = c.szProductVersion;
        EXPECT_EQ(std::string(CTavrelMessage::GetVersionText()), c.szText) << c.szProductVersion;
    }
}

} // namespace version_check_test
