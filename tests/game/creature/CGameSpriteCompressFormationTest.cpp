// A compression places the creatures that follow the party at their formation places around the
// leader when the leader is in the same area and the area keeps formations.
#include <cstdlib>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD FORMATION_ANIMATION = 0x7F01;

LONG Distance(const CPoint& a, const CPoint& b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

TEST(CGameSpriteCompressFormationTest, FollowersJoinTheLeaderWhereTheAreaKeepsFormations)
{
    struct SCase {
        const char* szName;
        BOOL bFormationArea;
        INT nWho; // 0 the second member, 1 the leader, 2 a global creature outside the party
        BOOL bMoved;
    };
    const SCase cases[] = {
        { "a member in a formation area", TRUE, 0, TRUE },
        { "a member elsewhere", FALSE, 0, FALSE },
        { "the leader", TRUE, 1, FALSE },
        { "a global creature outside the party", TRUE, 2, FALSE },
    };
    for (const SCase& tc : cases) {
        CreatureTestBed bed;
        bed.Build();
        CTestCallLog::Clear();
        if (tc.bFormationArea) {
            bed.Area().m_header.m_areaType |= 0x1;
        } else {
            bed.Area().m_header.m_areaType &= static_cast<WORD>(~0x1);
        }
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(FORMATION_ANIMATION);
        CGameSprite* pLeader = bed.AddPartyMember(cre, CPoint(200, 200));
        CGameSprite* pMember = bed.AddPartyMember(cre, CPoint(560, 440));
        CGameSprite* pOther = bed.AddCreature(cre, CPoint(560, 200));
        ASSERT_TRUE(pLeader != nullptr && pMember != nullptr && pOther != nullptr) << tc.szName;
        pOther->m_bGlobal = TRUE;
        CGameSprite* p = tc.nWho == 0 ? pMember : tc.nWho == 1 ? pLeader : pOther;
        const CPoint before = p->m_pos;
        EXPECT_TRUE(p->CompressTime(901)) << tc.szName;
        if (tc.bMoved) {
            EXPECT_LT(Distance(p->m_pos, pLeader->m_pos), 120) << tc.szName;
        } else {
            EXPECT_EQ(p->m_pos, before) << tc.szName;
        }
        CTestCallLog::Clear();
    }
}

} // namespace
