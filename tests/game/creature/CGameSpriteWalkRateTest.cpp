// CGameSprite's walking for a creature whose animation cannot walk (movement rate 0, as the
// effect, simple figure and low ambient families answer): no path, no request, it stands.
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
