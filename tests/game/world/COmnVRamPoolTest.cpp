// COmnVRamPool: taking the display's VRAM tile surfaces, lending the lowest free slot, no
// eviction, and freeing, clearing and invalidating slots.
#include <gtest/gtest.h>

#include "CKeyTable.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "CResVRamTile.h"
#include "CSpriteFixture.h"
#include "TisBuilder.h"

namespace {

// A mode that lends no VRAM tiles.
class CNoVRamMode : public CVidOmn {
public:
    DWORD QueryFlag() override { return 1; }
};

} // namespace

class COmnVRamPoolTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        TisBuilder tis;
        for (uint32_t i = 0; i < 6; i++) {
            tis.Add(TisBuilder::Seeded(20 + i));
        }
        ServeFile("DMPOOL.TIS", tis.File());
    }

    void TearDown() override
    {
        m_pool.Destroy();
        CSpriteFixture::TearDown();
    }

    // The display at 16 bits, the pool holding the first nSlots of its tile surfaces.
    void ActivateWithSlots(INT nSlots)
    {
        Activate(EVidFormat::RGB565);
        const INT nMade = Mode().m_nVRamSurfaces;
        ASSERT_GE(nMade, nSlots);
        Mode().m_nVRamSurfaces = nSlots;
        const BOOL bInit = m_pool.Init(&Mode());
        Mode().m_nVRamSurfaces = nMade;
        ASSERT_TRUE(bInit);
    }

    // The invariant: slot s holds tile t of set S exactly when tile t's slot is s.
    void ExpectBound(COmnTileSet& set)
    {
        for (INT s = 0; s < m_pool.nSlots; s++) {
            const COmnVRamPool::SSlot* pSlot = m_pool.GetSlot(s);
            if (pSlot->nTile == -1) {
                EXPECT_EQ(pSlot->nUsage, 0) << s;
                EXPECT_EQ(pSlot->pOwner, nullptr) << s;
            } else {
                EXPECT_EQ(set.GetTile(pSlot->nTile)->nVRamSlot, s) << s;
            }
        }
        for (INT t = 0; t < set.nTiles; t++) {
            const INT s = set.GetTile(t)->nVRamSlot;
            if (s != -1) {
                EXPECT_EQ(m_pool.GetSlot(s)->nTile, t) << t;
                EXPECT_EQ(m_pool.GetSlot(s)->pOwner, &set) << t;
            }
        }
    }

    COmnVRamPool m_pool;
};

// Init refuses what it cannot use and leaves the pool as it was; it takes the mode's surfaces
// otherwise, every slot free.
TEST_F(COmnVRamPoolTest, InitTakesTheModesTileSurfaces)
{
    CVidOmn inactive; // no surface table, no tiles
    CNoVRamMode noVRam;
    noVRam.m_nVRamSurfaces = 5;
    struct {
        const char* szCase;
        CVidMode* pMode;
    } const aRefused[] = {
        { "no mode", nullptr },
        { "no tile surfaces", &inactive },
        { "tiles disabled", &noVRam },
    };
    for (const auto& c : aRefused) {
        EXPECT_FALSE(m_pool.Init(c.pMode)) << c.szCase;
        EXPECT_EQ(m_pool.nSlots, 0) << c.szCase;
        EXPECT_EQ(m_pool.pSlots, nullptr) << c.szCase;
    }
    noVRam.m_nVRamSurfaces = 0;

    Activate(EVidFormat::RGB565);
    ASSERT_TRUE(m_pool.Init(&Mode()));
    EXPECT_EQ(m_pool.nSlots, Mode().GetNumVRamSurfaces());
    EXPECT_EQ(m_pool.pSurfaces, Mode().m_pVRamSurfaces);
    for (INT s = 0; s < m_pool.nSlots; s++) {
        ASSERT_EQ(m_pool.GetSlot(s)->nTile, -1);
    }
    EXPECT_EQ(m_pool.GetSurface(0), Mode().m_pVRamSurfaces[0]);
    EXPECT_EQ(m_pool.GetSurface(m_pool.nSlots), nullptr);
    // A refused second Init leaves the pool as it is.
    EXPECT_FALSE(m_pool.Init(nullptr));
    EXPECT_EQ(m_pool.nSlots, Mode().GetNumVRamSurfaces());
    EXPECT_TRUE(m_pool.Destroy());
    EXPECT_EQ(m_pool.nSlots, 0);
    EXPECT_EQ(m_pool.pSurfaces, nullptr);
}

