// The inventory's paper doll on the creature test bed's 32-bit memory surface: which parts are
// exported to their bitmaps and when again (a colour change, a new helmet), the body alone, and a
// part whose palette is no range palette drawn from its two picture halves. The shown character
// wears an animation of our own that names the parts and hands out their palettes.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CButtonData.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CPalette256Fixture.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreatureTestBed.h"
#include "DollPartsAnimation.h"
#include "InventoryPopupPanels.h"
#include "ItemPresets.h"
#include "afx/CSingleLock.h"

namespace fs = std::filesystem;

namespace {

constexpr int DOLL_X = 100;
constexpr int DOLL_Y = 50;
const char* const BITMAPS[] = { "PpDollWe", "PpDollBo", "PpDollSh", "PpDollHe" };

class CScreenInventoryPaperDollTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* szPart : { "PDWEA", "PDBOD", "PDSHL", "PDHLM", "PDHL2", "PDPLN" }) {
            m_bed.Set().Record(std::string(szPart) + "INV", "BAM", DollPartsAnimation::PartBam(20, 40));
            m_bed.Set().Record(szPart, "PLT", DollPartsAnimation::PartPlt());
        }
        m_bed.Set().Record("MPAL256", "BMP", CPalette256Fixture::MakeBitmap());
        // A stack of arrows with its icon (sequence 1) and picture, for the popups.
        BamBuilder icon;
        icon.SetRleIndex(0);
        icon.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
        icon.AddSequence({ icon.AddFrame(DollPartsAnimation::Frame(8, 8, 5)) });
        icon.AddSequence({ icon.AddFrame(DollPartsAnimation::Frame(32, 32, 7)) });
        m_bed.Set().Record("PDICON", "BAM", icon.Bam());
        m_bed.Set().Record("PDPICT", "BAM", DollPartsAnimation::PartBam(9, 11));
        SItmFile arrows = ItemPresets::Item("PDARROW");
        arrows.nItemType = 5;
        arrows.nMaxStackAmount = 40;
        arrows.sInventoryIcon = "PDICON";
        arrows.sDescriptionPicture = "PDPICT";
        m_bed.Set().Record("PDARROW", "ITM", ItemPresets::Bytes(arrows));
        // The part bitmaps' key entries point at the temporary save folder, as the game's do.
        for (const char* szBitmap : BITMAPS) {
            m_bed.Set().SaveRecord(szBitmap, "BMP", CPalette256Fixture::MakeBitmap(1));
        }
        m_bed.Build();
        m_pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(0x5100), CPoint(200, 200), 0);
        ASSERT_NE(m_pMember, nullptr);
        m_pAnimation = new DollPartsAnimation();
        m_pMember->SetAnimation(m_pAnimation);
        m_pApp = g_pTavrelTessel;
        COmnGame& game = m_bed.Game();
        game.m_sTempSaveDir = "hd0:\\temp\\";
        m_sSaveFolder = m_bed.Set().SaveFolder();
        TakeExports();
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::BPP32));
        m_pInventory->pVidMode = m_bed.Mode();
        m_pApp->m_pActiveEngine = m_pInventory.get();
        m_pInventory->m_nSelectedCharacter = 0;
        MakePanels();
    }

    // The main panel with the doll alone.
    virtual void MakePanels()
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info;
        info.nId = CScreenInventory::PANEL_MAIN;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        AddDoll(pPanel);
    }
    void AddDoll(CUIPanel* pPanel)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = CScreenInventory::CONTROL_PAPER_DOLL;
        record.x = DOLL_X;
        record.y = DOLL_Y;
        record.nWidth = 128;
        record.nHeight = 160;
        m_pDoll = new CUIControlButtonInventoryPaperDoll(pPanel, &record);
        m_pDoll->m_rClip = RECT { 0, 0, 640, 480 };
        pPanel->AddControl(m_pDoll);
    }

    void TearDown() override
    {
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = nullptr;
        m_pApp->m_pEngineInventory = nullptr;
        m_pInventory.reset();
        m_bed.StopDisplay();
    }

    void Wear(const char* szWeapon, const char* szBody, const char* szShield, const char* szHelmet)
    {
        const char* aszNames[] = { szBody, szWeapon, szShield, szHelmet };
        for (int n = 0; n < 4; n++) {
            m_pAnimation->m_asNames[n] = aszNames[n];
        }
    }
    // The exported bitmaps found in the temporary save folder (in load order), then removed.
    std::vector<std::string> TakeExports()
    {
        auto upper = [](std::string s) {
            for (char& c : s) {
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            }
            return s;
        };
        std::vector<std::string> aFound;
        for (const char* szBitmap : BITMAPS) {
            for (const fs::directory_entry& entry : fs::directory_iterator(m_sSaveFolder)) {
                if (upper(entry.path().filename().string()) == upper(std::string(szBitmap) + ".BMP")) {
                    aFound.push_back(szBitmap);
                    fs::remove(entry.path());
                    break;
                }
            }
        }
        return aFound;
    }

    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    CGameSprite* m_pMember = nullptr;
    DollPartsAnimation* m_pAnimation = nullptr;
    std::unique_ptr<CScreenInventory> m_pInventory;
    CUIControlButtonInventoryPaperDoll* m_pDoll = nullptr;
    std::string m_sSaveFolder;
};

