// CCharacterAnimation: colour ranges and colour effects routed by the range byte to the layers'
// palettes and images.
#include "CCharacterAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"

using namespace PaperDollTest;

namespace {

// The tests look at palette entries and effect pointers, not at drawn pixels, so a single frame of
// 2 by 3 pixels with its centre inside is enough for every image.
PaperDollShape CharacterAnimationColorsTiny()
{
    PaperDollShape shape;
    shape.nWidth = 2;
    shape.nHeight = 3;
    shape.nCentreX = 1;
    shape.nCentreY = 2;
    shape.nFrames = 1;
    return shape;
}

// The images of a layer (0 body ... 3 helmet).
std::vector<CVidCell*> Cells(CCharacterAnimation& a, int nLayer)
{
    // Body and helmet have a CA image besides G1, A1, A3 and A5; weapon and shield have none, so
    // their lists hold four images instead of five. Any number outside 0 to 2, -1 included, ends
    // in the helmet list, so callers must sort out "no layer" first. The pointers lead into the
    // figure and die with it.
    switch (nLayer) {
    case 0:
        return { &a.m_g1VidCellBase, &a.m_caVidCellBase, &a.m_a1VidCellBase, &a.m_a3VidCellBase, &a.m_a5VidCellBase };
    case 1:
        return { &a.m_g1VidCellWeaponBase, &a.m_a1VidCellWeaponBase, &a.m_a3VidCellWeaponBase, &a.m_a5VidCellWeaponBase };
    case 2:
        return { &a.m_g1VidCellShieldBase, &a.m_a1VidCellShieldBase, &a.m_a3VidCellShieldBase, &a.m_a5VidCellShieldBase };
    default:
        return { &a.m_g1VidCellHelmetBase, &a.m_caVidCellHelmetBase, &a.m_a1VidCellHelmetBase, &a.m_a3VidCellHelmetBase,
            &a.m_a5VidCellHelmetBase };
    }
}

// Hands out the palette member itself, whether or not the layer is worn, unlike GetPartPalette,
// which answers NULL for an absent part. That lets a test read all four palettes before and after
// a call. The index is not checked and must be 0 to 3, in the same order as in Cells.
CVidPalette& CharacterAnimationColorsPalette(CCharacterAnimation& a, int nLayer)
{
    CVidPalette* apPalettes[] = { &a.m_charPalette, &a.m_weaponPalette, &a.m_shieldPalette, &a.m_helmetPalette };
    return *apPalettes[nLayer];
}

// The brightest colour of range r of a palette: entry 15 + 12r.
COLORREF RangeEntry(const CVidPalette& palette, int nRange)
{
    // The last of the range's 12 entries: for range 2 that is 15 + 24 = entry 39. The colour is
    // rebuilt as a COLORREF so that two entries compare as one number.
    const RGBQUAD& e = palette.m_pPalette[CVidPalette::RANGE_FIRST + CVidPalette::RANGE_COLORS * nRange + 11];
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
}

} // namespace

class CCharacterAnimationColorsTest : public PaperDollTestSuite {
protected:
    // Runs once for the whole suite. The figures are locals of the tests, so they are gone before
    // StopBed runs.
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            dolls.Body("CHMB1", CharacterAnimationColorsTiny())
                .Part("WQLSW", FALSE, CharacterAnimationColorsTiny())
                .Part("WQLS1", FALSE, CharacterAnimationColorsTiny())
                .Part("WQLH1", TRUE, CharacterAnimationColorsTiny());
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    static std::unique_ptr<CCharacterAnimation> Make(WORD nId, BOOL bParts)
    {
        // The weapon goes on before the shield because the shield's attack images follow the
        // weapon's style; a one-handed one lets it bind all three. With id 0x5300 the helmet call
        // has no effect, which the helmet rows rely on.
        auto pAnim = std::make_unique<CCharacterAnimation>(nId, kColours, 0);
        if (bParts) {
            pAnim->EquipWeapon("SW", kColours, 0, kMelee);
            pAnim->EquipShield("S1", kColours);
            pAnim->EquipHelmet("H1", kColours);
        }
        return pAnim;
    }

};

