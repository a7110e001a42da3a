// CGameSprite's walking for a creature whose animation cannot walk (movement rate 0, as the
// effect, simple figure and low ambient families answer, and as a creature without an animation
// has): no path, no request, it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CSearchRequest.h"
#include "CreatureTestBed.h"
#include "WalkBed.h"

namespace {

// 40 x 40 cells of code 1 with a wall (code 0) in column 10 over rows 0-29, so that some walks
// need the path search.
std::vector<std::string> WalkRateRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 0; y < 30; y++) {
        a[y][10] = '0';
    }
    return a;
}

} // namespace

// Ordered to walk, straight or around the wall, by a new request or a handed one, a creature of
// rate 0 gets no path and no request and stands as at arrival; one of rate 9 walks.
TEST(CGameSpriteWalkRateTest, ACreatureThatCannotWalkStands)
{
    WalkBed bed(WalkRateRows());
    struct Row {
        const char* szCase;
        CPoint goal;
        BOOL bSubmit; // through SubmitSearchRequest with a new request
    };
    const Row aRows[] = {
        { "straight", CPoint(8 * 16 + 8, 5 * 12 + 6), FALSE },
        { "around the wall", CPoint(20 * 16 + 8, 5 * 12 + 6), FALSE },
        { "a handed request", CPoint(20 * 16 + 8, 5 * 12 + 6), TRUE },
    };
    LONG nRow = 3;
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        nRow++;
        for (BYTE nRate : { 0, 9 }) {
            SCOPED_TRACE(static_cast<int>(nRate));
            const CPoint start((nRate == 0 ? 5 : 3) * 16 + 8, nRow * 12 + 6);
            CGameSprite& c = bed.Add(start, nRate);
            if (r.bSubmit) {
                CSearchRequest* pRequest = new CSearchRequest();
                ASSERT_TRUE(pRequest->SetTargetPoints(&r.goal, 1));
                c.SubmitSearchRequest(pRequest, FALSE, FALSE);
            } else {
                c.StartWalking(r.goal, FALSE);
            }
            const BOOL bMoving = c.m_pPath != nullptr || c.m_currentSearchRequest != nullptr;
            if (nRate == 0) {
                EXPECT_FALSE(bMoving);
                EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_PAUSE);
                c.WalkPath();
                EXPECT_EQ(c.m_pos, start);
            } else {
                EXPECT_TRUE(bMoving);
            }
        }
    }
}

// The families themselves, built from their creature files: an effect, a simple figure and a low
// ambient creature ordered around the wall stand where they are after many updates; a paper-doll
// character of the same bed walks.
TEST(CGameSpriteWalkRateTest, FamiliesThatCannotWalkStandWhenOrdered)
{
    WalkBed bed(WalkRateRows());
    struct Row {
        const char* szFamily;
        WORD nAnimationId;
        BOOL bWalks;
    };
    const Row aRows[] = {
        { "effect", 0x0400, FALSE },
        { "simple figure", 0x4000, FALSE },
        { "low ambient", 0xB200, FALSE },
        { "paper doll", 0x5100, TRUE },
    };
    const CPoint goal(20 * 16 + 8, 5 * 12 + 6);
    LONG nRow = 10;
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szFamily);
        const CPoint start(3 * 16 + 8, nRow * 12 + 6);
        nRow += 3;
        CGameSprite* p = bed.m_bed.AddCreature(CreatureTestBed::Creature(r.nAnimationId), start);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->GetAnimation(), nullptr);
        p->StartWalking(goal, FALSE);
        EXPECT_EQ(p->m_currentSearchRequest != nullptr, r.bWalks != FALSE);
        for (int n = 0; n < 20; n++) {
            p->WalkPath();
        }
        EXPECT_EQ(p->m_pPath != nullptr || p->m_currentSearchRequest != nullptr, r.bWalks != FALSE);
        if (!r.bWalks) {
            EXPECT_EQ(p->m_pos, start);
            EXPECT_NE(p->m_nSequence, CGameSprite::SEQ_WALK);
        }
    }
}
