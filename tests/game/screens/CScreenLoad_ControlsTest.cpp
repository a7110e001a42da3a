// The load and save screens' pictures drawn through their controls on the creature test bed's
// 32-bit memory surfaces, from save folders the test writes: screenshots, the default picture,
// portraits, rows beyond the list and the new-save row, pictures that cannot be drawn, the
// screenshots' double clicks; and the load screen's pictures drawn while the game loop rescans
// (run under ThreadSanitizer with the threaded tests).
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CGameSlot.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenLoadControls.h"
#include "CScreenSave.h"
#include "CScreenSaveControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "SaveFolderBuilder.h"
#include "SaveSlotsFixture.h"
#include "afx/CSingleLock.h"

namespace {

constexpr LONG SHOT_W = 40;
constexpr LONG SHOT_H = 30;
constexpr LONG FACE = 10;

std::string Bmp(const BmpSpec& bitmap)
{
    const std::vector<BYTE> a = bitmap.Bytes();
    return std::string(a.begin(), a.end());
}

std::string SmallRecord()
{
    std::string s(0x40 + 0xF4, '\0');
    memcpy(&s[0], "GAMEV2.0", 8);
    s[0x20] = 0x40;
    s[0x38] = static_cast<char>(s.size() & 0xFF);
    s[0x39] = static_cast<char>(s.size() >> 8);
    return s;
}

class CScreenLoadPicturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<BYTE> aDefault = BmpSpec::Solid24(SHOT_W, SHOT_H, 0, 0, 255).Bytes();
        m_bed.Set().Record("TAVREL", "BMP", aDefault);
        m_bed.Build();
        m_sRoot = m_bed.Set().OverrideFolder() + "/../picsave/";
        std::filesystem::create_directories(m_sRoot);
        m_bed.Game().m_sSaveDir = CString(m_sRoot.c_str());
        // A: a screenshot and every portrait but the fourth; B: no pictures; C: a screenshot and
        // a first portrait that cannot be drawn.
        SaveFolderBuilder::Tree a = { { "TAVREL.GAM", SmallRecord() },
            { "Tavrel.BMP", Bmp(BmpSpec::Solid24(SHOT_W, SHOT_H, 255, 0, 0)) } };
        for (int n : { 0, 1, 2, 4, 5 }) {
            a["PORTRT" + std::to_string(n) + ".BMP"] = Bmp(BmpSpec::Solid24(FACE, FACE, 0, 255, 0));
        }
        SaveFolderBuilder::Write(m_sRoot + "000000001-Alpha", a);
        SaveFolderBuilder::Write(m_sRoot + "000000002-Beta", { { "TAVREL.GAM", SmallRecord() } });
        const std::string sBroken = "BM" + std::string(40, '\x7f');
        SaveFolderBuilder::Write(m_sRoot + "000000003-Gamma",
            { { "TAVREL.GAM", SmallRecord() }, { "Tavrel.BMP", sBroken }, { "PORTRT0.BMP", sBroken } });
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::BPP32));
        m_pApp = g_pTavrelTessel;
        m_pLoad = std::make_unique<CScreenLoad>();
        m_pSave = std::make_unique<CScreenSave>();
        m_pApp->m_pEngineLoad = m_pLoad.get();
        m_pApp->m_pEngineSave = m_pSave.get();
        MakePanels<CUIControlButtonLoadScreenShot, CUIControlButtonLoadPortrait>(m_pLoad->m_cUIManager, FALSE);
        MakePanels<CUIControlButtonSaveScreenShot, CUIControlButtonSavePortrait>(m_pSave->m_cUIManager, TRUE);
    }

    void TearDown() override
    {
        m_pLoad->ClearGameSlots(nullptr);
        m_pSave->ClearGameSlots(nullptr);
        m_pLoad->m_cUIManager.UnInit();
        m_pSave->m_cUIManager.UnInit();
        m_pApp->m_pEngineLoad = nullptr;
        m_pApp->m_pEngineSave = nullptr;
        m_pLoad.reset();
        m_pSave.reset();
        m_bed.StopDisplay();
    }

    // Rows of a screenshot and six portraits at y = 60 x row; the save screen's name panel with its
    // screenshot and portraits at y = 300.
    template <class TShot, class TFace> static void MakePanels(CUIManager& manager, BOOL bNamePanel)
    {
        manager.m_bLoaded = TRUE;
        auto Panel = [&](DWORD nId) {
            CHU_PANEL info {};
            info.nId = nId;
            info.nWidth = 640;
            info.nHeight = 480;
            CUIPanel* p = new CUIPanel(&manager, &info);
            manager.AddPanel(p);
            return p;
        };
        auto Add = [](CUIPanel* pPanel, CUIControlButton* pButton) {
            pButton->m_rClip = RECT { 0, 0, 640, 480 };
            pPanel->AddControl(pButton);
        };
        auto Record = [](DWORD nId, LONG x, LONG y, LONG w, LONG h) {
            CHU_CONTROL_BUTTON r {};
            r.nId = nId;
            r.x = static_cast<WORD>(x);
            r.y = static_cast<WORD>(y);
            r.nWidth = static_cast<WORD>(w);
            r.nHeight = static_cast<WORD>(h);
            return r;
        };
        CUIPanel* pMain = Panel(0);
        for (DWORD nRow = 0; nRow < 4; nRow++) {
            const CHU_CONTROL_BUTTON shot = Record(1 + nRow, 10, 60 * nRow, SHOT_W, SHOT_H);
            Add(pMain, new TShot(pMain, &shot));
            for (DWORD n = 0; n < 6; n++) {
                const CHU_CONTROL_BUTTON face = Record(40 + 6 * nRow + n, 60 + 20 * n, 60 * nRow, FACE, FACE);
                Add(pMain, new TFace(pMain, &face));
            }
        }
        if (bNamePanel) {
            CUIPanel* pName = Panel(1);
            const CHU_CONTROL_BUTTON shot = Record(0, 10, 300, SHOT_W, SHOT_H);
            Add(pName, new TShot(pName, &shot));
            for (DWORD n = 0; n < 6; n++) {
                const CHU_CONTROL_BUTTON face = Record(40 + n, 60 + 20 * n, 300, FACE, FACE);
                Add(pName, new TFace(pName, &face));
            }
        }
    }

    CUIControlButton* Control(CTavrelEngine& screen, DWORD nPanel, DWORD nId)
    {
        CUIPanel* pPanel = screen.m_cUIManager.GetPanel(nPanel);
        return pPanel != nullptr ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId)) : nullptr;
    }
    // The colour at the centre of a control, drawn on a filled surface; 0 when nothing was drawn
    // there.
    uint32_t Drawn(CTavrelEngine& screen, DWORD nPanel, DWORD nId, BOOL& bResult)
    {
        CUIControlButton* pControl = Control(screen, nPanel, nId);
        EXPECT_NE(pControl, nullptr);
        m_bed.World().FillBackSurface(9);
        const VidRef::Image before = m_bed.BackSurface();
        {
            CSingleLock lock(&screen.m_cUIManager.m_csRender, TRUE);
            bResult = pControl->Render(TRUE);
        }
        const VidRef::Image after = m_bed.BackSurface();
        const RECT r = pControl->GetScreenRect();
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        return after.Get(x, y) == before.Get(x, y) ? 0 : after.Get(x, y);
    }
    INT Index(CGameSlotList& list, const char* szName)
    {
        for (INT n = 0; n < list.m_nNumGameSlots; n++) {
            if (list.m_aGameSlots[static_cast<size_t>(n)]->m_sFileName == szName) {
                return n;
            }
        }
        return -1;
    }

    CreatureTestBed m_bed;
    std::string m_sRoot;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenLoad> m_pLoad;
    std::unique_ptr<CScreenSave> m_pSave;
};

