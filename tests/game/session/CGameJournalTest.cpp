// The journal: entries by chapter, their order, quests, player-written entries, the session roles
// and the saved form.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameJournal.h"
#include "CGameSaveJournalEntry.h"
#include "CGameSprite.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CScreenJournal.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVariableHash.h"
#include "PartyFixture.h"

namespace {

class CGameJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        if (g_pTavrelTessel->m_pEngineJournal == nullptr) {
            // The application here is not initialised: the journal screen the journal reads.
            m_pScreen = std::make_unique<CScreenJournal>();
            g_pTavrelTessel->m_pEngineJournal = m_pScreen.get();
        }
        // Entries by time and of every kind unless a test asks otherwise.
        Screen()->m_nSortOrder = CScreenJournal::SORT_BY_TIME;
        Screen()->m_nDisplayMode = 0;
        const std::string sFolder = m_fx.Set().Folder();
        Tlk().m_cOverride.Create((sFolder + "/jnl.toh").c_str(), (sFolder + "/jnl.tot").c_str());
        // One party member, so that the local party mask is 1.
        CGameSprite* pMember = m_fx.Creature();
        m_pGame->AddCharacterToParty(pMember->m_id, -1);
        m_fx.ClearMessages();
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        Screen()->m_nSortOrder = CScreenJournal::SORT_BY_TIME;
        Screen()->m_nChapter = 0;
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        Tlk().m_cOverride.Close();
        if (m_pScreen != nullptr) {
            g_pTavrelTessel->m_pEngineJournal = nullptr;
        }
    }

    CTlkTable& Tlk() { return *g_pTavrelTessel->GetTlkTable(); }
    CScreenJournal* Screen() { return g_pTavrelTessel->m_pEngineJournal; }
    CGameJournal& Journal() { return m_pGame->m_cJournal; }

    void SetChapter(LONG nValue)
    {
        CVariable chapter;
        strncpy(chapter.m_name, "CHAPTER", sizeof(chapter.m_name));
        chapter.m_nValue = nValue;
        m_pGame->m_variables.AddKey(chapter);
    }

    // The strrefs of a chapter in list order.
    std::vector<STRREF> Refs(INT nChapter)
    {
        std::vector<STRREF> a;
        POSITION pos = Journal().m_aChapters[nChapter]->GetHeadPosition();
        while (pos != nullptr) {
            a.push_back(Journal().m_aChapters[nChapter]->GetNext(pos)->m_strText);
        }
        return a;
    }
    CGameJournalEntry* Find(STRREF strText)
    {
        for (CGameJournal::CEntryList* pChapter : Journal().m_aChapters) {
            POSITION pos = pChapter->GetHeadPosition();
            while (pos != nullptr) {
                CGameJournalEntry* p = pChapter->GetNext(pos);
                if (p->m_strText == strText) {
                    return p;
                }
            }
        }
        return nullptr;
    }
    // Feedback lines handed to the message handler (line 9 goes out as a text message).
    int FeedbackLines()
    {
        int n = 0;
        for (CMessage* p : m_fx.Messages()) {
            if (dynamic_cast<CMessageDisplayText*>(p) != nullptr || dynamic_cast<CMessageDisplayTextRef*>(p) != nullptr) {
                n++;
            }
        }
        return n;
    }
    std::string OverrideText(STRREF strRef)
    {
        STR_RES str;
        if (!Tlk().m_cOverride.Fetch(strRef, str)) {
            return "<none>";
        }
        return static_cast<const char*>(str.szText);
    }
    void Session(BOOL bHost)
    {
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        g_pTessel->cNetwork.m_bSessionHosting = bHost;
        m_net.Install();
        if (bHost) {
            m_net.Host(1, "Host");
        } else {
            m_net.Client(1, 2, "Ana", 0, 1, "Host");
        }
    }

    // The journal messages of subtype nSubtype this machine sent.
    int Sent(BYTE nSubtype) const
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_net.m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'j' && send.message[2] == nSubtype ? 1 : 0;
        }
        return n;
    }
    // An add packet: [strref][chapter][time][type].
    static std::vector<BYTE> AddPacket(BYTE nSubtype, DWORD strref, DWORD nChapter, DWORD time, WORD type)
    {
        std::vector<BYTE> a { 0xFF, 'j', nSubtype };
        for (DWORD v : { strref, nChapter, time }) {
            for (int i = 0; i < 4; i++) {
                a.push_back(static_cast<BYTE>(v >> (8 * i)));
            }
        }
        a.push_back(static_cast<BYTE>(type));
        a.push_back(static_cast<BYTE>(type >> 8));
        return a;
    }
    std::vector<BYTE> LastSent() const { return m_net.m_aSends.empty() ? std::vector<BYTE>() : m_net.m_aSends.back().message; }

    PartyFixture m_fx;
    std::unique_ptr<CScreenJournal> m_pScreen;
    CSessionNetworkDouble m_net;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(CGameJournalTest, AddingKeepsOneEntryPerStrrefInItsChapterWithClampedChapters)
{
    m_pGame->m_worldTime.m_gameTime = 100;
    SetChapter(2);
    Journal().AddEntry(500, 1);
    Journal().AddEntry(500, 1); // the same strref and type: nothing more
    EXPECT_EQ(Refs(2), std::vector<STRREF> { 500 });
    EXPECT_EQ(FeedbackLines(), 1);
    CGameJournalEntry* pEntry = Find(500);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_nCharacterMask, 255);
    EXPECT_EQ(pEntry->m_nUnreadMask, 255);
    EXPECT_EQ(pEntry->m_time, 100u);

    // Present in chapter 2 while the chapter is 5: the type changes, the entry stays in chapter 2.
    SetChapter(5);
    Journal().AddEntry(500, 2);
    EXPECT_EQ(Refs(2), std::vector<STRREF> { 500 });
    EXPECT_TRUE(Refs(5).empty());
    EXPECT_EQ(Find(500)->m_type, 2);
    EXPECT_EQ(FeedbackLines(), 1);

    // A chapter outside 0 to 10 is clamped.
    const struct {
        LONG nChapter;
        STRREF strText;
        INT nExpected;
    } aCases[] = { { -3, 600, 0 }, { 14, 601, 10 }, { 10, 602, 10 } };
    for (const auto& c : aCases) {
        SetChapter(c.nChapter);
        Journal().AddEntry(c.strText, 0);
        const std::vector<STRREF> a = Refs(c.nExpected);
        EXPECT_NE(std::find(a.begin(), a.end(), c.strText), a.end()) << c.nChapter;
    }
    EXPECT_EQ(Journal().GetEntryCount(), 4u);
}

