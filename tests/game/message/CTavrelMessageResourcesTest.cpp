// Resources from the host: where a reply is written (the temporary or the save folder), what a
// reply may never do (names that leave the folder, links at the target or on the way, sizes past
// the network's largest message, lengths that do not add up), the host's empty answers, the staged
// area, the refused commit and the settings demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace resources_test {
namespace {

    namespace fs = std::filesystem;

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;

    std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, const std::vector<BYTE>& body = {})
    {
        std::vector<BYTE> message { 0xFF, nType, nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }
    void PutDword(std::vector<BYTE>& v, DWORD n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    }
    // An 'R','R': n, the name, the type, d (nLength when not zero) and the data.
    std::vector<BYTE> Reply(
        const std::string& sName, DWORD nType, const std::vector<BYTE>& data, DWORD nLength = 0)
    {
        std::vector<BYTE> body { static_cast<BYTE>(sName.size()) };
        body.insert(body.end(), sName.begin(), sName.end());
        PutDword(body, nType);
        PutDword(body, nLength != 0 ? nLength : static_cast<DWORD>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        return Packet('R', 'R', body);
    }
    std::vector<BYTE> Demand(DWORD nType, const std::string& sName)
    {
        std::vector<BYTE> body;
        PutDword(body, nType);
        body.insert(body.end(), sName.begin(), sName.end());
        return Packet('R', 'D', body);
    }
    std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    class CTavrelMessageResourcesTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            m_pGame->m_sSaveGame = "default";
            m_temp = fs::path(m_fx.Folder()) / "temp";
            std::string sSave = static_cast<const char*>(m_pGame->GetSaveGameFolder());
            std::replace(sSave.begin(), sSave.end(), '\\', '/');
            m_save = fs::path(m_fx.Folder()) / sSave;
        }
        void TearDown() override { PlResetTestHooks(); }
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.Install();
        }
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The names in a folder (upper case, sorted); links are listed with a trailing "@".
        static std::vector<std::string> Files(const fs::path& folder)
        {
            std::vector<std::string> names;
            std::error_code ec;
            if (fs::is_directory(folder, ec)) {
                for (const auto& entry : fs::directory_iterator(folder)) {
                    std::string s = entry.path().filename().string();
                    std::transform(
                        s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
                    names.push_back(s + (fs::is_symlink(entry.path()) ? "@" : ""));
                }
            }
            std::sort(names.begin(), names.end());
            return names;
        }
        // The 'R','R' sends' d values.
        std::vector<DWORD> ReplySizes() const
        {
            std::vector<DWORD> a;
            for (const auto& s : m_net.m_aSends) {
                const auto& m = s.message;
                if (m[1] == 'R' && m[2] == 'R') {
                    const size_t n = 4 + m[3] + 4;
                    a.push_back(
                        m[n] | (m[n + 1] << 8) | (m[n + 2] << 16) | (static_cast<DWORD>(m[n + 3]) << 24));
                }
            }
            return a;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
        fs::path m_temp;
        fs::path m_save;
    };

} // namespace