TEST_F(CScreenLoadPicturesTest, PicturesOfTheRowsAndTheNamePanel)
{
    m_pLoad->StartLoad(0);
    ASSERT_EQ(m_pLoad->m_nNumGameSlots, 3);
    m_pLoad->m_nTopGameSlot = 0;
    m_pSave->StartSave(0);
    ASSERT_EQ(m_pSave->m_nNumGameSlots, 4) << "three saves and the new-save slot";
    m_pSave->m_nTopGameSlot = 0;
    // The colours the pictures draw: each save's screenshot and portrait, the default picture.
    BOOL bDrawn = FALSE;
    const DWORD nAlpha = static_cast<DWORD>(Index(*m_pLoad, "000000001-Alpha"));
    const uint32_t nRed = Drawn(*m_pLoad, 0, 1 + nAlpha, bDrawn);
    const uint32_t nGreen = Drawn(*m_pLoad, 0, 40 + 6 * nAlpha, bDrawn);
    const DWORD nBeta = static_cast<DWORD>(Index(*m_pLoad, "000000002-Beta"));
    const uint32_t nBlue = Drawn(*m_pLoad, 0, 1 + nBeta, bDrawn);
    ASSERT_NE(nRed, 0u);
    ASSERT_NE(nGreen, 0u);
    ASSERT_NE(nBlue, 0u);
    EXPECT_NE(nRed, nBlue);
    enum EPicture { NOTHING, RED, GREEN, BLUE };
    struct SCase {
        const char* szCase;
        BOOL bSave;
        DWORD nPanel;
        const char* szRecord; // the row's record (nullptr: the id as it stands)
        DWORD nId; // the id of row 0, or the id on the name panel
        DWORD nPortrait; // 0xFF: the screenshot
        EPicture ePicture;
        BOOL bResult;
    };
    const SCase aCases[] = {
        { "a save's screenshot", FALSE, 0, "000000001-Alpha", 1, 0xFF, RED, TRUE },
        { "its sixth portrait", FALSE, 0, "000000001-Alpha", 40, 5, GREEN, TRUE },
        { "no fourth portrait: the background", FALSE, 0, "000000001-Alpha", 40, 3, NOTHING, FALSE },
        { "no screenshot: the default picture", FALSE, 0, "000000002-Beta", 1, 0xFF, BLUE, TRUE },
        { "no portraits", FALSE, 0, "000000002-Beta", 40, 0, NOTHING, FALSE },
        { "a screenshot that cannot be drawn: the default picture", FALSE, 0, "000000003-Gamma", 1, 0xFF, BLUE, TRUE },
        { "a portrait that cannot be drawn: nothing", FALSE, 0, "000000003-Gamma", 40, 0, NOTHING, FALSE },
        { "a row beyond the last record: no screenshot", FALSE, 0, nullptr, 4, 0xFF, NOTHING, FALSE },
        { "a row beyond the last record: no portrait", FALSE, 0, nullptr, 40 + 18, 0, NOTHING, FALSE },
        { "the save screen's rows as the load screen's", TRUE, 0, "000000001-Alpha", 1, 0xFF, RED, TRUE },
        { "the save screen's new-save row: no screenshot", TRUE, 0, nullptr, 4, 0xFF, NOTHING, FALSE },
        { "the save screen's new-save row: no portrait", TRUE, 0, nullptr, 40 + 18, 0, NOTHING, FALSE },
    };
    const uint32_t aColours[] = { 0, nRed, nGreen, nBlue };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CTavrelEngine& screen = c.bSave ? static_cast<CTavrelEngine&>(*m_pSave) : *m_pLoad;
        CGameSlotList& list = c.bSave ? static_cast<CGameSlotList&>(*m_pSave) : *m_pLoad;
        DWORD nId = c.nId;
        if (c.szRecord != nullptr) {
            const INT nRow = Index(list, c.szRecord);
            ASSERT_GE(nRow, 0);
            nId = c.nPortrait == 0xFF ? 1 + static_cast<DWORD>(nRow) : 40 + 6 * static_cast<DWORD>(nRow) + c.nPortrait;
        }
        BOOL bResult = FALSE;
        EXPECT_EQ(Drawn(screen, c.nPanel, nId, bResult), aColours[c.ePicture]);
        EXPECT_EQ(bResult, c.bResult);
    }
    // The pictures of Gamma that cannot be drawn are noted (and logged) once each.
    CGameSlot* pGamma = m_pLoad->GetGameSlot(Index(*m_pLoad, "000000003-Gamma"));
    EXPECT_EQ(pGamma->m_nPicturesLogged, 0x03);

    // The name panel shows the chosen record's pictures; nothing for the new-save slot.
    for (const auto& [nRecord, ePicture] : { std::make_pair(nAlpha, RED), std::make_pair(3u, NOTHING) }) {
        m_pSave->m_nPopupGameSlot = static_cast<INT>(nRecord);
        BOOL bResult = FALSE;
        EXPECT_EQ(Drawn(*m_pSave, 1, 0, bResult), aColours[ePicture]) << nRecord;
        EXPECT_EQ(Drawn(*m_pSave, 1, 40 + 1, bResult), ePicture == RED ? nGreen : 0u) << nRecord;
    }

    // The name panel's screenshot takes no double click.
    m_pSave->m_nPopupGameSlot = static_cast<INT>(nAlpha);
    Control(*m_pSave, 1, 0)->OnLButtonDoubleClick(0, 0);
    EXPECT_EQ(m_pSave->GetTopPopup(), nullptr);
    EXPECT_EQ(m_pSave->m_nPopupGameSlot, static_cast<INT>(nAlpha));
}