TEST_F(CGameJournalTest, ChaptersSortByTimeOrByTextAndTheRequestedChapterIsResorted)
{
    // 100, 50, 100 in list order: 50, then the third, then the first.
    Journal().AddEntryToChapter(701, 3, 100, 0);
    Journal().AddEntryToChapter(702, 3, 50, 0);
    Journal().AddEntryToChapter(703, 3, 100, 0);
    EXPECT_EQ(Refs(3), (std::vector<STRREF> { 702, 703, 701 }));

    // Alphabetical order while the screen asks for it: the text up to its line break, without
    // regard to case, then the time.
    Screen()->m_nSortOrder = CScreenJournal::SORT_ALPHABETICAL;
    STR_RES a;
    a.szText = "beta\nzzz";
    Tlk().m_cOverride.Add(711, a);
    a.szText = "Alpha";
    Tlk().m_cOverride.Add(712, a);
    a.szText = "BETA\naaa";
    Tlk().m_cOverride.Add(713, a);
    Journal().AddEntryToChapter(711, 4, 30, 0);
    Journal().AddEntryToChapter(712, 4, 40, 0);
    Journal().AddEntryToChapter(713, 4, 20, 0);
    EXPECT_EQ(Refs(4), (std::vector<STRREF> { 712, 713, 711 }));
    Screen()->m_nSortOrder = CScreenJournal::SORT_BY_TIME;

    // A new type of an entry present sorts the requested chapter (here 3 again): entries of equal
    // time change places at each sort.
    Journal().AddEntryToChapter(701, 3, 999, 1);
    EXPECT_EQ(Refs(3), (std::vector<STRREF> { 702, 701, 703 }));
}

