// The generation screen's colour buttons and paper doll on the interface test bed: the colours
// each choice button offers for each slot, what a choice changes and when the popup closes, and
// when the paper doll's bitmap is exported again. The creature's animation is one of our own that
// names its body and keeps the colour ranges it is given; its inventory image, paletted picture,
// master palette and swatch decal are made by code.
#include "CScreenCreateCharControls.h"

#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CAnimationBase.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidPalette.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "CreateCharAppearanceLayout.h"
#include "PaperDollArt.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr BYTE NONE = 0xFF;

class CScreenCreateCharColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "CGBTN";
        button.nFrameNormal = 0;
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        ChuBuilder chu;
        AddCreateCharMainPanel(chu, button);
        for (DWORD nPanel : { 13, 14 }) {
            chu.Panel(nPanel, 100, 60, 440, 360);
            chu.Button(0, 20, 300, 42, 42, button);
            AddAppearanceControls(chu, nPanel, button);
        }
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        m_bed.Override("COLGRAD.BAM", SpriteFile(4, 42, 42, 10));
        m_bed.Override("DMBD1INV.BAM", SpriteFile(3, 40, 60, 10));
        m_bed.Override("DMBD1.PLT", Plt(40, 60));
        m_bed.Override("MPAL256.BMP", BmpSpec::Solid24(256, 128, 200, 40, 40).Bytes());
        // The exported bitmap's key entry (the game's data hold a picture of that name).
        m_bed.Override("PPDOLLBO.BMP", BmpSpec::Solid24(4, 4, 0, 0, 0).Bytes());
        m_bed.Start();
        std::filesystem::create_directories(TempSave());
        m_bed.Game().m_sTempSaveDir = ".\\tempsave\\";
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pScreen->EngineInitialized();
        m_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        m_pAnimation = new DollAnimation();
        Sprite()->SetAnimation(m_pAnimation);
    }

    void TearDown() override
    {
        if (g_pTavrelTessel->m_pActiveEngine == m_pScreen) {
            g_pTavrelTessel->m_pActiveEngine = nullptr;
        }
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
    }

    CScreenCreateChar& Screen() { return *m_pScreen; }
    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<T*>(Screen().m_cUIManager.GetPanel(nPanel)->GetControl(nId));
    }
    CGameSprite* Sprite()
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pScreen->m_nCharacterId;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }
    DWORD Top()
    {
        CUIPanel* pPanel = Screen().GetTopPopup();
        return pPanel != nullptr ? pPanel->m_nID : NONE;
    }
    std::filesystem::path TempSave() const
    {
        return std::filesystem::path(m_bed.Folder().Path()) / "tempsave";
    }
    BOOL WasExported() const { return WasPaperDollExported(TempSave()); }
    void ForgetExport() { ForgetPaperDollExport(TempSave()); }

    // Draws panel 13 on a cleared surface; TRUE when a pixel of the doll's rectangle was drawn.
    BOOL DrawDoll()
    {
        CUIControlButtonCharGenPaperDoll* pDoll = Control<CUIControlButtonCharGenPaperDoll>(13, 1);
        pDoll->InvalidateRect();
        m_bed.Fill(UiTestBed::SENTINEL);
        Screen().m_cUIManager.Render();
        return DollPixelDrawn(m_bed, pDoll->GetScreenRect(), UiTestBed::SENTINEL);
    }

    UiTestBed m_bed;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
    DollAnimation* m_pAnimation = nullptr; // the creature's
};

