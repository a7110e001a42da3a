// CGameAIBase: lines said by objects (names, colours, floating text, the voice and its wait) and
// the chapter and text screens.
#include <memory>
#include <string>

#include "StatusFamilyBed.h"

#include "CItem.h"
#include "CMessageDisplayTextRef.h"
#include "CScreenChapter.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariable.h"

using namespace StatusFamily;

namespace {

// The reference of no text: its text is empty.
constexpr LONG EMPTY_LINE = -1;
// COLORREF keeps red in its lowest byte, so 0xD7C8A0 is red 0xA0, green 0xC8 and blue 0xD7, and
// 0xFFB4B4 is a light blue, not a pink.
constexpr COLORREF CREATURE_TEXT = 0xD7C8A0;
constexpr COLORREF OTHER_TEXT = 0xFFB4B4;

class CGameAIBaseTextTest : public CBed {
protected:
    // The queue and the call log are emptied last, after the objects stand in the area, so nothing
    // that building them posts or logs can be counted as the work of a tested action.
    void SetUp() override
    {
        CBed::SetUp();
        m_pMember = Creature(CPoint(100, 100), 2, TRUE);
        m_pSecond = Creature(CPoint(200, 100), 2, TRUE);
        m_pStranger = Creature(CPoint(300, 100), 128);
        const CPoint ptDoor(200, 200);
        m_pDoor = Object(CGameObject::TYPE_DOOR, &ptDoor);
        Messages().clear();
        CTestCallLog::Clear();
        CTestCallLog::Enable(TRUE);
    }
    // The session flags live in the global g_pTessel and outlast the fixture; left set, they would
    // make a later test run as a host or a client.
    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    // Returns the global handler's own queue by reference, so clear() on the result empties the
    // real queue and destroys the messages in it.
    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }
    // Picks the text lines out of the queue in the order they were posted and passes over other
    // message types. The pointers are borrowed: they dangle after the next Messages().clear().
    static std::vector<const CMessageDisplayTextRef*> Lines()
    {
        std::vector<const CMessageDisplayTextRef*> a;
        for (const auto& pMessage : Messages()) {
            if (const auto* p = dynamic_cast<const CMessageDisplayTextRef*>(pMessage.get())) {
                a.push_back(p);
            }
        }
        return a;
    }
    static CAIAction Action(SHORT nId, LONG n, CGameObject* pTarget, const char* sz1 = "")
    {
        CAIAction action(nId);
        action.m_specificID = n;
        action.m_string1 = sz1;
        action.m_target = Named(pTarget);
        return action;
    }
    // Executes the action once, without the tick loop. In these tests -1 means the action is done
    // and -2 that it failed.
    static SHORT Run(CGameAIBase* pObject, const CAIAction& action)
    {
        pObject->SetCurrAction(action);
        return pObject->ExecuteAction();
    }

    CGameSprite* m_pMember = nullptr;
    CGameSprite* m_pSecond = nullptr;
    CGameSprite* m_pStranger = nullptr;
    CTestObject* m_pDoor = nullptr;
};