// The screenshots' double clicks on the load and save screens' test bed: the load screen's row loads
// its save (here one the game refuses, which rescans the list), a row beyond the list does nothing;
// the save screen's row opens the name panel for its record.
class CScreenLoadDoubleClickTest : public savetest::SaveSlotsFixture { };

TEST_F(CScreenLoadDoubleClickTest, ScreenshotsLoadAndSaveTheirRecord)
{
    using namespace savetest;
    WriteSave("000000007-Kept", savetest::GameRecord(1000, 0, {}));
    WriteSave("000000008-Gone", savetest::GameRecord(1000, 0, {}));
    CUIPanel* pLoadMain = m_pLoad->m_cUIManager.GetPanel(0);
    CUIPanel* pSaveMain = m_pSave->m_cUIManager.GetPanel(0);
    for (DWORD nId = 1; nId <= 4; nId++) {
        AddButton<CUIControlButtonLoadScreenShot>(pLoadMain, nId);
        AddButton<CUIControlButtonSaveScreenShot>(pSaveMain, nId);
    }
    m_pLoad->StartLoad(0);
    m_pApp->m_pActiveEngine = m_pLoad.get();
    ASSERT_EQ(m_pLoad->m_nNumGameSlots, 2);
    SaveFolderBuilder::Remove(SavePath("000000008-Gone"));
    OffMain([&] { static_cast<CUIControlButton*>(pLoadMain->GetControl(4))->OnLButtonDoubleClick(0, 0); });
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 2) << "beyond the list: nothing";
    OffMain([&] { static_cast<CUIControlButton*>(pLoadMain->GetControl(1))->OnLButtonDoubleClick(0, 0); });
    EXPECT_EQ(FileNames(*m_pLoad), std::vector<std::string> { "000000007-Kept" }) << "the load ran and was refused";

    m_pSave->StartSave(0);
    m_pSave->m_nTopGameSlot = 0;
    m_pApp->m_pActiveEngine = m_pSave.get();
    OffMain([&] { static_cast<CUIControlButton*>(pSaveMain->GetControl(1))->OnLButtonDoubleClick(0, 0); });
    ASSERT_NE(m_pSave->GetTopPopup(), nullptr);
    EXPECT_EQ(m_pSave->GetTopPopup()->m_nID, CScreenSave::PANEL_NAME);
    EXPECT_EQ(m_pSave->m_nPopupGameSlot, 0);
    OffMain([&] { m_pSave->OnCancelButtonClick(); });
    m_pApp->m_pActiveEngine = nullptr;
}