TEST_F(CGameJournalTest, QuestDoneOnlyForAnOpenQuestOfTheShownChapterAndRemovalTakesTheFirstMatch)
{
    Journal().AddEntryToChapter(801, 1, 10, 1);
    Journal().AddEntryToChapter(802, 1, 11, 2);
    Journal().AddEntryToChapter(803, 1, 12, 4);
    Journal().AddEntryToChapter(804, 2, 13, 1);
    Screen()->m_nChapter = 1;
    for (STRREF s : { 801u, 802u, 803u, 804u }) {
        Journal().SetQuestDone(s);
    }
    EXPECT_EQ(Find(801)->m_type, 2);
    EXPECT_EQ(Find(802)->m_type, 2);
    EXPECT_EQ(Find(803)->m_type, 4);
    EXPECT_EQ(Find(804)->m_type, 1); // not in the shown chapter
    Journal().RemoveEntry(804);
    Journal().RemoveEntry(9999); // nobody has it
    EXPECT_EQ(Find(804), nullptr);
    EXPECT_EQ(Journal().GetEntryCount(), 3u);
}

TEST_F(CGameJournalTest, PlayerEntriesGoAtTheirVisiblePositionAndAnEmptyTextRemovesThem)
{
    Journal().AddEntryToChapter(901, 0, 10, 0);
    Journal().AddEntryToChapter(902, 0, 20, 0);
    m_pGame->m_worldTime.m_gameTime = 30;
    EXPECT_FALSE(Journal().AddUserEntry(CString(), 0, 0));
    ASSERT_TRUE(Journal().AddUserEntry("first words", 0, 0));
    ASSERT_TRUE(Journal().AddUserEntry("last words", 99, 0));
    const std::vector<STRREF> a = Refs(0);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(OverrideText(a[0]), "first words");
    EXPECT_EQ(OverrideText(a[3]), "last words");
    EXPECT_EQ(Find(a[0])->m_nCharacterMask, 1); // the local party's mask
    EXPECT_EQ(FeedbackLines(), 4);

    Screen()->m_nChapter = 0;
    EXPECT_TRUE(Journal().IsUserText(0));
    EXPECT_FALSE(Journal().IsUserText(1));
    // A non-empty text only changes the text (a plain entry's chapter is sorted again); an empty
    // one removes entry and override.
    Journal().ChangeUserEntry(0, "other words");
    EXPECT_EQ(OverrideText(a[0]), "other words");
    EXPECT_EQ(Refs(0), (std::vector<STRREF> { 901, 902, a[3], a[0] }));
    Journal().ChangeUserEntry(2, CString());
    EXPECT_EQ(Find(a[3]), nullptr);
    EXPECT_EQ(OverrideText(a[3]), "<none>");
    // An index that names no entry changes nothing.
    Journal().ChangeEntry(7, "x", 0, 1);
    Journal().ChangeEntry(0, "x", 0, 0x40); // nobody of that mask sees an entry
    EXPECT_EQ(Journal().GetEntryCount(), 3u);
    EXPECT_EQ(OverrideText(a[0]), "other words");
}

TEST_F(CGameJournalTest, APlayerEntryNamingAStrrefAlreadyInTheJournalIsDropped)
{
    // Outside a session, as a host, and as a client applying the host's announcement: the entry
    // present stays the only one of its strref, its text is not overwritten, nothing is announced.
    const struct {
        const char* szRole;
        int nSession; // 0 none, 1 host, 2 client in an announcement
    } aCases[] = { { "alone", 0 }, { "host", 1 }, { "client", 2 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szRole);
        Journal().Clear();
        m_net.m_aSends.clear();
        Journal().AddEntryToChapter(1001, 2, 5, 0);
        ASSERT_EQ(Refs(2), std::vector<STRREF> { 1001 });
        if (c.nSession != 0) {
            Session(c.nSession == 1);
        }
        g_pTavrelTessel->GetTavrelMessage()->m_bInJournalAnnouncement = c.nSession == 2;
        EXPECT_FALSE(Journal().InsertUserEntry("forged", 0, 3, 6, 1, 0, 1001));
        g_pTavrelTessel->GetTavrelMessage()->m_bInJournalAnnouncement = FALSE;
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        EXPECT_EQ(Journal().GetEntryCount(), 1u);
        EXPECT_TRUE(Refs(3).empty());
        EXPECT_EQ(OverrideText(1001), "<none>");
        EXPECT_EQ(Sent('U'), 0);
    }
}