// The part buttons' slots and the colour each choice button offers for them.
TEST(CScreenCreateCharColorTable, EachSlotOffersItsColours)
{
    const struct {
        DWORD nPart;
        BYTE nSlot;
    } aParts[] = { { 2, 6 }, { 3, 3 }, { 4, 2 }, { 5, 1 }, { 1, NONE }, { 6, NONE } };
    for (const auto& c : aParts) {
        EXPECT_EQ(CUIControlButtonCharGenColorPart::GetColorSlot(c.nPart), c.nSlot) << "part " << c.nPart;
    }
    const struct {
        BYTE nSlot;
        DWORD nButton;
        BYTE nColor;
    } aChoices[] = {
        { 1, 0, 36 }, { 1, 30, 66 }, { 1, 31, 21 }, { 2, 31, 21 }, { 2, 33, 23 }, // clothes
        { 3, 0, 83 }, { 3, 2, 8 }, { 3, 17, 105 }, { 3, 18, NONE }, { 3, 33, NONE }, // skin
        { 6, 0, 79 }, { 6, 6, 111 }, { 6, 11, 82 }, { 6, 12, NONE }, { 6, 33, NONE }, // hair
    };
    for (const auto& c : aChoices) {
        BYTE nColor = NONE;
        const BOOL bColor = CUIControlButtonCharGenColorChoice::GetSlotColor(c.nSlot, c.nButton, nColor);
        EXPECT_EQ(bColor, c.nColor != NONE) << "slot " << int(c.nSlot) << " button " << c.nButton;
        EXPECT_EQ(bColor ? nColor : NONE, c.nColor) << "slot " << int(c.nSlot) << " button " << c.nButton;
    }
}

