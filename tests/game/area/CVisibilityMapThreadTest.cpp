// CVisibilityMap across threads: the game loop reveals and hides while the main thread reads tile
// codes under the map's lock and the path-search thread reads explored bits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CVisibilityMap.h"
#include "VisibilityTestArea.h"

namespace {

TEST(CVisibilityMapThreadTest, RevealsAgainstTileCodesAndExploredReads)
{
    VisibilityTestArea area(1280, 960, 80, 80, 1);
    area.SetCode(20, 20, 0);
    area.SetCode(30, 40, 13);
    area.Init();
    CVisibilityMap& map = area.Map();
    std::atomic<bool> bDone { false };

    // Main thread: the viewport's reads, every block of the grid, until the game loop ends.
    std::thread drawing([&] {
        BYTE nAll = 0;
        while (!bDone.load()) {
            for (SHORT nBlock = 0; nBlock < 20 * 16; nBlock++) {
                BYTE codes[4] = { 0, 0, 0, 0 };
                map.GetTileCodes(nBlock, codes);
                nAll = static_cast<BYTE>(nAll | codes[0] | codes[1] | codes[2] | codes[3]);
            }
        }
        (void)nAll;
    });
    // Path-search thread: explored bits of the cells it walks.
    std::thread search([&] {
        while (!bDone.load()) {
            for (LONG y = 0; y < 31; y++) {
                for (LONG x = 0; x < 41; x++) {
                    (void)map.IsTileExplored(x, y);
                }
            }
        }
    });

    // Game loop: three characters walking, one changing its radius, a forget in between.
    for (INT nStep = 0; nStep < 300; nStep++) {
        for (LONG id = 0; id < 3; id++) {
            const CPoint from(100 + id * 300 + nStep * 3, 100 + id * 200);
            const CPoint to(from.x + 3, from.y + (nStep % 2));
            if (nStep == 0) {
                map.AddCharacter(from, id, VisibilityTestArea::SIGHT_TABLE, static_cast<BYTE>(4 + id * 4));
            }
            map.UpdateCharacter(from, to, id, VisibilityTestArea::SIGHT_TABLE, static_cast<BYTE>(4 + id * 4), FALSE);
        }
        if (nStep == 150) {
            map.UnexploreAll();
        }
    }
    for (LONG id = 0; id < 3; id++) {
        map.RemoveCharacter(CPoint(0, 0), id, 14, TRUE);
    }
    bDone = true;
    drawing.join();
    search.join();
    EXPECT_FALSE(map.IsCharacterIdOnMap(0));
}

} // namespace