using Exports = std::vector<std::string>;

// Each step draws one frame and lists the bitmaps it exported: the body alone touches only its
// own; the other parts appear once; an unchanged frame draws the cached bitmaps; a colour change
// exports every present part once; a new helmet only the helmet's; a part taken off is no longer
// drawn and its bitmap is left alone.
TEST_F(CScreenInventoryPaperDollTest, PartsAreExportedOnlyWhenTheyChange)
{
    COmnGame& game = m_bed.Game();
    struct SStep {
        const char* szName;
        const char* aszParts[4]; // weapon, body, shield, helmet
        int nColor; // -1: unchanged
        Exports exported;
    };
    const SStep aSteps[] = {
        { "the body alone", { "", "PDBOD", "", "" }, -1, { "PpDollBo" } },
        { "again: cached", { "", "PDBOD", "", "" }, -1, {} },
        { "armed and armoured", { "PDWEA", "PDBOD", "PDSHL", "PDHLM" }, -1,
            { "PpDollWe", "PpDollSh", "PpDollHe" } },
        { "again: cached", { "PDWEA", "PDBOD", "PDSHL", "PDHLM" }, -1, {} },
        { "a colour changed", { "PDWEA", "PDBOD", "PDSHL", "PDHLM" }, 45,
            { "PpDollWe", "PpDollBo", "PpDollSh", "PpDollHe" } },
        { "again: cached", { "PDWEA", "PDBOD", "PDSHL", "PDHLM" }, -1, {} },
        { "another helmet", { "PDWEA", "PDBOD", "PDSHL", "PDHL2" }, -1, { "PpDollHe" } },
        { "the shield taken off", { "PDWEA", "PDBOD", "", "PDHL2" }, -1, {} },
    };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.szName);
        Wear(s.aszParts[0], s.aszParts[1], s.aszParts[2], s.aszParts[3]);
        if (s.nColor >= 0) {
            m_pAnimation->SetColor(2, static_cast<BYTE>(s.nColor));
        }
        EXPECT_TRUE(m_pDoll->Render(TRUE));
        EXPECT_EQ(TakeExports(), s.exported);
        for (int n = 0; n < 4; n++) {
            // The cache holds the last export of each part.
            if (s.aszParts[n][0] != '\0') {
                EXPECT_EQ(std::string(static_cast<const char*>(game.m_asPaperDollNames[n])), s.aszParts[n])
                    << n;
            }
        }
    }
    // The body alone never touched the other entries; a character without parts draws nothing.
    Wear("", "", "", "");
    EXPECT_FALSE(m_pDoll->Render(TRUE));
    EXPECT_TRUE(TakeExports().empty());
}