// A range change reaches the layer's palette, which every image of the layer shares, when the
// layer is there to take it; other range bytes change nothing.
TEST_F(CCharacterAnimationColorsTest, RangesReachTheLayerThatIsThere)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bParts;
        // The high four bits choose the layer and the low four the range: 0x35 is layer 3, the
        // helmet, range 5.
        BYTE nRangeByte;
        int nLayer; // the palette that changes; -1 none
        int nLogLines;
    };
    // An absent layer is passed over silently, while a byte naming a layer above 3 or a range
    // above 6 costs one log line.
    const Row aRows[] = {
        { "body range 1", 0x5100, FALSE, 0x01, 0, 0 },
        { "body range 6", 0x5100, TRUE, 0x06, 0, 0 },
        { "weapon before a weapon", 0x5100, FALSE, 0x12, -1, 0 },
        { "weapon range 2", 0x5100, TRUE, 0x12, 1, 0 },
        { "shield range 0", 0x5100, TRUE, 0x20, 2, 0 },
        { "shield before a shield", 0x5100, FALSE, 0x20, -1, 0 },
        { "helmet range 5", 0x5100, TRUE, 0x35, 3, 0 },
        { "helmet of a class without helmets", 0x5300, TRUE, 0x35, -1, 0 },
        { "layer above the helmet", 0x5100, TRUE, 0x41, -1, 1 },
        { "range 7", 0x5100, TRUE, 0x07, -1, 1 },
        { "range 15 of the weapon", 0x5100, TRUE, 0x1F, -1, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(r.nId, r.bParts);
        // All four palettes are recorded, not just the target's, so that a change landing in the
        // wrong layer or range shows up too.
        COLORREF aBefore[4][CVidPalette::NUM_RANGES];
        for (int l = 0; l < 4; l++) {
            for (int n = 0; n < CVidPalette::NUM_RANGES; n++) {
                aBefore[l][n] = RangeEntry(CharacterAnimationColorsPalette(*pAnim, l), n);
            }
        }
        // Starts after the figure is dressed, so that only lines logged by the call under test are
        // counted.
        ErrLogCapture log;
        // The body starts with colours 1 to 7 in its ranges, so 9 is new to each of them and the
        // entry has to differ.
        pAnim->SetColorRange(r.nRangeByte, 9);
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        for (int l = 0; l < 4; l++) {
            for (int n = 0; n < CVidPalette::NUM_RANGES; n++) {
                // True for at most one of the 28 pairs: byte 0x12 gives layer 1, range 2. With
                // nLayer -1 it is never true, so every entry must stay as it was.
                const BOOL bChanged = l == r.nLayer && n == (r.nRangeByte & 0xF);
                EXPECT_EQ(
                    RangeEntry(CharacterAnimationColorsPalette(*pAnim, l), n) != aBefore[l][n], bChanged)
                    << l << " " << n;
                if (bChanged) {
                    EXPECT_EQ(CharacterAnimationColorsPalette(*pAnim, l).m_rangeColors[n], 9);
                    // Every image of the layer draws with the changed entries.
                    for (CVidCell* pCell : Cells(*pAnim, l)) {
                        // Compares addresses, not colours: the images point at the layer's own
                        // entries, so a later range change needs no copying to them.
                        EXPECT_EQ(pCell->m_cPalette.m_pPalette,
                            CharacterAnimationColorsPalette(*pAnim, l).m_pPalette);
                    }
                }
            }
        }
    }

    // The part palettes: the body's always, a part's while it is usable.
    std::unique_ptr<CCharacterAnimation> pBare = Make(0x5100, FALSE);
    EXPECT_EQ(pBare->GetPartPalette(0x00), &pBare->m_charPalette);
    EXPECT_EQ(pBare->GetPartPalette(0x10), nullptr);
    // A part byte must have its low four bits clear; 0x01 names a range of the body and gets no
    // palette.
    EXPECT_EQ(pBare->GetPartPalette(0x01), nullptr);
    std::unique_ptr<CCharacterAnimation> pNoHelmet = Make(0x5300, TRUE);
    EXPECT_EQ(pNoHelmet->GetPartPalette(0x30), nullptr);
    EXPECT_EQ(pNoHelmet->GetPartPalette(0x10), &pNoHelmet->m_weaponPalette);

    // All ranges of every usable layer.
    std::unique_ptr<CCharacterAnimation> pAll = Make(0x5100, TRUE);
    pAll->SetColorRangeAll(11);
    std::unique_ptr<CCharacterAnimation> pBody = Make(0x5100, FALSE);
    pBody->SetColorRangeAll(11);
    for (int n = 0; n < CVidPalette::NUM_RANGES; n++) {
        for (int l = 0; l < 4; l++) {
            // Layer 2 becomes part byte 0x20. The result is used without a NULL check, so this
            // figure has to wear all three parts.
            EXPECT_EQ(pAll->GetPartPalette(static_cast<BYTE>(l << 4))->m_rangeColors[n], 11) << l;
        }
        EXPECT_EQ(pBody->m_charPalette.m_rangeColors[n], 11);
        // Without a weapon its palette is skipped and keeps the zeros it started with.
        EXPECT_EQ(pBody->m_weaponPalette.m_rangeColors[n], 0);
    }
}