TEST_F(CGameJournalTest, SessionRolesHostAnnouncesClientAsksAndWaits)
{
    // Client: an addition waits for the host; a removal acts at once and tells the host.
    Session(FALSE);
    Journal().AddEntryToChapter(1001, 2, 5, 0);
    EXPECT_EQ(Journal().GetEntryCount(), 0u);
    EXPECT_EQ(LastSent(), AddPacket('E', 1001, 2, 5, 0));
    EXPECT_EQ(m_net.m_aSends.back().sName, "Host");
    EXPECT_EQ(m_net.m_aSends.back().dwFlags, 0x200u);
    g_pTavrelTessel->GetTavrelMessage()->m_bInJournalAnnouncement = TRUE;
    Journal().AddEntryToChapter(1001, 2, 5, 0); // the host's announcement
    EXPECT_EQ(Journal().InsertUserEntry("no ref", 0, 2, 6, 1, 0, STRREF_NOSTRREF), FALSE);
    g_pTavrelTessel->GetTavrelMessage()->m_bInJournalAnnouncement = FALSE;
    EXPECT_EQ(Refs(2), std::vector<STRREF> { 1001 });
    EXPECT_EQ(FeedbackLines(), 0); // a client shows no feedback line of its own
    EXPECT_FALSE(Journal().AddUserEntry("mine", 0, 0));
    EXPECT_EQ(Sent('u'), 1);
    EXPECT_EQ(Journal().GetEntryCount(), 1u);
    Journal().RemoveEntry(1001);
    EXPECT_EQ(Journal().GetEntryCount(), 0u);
    EXPECT_EQ(Sent('r'), 1);

    // Host: every change is announced and applied at once; the journal screen showing the chapter
    // is refilled.
    m_net.m_aSends.clear();
    Session(TRUE);
    Screen()->m_nChapter = 3;
    CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    g_pTavrelTessel->m_pActiveEngine = Screen();
    Journal().AddEntryToChapter(1002, 3, 7, 1);
    Journal().SetQuestDone(1002);
    g_pTavrelTessel->m_pActiveEngine = pActive;
    ASSERT_EQ(m_net.m_aSends.size(), 2u);
    EXPECT_EQ(m_net.m_aSends[0].message, AddPacket('A', 1002, 3, 7, 1));
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x300u);
    EXPECT_EQ(m_net.m_aSends[1].message, (std::vector<BYTE> { 0xFF, 'j', 'D', 0xEA, 0x03, 0, 0 }));
    // (The refill of the shown list goes to a journal screen without panels here: nothing to fill.)
    EXPECT_EQ(Find(1002)->m_type, 2);
    EXPECT_EQ(FeedbackLines(), 1);
}

TEST_F(CGameJournalTest, SavedEntriesReadSortedWithMaskZeroAsOneAndWriteBack)
{
    CGameSaveJournalEntry aIn[3];
    const struct {
        DWORD strText;
        DWORD time;
        BYTE chapter;
        BYTE mask;
    } aRows[] = { { 11, 100, 1, 0 }, { 12, 50, 1, 3 }, { 13, 7, 10, 0x80 } };
    for (int n = 0; n < 3; n++) {
        aIn[n].m_strText = aRows[n].strText;
        aIn[n].m_time = aRows[n].time;
        aIn[n].m_chapter = aRows[n].chapter;
        aIn[n].m_nCharacterMask = aRows[n].mask;
        aIn[n].m_nUnreadMask = 0x11;
        aIn[n].m_type = 1;
    }
    ASSERT_TRUE(Journal().Unmarshal(aIn, 3));
    EXPECT_EQ(Refs(1), (std::vector<STRREF> { 12, 11 }));
    EXPECT_EQ(Find(11)->m_nCharacterMask, 1);
    std::vector<CGameSaveJournalEntry> aOut(Journal().GetEntryCount());
    Journal().Marshal(aOut.data());
    ASSERT_EQ(aOut.size(), 3u);
    EXPECT_EQ(aOut[0].m_strText, 12u);
    EXPECT_EQ(aOut[2].m_chapter, 10);
    EXPECT_EQ(aOut[2].m_nUnreadMask, 0x11);
    // A chapter above 10 refuses the record whole.
    Journal().Clear();
    aIn[1].m_chapter = 11;
    EXPECT_FALSE(Journal().Unmarshal(aIn, 3));
    EXPECT_EQ(Journal().GetEntryCount(), 0u);
}