// One line per row: who says it to whom, and what the message carries.
TEST_F(CGameAIBaseTextTest, LinesCarryTheSpeakersNameColoursAndFloatingText)
{
    // Read from the live creature, so the expected name follows whatever the fixture gave it.
    const STRREF memberName = static_cast<STRREF>(m_pMember->GetNameRef());
    struct SRow {
        const char* szWhat;
        CGameAIBase* pActor;
        SHORT nId;
        CGameObject* pTarget;
        STRREF name;
        COLORREF textColour;
        BYTE bFloating;
    };
    // The actor runs the action, but the target is the one who speaks: name and colour follow the
    // target. The actor matters for 151, where the same target gives bFloating 0 under a creature
    // and 1 under a door.
    const SRow aRows[] = {
        { "151 by a creature: no floating text", m_pSecond, 151, m_pMember, memberName, CREATURE_TEXT, 0 },
        { "151 by a door floats", m_pDoor, 151, m_pMember, memberName, CREATURE_TEXT, 1 },
        { "262 on a creature: no name, the creature's colour", m_pSecond, 262, m_pMember,
            static_cast<STRREF>(-1), CREATURE_TEXT, 0 },
        { "269 floats", m_pSecond, 269, m_pMember, memberName, CREATURE_TEXT, 1 },
        { "342 floats", m_pSecond, 342, m_pMember, memberName, CREATURE_TEXT, 1 },
        { "346 floats without a name", m_pSecond, 346, m_pMember, static_cast<STRREF>(-1), CREATURE_TEXT, 1 },
        { "a speaker outside the party's allegiance", m_pSecond, 151, m_pStranger,
            static_cast<STRREF>(m_pStranger->GetNameRef()), OTHER_TEXT, 0 },
        { "a door says it: no name", m_pSecond, 151, m_pDoor, static_cast<STRREF>(-1), OTHER_TEXT, 0 },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        Messages().clear();
        EXPECT_EQ(Run(row.pActor, Action(row.nId, 1234, row.pTarget)), -1);
        // Must hold before Lines()[0] is read; it also catches an action that posts its line
        // twice.
        ASSERT_EQ(Lines().size(), 1u);
        const CMessageDisplayTextRef* p = Lines()[0];
        EXPECT_EQ(p->m_strName, row.name);
        EXPECT_EQ(p->m_strText, 1234u);
        EXPECT_EQ(p->m_rgbTextColor, row.textColour);
        EXPECT_EQ(p->m_bFloatingText, row.bFloating);
        EXPECT_EQ(p->m_bPlaySound, 1);
        EXPECT_EQ(p->m_nMarker, -1);
        // The message names both sides: the speaker as target and the object that ran the action
        // as caller.
        EXPECT_EQ(p->m_targetId, row.pTarget->m_id);
        EXPECT_EQ(p->m_callerId, row.pActor->m_id);
    }

    // An empty line shows nothing and still ends; no target fails.
    Messages().clear();
    // The reference -1 still counts as done (-1), while a missing target on the next run fails
    // (-2). Neither may leave a line in the queue that was cleared above.
    EXPECT_EQ(Run(m_pSecond, Action(151, EMPTY_LINE, m_pMember)), -1);
    EXPECT_TRUE(Lines().empty());
    CAIAction nobody = Action(151, 1234, nullptr);
    EXPECT_EQ(Run(m_pSecond, nobody), -2);
    EXPECT_TRUE(Lines().empty());
}

// 311 shows the line at once and waits: without a voice for 101 ticks.
TEST_F(CGameAIBaseTextTest, TheWaitingLineWaitsForItsTicks)
{
    const LONG aLines[] = { 1234, EMPTY_LINE };
    for (LONG nLine : aLines) {
        SCOPED_TRACE(nLine);
        Messages().clear();
        // Drops what the previous pass left on the door, so the second wait starts from the same
        // state as the first.
        m_pDoor->ClearAllActions();
        m_pDoor->SetCurrAction(Action(311, nLine, m_pMember));
        INT nTicks = 0;
        // Counts the ProcessAction calls made while 311 is current. 101 calls leave it current and
        // the 102nd ends it, hence 102. The limit of 500 turns a wait that never ends into a
        // failed check instead of a hang.
        while (m_pDoor->GetCurrentActionId() == 311 && nTicks < 500) {
            m_pDoor->ProcessAction();
            nTicks++;
        }
        EXPECT_EQ(nTicks, 102) << "101 ticks of waiting, the end on the next";
        // The wait doesn't depend on the text: the empty reference takes the same 102 calls and
        // merely queues nothing.
        if (nLine == EMPTY_LINE) {
            EXPECT_TRUE(Lines().empty());
        } else {
            ASSERT_EQ(Lines().size(), 1u);
            EXPECT_EQ(Lines()[0]->m_bFloatingText, 1);
            EXPECT_EQ(Lines()[0]->m_bPlaySound, 0) << "the handler plays the voice itself";
        }
    }
}

