// CScreenWorld: the party's own talk over a party of three: the party sound queue's timing, the
// death reactions of the DEATH table (a 36-tick pause first), and the idle remarks with their
// bored count and their one-in-ten repeat.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSetLine.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD BANTER_ANIMATION = 0x6000;
const char* const BANTER_NAMES[] = { "ZZANNA", "ZZBORIS", "ZZCARLA" };

class CScreenWorldBanterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pWorld = g_pTavrelTessel->GetScreenWorld();
        ASSERT_NE(m_pWorld, nullptr);
        for (int n = 0; n < 3; n++) {
            CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(BANTER_ANIMATION), CPoint(100 + 40 * n, 100));
            ASSERT_NE(p, nullptr);
            p->m_typeAI.SetName(BANTER_NAMES[n]);
            m_aMembers.push_back(p);
        }
        const char szDeath[] = "2DA V1.0\n0\n ZZCARLA ZZDEAD\nZZANNA 1 0\nZZBORIS 0 0\nZZCARLA 0 0\n";
        m_bed.Game().GetRuleTables().m_tDeath.Parse(szDeath, static_cast<int>(strlen(szDeath)), FALSE);
        Messages().clear();
    }

    void TearDown() override
    {
        while (!m_pWorld->m_lstSoundSetQueue.IsEmpty()) {
            delete static_cast<CScreenWorld::CSoundSetEntry*>(m_pWorld->m_lstSoundSetQueue.RemoveHead());
        }
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    std::vector<LONG> QueuedSpeakers()
    {
        std::vector<LONG> a;
        for (POSITION pos = m_pWorld->m_lstSoundSetQueue.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<CScreenWorld::CSoundSetEntry*>(m_pWorld->m_lstSoundSetQueue.GetNext(pos))->nObjectId);
        }
        return a;
    }

    // The ticks of the queue's run at which a line was sent, and by whom.
    std::vector<std::pair<int, LONG>> RunQueue(int nTicks)
    {
        std::vector<std::pair<int, LONG>> aSent;
        for (int t = 1; t <= nTicks; t++) {
            Messages().clear();
            m_pWorld->UpdatePartySounds();
            for (auto& p : Messages()) {
                if (auto* pLine = dynamic_cast<CMessagePlaySoundSetLine*>(p.get())) {
                    aSent.emplace_back(t, pLine->m_targetId);
                }
            }
        }
        return aSent;
    }

    CreatureTestBed m_bed;
    CScreenWorld* m_pWorld = nullptr;
    std::vector<CGameSprite*> m_aMembers;
};

// A death with an empty queue: a 36-tick pause, then the lines. Marked members react (never the
// dead one); with none marked, one random member does. Each entry holds the queue for its length
// plus one tick (the test creatures' lines have length 0).
TEST_F(CScreenWorldBanterTest, DeathReactions)
{
    struct SCase {
        const char* szName;
        const char* szDead;
        unsigned nSeed;
    };
    const SCase CASES[] = {
        { "marked member", "zzcarla", 1 },
        { "nobody marked", "ZZDEAD", 7 },
        { "nobody marked, other seed", "ZZDEAD", 12345 },
    };
    for (const SCase& tc : CASES) {
        const int nSlot = (CreatureTestBed::SeededDraw(tc.nSeed, 1)[0] * 3) >> 15;
        const LONG idExpected = std::string(tc.szDead) == "zzcarla" ? m_aMembers[0]->m_id : m_aMembers[nSlot]->m_id;
        srand(tc.nSeed);
        m_pWorld->AddDeathReactions(tc.szDead);
        EXPECT_EQ(QueuedSpeakers(), (std::vector<LONG> { -1, idExpected })) << tc.szName;
        const auto aSent = RunQueue(40);
        EXPECT_EQ(aSent, (std::vector<std::pair<int, LONG>> { { 38, idExpected } })) << tc.szName;
        EXPECT_TRUE(m_pWorld->m_lstSoundSetQueue.IsEmpty()) << tc.szName;
    }
    // A queue already playing gets no pause.
    m_pWorld->QueuePartyLine(*m_aMembers[1], 15);
    m_pWorld->AddDeathReactions("ZZCARLA");
    EXPECT_EQ(QueuedSpeakers(), (std::vector<LONG> { m_aMembers[1]->m_id, m_aMembers[0]->m_id }));
}

// Idle remarks: none while the bored count is 0; a forced one from the drawn member with the
// area's type; the same member again only when the one-in-ten draw gives 0.
TEST_F(CScreenWorldBanterTest, PartyComments)
{
    CGameArea* pArea = m_aMembers[0]->m_pArea;
    ASSERT_NE(pArea, nullptr);
    pArea->m_header.m_areaType = AREA_TYPE_CITY;
    m_bed.SetClock(TRUE);
    struct SCase {
        const char* szName;
        INT nBored;
        LONG bForced;
        unsigned nSeed;
        BOOL bSameAsLast;
    };
    const SCase CASES[] = {
        { "bored count 0", 0, TRUE, 3, FALSE },
        { "forced", 50, TRUE, 3, FALSE },
        { "forced, other seed", 50, TRUE, 99, FALSE },
        { "same member again", 50, TRUE, 3, TRUE },
        { "same member again, other seed", 50, TRUE, 99, TRUE },
        { "same member again, third seed", 50, TRUE, 5, TRUE },
    };
    for (const SCase& tc : CASES) {
        TearDown();
        const std::vector<int> aDraws = CreatureTestBed::SeededDraw(tc.nSeed, 3);
        const int nSlot = (aDraws[1] * 3) >> 15;
        m_pWorld->m_nCommentLastId = tc.bSameAsLast ? m_aMembers[nSlot]->m_id : -1;
        m_pWorld->m_nBoredTicks = tc.nBored;
        m_pWorld->m_bCommentForced = tc.bForced;
        srand(tc.nSeed);
        m_pWorld->UpdatePartyComments();
        BOOL bExpected = tc.nBored != 0;
        if (bExpected && tc.bSameAsLast) {
            bExpected = ((aDraws[2] * 10) >> 15) == 0;
        }
        EXPECT_EQ(QueuedSpeakers(), bExpected ? std::vector<LONG> { m_aMembers[nSlot]->m_id } : std::vector<LONG> {})
            << tc.szName;
        if (tc.nBored != 0) {
            EXPECT_EQ(m_pWorld->m_nBoredTicks, 0) << tc.szName;
            EXPECT_EQ(m_pWorld->m_bCommentForced, 0) << tc.szName;
        } else {
            EXPECT_EQ(m_pWorld->m_bCommentForced, TRUE) << tc.szName;
        }
    }
}

} // namespace