// A reply nobody waited for goes into the temporary folder. Whatever a reply says, nothing is
// written outside that folder: names with separators or dots and names of nine characters are
// refused, a link at the target is replaced (its target untouched), a linked folder refuses, and
// a size past 16 MiB or lengths that do not add up write nothing.
TEST_F(CTavrelMessageResourcesTest, RepliesWriteOnlyPlainFilesInsideTheFolder)
{
    const std::vector<BYTE> area = { 'A', 'R', 'E', 'A', 'V', '9', '.', '1' };
    TempDir outside;
    const fs::path victim = fs::path(outside.Path()) / "victim";
    std::vector<BYTE> big(16 * 1024 * 1024 + 1, 0);
    struct SCase {
        const char* szName;
        std::function<void()> fnSetUp;
        std::vector<BYTE> message;
        BOOL bResult;
        std::vector<std::string> aTemp; // the temporary folder afterwards
    };
    const auto none = [] {};
    const SCase aCases[] = {
        { "an area", none, Reply("DMAR01", 1010, area), TRUE, { "DMAR01.ARE" } },
        { "a store", none, Reply("STORE1", 1014, area), TRUE, { "STORE1.STO" } },
        { "\"..\"", none, Reply("..", 1010, area), FALSE, {} },
        { "\"/\"", none, Reply("A/B", 1010, area), FALSE, {} },
        { "a dot", none, Reply("A.B", 1010, area), FALSE, {} },
        { "9 characters", none, Reply("ABCDEFGHI", 1010, area), FALSE, {} },
        { "an unknown type", none, Reply("DMAR01", 1012, area), FALSE, {} },
        { "the pair under another name", none, Reply("OTHER", 1011, area), FALSE, {} },
        { "a link at the target",
            [&] {
                std::ofstream(victim) << "kept";
                fs::create_directories(m_temp);
                fs::create_symlink(victim, m_temp / "DMAR01.ARE");
            },
            Reply("DMAR01", 1010, area), TRUE, { "DMAR01.ARE" } },
        { "a linked folder",
            [&] {
                fs::remove_all(m_temp);
                fs::create_symlink(outside.Path(), m_temp);
            },
            Reply("DMAR01", 1010, area), FALSE, {} },
        { "16 MiB + 1", none, Reply("DMAR01", 1010, big), FALSE, {} },
        { "d past the end", none, Reply("DMAR01", 1010, area, 9), FALSE, {} },
        { "d short of the end", none, Reply("DMAR01", 1010, area, 7), FALSE, {} },
        { "a pair whose lengths do not add up", none, Reply("DEFAULT", 1011, { 9, 0, 0, 0, 'x', 0, 0, 0, 0 }),
            FALSE, {} },
    };
    for (const SCase& c : aCases) {
        Client();
        fs::remove_all(m_temp);
        fs::remove_all(outside.Path());
        fs::create_directories(outside.Path());
        c.fnSetUp();
        ErrLogCapture log;
        EXPECT_EQ(Dispatch(0, c.message), c.bResult) << c.szName;
        EXPECT_EQ(log.NewLines(), c.bResult ? 0 : 1) << c.szName << ": " << log.NewText();
        if (!fs::is_symlink(m_temp)) {
            EXPECT_EQ(Files(m_temp), c.aTemp) << c.szName;
        }
        // Nothing outside the folder changed.
        const std::vector<std::string> aOutside = Files(outside.Path());
        EXPECT_TRUE(aOutside.empty() || aOutside == std::vector<std::string>({ "VICTIM" })) << c.szName;
        if (fs::exists(victim)) {
            EXPECT_EQ(ReadAll(victim), "kept") << c.szName;
        }
        EXPECT_TRUE(Files(m_save).empty()) << c.szName;
        if (c.bResult) {
            EXPECT_NE(log.LogText().find("TKMain: resource"), std::string::npos) << c.szName;
        }
        if (fs::is_symlink(m_temp)) {
            fs::remove(m_temp);
        }
    }
}