// N slots and N + 1 tiles: the lowest free slots go to the first N tiles asked for, the last finds
// the pool full (0) and holds none; a release frees a slot for it; a second release of a tile
// acquired once gives -1.
TEST_F(COmnVRamPoolTest, LowestFreeSlotAndNoEviction)
{
    ActivateWithSlots(3);
    COmnTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(KEYTABLE_LOOSE_FILE_ID(0), CResRef("DMPOOL"), 0, CResRef()));
    ASSERT_EQ(set.nTiles, 6);
    for (INT t : { 4, 1, 5 }) {
        EXPECT_EQ(set.AcquireVRam(t), 1) << t;
    }
    EXPECT_EQ(set.GetTile(4)->nVRamSlot, 0);
    EXPECT_EQ(set.GetTile(1)->nVRamSlot, 1);
    EXPECT_EQ(set.GetTile(5)->nVRamSlot, 2);
    EXPECT_EQ(set.AcquireVRam(0), 0);
    EXPECT_EQ(set.GetTile(0)->nVRamSlot, -1);
    EXPECT_EQ(set.AcquireVRam(4), 2);
    ExpectBound(set);

    EXPECT_EQ(set.ReleaseVRam(1), 0);
    EXPECT_EQ(set.ReleaseVRam(1), -1);
    EXPECT_EQ(set.GetTile(1)->nVRamSlot, -1);
    EXPECT_EQ(set.AcquireVRam(0), 1);
    EXPECT_EQ(set.GetTile(0)->nVRamSlot, 1);
    EXPECT_EQ(set.ReleaseVRam(4), 1);
    EXPECT_EQ(set.GetTile(4)->nVRamSlot, 0);
    ExpectBound(set);

    EXPECT_EQ(m_pool.AllocSlot(nullptr, 0), -1);
    EXPECT_EQ(m_pool.AllocSlot(&set, 6), -1);
    EXPECT_FALSE(m_pool.FreeSlot(-1));
    EXPECT_FALSE(m_pool.FreeSlot(3));
}

// InvalidateAll clears the valid bit of bound tiles only; ClearSlots and Destroy unbind every
// tile; a layer's FreeTiles gives its slots back.
TEST_F(COmnVRamPoolTest, InvalidateClearAndDestroy)
{
    ActivateWithSlots(4);
    COmnTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(KEYTABLE_LOOSE_FILE_ID(0), CResRef("DMPOOL"), 0, CResRef()));
    for (INT t = 0; t < 3; t++) {
        set.AcquireVRam(t);
    }
    for (INT t = 0; t < set.nTiles; t++) {
        set.GetTile(t)->bFlags = CResVRamTile::VRAM_VALID;
    }
    m_pool.InvalidateAll();
    for (INT t = 0; t < set.nTiles; t++) {
        EXPECT_EQ(set.GetTile(t)->bFlags, t < 3 ? 0 : CResVRamTile::VRAM_VALID) << t;
    }

    m_pool.ClearSlots();
    for (INT t = 0; t < 3; t++) {
        EXPECT_EQ(set.GetTile(t)->nVRamSlot, -1) << t;
    }
    ExpectBound(set);

    set.AcquireVRam(2);
    set.FreeTiles();
    EXPECT_EQ(set.nTiles, 0);
    EXPECT_EQ(m_pool.GetSlot(0)->nTile, -1);

    ASSERT_TRUE(set.Load(KEYTABLE_LOOSE_FILE_ID(0), CResRef("DMPOOL"), 0, CResRef()));
    set.AcquireVRam(1);
    EXPECT_TRUE(m_pool.Destroy());
    EXPECT_EQ(set.GetTile(1)->nVRamSlot, -1);
    // Without slots a tile finds the pool full.
    EXPECT_EQ(set.AcquireVRam(1), 0);
}
