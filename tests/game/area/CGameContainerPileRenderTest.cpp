// Drawing a ground pile: its icons through the viewport's FX surface, tinted by the area's light,
// and at full light while it is highlighted: under the pointer with a selection and no targeting,
// or while the world screen's highlight key (Tab) is held.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CResBitmap.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"

namespace {

// A bitmap resource holding bytes placed by the test (no key entry), parsed as loaded.
class CPilePlacedBitmap : public CResBitmap {
public:
    explicit CPilePlacedBitmap(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        Reparse();
    }
};

// A dim light map of one colour over the whole area: 64 x 64 cells of palette entry 1.
std::vector<BYTE> DimLightMap()
{
    BmpSpec bmp;
    bmp.nBits = 8;
    bmp.nWidth = 64;
    bmp.nHeight = 64;
    bmp.aPalette.assign(256 * 3, 0);
    bmp.aPalette[3] = 90;
    bmp.aPalette[4] = 70;
    bmp.aPalette[5] = 60;
    bmp.aPixels.assign(64 * 64, 1);
    return bmp.Bytes();
}

TEST(CGameContainerPileRenderTest, HighlightedPilesAreDrawnAtFullLight)
{
    // The light map outlives the bed whose area holds it.
    std::unique_ptr<CPilePlacedBitmap> pDim;
    CreatureTestBed bed;
    // An item whose ground icon is the fixture's 40 x 56 sprite.
    SItmFile item;
    item.nItemType = 1;
    item.sGroundIcon = "ZZPILEIC";
    std::vector<BYTE> aItem;
    std::string sError;
    ASSERT_TRUE(CItmWriter::Build(item, aItem, sError)) << sError;
    bed.Set().Record("ZZPILITM", "ITM", aItem);
    bed.Set().Record("ZZPILEIC", "BAM", CWorldFixture::SpriteBam().Bam());
    bed.Build();
    ASSERT_TRUE(bed.StartDisplay(EVidFormat::RGB565));
    CGameArea& area = bed.Area();
    COmnGame& game = bed.Game();
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);

    CGameContainer* pPile = CGameContainer::CreatePile(&area, CRect(192, 144, 209, 157));
    ASSERT_NE(pPile, nullptr);
    pPile->m_lstItems.AddTail(new CItem(CResRef("ZZPILITM"), 1, 0, 0, 0, 0));
    pPile->RefreshPileIcons();
    ASSERT_EQ(pPile->m_nPileIcons, 1);
    // A selected party member: the pointer's highlight needs a selection.
    CGameSprite* pMember = bed.AddPartyMember(CreatureTestBed::Creature(0x7F01), CPoint(400, 300));
    ASSERT_NE(pMember, nullptr);
    game.GetGroup()->Add(pMember->m_id);
    ASSERT_GT(game.GetGroup()->GetCount(), 0);
    bed.Frame();

    // The pile drawn over the same ground with the area as the case leaves it.
    const auto draw = [&]() {
        bed.World().FillBackSurface(7);
        pPile->Render(&area, bed.Mode(), CVIDOMN_SURFACE_BACK);
        return bed.BackSurface();
    };
    bed.World().FillBackSurface(7);
    const VidRef::Image ground = bed.BackSurface();
    // Without a light map the area's light is white: the icon at full light.
    area.m_bmLum.SetRes(nullptr);
    ASSERT_EQ(area.GetTintColor(pPile->m_pos, pPile->m_listType), RGB(255, 255, 255));
    const VidRef::Image lit = draw();
    ASSERT_NE(lit.aBytes, ground.aBytes) << "the icon is drawn";
    pDim = std::make_unique<CPilePlacedBitmap>(DimLightMap());
    area.m_bmLum.SetRes(pDim.get());
    ASSERT_EQ(area.GetTintColor(pPile->m_pos, pPile->m_listType), RGB(90, 70, 60));

    struct SCase {
        const char* szName;
        BOOL bPicked;
        SHORT nTargetMode;
        INT nHighlightKey;
        BOOL bFullLight;
    };
    const SCase aCases[] = {
        { "plain: the area's light", FALSE, 0, 0, FALSE },
        { "under the pointer", TRUE, 0, 0, TRUE },
        { "under the pointer while targeting", TRUE, 2, 0, FALSE },
        { "the highlight key held", FALSE, 0, 12, TRUE },
        { "the highlight key while targeting", FALSE, 2, 12, TRUE },
        { "the highlight key run out", FALSE, 0, 0, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        area.m_iPicked = c.bPicked ? pPile->m_id : CGameObjectArray::INVALID_INDEX;
        game.m_nState = c.nTargetMode;
        pWorld->m_nContainerHighlightDelay = c.nHighlightKey;
        const VidRef::Image drawn = draw();
        EXPECT_NE(drawn.aBytes, ground.aBytes);
        EXPECT_EQ(drawn.aBytes == lit.aBytes, static_cast<bool>(c.bFullLight));
    }
    area.m_iPicked = CGameObjectArray::INVALID_INDEX;
    game.GetGroup()->RemoveId(pMember->m_id);
    game.m_nState = 0;
    pWorld->m_nContainerHighlightDelay = 0;
    area.m_bmLum.SetRes(nullptr);
    bed.StopDisplay();
}

} // namespace