// A part whose palette is no range palette is drawn from its picture halves (upper at the top,
// lower 80 pixels down), never exported; one that can be exported is drawn from its bitmap.
TEST_F(CScreenInventoryPaperDollTest, APartWithoutARangePaletteIsDrawnFromItsHalves)
{
    struct SCase {
        const char* szName;
        BOOL bRange;
        BOOL bHalves;
    };
    const SCase aCases[] = {
        { "no range palette: the two halves", FALSE, TRUE },
        { "a range palette: the exported bitmap", TRUE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        TakeExports();
        m_bed.Game().m_asPaperDollNames[1] = "";
        Wear("", "PDPLN", "", "");
        m_pAnimation->m_abRange[0] = c.bRange;
        m_bed.World().FillBackSurface(7);
        const VidRef::Image before = m_bed.BackSurface();
        EXPECT_TRUE(m_pDoll->Render(TRUE));
        const VidRef::Image after = m_bed.BackSurface();
        const uint32_t nUpper = after.Get(DOLL_X + 10, DOLL_Y + 10);
        const uint32_t nLower = after.Get(DOLL_X + 10, DOLL_Y + 90);
        if (c.bHalves) {
            EXPECT_NE(nUpper, before.Get(DOLL_X + 10, DOLL_Y + 10)) << "the upper half";
            EXPECT_NE(nLower, before.Get(DOLL_X + 10, DOLL_Y + 90)) << "the lower half";
            EXPECT_NE(nUpper, nLower);
            EXPECT_TRUE(TakeExports().empty());
        } else {
            EXPECT_EQ(TakeExports(), Exports { "PpDollBo" });
            // The 8 by 8 bitmap covers the corner, not the lower half.
            EXPECT_NE(after.Get(DOLL_X + 2, DOLL_Y + 2), before.Get(DOLL_X + 2, DOLL_Y + 2));
            EXPECT_EQ(nLower, before.Get(DOLL_X + 10, DOLL_Y + 90));
        }
    }
}

// A press with nothing on the cursor changes nothing and is taken; an inactive doll lets it fall.
TEST_F(CScreenInventoryPaperDollTest, APressIsTakenOnlyWhileActive)
{
    m_pDoll->SetActive(TRUE);
    EXPECT_TRUE(m_pDoll->OnLButtonDown(5, 5));
    EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
    EXPECT_FALSE(m_pDoll->m_bPressed);
    m_pDoll->SetActive(FALSE);
    EXPECT_FALSE(m_pDoll->OnLButtonDown(5, 5));
}

class CScreenInventoryPopupsThreadTest : public CScreenInventoryPaperDollTest {
protected:
    // Every popup panel (their controls drawn even while hidden, so that each frame reads them)
    // and the doll on the main panel.
    void MakePanels() override
    {
        m_panels.Build(*m_pInventory, STACK_CONTROL);
        AddDoll(m_pInventory->m_cUIManager.GetPanel(CScreenInventory::PANEL_MAIN));
        for (DWORD nPanel = 2; nPanel <= 6; nPanel++) {
            CUIPanel* pPanel = m_pInventory->m_cUIManager.GetPanel(nPanel);
            for (DWORD nId = 0; nId <= 70; nId++) {
                if (CUIControlBase* pControl = pPanel->GetControl(nId)) {
                    pControl->m_rClip = RECT { 0, 0, 640, 480 };
                    pControl->SetInactiveRender(TRUE);
                    m_aDrawn.push_back(pControl);
                }
            }
        }
    }

    static constexpr DWORD STACK_CONTROL = 30; // backpack slot 18
    InventoryPopupPanels m_panels;
    std::vector<CUIControlBase*> m_aDrawn;
};

// The main thread draws the popups' controls, the swatches, the grid and the doll every frame
// (under the render lock, with shared access to the character) while the game loop, here the
// test's thread, opens and confirms the popups, steps and types the amount, refreshes the
// description and the ability choice, picks colours and changes the doll's parts under its deny.
TEST_F(CScreenInventoryPopupsThreadTest, PopupsAndDollDrawnWhileTheGameLoopChangesThem)
{
    m_pMember->m_equipment.m_items[18] = new CItem(CResRef("PDARROW"), 20, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    Wear("PDWEA", "PDBOD", "PDSHL", "PDHLM");
    const LONG id = m_pMember->m_id;
    CUIManager& manager = m_pInventory->m_cUIManager;
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    // The game loop asks for a frame after each of its steps; the frame is drawn while the game
    // loop goes on with the next (a frame that draws all the time would starve the game loop's
    // deny).
    std::atomic<LONG> nAsked { 0 };
    std::thread render([&] {
        while (!bStop.load()) {
            if (nFrames.load() >= nAsked.load()) {
                std::this_thread::yield();
                continue;
            }
            {
                CSingleLock lock(&manager.m_csRender, TRUE);
                for (CUIControlBase* pControl : m_aDrawn) {
                    pControl->Render(TRUE);
                }
            }
            // The frame's end, as the render path's update ends it: the item copies go.
            m_bed.Game().DestroyDisposableItems();
            nFrames++;
        }
    });
    for (int nRound = 0; nRound < 40; nRound++) {
        // A colour through the swatch and the grid.
        m_panels.m_pSwatches[nRound % 2]->OnLButtonClick(0, 0);
        m_panels.m_pGrid[nRound % 34]->OnLButtonClick(0, 0);
        nAsked++;
        // The doll's colours and helmet change under the game loop's deny.
        {
            CGameObject* pObject = nullptr;
            ASSERT_EQ(
                m_bed.Game().m_cObjectArray.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject),
                CGameObjectArray::SUCCESS);
            m_pAnimation->SetColor(1, static_cast<BYTE>(nRound % 60));
            m_pAnimation->m_asNames[3] = nRound % 2 == 0 ? "PDHLM" : "PDHL2";
            m_bed.Game().m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        nAsked++;
        // The split popup: a step, a typed amount, then Cancel.
        m_pInventory->m_nPopupSlot = STACK_CONTROL;
        m_pInventory->m_nQuantity = 1;
        m_pInventory->SummonPopup(CScreenInventory::PANEL_QUANTITY);
        m_panels.m_pMore->OnLButtonPressed();
        m_panels.m_pEdit->SetText(CString(nRound % 2 == 0 ? "7" : "x"));
        m_panels.m_pEdit->KillFocus();
        m_pInventory->OnCancelButtonClick();
        nAsked++;
        // The description, refreshed in place, then closed.
        m_pInventory->m_nPopupSlot = STACK_CONTROL;
        m_pInventory->SummonPopup(CScreenInventory::PANEL_DESCRIPTION);
        m_pInventory->UpdateDescriptionPanel(FALSE);
        m_pInventory->OnCancelButtonClick();
        nAsked++;
        // Two abilities offered and one chosen.
        auto* pList = new CButtonDataList();
        for (int n = 0; n < 2; n++) {
            auto* pRecord = new CButtonData();
            pRecord->m_icon = CResRef(n == 0 ? "PDICON" : "PDPICT");
            pList->AddTail(pRecord);
        }
        {
            CSingleLock lock(&manager.m_csRender, TRUE);
            m_pInventory->m_nPopupSlot = STACK_CONTROL;
            m_pInventory->SetAbilityList(pList);
        }
        m_pInventory->UpdateAbilityPanel();
        m_panels.m_pAbilities[nRound % 2]->OnLButtonClick(0, 0);
        {
            CSingleLock lock(&manager.m_csRender, TRUE);
            m_pInventory->SetAbilityList(NULL);
            m_pInventory->m_nPopupSlot = -1;
        }
        nAsked++;
    }
    bStop = TRUE;
    render.join();
    EXPECT_EQ(m_pInventory->GetTopPopup(), nullptr);
    EXPECT_GT(nFrames.load(), 0);
}

} // namespace