// The game loop rescans the save folders and moves the window while the main thread draws every
// picture of the rows.
class CScreenLoadPicturesThreadTest : public CScreenLoadPicturesTest { };

TEST_F(CScreenLoadPicturesThreadTest, PicturesDrawnWhileTheListIsRescanned)
{
    m_pLoad->StartLoad(0);
    std::atomic<bool> bDone { false };
    std::thread loop([&]() {
        for (int n = 0; n < 30; n++) {
            // As the screen's own rescans and scrolls: under the render lock.
            CSingleLock lock(&m_pLoad->m_cUIManager.m_csRender, TRUE);
            m_pLoad->RefreshGameSlots();
            m_pLoad->ScrollGameSlots(n % 2);
        }
        bDone = true;
    });
    CUIPanel* pMain = m_pLoad->m_cUIManager.GetPanel(0);
    while (!bDone) {
        CSingleLock lock(&m_pLoad->m_cUIManager.m_csRender, TRUE);
        for (DWORD nId = 1; nId <= 4; nId++) {
            pMain->GetControl(nId)->Render(TRUE);
        }
        for (DWORD nId = 40; nId < 64; nId++) {
            pMain->GetControl(nId)->Render(TRUE);
        }
        lock.Unlock();
        std::this_thread::yield();
    }
    loop.join();
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 3);
}

} // namespace
