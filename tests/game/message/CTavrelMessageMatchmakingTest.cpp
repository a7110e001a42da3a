// The four replies to the matchmaking service's queries, built from a game with creatures and a
// session double: the formats, backslashes in texts, the difficulty and reputation texts, the
// players of filled slots, and passwords reported as 0 or 1 only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "MessageFamilyBed.h"
#include "win32/Ini.h"

namespace matchmaking_test {
namespace {

    // Each test starts with a session hosted by player id 10 and joined by id 20. The members are
    // built in declaration order and destroyed in reverse, so the session double goes away before
    // the bed that holds the game.
    class CTavrelMessageMatchmakingTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_net.Host(10, "Host");
            // The name holds one backslash, the separator of the replies, so a reply that copied
            // it unchanged would gain a false field. PlayersReply expects it back as Ana/B.
            m_net.SetPlayer(1, 20, "Ana\\B");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        COmnGame& Game() { return m_bed.Game(); }
        static std::string Text(const CString& s) { return static_cast<const char*>(s); }
        static std::string Fetch(STRREF strref) { return Text(CTavrelEngine::FetchString(strref)); }

        MessageFamilyBed m_bed;
        CSessionNetworkDouble m_net;
    };

    TEST_F(CTavrelMessageMatchmakingTest, BasicReply)
    {
        WritePrivateProfileString("GameSpy", "Location", "EU", g_pTessel->GetIniFileName());
        CString sReply;
        EXPECT_TRUE(Layer().BuildQueryBasicReply(sReply));
        EXPECT_EQ(Text(sReply), "\\gamename\\tk2vesk\\gamever\\" + Text(g_sPrivateBuild) + "\\location\\EU");
        // A NULL value deletes the key from the ini file, so the next reply has to fall back to
        // US. It also keeps EU from staying in the file after the test.
        WritePrivateProfileString("GameSpy", "Location", NULL, g_pTessel->GetIniFileName());
        Layer().BuildQueryBasicReply(sReply);
        // The tail "\location\US" is 12 characters long.
        EXPECT_EQ(Text(sReply).substr(Text(sReply).size() - 12), "\\location\\US");
    }

    TEST_F(CTavrelMessageMatchmakingTest, InfoReplyReportsThePasswordAsOneOnly)
    {
        m_net.m_sSessionName = "Camp\\Fire";
        m_net.m_sPassword = "s3cret";
        m_net.m_bJoinEnabled = FALSE;
        CString sReply;
        EXPECT_TRUE(Layer().BuildQueryInfoReply(sReply));
        const std::string s = Text(sReply);
        // A find result of 0 means the reply starts with this text, which pins the order of the
        // first keys while leaving the map name open.
        EXPECT_EQ(s.find("\\hostname\\Camp/Fire\\hostport\\5123\\mapname\\"), 0u) << s;
        // The two players are the host and the one added in SetUp. The character count is 0
        // because this test puts no creature in a slot.
        EXPECT_NE(
            s.find("\\gametype\\cooperative\\numcharacters\\0\\maxcharacters\\6\\numplayers\\2\\maxplayers\\6"
                   "\\gamemode\\closedplaying\\password\\1"),
            std::string::npos)
            << s;
        EXPECT_EQ(s.find("s3cret"), std::string::npos);
        m_net.m_sPassword.clear();
        m_net.m_bJoinEnabled = TRUE;
        Layer().BuildQueryInfoReply(sReply);
        EXPECT_NE(Text(sReply).find("\\gamemode\\openplaying\\password\\0"), std::string::npos);
        // Exactly the ten keys, and every value free of backslashes: 20 separators.
        const std::string sOpen = Text(sReply);
        // Ten keys with one separator before the key and one before the value give 10 * 2 = 20. A
        // backslash left in the host or map name would raise the count.
        EXPECT_EQ(std::count(sOpen.begin(), sOpen.end(), '\\'), 20);
    }