// 292: every member carrying the item says the line with the item's identified name.
TEST_F(CGameAIBaseTextTest, TheItemsHoldersSayTheLine)
{
    // The action has no target; it finds its speakers by the item name in m_string1. The same
    // action runs before and after the items are handed out, so only the equipment differs.
    CAIAction action = Action(292, 1234, nullptr, "DMSWORD");
    EXPECT_EQ(Run(m_pDoor, action), -2) << "nobody holds it";
    EXPECT_TRUE(Lines().empty());

    // Neither held item is created with FLAG_IDENTIFIED, while the item compared against below is.
    // Equal names therefore show that the line uses the identified name whatever the held item's
    // flags.
    m_pMember->m_equipment.m_items[20] = new CItem(CResRef("DMSWORD"), 1, 0, 0, 0, 0);
    m_pSecond->m_equipment.m_items[22] = new CItem(CResRef("DMSWORD"), 1, 0, 0, 0, 0);
    EXPECT_EQ(Run(m_pDoor, action), -1);
    ASSERT_EQ(Lines().size(), 2u);
    CItem identified(CResRef("DMSWORD"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    // The lines come in a fixed order, m_pMember before m_pSecond, and the speaker is the holder,
    // not the door that runs the action.
    EXPECT_EQ(Lines()[0]->m_targetId, m_pMember->m_id);
    EXPECT_EQ(Lines()[1]->m_targetId, m_pSecond->m_id);
    for (const CMessageDisplayTextRef* p : Lines()) {
        EXPECT_EQ(p->m_strName, identified.GetNameStrRef());
    }
}

// 161 and 199: the chapter and text screens, decided by the host.
TEST_F(CGameAIBaseTextTest, ChaptersAndTextScreens)
{
    // The fixture's application makes no chapter screen; the test lends it one.
    std::unique_ptr<CScreenChapter> pLent;
    // A screen that is already there is used as it is. Otherwise pLent owns the new one and the
    // global pointer only borrows it.
    if (g_pTavrelTessel->m_pEngineChapter == nullptr) {
        pLent.reset(new CScreenChapter());
        g_pTavrelTessel->m_pEngineChapter = pLent.get();
    }
    CVariable chapter;
    memcpy(chapter.m_name, "CHAPTER", 7);
    chapter.m_nValue = 3;
    struct SRow {
        const char* szWhat;
        BOOL bSession;
        BOOL bHost;
        BOOL bVariable;
        SHORT nId;
        const char* szText;
        LONG nChapterAfter; // -1: no variable
        const char* szRequest; // the client's request to the host ("J r 4 ZZCHAP"), or nullptr
        const char* szShown; // the text the chapter screen took up, or nullptr
        INT nMode;
    };
    // Action 161 raises CHAPTER from 3 to 4, even when the empty name brings up no screen. A
    // client keeps 3 and sends the 4 in its request. Action 199 leaves the variable alone.
    const SRow aRows[] = {
        { "a client asks the host and changes nothing", TRUE, FALSE, TRUE, 161, "ZZCHAP", 3,
            "J r 4 ZZCHAP", nullptr, 0 },
        { "single play with an empty name: no screen", FALSE, FALSE, TRUE, 161, "", 4, nullptr, nullptr, 0 },
        { "single play", FALSE, FALSE, TRUE, 161, "ZZCHAP", 4, nullptr, "ZZCHAP", CScreenChapter::MODE_CHAPTER },
        { "no chapter variable: the host shows chapter 0 and makes none", TRUE, TRUE, FALSE, 161, "ZZCHAP",
            -1, nullptr, "ZZCHAP", CScreenChapter::MODE_CHAPTER },
        { "199 on the host with an empty name shows nothing", TRUE, TRUE, TRUE, 199, "", 3, nullptr, nullptr, 0 },
        { "199 on a client asks the host", TRUE, FALSE, TRUE, 199, "ZZTEXT", 3,
            "t r ZZTEXT", nullptr, 0 },
        { "199 in single play", FALSE, FALSE, TRUE, 199, "ZZTEXT", 3, nullptr, "ZZTEXT", CScreenChapter::MODE_TEXT },
    };
    CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter;
    // The session layer's messages go to a double that plays the same role.
    CSessionNetworkDouble net;
    net.Install();
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        // Rows with 161 change the variable, so the table is emptied and CHAPTER put back at 3 for
        // each row that wants it.
        Game().m_variables.ClearAll();
        // A value other than 0, so that a reset can be told from counters nobody touched.
        m_pMember->m_cStatistics.m_chapterKills = 5;
        if (row.bVariable) {
            ASSERT_TRUE(Game().m_variables.AddKey(chapter));
        }
        // The session state is kept twice, here and in the double; both have to describe the same
        // role or the action and the session layer would disagree.
        g_pTessel->cNetwork.m_bSessionOpen = row.bSession;
        g_pTessel->cNetwork.m_bSessionHosting = row.bHost;
        net.m_aSends.clear();
        if (row.bSession && row.bHost) {
            net.Host(1, "Ann");
        } else if (row.bSession) {
            net.Client(1, 2, "Bob", 0, 1, "Ann");
        } else {
            net.m_bSessionOpen = FALSE;
        }
        CTestCallLog::Clear();
        // Wipes what the previous row showed. Without this, a row that expects no screen would
        // find the earlier row's text.
        pChapter->m_resText = CResRef();
        pChapter->m_nMode = -1;
        EXPECT_EQ(Run(m_pDoor, Action(row.nId, 0, nullptr, row.szText)), -1);
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        CVariable* pAfter = Game().m_variables.FindKey(CString("CHAPTER"));
        // A missing variable is read as -1, which matches the rows that expect none to be created.
        EXPECT_EQ(pAfter != nullptr ? pAfter->m_nValue : -1, row.nChapterAfter);
        const BOOL bClient = row.bSession && !row.bHost;
        // The counters go to 0 for 161 in single play or on the host, also with an empty name or
        // no variable. A client, and 199 anywhere, leaves the 5.
        EXPECT_EQ(m_pMember->m_cStatistics.m_chapterKills, row.nId == 161 && !bClient ? 0u : 5u)
            << "a new chapter's counters start at 0";
        // The client's requests: 'J','r' [chapter][n][name], 't','r' [n][name].
        std::vector<std::string> aRequests;
        for (const CSessionNetworkDouble::SSend& send : net.m_aSends) {
            const std::vector<BYTE>& m = send.message;
            // Byte 1 is the kind and byte 2 the 'r'; other traffic is skipped. The size is tested
            // first because these bytes and m[3] are read without a bounds check.
            if (m.size() < 4 || m[2] != 'r' || (m[1] != 'J' && m[1] != 't')) {
                continue;
            }
            std::string s = std::string(1, static_cast<char>(m[1])) + " r ";
            // Index of the name's length byte; the name starts one further. For 'J' the chapter
            // sits at 3, the length at 4 and the name from 5, giving "J r 4 ZZCHAP"; for 't' the
            // length is at 3 and the name from 4.
            const size_t nName = m[1] == 'J' ? 4 : 3;
            if (m[1] == 'J') {
                s += std::to_string(m[3]) + " ";
            }
            s += std::string(m.begin() + static_cast<std::ptrdiff_t>(nName) + 1, m.end());
            aRequests.push_back(s);
        }
        EXPECT_EQ(aRequests, row.szRequest != nullptr ? std::vector<std::string> { row.szRequest }
                                                      : std::vector<std::string> {});
        EXPECT_EQ(std::string(pChapter->m_resText.GetResRefStr()), row.szShown != nullptr ? row.szShown : "");
        if (row.szShown != nullptr) {
            EXPECT_EQ(pChapter->m_nMode, row.nMode);
        }
    }
    // The borrowed pointer has to go before pLent is destroyed at the end of the test, or the
    // global would point at a freed screen.
    if (pLent != nullptr) {
        g_pTavrelTessel->m_pEngineChapter = nullptr;
    }
}

} // namespace