// A part button opens the popup for its slot, whose buttons with a colour are shown and the
// creature's colour selected; a button without a colour ignores the click and the popup stays; a
// colour writes the creature's byte and its animation's range and closes the popup.
TEST_F(CScreenCreateCharColorTest, AChoiceWritesTheColourAndClosesThePopup)
{
    const struct {
        DWORD nPart;
        BYTE nSlot;
        INT nOffered;
        DWORD nInert;
        DWORD nChoice;
        BYTE nColor;
    } aCases[] = {
        { 2, 6, 12, 12, 3, 2 }, // hair
        { 3, 3, 18, 33, 17, 105 }, // skin
        { 5, 1, 34, NONE, 31, 21 }, // a clothes slot: every button has a colour
        { 4, 2, 34, NONE, 30, 66 },
    };
    Screen().SummonPopup(CScreenCreateChar::PANEL_COLORS, Sprite());
    for (const auto& c : aCases) {
        SCOPED_TRACE("part " + std::to_string(c.nPart));
        CGameSprite* pSprite = Sprite();
        const BYTE nBefore = pSprite->m_baseStats.m_colors[c.nSlot];
        Control<CUIControlButtonCharGenColorPart>(13, c.nPart)->OnLButtonClick(0, 0);
        EXPECT_EQ(Top(), CScreenCreateChar::PANEL_COLOR_PICKER);
        EXPECT_EQ(Screen().m_nColorBeingEdited, c.nSlot);
        INT nShown = 0;
        INT nSelected = 0;
        for (DWORD nId = 0; nId < 34; nId++) {
            CUIControlButtonCharGenColorChoice* pChoice
                = Control<CUIControlButtonCharGenColorChoice>(14, nId);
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
        // A button with a colour draws its swatch over the button; one without draws the plain
        // button only (the first button always has a colour, the last one for no slot but 1, 2).
        m_bed.Fill(UiTestBed::SENTINEL);
        Screen().m_cUIManager.InvalidateRect(nullptr);
        Screen().m_cUIManager.Render();
        const RECT rFirst = Control<CUIControlButtonCharGenColorChoice>(14, 0)->GetScreenRect();
        const RECT rLast = Control<CUIControlButtonCharGenColorChoice>(14, 33)->GetScreenRect();
        const DWORD nSwatch = m_bed.Pixel(rFirst.left + 21, rFirst.top + 21);
        const DWORD nLast = m_bed.Pixel(rLast.left + 21, rLast.top + 21);
        EXPECT_NE(nSwatch, UiTestBed::SENTINEL);
        EXPECT_NE(nLast, UiTestBed::SENTINEL) << "the button is drawn";
        EXPECT_EQ(nLast == nSwatch, c.nInert == NONE) << "the last button is plain when it has no colour";

        if (c.nInert != NONE) {
            Control<CUIControlButtonCharGenColorChoice>(14, c.nInert)->OnLButtonClick(0, 0);
            EXPECT_EQ(Top(), CScreenCreateChar::PANEL_COLOR_PICKER) << "no colour: the popup stays";
            EXPECT_EQ(pSprite->m_baseStats.m_colors[c.nSlot], nBefore);
        }
        Control<CUIControlButtonCharGenColorChoice>(14, c.nChoice)->OnLButtonClick(0, 0);
        EXPECT_EQ(Top(), CScreenCreateChar::PANEL_COLORS);
        EXPECT_EQ(pSprite->m_baseStats.m_colors[c.nSlot], c.nColor);
        EXPECT_EQ(m_pAnimation->m_palette.m_rangeColors[c.nSlot], c.nColor);
    }
}

// The doll's bitmap is exported at the first render and again only after a colour changed; an
// unchanged figure draws the bitmap already made. A creature without an inventory image or without
// a part palette draws no doll.
TEST_F(CScreenCreateCharColorTest, PaperDollExportsOnlyWhenTheFigureOrAColourChanges)
{
    Screen().SummonPopup(CScreenCreateChar::PANEL_COLORS, Sprite());
    const struct {
        const char* szStep;
        BOOL bChangeHair;
        BOOL bExported;
    } aSteps[] = {
        { "first render", FALSE, TRUE },
        { "unchanged", FALSE, FALSE },
        { "panel opened again", FALSE, FALSE },
        { "hair changed", TRUE, TRUE },
        { "unchanged after the change", FALSE, FALSE },
    };
    for (const auto& step : aSteps) {
        SCOPED_TRACE(step.szStep);
        ForgetExport();
        if (step.bChangeHair) {
            Control<CUIControlButtonCharGenColorPart>(13, 2)->OnLButtonClick(0, 0);
            Control<CUIControlButtonCharGenColorChoice>(14, 5)->OnLButtonClick(0, 0);
        } else if (std::string(step.szStep) == "panel opened again") {
            Screen().DismissPopup(Sprite());
            Screen().SummonPopup(CScreenCreateChar::PANEL_COLORS, Sprite());
        }
        const BOOL bDrawn = DrawDoll();
        EXPECT_EQ(WasExported(), step.bExported);
        if (step.bExported) {
            EXPECT_TRUE(bDrawn) << "the doll is drawn from the new bitmap";
        }
        EXPECT_EQ(std::string(m_bed.Game().m_asPaperDollNames[COmnGame::PAPER_DOLL_BODY]), "DMBD1");
        EXPECT_EQ(
            std::vector<BYTE>(m_bed.Game().m_aPaperDollColors[1], m_bed.Game().m_aPaperDollColors[1] + 7),
            std::vector<BYTE>(
                m_pAnimation->m_palette.m_rangeColors, m_pAnimation->m_palette.m_rangeColors + 7));
    }

    m_pAnimation->m_asNames[0] = "";
    EXPECT_FALSE(DrawDoll()) << "no inventory image";
    m_pAnimation->m_asNames[0] = "DMBD1";
    m_pAnimation->m_abRange[0] = FALSE;
    EXPECT_FALSE(DrawDoll()) << "no part palette";
}

// The colour panels under two threads: a drawing thread renders the screen's panels frame after
// frame, as the main thread does, while the test's thread plays the game loop and opens the
// colour popup from every part button and picks colours. The slot being edited and the popups
// change under the render lock, so the thread checker sees no race; the draws end when the game
// loop is done (no timing is relied on).
class CScreenCreateCharColorThreadTest : public CScreenCreateCharColorTest { };

TEST_F(CScreenCreateCharColorThreadTest, ThePanelsAreDrawnWhileTheGameLoopPicksColours)
{
    Screen().SummonPopup(CScreenCreateChar::PANEL_COLORS, Sprite());
    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            Control<CUIControlButtonCharGenPaperDoll>(13, 1)->InvalidateRect();
            Screen().m_cUIManager.Render();
            nFrames++;
        }
    });
    const DWORD aParts[] = { 2, 3, 4, 5 };
    for (int nRound = 0; nRound < 40; nRound++) {
        Control<CUIControlButtonCharGenColorPart>(13, aParts[nRound % 4])->OnLButtonClick(0, 0);
        Control<CUIControlButtonCharGenColorChoice>(14, static_cast<DWORD>(nRound % 12))->OnLButtonClick(0, 0);
    }
    bDone = TRUE;
    draw.join();
    EXPECT_GT(nFrames.load(), 0);
    EXPECT_EQ(Top(), CScreenCreateChar::PANEL_COLORS);
    BYTE nHair = 0;
    CUIControlButtonCharGenColorChoice::GetSlotColor(6, 36 % 12, nHair);
    EXPECT_EQ(Sprite()->m_baseStats.m_colors[6], nHair) << "the last hair colour picked";
}

} // namespace