    TEST_F(CTavrelMessageMatchmakingTest, RulesReplyDifficultyAndPasswords)
    {
        // The -1 row expects 11311 and the -25 row 11309. If both had the same text, the loop
        // could not tell whether -1 was wrongly taken for the lower step.
        ASSERT_NE(Fetch(11311), Fetch(11309));
        const struct {
            LONG nModifier;
            STRREF strref;
        } rows[]
            = { { -50, 11308 }, { -25, 11309 }, { -1, 11311 }, { 0, 11311 }, { 50, 11312 }, { 100, 11313 } };
        // The expected text below is looked up for 10, the whole part of 105 / 10.
        Game().m_nReputation = 105;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.nModifier);
            Game().GetOptions().m_nDifficultyMultiplier = row.nModifier;
            CString sReply;
            EXPECT_TRUE(Layer().BuildQueryRulesReply(sReply));
            std::string sDifficulty = Fetch(row.strref);
            // The expected texts get the same slash replacement as the reply, so the comparison
            // holds even if a string table entry contains a backslash.
            std::replace(sDifficulty.begin(), sDifficulty.end(), '\\', '/');
            std::string sReputation = Fetch(Game().GetRuleTables().GetReputationStrRef(10));
            std::replace(sReputation.begin(), sReputation.end(), '\\', '/');
            EXPECT_EQ(Text(sReply).find("\\FrameRate\\" + std::to_string(CTessel::FRAME_RATE)
                          + "\\PartyReputation\\" + sReputation + "\\DifficultyLevel\\" + sDifficulty
                          + "\\Import:XP\\"),
                0u)
                << Text(sReply);
        }
        CString sReply;
        g_pTessel->m_sCommandPassword = "";
        Layer().BuildQueryRulesReply(sReply);
        // "\Password\" plus one digit is 11 characters, so this also proves that the password
        // field comes last.
        EXPECT_EQ(Text(sReply).substr(Text(sReply).size() - 11), "\\Password\\0");
        g_pTessel->m_sCommandPassword = "hunter";
        Layer().BuildQueryRulesReply(sReply);
        EXPECT_EQ(Text(sReply).substr(Text(sReply).size() - 11), "\\Password\\1");
        EXPECT_EQ(Text(sReply).find("hunter"), std::string::npos);
        // The password sits on a global object. A failed EXPECT does not leave the test, so this
        // reset is still reached.
        g_pTessel->m_sCommandPassword = "";
        // The import bits and seven permissions, each 0 or 1.
        Game().GetMultiplayerSettings().m_nImportingBitField = 2;
        Layer().BuildQueryRulesReply(sReply);
        EXPECT_NE(Text(sReply).find("\\Import:XP\\1\\Import:Items\\0\\Permit:ModifyCharacters\\"),
            std::string::npos);
    }

    TEST_F(CTavrelMessageMatchmakingTest, PlayersReplyNamesTheFilledSlotsInOrder)
    {
        CString sReply;
        EXPECT_TRUE(Layer().BuildQueryPlayersReply(sReply));
        // With no slot filled, a single placeholder entry is returned, without team or race keys.
        EXPECT_EQ(Text(sReply), "\\player_0\\No Game Loaded");

        CGameSprite* pFirst = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        CGameSprite* pSecond = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        // Slots 1 and 4 are not adjacent, yet the reply must number them player_0 and player_1:
        // the suffix counts filled slots and is not the slot index.
        Game().m_characters[1] = pFirst->m_id;
        Game().m_characters[4] = pSecond->m_id;
        Game().GetMultiplayerSettings().SetCharacterControlledByPlayer(1, 1, FALSE, FALSE);
        Layer().BuildQueryPlayersReply(sReply);
        const std::string s = Text(sReply);
        EXPECT_EQ(s.find("\\player_0\\"), 0u) << s;
        EXPECT_NE(s.find("\\team_0\\Ana/B\\race_0\\"), std::string::npos) << s;
        EXPECT_NE(s.find("\\player_1\\"), std::string::npos) << s;
        EXPECT_EQ(s.find("\\player_2\\"), std::string::npos) << s;
        // Two players with five key and value pairs each give 2 * 5 * 2 = 20 separators.
        EXPECT_EQ(std::count(s.begin(), s.end(), '\\'), 20) << s;
        // Slot 4's controller is unknown: asking hands it to the host.
        EXPECT_NE(s.find("\\team_1\\Host\\"), std::string::npos) << s;
        // Both slots are emptied before the fixture is torn down, so the game no longer refers to
        // the two creatures by then.
        Game().m_characters[1] = -1;
        Game().m_characters[4] = -1;
    }

} // namespace
} // namespace matchmaking_test