// The demand's reply goes where the demand says: the save folder for the joining lobby's
// resources, the temporary folder for the areas and stores of play; a demand sent without
// waiting leaves its late reply to the message pass, which writes it into the temporary folder.
// The host never demands.
TEST_F(CTavrelMessageResourcesTest, RepliesGoWhereTheDemandSays)
{
    const std::vector<BYTE> data = { 1, 2, 3 };
    Client();
    fs::remove_all(m_temp);
    m_net.Queue("Host", Reply("TAVREL", 1013, data));
    EXPECT_TRUE(Layer().DemandResourceFromServer("TAVREL", 1013, TRUE, TRUE, FALSE));
    EXPECT_EQ(Files(m_save), std::vector<std::string>({ "TAVREL.GAM" }));
    m_net.Queue("Host", Reply("DMAR02", 1010, data));
    EXPECT_TRUE(Layer().DemandResourceFromServer("DMAR02", 1010, TRUE, TRUE, TRUE));
    EXPECT_EQ(Files(m_temp), std::vector<std::string>({ "DMAR02.ARE" }));

    // The demand alone; the reply comes later through the message pass.
    m_net.m_aSends.clear();
    EXPECT_TRUE(Layer().DemandResourceFromServer("DMAR03", 1010, TRUE, FALSE));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Demand(1010, "DMAR03"));
    EXPECT_TRUE(Dispatch(0, Reply("DMAR03", 1010, data)));
    EXPECT_EQ(Files(m_temp), std::vector<std::string>({ "DMAR02.ARE", "DMAR03.ARE" }));
    EXPECT_EQ(Files(m_save), std::vector<std::string>({ "TAVREL.GAM" }));

    // The host's own answer, carried to the client: its area arrives whole in the temporary
    // folder, where the resource manager finds it.
    Host();
    EXPECT_FALSE(Layer().DemandResourceFromServer("DMAR01", 1010, TRUE, TRUE));
    EXPECT_TRUE(m_net.m_aSends.empty());
    ASSERT_TRUE(Dispatch(1, Demand(1010, "DMAR01")));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    const std::vector<BYTE> hostReply = m_net.m_aSends[0].message;
    const std::vector<BYTE> area(hostReply.begin() + 4 + 6 + 8, hostReply.end());
    ASSERT_FALSE(area.empty());
    Client();
    m_net.Queue("Host", hostReply);
    EXPECT_TRUE(Layer().DemandResourceFromServer("DMAR01", 1010, TRUE, TRUE, TRUE));
    const std::string sWritten = ReadAll(m_temp / "DMAR01.ARE");
    EXPECT_EQ(std::vector<BYTE>(sWritten.begin(), sWritten.end()), area);
    // A store this machine lacks is found where it was written.
    EXPECT_TRUE(Dispatch(0, Reply("STORE9", 1014, data)));
    EXPECT_NE(g_pTessel->cDimm.GetResID(CResRef("STORE9"), 1014), 0xFFFFFFFFu);
}

// The host answers what it cannot serve with d = 0 (an empty or unknown name, a store it does not
// hold, which joins no stores in play); a staged area of another type changes nothing; a commit
// is refused; a settings demand is answered with the settings.
TEST_F(CTavrelMessageResourcesTest, TheHostAnswersEmptyRefusesCommitsAndServesTheSettings)
{
    Host();
    EXPECT_TRUE(Dispatch(1, Demand(1010, "")));
    EXPECT_TRUE(Dispatch(1, Demand(1010, "NOSUCH")));
    EXPECT_TRUE(Dispatch(1, Demand(1014, "NOSTORE")));
    EXPECT_TRUE(Dispatch(1, Demand(1012, "DMAR01")));
    EXPECT_EQ(ReplySizes(), std::vector<DWORD>({ 0, 0, 0, 0 }));
    for (const CStore* pStore : m_pGame->m_aServerStore) {
        EXPECT_EQ(pStore, nullptr);
    }
    EXPECT_TRUE(Dispatch(1, Demand(1010, "DMAR01")));
    ASSERT_EQ(ReplySizes().size(), 5u);
    EXPECT_GT(ReplySizes().back(), 0u);

    m_net.m_aSends.clear();
    ErrLogCapture log;
    std::vector<BYTE> staged;
    PutDword(staged, 1011);
    PutDword(staged, 0);
    staged.insert(staged.end(), { 'D', 'M', 'A', 'R', '0', '1' });
    EXPECT_TRUE(Dispatch(1, Packet('R', 'S', staged)));
    EXPECT_EQ(log.NewLines(), 0);
    EXPECT_FALSE(Dispatch(1, Reply("STORE1", 1014, { 1, 2 })));
    std::vector<BYTE> commit = Reply("WORLDMAP", 1015, { 1 });
    commit[2] = 'C';
    EXPECT_FALSE(Dispatch(1, commit));
    EXPECT_EQ(log.NewLines(), 1) << log.NewText(); // the commit; the reply is not the host's to take
    EXPECT_TRUE(m_net.m_aSends.empty());

    EXPECT_TRUE(Dispatch(1, Packet('M', 'D')));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message[2], 'S');
    EXPECT_EQ(m_net.m_aSends[0].sName, "Ana");
    EXPECT_FALSE(Dispatch(1, Packet('M', 'D', { 0 })));
}

} // namespace resources_test