// Colour effects go to every image of the layer; any type but the plain tint takes the range out
// of the area's tint until the range's effects are cleared.
TEST_F(CCharacterAnimationColorsTest, EffectsGoToEveryImageOfTheLayer)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bParts;
        // 0 is tint, 1 lighten and 2 add, the order of apKinds below; 3 is the first type refused.
        BYTE nType;
        BYTE nRangeByte;
        int nLayer; // -1: nothing set
        int nLogLines;
    };
    const Row aRows[] = {
        { "tint on body range 2", 0x5100, FALSE, 0, 0x02, 0, 0 },
        { "lighten on body range 2", 0x5100, FALSE, 1, 0x02, 0, 0 },
        { "add on the weapon", 0x5100, TRUE, 2, 0x13, 1, 0 },
        { "the weapon before a weapon", 0x5100, FALSE, 1, 0x13, -1, 0 },
        { "shield", 0x5100, TRUE, 1, 0x24, 2, 0 },
        { "helmet", 0x5100, TRUE, 1, 0x36, 3, 0 },
        { "helmet of a class without helmets", 0x5300, TRUE, 1, 0x36, -1, 0 },
        { "layer above the helmet", 0x5100, TRUE, 1, 0x42, -1, 1 },
        { "range 9", 0x5100, TRUE, 1, 0x09, -1, 1 },
        { "type 3", 0x5100, TRUE, 3, 0x02, -1, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(r.nId, r.bParts);
        ErrLogCapture log;
        pAnim->SetColorEffect(r.nType, r.nRangeByte, RGB(10, 20, 30), 5);
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        const int nRange = r.nRangeByte & 0xF;
        for (int l = 0; l < 4; l++) {
            for (CVidCell* pCell : Cells(*pAnim, l)) {
                // The bound keeps the row with range 9 from reading past the seven pointers of
                // each kind.
                COLORREF* const apKinds[] = { nRange < 7 ? pCell->m_pRangeTint[nRange] : nullptr,
                    nRange < 7 ? pCell->m_pRangeLighten[nRange] : nullptr, nRange < 7 ? pCell->m_pRangeAdd[nRange] : nullptr };
                const BOOL bSet = l == r.nLayer;
                // bSet is tested first and the type second, so type 3 never indexes the
                // three-element array.
                EXPECT_EQ(bSet && r.nType < 3 && apKinds[r.nType] != nullptr, bSet) << l;
                const BOOL bSuppressed = bSet && r.nType != 0;
                // One bit per range: lighten with byte 0x36 leaves 1 << 6 = 0x40 in all five
                // helmet images, while a tint leaves 0.
                EXPECT_EQ(pCell->m_nLuminousRanges, bSuppressed ? (1 << nRange) : 0) << l;
            }
        }
        // Rows that set nothing must stop here: Cells would take layer -1 for the helmet, and
        // range 9 would index past the pointers.
        if (r.nLayer < 0 || r.nLogLines != 0) {
            continue;
        }
        // Only this one range was set, so clearing it must bring the whole mask back to 0.
        pAnim->ClearColorEffects(r.nRangeByte);
        for (CVidCell* pCell : Cells(*pAnim, r.nLayer)) {
            EXPECT_EQ(pCell->m_pRangeTint[nRange], nullptr);
            EXPECT_EQ(pCell->m_pRangeLighten[nRange], nullptr);
            EXPECT_EQ(pCell->m_pRangeAdd[nRange], nullptr);
            EXPECT_EQ(pCell->m_nLuminousRanges, 0);
        }
    }

    // The whole figure at once, then cleared at once.
    std::unique_ptr<CCharacterAnimation> pAll = Make(0x5100, TRUE);
    pAll->SetColorEffectAll(1, RGB(1, 2, 3), 4);
    for (int l = 0; l < 4; l++) {
        for (CVidCell* pCell : Cells(*pAll, l)) {
            // 0x7F is bits 0 to 6, all seven ranges at once; range 6, the last, stands in for the
            // others in the pointer check.
            EXPECT_EQ(pCell->m_nLuminousRanges, 0x7F) << l;
            EXPECT_NE(pCell->m_pRangeLighten[6], nullptr) << l;
        }
    }
    pAll->ClearColorEffectsAll();
    for (int l = 0; l < 4; l++) {
        for (CVidCell* pCell : Cells(*pAll, l)) {
            EXPECT_EQ(pCell->m_nLuminousRanges, 0) << l;
            EXPECT_EQ(pCell->m_pRangeLighten[6], nullptr) << l;
        }
    }
}
