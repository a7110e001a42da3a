// The record screen's colours popup: the range each swatch edits, the colours the grid offers for
// it (active positions, the character's colour selected), what a pick changes (the character's
// colour, the figure's unless an effect holds the range) and when the grid closes, and the
// paper doll's bitmap, exported again only after a colour changed. The character's animation is
// one of our own that names its body and keeps the colour ranges it is given.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CUIPanel.h"
#include "PaperDollArt.h"
#include "RecordScreenFixture.h"

namespace {

constexpr BYTE NONE = 0xFF;
// The colour of the fixture's popup mosaic.
constexpr DWORD POPUP_BACKGROUND = 0x203040;

class CScreenCharacterControlsColorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Override("COLGRAD.BAM", SpriteFile(4, 42, 42, 10));
        m_fx.Override("DMBD1INV.BAM", SpriteFile(3, 40, 60, 10));
        m_fx.Override("DMBD1.PLT", Plt(40, 60));
        m_fx.Override("MPAL256.BMP", BmpSpec::Solid24(256, 128, 200, 40, 40).Bytes());
        // The exported bitmap's key entry (the game's data hold a picture of that name).
        m_fx.Override("PPDOLLBO.BMP", BmpSpec::Solid24(4, 4, 0, 0, 0).Bytes());
        m_fx.Start();
        std::filesystem::create_directories(TempSave());
        m_fx.Game().m_sTempSaveDir = ".\\tempsave\\";
        m_pHero = m_fx.AddMember();
        m_pAnimation = new DollAnimation();
        m_pHero->SetAnimation(m_pAnimation);
        Screen().SelectCharacter(0);
        Screen().SummonPopup(CScreenCharacter::PANEL_COLORS, m_pHero);
    }
    void TearDown() override { m_fx.Stop(); }

    CScreenCharacter& Screen() { return m_fx.Screen(); }
    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<T*>(m_fx.Control(nPanel, nId));
    }
    DWORD Top()
    {
        CUIPanel* pPanel = Screen().GetTopPopup();
        return pPanel != nullptr ? pPanel->m_nID : NONE;
    }
    std::filesystem::path TempSave()
    {
        return std::filesystem::path(m_fx.Bed().Folder().Path()) / "tempsave";
    }
    BOOL WasExported() { return WasPaperDollExported(TempSave()); }
    void ForgetExport() { ForgetPaperDollExport(TempSave()); }
    // Draws the screen's panels on a cleared surface; TRUE when a pixel of the doll's rectangle
    // shows neither the clear colour nor the popup's background.
    BOOL DrawDoll()
    {
        auto* pDoll = Control<CUIControlButtonCharacterPaperDoll>(21, 0);
        pDoll->InvalidateRect();
        m_fx.Bed().Fill(UiTestBed::SENTINEL);
        Screen().m_cUIManager.Render();
        return DollPixelDrawn(m_fx.Bed(), pDoll->GetScreenRect(), POPUP_BACKGROUND);
    }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
    DollAnimation* m_pAnimation = nullptr; // the creature's
};

