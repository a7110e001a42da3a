// The chapter, text and movie screens of a session: the host postpones, drops or starts a
// client's chapter, text and movie requests and announces what it starts; a client follows the
// host's announcements and answers at once what it cannot show; bodies of a wrong size, names
// above 8 characters and announcements from another slot than the host's are dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../world/ScreenWorldFixture.h"
#include "CPlayerGameModes.h"
#include "CScreenChapter.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CVariable.h"

namespace screens_messages_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_BOB = 20;

    // Puts the 0xFF lead byte, the type and the subtype before the body. With no body the message
    // is exactly three bytes, the valid form of 'N','E' and 't','c'.
    std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, std::vector<BYTE> body = {})
    {
        std::vector<BYTE> message { 0xFF, nType, nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }

    // [n][name], with an optional byte before it.
    std::vector<BYTE> Named(const std::string& sName, int nBefore = -1)
    {
        // Named("CHPTXT3", 3) gives 3, 7 and the seven letters, nine bytes in all. The default of
        // -1 leaves the first byte out, since 0 would be a real value, and an empty name still
        // yields its length byte 0.
        std::vector<BYTE> body;
        if (nBefore >= 0) {
            body.push_back(static_cast<BYTE>(nBefore));
        }
        body.push_back(static_cast<BYTE>(sName.size()));
        body.insert(body.end(), sName.begin(), sName.end());
        return body;
    }

    // Runs the screen messages against a real chapter screen and a recorded network. A test picks
    // its role with AsHost() or AsClient() before dispatching, because SetUp() installs the double
    // without giving it one.
    class CTavrelMessageScreensTest : public ScreenWorldFixture {
    protected:
        void SetUp() override
        {
            // The base class goes first because it provides the m_pApp that the next lines write
            // to.
            ScreenWorldFixture::SetUp();
            m_pChapter = std::make_unique<CScreenChapter>();
            m_pApp->m_pEngineChapter = m_pChapter.get();
            m_net.Install();
        }

        void TearDown() override
        {
            // The application's pointer is cleared before the screen is destroyed, so it never
            // dangles while the base class tears down the rest.
            m_pApp->m_pEngineChapter = nullptr;
            m_pChapter.reset();
            ScreenWorldFixture::TearDown();
        }

        CTavrelMessage& Layer() { return m_pApp->m_cTavrelMessage; }

        // The role lives in two places, the double's player table and the application's own
        // session flags. Both are set together here and in AsClient(); changing one alone would
        // leave the layer with contradicting answers about who hosts.
        void AsHost()
        {
            m_net.Host(ID_HOST, "Ann");
            m_net.SetPlayer(1, ID_BOB, "Bob");
            m_pApp->cNetwork.m_bSessionOpen = TRUE;
            m_pApp->cNetwork.m_bSessionHosting = TRUE;
        }

        void AsClient()
        {
            m_net.Client(1, ID_BOB, "Bob", 0, ID_HOST, "Ann");
            m_pApp->cNetwork.m_bSessionOpen = TRUE;
            m_pApp->cNetwork.m_bSessionHosting = FALSE;
        }

        // Replaces the whole variable table, so no earlier CHAPTER entry is left beside the new
        // one; other variables are lost too. The seven letters are copied without a terminator,
        // and the rest of m_name stays as the constructor left it.
        void SetChapter(LONG nValue)
        {
            CVariable chapter;
            memcpy(chapter.m_name, "CHAPTER", 7);
            chapter.m_nValue = nValue;
            m_pGame->m_variables.ClearAll();
            m_pGame->m_variables.AddKey(chapter);
        }

        // Counts recorded sends of one kind. The size is tested first, so a message shorter than
        // its header is passed over instead of being read past its end.
        int Sent(BYTE nType, BYTE nSubtype) const
        {
            int n = 0;
            for (const CSessionNetworkDouble::SSend& send : m_net.m_aSends) {
                n += send.message.size() >= 3 && send.message[1] == nType && send.message[2] == nSubtype ? 1 : 0;
            }
            return n;
        }

        // Calls the handlers directly instead of going through DispatchMessage(). The type and
        // subtype are joined into one number, so 'J','r' becomes 0x4A72. The message must hold at
        // least three bytes, which Packet() ensures. An unlisted pair returns FALSE, the same as a
        // dropped message, so a new message kind needs its own case before a refusal proves
        // anything.
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            CTavrelMessage& layer = Layer();
            const BYTE* p = message.data();
            const DWORD n = static_cast<DWORD>(message.size());
            switch ((message[1] << 8) | message[2]) {
            case ('J' << 8) | 'r':
                return layer.OnRequestChapter(nSlot, p, n);
            case ('J' << 8) | 'a':
                return layer.OnChapterAnnouncement(nSlot, p, n);
            case ('t' << 8) | 'r':
                return layer.OnRequestText(nSlot, p, n);
            case ('t' << 8) | 'a':
                return layer.OnTextAnnouncement(nSlot, p, n);
            case ('t' << 8) | 'c':
                return layer.OnChapterTextDone(nSlot, p, n);
            case ('N' << 8) | 'R':
                return layer.OnRequestMovie(nSlot, p, n);
            case ('N' << 8) | 'A':
                return layer.OnMovieAnnouncement(nSlot, p, n);
            case ('N' << 8) | 'E':
                return layer.OnRequestEndGame(nSlot, p, n);
            default:
                return FALSE;
            }
        }

        std::unique_ptr<CScreenChapter> m_pChapter;
        CSessionNetworkDouble m_net;
    };

    // The host's answers to requests, by its state.
    TEST_F(CTavrelMessageScreensTest, TheHostPostponesDropsOrStartsARequest)
    {
        // Each case gives the host's state, the request and the state left behind. The three
        // counts tell a started screen from a postponed or dropped one, which the return value
        // alone does not.
        struct Case {
            const char* szWhat;
            LONG nChapter;
            BOOL bDialog;
            std::vector<BYTE> message;
            BYTE bChapterPending; // afterwards
            DWORD nPendingChapter;
            BYTE bTextPending;
            int nChapterAnnouncements, nTextAnnouncements, nMovieAnnouncements;
        };
        // 255 stands for no postponed chapter. At chapter 2 in a dialog, a request for 3 is ahead
        // and is kept, a request for 2 is not and changes nothing, and 12 wipes the chapter 5
        // already waiting. Outside the dialog the same request for 3 is announced at once, but at
        // chapter 4 it is already behind and is dropped.
        const Case aCases[] = {
            { "chapter 3 in a dialog at chapter 2 is postponed", 2, TRUE, Packet('J', 'r', Named("CHPTXT3", 3)), 1, 3,
                0, 0, 0, 0 },
            { "chapter 2 in the same state is dropped", 2, TRUE, Packet('J', 'r', Named("CHPTXT2", 2)), 0, 255, 0, 0,
                0, 0 },
            { "chapter 12 while busy clears the postponed one", 2, TRUE, Packet('J', 'r', Named("CHPTXT9", 12)), 0,
                255, 0, 0, 0, 0 },
            { "chapter 3 at chapter 2, not busy, starts", 2, FALSE, Packet('J', 'r', Named("CHPTXT3", 3)), 0, 255, 0,
                1, 0, 0 },
            { "an old chapter is dropped silently", 4, FALSE, Packet('J', 'r', Named("CHPTXT3", 3)), 0, 255, 0, 0, 0,
                0 },
            { "a text while busy waits", 0, TRUE, Packet('t', 'r', Named("DMPICTXT")), 0, 255, 1, 0, 0, 0 },
            { "a text, not busy, is announced", 0, FALSE, Packet('t', 'r', Named("DMPICTXT")), 0, 255, 0, 0, 1, 0 },
            { "NITEDAY is ignored", 0, FALSE, Packet('N', 'R', Named("NITEDAY")), 0, 255, 0, 0, 0, 0 },
            { "a longer name beginning with DAYNITE too", 0, FALSE, Packet('N', 'R', Named("DAYNITE2")), 0, 255, 0, 0,
                0, 0 },
            { "another movie is played for everybody", 0, FALSE, Packet('N', 'R', Named("ZZMOVIE")), 0, 255, 0, 0, 0,
                1 },
        };
        for (const Case& c : aCases) {
            SCOPED_TRACE(c.szWhat);
            AsHost();
            SetChapter(c.nChapter);
            m_net.m_aSends.clear();
            // The world outlives each round, so its pause and pending fields are put back by hand;
            // otherwise a chapter or text postponed in one case would show up in the next.
            m_pWorld->m_bHardPaused = 0;
            m_pWorld->m_bChapterPending = 0;
            m_pWorld->m_nPendingChapter = 255;
            m_pWorld->m_bChapterTextPending = 0;
            // The word "clears" in the case's label selects this step. If the label is reworded,
            // chapter 5 is no longer put in place, and the expected 255 would hold without
            // anything having been cleared.
            if (c.nPendingChapter == 255 && std::string(c.szWhat).find("clears") != std::string::npos) {
                m_pWorld->SetPendingChapter(5, CResRef("CHPTXT5"));
            }
            // The dialog mode is what makes the host busy. It is set just for the dispatch and
            // taken back afterwards, so the next round's setup does not run in a dialog.
            m_pGame->m_gameSave.m_mode = c.bDialog ? CPlayerGameModes::MODE_DIALOG : 0;
            // TRUE means the request was well formed and came to a host, even when its content is
            // then dropped or ignored.
            EXPECT_TRUE(Dispatch(1, c.message));
            m_pGame->m_gameSave.m_mode = 0;
            EXPECT_EQ(m_pWorld->m_bChapterPending, c.bChapterPending);
            EXPECT_EQ(m_pWorld->m_nPendingChapter, c.nPendingChapter);
            EXPECT_EQ(m_pWorld->m_bChapterTextPending, c.bTextPending);
            EXPECT_EQ(Sent('J', 'a'), c.nChapterAnnouncements);
            EXPECT_EQ(Sent('t', 'a'), c.nTextAnnouncements);
            EXPECT_EQ(Sent('N', 'A'), c.nMovieAnnouncements);
        }
        // The started chapter is stored and shown on the host.
        AsHost();
        // Starts from chapter 2 again, because the cases above leave the variable at 0.
        SetChapter(2);
        m_pWorld->m_bHardPaused = 0;
        Dispatch(1, Packet('J', 'r', Named("CHPTXT3", 3)));
        EXPECT_EQ(m_pGame->GetCurrentChapter(), 3);
        EXPECT_EQ(m_pChapter->m_resText, CResRef("CHPTXT3"));
        // 'N','E' runs the end of the game on the host: it asks every player for signal 54.
        const int nSignalRequests = Sent('S', 'R');
        // The comparison is with the count taken just before, so signal requests already recorded
        // by the chapter start do not matter. The three-byte message is accepted from slot 2 as
        // well.
        EXPECT_TRUE(Dispatch(2, Packet('N', 'E')));
        EXPECT_EQ(Sent('S', 'R'), nSignalRequests + 1);
    }

    // A client follows the host's announcements; what it cannot show it answers at once.
    TEST_F(CTavrelMessageScreensTest, AClientFollowsTheHostAndAnswersWhatItCannotShow)
    {
        // Chapter 1 is the starting point, so the moves to 2 and then 3 below can come from
        // nothing but the announcements.
        AsClient();
        SetChapter(1);
        m_net.m_aSends.clear();
        // A chapter whose table this machine lacks: the variable follows, nothing shows, '1' goes back.
        EXPECT_TRUE(Dispatch(0, Packet('J', 'a', Named("ZZNONE", 2))));
        // The chapter number and the text name are taken over although no text list could be
        // loaded. The client still reports back, so the host is not left waiting for a player who
        // has nothing to show.
        EXPECT_EQ(m_pGame->GetCurrentChapter(), 2);
        EXPECT_EQ(m_pChapter->m_resText, CResRef("ZZNONE"));
        EXPECT_EQ(m_pChapter->m_pTextList, nullptr);
        EXPECT_EQ(Sent('S', 'S'), 1);
        // An empty chapter name only moves the variable.
        m_net.m_aSends.clear();
        // With no name there is no screen to finish, so in contrast to the unknown name above no
        // signal is sent.
        EXPECT_TRUE(Dispatch(0, Packet('J', 'a', Named("", 3))));
        EXPECT_EQ(m_pGame->GetCurrentChapter(), 3);
        EXPECT_EQ(Sent('S', 'S'), 0);
        // 't','a' with an empty name: done at once.
        EXPECT_TRUE(Dispatch(0, Packet('t', 'a', Named(""))));
        // The list was last cleared before the empty chapter name, which sent nothing, so this one
        // signal belongs to the empty text.
        EXPECT_EQ(Sent('S', 'S'), 1);
        // A text this machine lacks: answered at once too.
        m_net.m_aSends.clear();
        EXPECT_TRUE(Dispatch(0, Packet('t', 'a', Named("ZZTEXT"))));
        // The screen is switched to text mode even though the text is missing, and the signal goes
        // out in the same call.
        EXPECT_EQ(m_pChapter->m_nMode, CScreenChapter::MODE_TEXT);
        EXPECT_EQ(Sent('S', 'S'), 1);
        // 't','c' sets the done flag.
        EXPECT_TRUE(Dispatch(0, Packet('t', 'c')));
        // The flag is set by the message itself; the missing text above did not need it to be
        // answered.
        EXPECT_TRUE(m_pChapter->m_bTextDone);
    }

    // Bodies of another size, long names and announcements from another slot are dropped.
    TEST_F(CTavrelMessageScreensTest, BadBodiesAndOtherSendersAreDropped)
    {
        struct Case {
            const char* szWhat;
            BOOL bHost;
            INT nSlot;
            std::vector<BYTE> message;
        };
        // The two damaged bodies disagree with their own length byte. Here a name of 8 is followed
        // by one byte too many; in the chapter request a name of 7 has six letters left.
        std::vector<BYTE> trailing = Packet('t', 'r', Named("DMPICTXT"));
        trailing.push_back(0);
        std::vector<BYTE> shortChapter = Packet('J', 'r', Named("CHPTXT3", 3));
        shortChapter.pop_back();
        // The first five cases are malformed and come to a host from a valid slot, so the body is
        // the sole reason to drop them. The others are well formed but have the wrong sender or
        // arrive at the wrong role, such as a request on a client even when it comes from the
        // host's slot 0.
        const Case aCases[] = {
            { "a name of 9 characters", TRUE, 1, Packet('J', 'r', Named("CHPTXT123", 3)) },
            { "a body cut short", TRUE, 1, shortChapter },
            { "a trailing byte", TRUE, 1, trailing },
            { "no body at all", TRUE, 1, Packet('N', 'R') },
            { "'N','E' with a body", TRUE, 1, Packet('N', 'E', { 1 }) },
            { "a chapter announcement from a client's slot", FALSE, 2, Packet('J', 'a', Named("CHPTXT3", 3)) },
            { "a text announcement from a client's slot", FALSE, 2, Packet('t', 'a', Named("")) },
            { "'t','c' from a client's slot", FALSE, 2, Packet('t', 'c') },
            { "a movie announcement from a client's slot", FALSE, 2, Packet('N', 'A', Named("ZZMOVIE")) },
            { "a request on a client", FALSE, 0, Packet('J', 'r', Named("CHPTXT3", 3)) },
            { "an announcement on the host", TRUE, 1, Packet('t', 'a', Named("")) },
        };
        for (const Case& c : aCases) {
            SCOPED_TRACE(c.szWhat);
            if (c.bHost) {
                AsHost();
            } else {
                AsClient();
            }
            // Chapter 2 makes the announced chapter 3 a real change, so a message that slipped
            // through would move the variable.
            SetChapter(2);
            m_net.m_aSends.clear();
            m_pWorld->m_bChapterTextPending = 0;
            // The done flag and the text name are reset each round, because the chapter screen is
            // shared by all cases and an earlier value would be mistaken for an effect of this
            // one.
            m_pChapter->m_bTextDone = FALSE;
            m_pChapter->m_resText = CResRef();
            // Unlike an outdated chapter request, which returns TRUE, these return FALSE, and the
            // checks below show that they neither send an answer nor touch any state.
            EXPECT_FALSE(Dispatch(c.nSlot, c.message));
            EXPECT_TRUE(m_net.m_aSends.empty());
            EXPECT_EQ(m_pGame->GetCurrentChapter(), 2);
            EXPECT_TRUE(m_pChapter->m_resText.IsEmpty());
            EXPECT_FALSE(m_pChapter->m_bTextDone);
            EXPECT_EQ(m_pWorld->m_bChapterTextPending, 0);
        }
    }

    // The client's requests and the host's announcements on the wire.
    TEST_F(CTavrelMessageScreensTest, RequestsAndAnnouncementsOnTheWire)
    {
        // The client half comes first. Its four requests are recorded in call order, and the
        // refused announcement adds none, which the count of 4 confirms.
        AsClient();
        EXPECT_TRUE(Layer().RequestChapter(4, CResRef("CHPTXT4")));
        EXPECT_TRUE(Layer().RequestText(CResRef("DMPICTXT")));
        EXPECT_TRUE(Layer().RequestMovie(CResRef("ZZMOVIE")));
        EXPECT_TRUE(Layer().RequestEndGame());
        EXPECT_FALSE(Layer().SendChapterAnnouncement(4, CResRef("CHPTXT4"))) << "a client announces nothing";
        ASSERT_EQ(m_net.m_aSends.size(), 4u);
        // The arguments arrive as chapter byte, name length and name: 4, 7 and "CHPTXT4". This is
        // the same layout the handlers are fed in the tests above.
        EXPECT_EQ(m_net.m_aSends[0].message, Packet('J', 'r', Named("CHPTXT4", 4)));
        // A request is addressed to the host by its player name and not to the whole session.
        EXPECT_EQ(m_net.m_aSends[0].sName, "Ann");
        EXPECT_EQ(m_net.m_aSends[1].message, Packet('t', 'r', Named("DMPICTXT")));
        EXPECT_EQ(m_net.m_aSends[2].message, Packet('N', 'R', Named("ZZMOVIE")));
        EXPECT_EQ(m_net.m_aSends[3].message, Packet('N', 'E'));
        // Emptying the list before the change of role lets the indexes below start at 0 with the
        // host's first announcement.
        m_net.m_aSends.clear();
        AsHost();
        EXPECT_FALSE(Layer().RequestChapter(4, CResRef("CHPTXT4"))) << "the host asks nobody";
        // An empty name is legal and travels as the bytes 4 and 0. On the receiving side this form
        // moves the chapter variable without showing a screen.
        EXPECT_TRUE(Layer().SendChapterAnnouncement(4, CResRef("")));
        EXPECT_TRUE(Layer().SendTextAnnouncement(CResRef("DMPICTXT")));
        EXPECT_TRUE(Layer().SendMovieAnnouncement(CResRef("ZZMOVIE")));
        EXPECT_TRUE(Layer().SendChapterTextDone());
        // Four again: the request the host refused to send left no entry.
        ASSERT_EQ(m_net.m_aSends.size(), 4u);
        EXPECT_EQ(m_net.m_aSends[0].message, Packet('J', 'a', Named("", 4)));
        // The flags are compared as a plain number, so a change in the values of the layer's send
        // constants shows up here.
        EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x300u);
        EXPECT_EQ(m_net.m_aSends[1].message, Packet('t', 'a', Named("DMPICTXT")));
        EXPECT_EQ(m_net.m_aSends[2].message, Packet('N', 'A', Named("ZZMOVIE")));
        EXPECT_EQ(m_net.m_aSends[3].message, Packet('t', 'c'));
    }

} // namespace
} // namespace screens_messages_test