// Each swatch opens the grid for its range: the positions with a colour are active and the
// character's colour selected; a position without a colour ignores the click and the grid stays;
// a colour is written into the character and its figure and closes the grid.
TEST_F(CScreenCharacterControlsColorsTest, EachSwatchOffersItsRangesColoursAndAPickClosesTheGrid)
{
    struct SCase {
        DWORD nSwatch;
        BYTE nRange;
        INT nOffered;
        DWORD nInert; // a position without a colour (NONE: every position has one)
        DWORD nChoice;
        BYTE nColor;
    };
    const SCase aCases[] = {
        { 3, 6, 12, 13, 12, 82 }, // hair
        { 4, 3, 18, 19, 18, 105 }, // skin
        { 6, 1, 34, NONE, 31, 66 },
        { 5, 2, 34, NONE, 32, 21 },
        { 5, 2, 34, NONE, 33, 22 },
        { 5, 2, 34, NONE, 34, 23 },
        { 6, 1, 34, NONE, 1, 36 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE("swatch " + std::to_string(c.nSwatch) + " position " + std::to_string(c.nChoice));
        const BYTE nBefore = m_pHero->m_baseStats.m_colors[c.nRange];
        Control<CUIControlButtonCharacterColor>(21, c.nSwatch)->OnLButtonClick(0, 0);
        ASSERT_EQ(Top(), CScreenCharacter::PANEL_COLOR_PICKER);
        EXPECT_EQ(Screen().m_nColorRange, c.nRange);
        INT nShown = 0;
        INT nSelected = 0;
        for (DWORD nId = 1; nId <= 34; nId++) {
            auto* pChoice = Control<CUIControlButtonCharacterColorChoice>(22, nId);
            ASSERT_NE(pChoice, nullptr);
            BYTE nColor = 0;
            nShown += pChoice->m_bActive ? 1 : 0;
            EXPECT_EQ(pChoice->m_bActive != 0, pChoice->GetColor(nColor) != FALSE) << nId;
            if (pChoice->m_bSelected) {
                nSelected++;
                EXPECT_EQ(nColor, nBefore);
            }
        }
        EXPECT_EQ(nShown, c.nOffered);
        EXPECT_LE(nSelected, 1);

        // A position with a colour draws its swatch over the button; one without the plain button.
        m_fx.Bed().Fill(UiTestBed::SENTINEL);
        Screen().m_cUIManager.InvalidateRect(nullptr);
        Screen().m_cUIManager.Render();
        const RECT rFirst = Control<CUIControlButtonCharacterColorChoice>(22, 1)->GetScreenRect();
        const RECT rLast = Control<CUIControlButtonCharacterColorChoice>(22, 34)->GetScreenRect();
        const DWORD nSwatch = m_fx.Bed().Pixel(rFirst.left + 5, rFirst.top + 5);
        const DWORD nLast = m_fx.Bed().Pixel(rLast.left + 5, rLast.top + 5);
        EXPECT_NE(nLast, UiTestBed::SENTINEL) << "the button is drawn";
        EXPECT_EQ(nLast == nSwatch, c.nInert == NONE) << "the last position is plain when it has no colour";

        if (c.nInert != NONE) {
            Control<CUIControlButtonCharacterColorChoice>(22, c.nInert)->OnLButtonClick(0, 0);
            EXPECT_EQ(Top(), CScreenCharacter::PANEL_COLOR_PICKER) << "no colour: the grid stays";
            EXPECT_EQ(m_pHero->m_baseStats.m_colors[c.nRange], nBefore);
        }
        Control<CUIControlButtonCharacterColorChoice>(22, c.nChoice)->OnLButtonClick(0, 0);
        EXPECT_EQ(Top(), CScreenCharacter::PANEL_COLORS);
        EXPECT_EQ(m_pHero->m_baseStats.m_colors[c.nRange], c.nColor);
        EXPECT_EQ(m_pAnimation->m_palette.m_rangeColors[c.nRange], c.nColor);
    }
}

// A range an effect holds: the pick is stored, the figure keeps the effect's colour.
TEST_F(CScreenCharacterControlsColorsTest, AnOverriddenRangeIsStoredWithoutRepaint)
{
    m_pHero->GetActiveStats()->m_colorRanges.ClearAll();
    m_pHero->GetActiveStats()->m_colorRanges.AddRange(2, 99);
    m_pAnimation->m_palette.m_rangeColors[2] = 99;
    Control<CUIControlButtonCharacterColor>(21, 5)->OnLButtonClick(0, 0);
    Control<CUIControlButtonCharacterColorChoice>(22, 2)->OnLButtonClick(0, 0);
    EXPECT_EQ(Top(), CScreenCharacter::PANEL_COLORS);
    EXPECT_EQ(m_pHero->m_baseStats.m_colors[2], 37);
    EXPECT_EQ(m_pAnimation->m_palette.m_rangeColors[2], 99);
    m_pHero->GetActiveStats()->m_colorRanges.ClearAll();
}

// The doll's bitmap is exported at the first render and again only after a colour changed; an
// unchanged figure draws the bitmap already made. Without an inventory image or without a part
// palette no doll is drawn.
TEST_F(CScreenCharacterControlsColorsTest, ThePaperDollExportsOnlyWhenTheFigureOrAColourChanges)
{
    struct SStep {
        const char* szStep;
        BOOL bChangeHair;
        BOOL bExported;
    };
    const SStep aSteps[] = {
        { "first render", FALSE, TRUE },
        { "unchanged", FALSE, FALSE },
        { "hair changed through the grid", TRUE, TRUE },
        { "unchanged after the change", FALSE, FALSE },
    };
    for (const SStep& step : aSteps) {
        SCOPED_TRACE(step.szStep);
        ForgetExport();
        if (step.bChangeHair) {
            Control<CUIControlButtonCharacterColor>(21, 3)->OnLButtonClick(0, 0);
            Control<CUIControlButtonCharacterColorChoice>(22, 6)->OnLButtonClick(0, 0);
            ASSERT_EQ(Top(), CScreenCharacter::PANEL_COLORS);
        }
        const BOOL bDrawn = DrawDoll();
        EXPECT_EQ(WasExported(), step.bExported);
        if (step.bExported) {
            EXPECT_TRUE(bDrawn) << "the doll is drawn from the new bitmap";
        }
        EXPECT_EQ(std::string(m_fx.Game().m_asPaperDollNames[COmnGame::PAPER_DOLL_BODY]), "DMBD1");
        EXPECT_EQ(std::vector<BYTE>(m_fx.Game().m_aPaperDollColors[COmnGame::PAPER_DOLL_BODY],
                      m_fx.Game().m_aPaperDollColors[COmnGame::PAPER_DOLL_BODY] + 7),
            std::vector<BYTE>(
                m_pAnimation->m_palette.m_rangeColors, m_pAnimation->m_palette.m_rangeColors + 7));
    }

    m_pAnimation->m_asNames[0] = "";
    EXPECT_FALSE(DrawDoll()) << "no inventory image";
    m_pAnimation->m_asNames[0] = "DMBD1";
    m_pAnimation->m_abRange[0] = FALSE;
    EXPECT_FALSE(DrawDoll()) << "no part palette";
}

// The colours popup under two threads: a drawing thread renders the screen's panels frame after
// frame, as the main thread does, while the test's thread plays the game loop and opens the grid
// from every swatch and picks colours. The range being edited, the popups and the colours change
// under the render lock and the renders read the character with shared access, so the thread
// checker sees no race; the draws end when the game loop is done (no timing is relied on).
TEST_F(CScreenCharacterControlsColorsTest, ThePopupIsDrawnWhileTheGameLoopPicksColours)
{
    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            Control<CUIControlButtonCharacterPaperDoll>(21, 0)->InvalidateRect();
            Screen().m_cUIManager.Render();
            nFrames++;
        }
    });
    const DWORD aSwatches[] = { 3, 4, 5, 6 };
    for (int nRound = 0; nRound < 40; nRound++) {
        Control<CUIControlButtonCharacterColor>(21, aSwatches[nRound % 4])->OnLButtonClick(0, 0);
        Control<CUIControlButtonCharacterColorChoice>(22, static_cast<DWORD>(1 + nRound % 12))
            ->OnLButtonClick(0, 0);
    }
    bDone = TRUE;
    draw.join();
    EXPECT_GT(nFrames.load(), 0);
    EXPECT_EQ(Top(), CScreenCharacter::PANEL_COLORS);
    EXPECT_EQ(m_pHero->m_baseStats.m_colors[6], 79) << "the last hair colour picked (position 1)";
}

} // namespace
