// The area map view and the map screen's controls on a 32-bit memory back surface: the view's
// moves, clicks and drags, the note popup's right-click rules, the reveal pick, the notes toggle
// and markers, the colour choices, and the drawing (a centred small map, the fog, the green
// rectangle).
//
// The map picture "ZZVIEW" is 100 x 75 in one colour (with a one-pixel border), the view control
// 200 x 150 at (100, 50) of panel 2 (at the screen's origin), so the picture's top-left is at
// (150, 87). The area is 1066 x 800 pixels (34 x 26 visibility tiles of 3 map pixels each), the
// world view 200 x 150.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameAreaNotes.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "UiArt.h"
#include "UiTestBed.h"
#include "afx/CRect.h"

namespace {

constexpr DWORD MAP_COLOUR = 0x406080;

BamFrameSpec Frame(WORD nWidth, WORD nHeight)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, 3);
    return frame;
}

std::vector<BYTE> Flag(int nSequences)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 2));
    for (int n = 0; n < nSequences; n++) {
        bam.AddSequence({ bam.AddFrame(Frame(6, 6)), bam.AddFrame(Frame(6, 6)), bam.AddFrame(Frame(6, 6)) });
    }
    return bam.Bam();
}

class CScreenMapViewTest : public testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start(int nFlagSequences = 8, BOOL bDoubleSize = FALSE, LONG nAreaWidth = 1066)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("ZZVIEW.MOS", UiArt::Mos(100, 75, MAP_COLOUR).Bytes());
        m_pBed->Override("FLAG1.BAM", Flag(nFlagSequences));
        m_pBed->Text(4321, "Old well");
        m_pBed->Start();
        CTlkTableOverride& texts = g_pTavrelTessel->GetTlkTable()->m_cOverride;
        texts.Create("view.toh", "view.tot");
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pScreen = std::make_unique<CScreenMap>();
        g_pTavrelTessel->m_pEngineWorld = m_pWorld.get();
        g_pTavrelTessel->m_pEngineMap = m_pScreen.get();
        g_pTavrelTessel->m_pActiveEngine = m_pScreen.get();
        CUIManager& manager = m_pScreen->m_cUIManager;
        manager.m_bLoaded = TRUE;
        manager.m_bDoubleSize = bDoubleSize;
        for (DWORD nSide : { CScreenMap::PANEL_LEFT, CScreenMap::PANEL_RIGHT }) {
            CHU_PANEL side;
            side.nId = nSide;
            side.x = static_cast<WORD>(560 + 40 * nSide);
            side.nWidth = 40;
            side.nHeight = 480;
            CUIPanel* pSide = new CUIPanel(&manager, &side);
            manager.AddPanel(pSide);
            for (DWORD nControl = 0; nControl <= (nSide == 0 ? 9u : 5u); nControl++) {
                CHU_CONTROL_BUTTON button {};
                button.nId = nControl;
                button.y = static_cast<WORD>(45 * nControl);
                button.nWidth = 40;
                button.nHeight = 40;
                if (nSide == 0 && nControl < 8) {
                    pSide->AddControl(new CUIControlButton3State(pSide, &button, 1, 0));
                } else {
                    pSide->AddControl(new CUIControlButton(pSide, &button, 1, 0));
                }
            }
        }
        CHU_PANEL info;
        info.nId = CScreenMap::PANEL_MAIN;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pMain = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pMain);
        CHU_CONTROL_BUTTON record {};
        record.nId = CScreenMap::CONTROL_NOTES;
        record.x = 10;
        record.y = 400;
        record.nWidth = 20;
        record.nHeight = 20;
        m_pToggle = new CUIControlButtonMapShowNotes(m_pMain, &record);
        m_pMain->AddControl(m_pToggle);
        record.nId = CScreenMap::CONTROL_AREA_MAP;
        record.x = 100;
        record.y = 50;
        record.nWidth = 200;
        record.nHeight = 150;
        m_pView = new CUIControlButtonMapAreaMap(m_pMain, &record);
        m_pMain->AddControl(m_pView);
        CHU_CONTROL_LABEL label {};
        label.nId = CScreenMap::LABEL_AREA;
        label.y = 10;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        m_pMain->AddControl(new CUIControlLabel(m_pMain, &label));
        MakeNotePopup();

        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = g_pTavrelTessel->GetObjectGame();
        m_pArea->m_resRef = CResRef("ZZVIEW");
        m_pArea->m_cOmnara.nAreaX = nAreaWidth;
        m_pArea->m_cOmnara.nAreaY = 800;
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 200, 150);
        m_pArea->m_visibility.Init(m_pArea.get());
        // One party member standing in the area (the map shows the selected member's area).
        m_pMember = new CGameAIBase();
        m_pMember->m_pArea = m_pArea.get();
        m_pMember->m_pos = CPoint(300, 300);
        LONG id = -1;
        Game().m_cObjectArray.Add(&id, m_pMember, INFINITE);
        m_pMember->m_id = id;
        Game().m_characterPortraits[0] = id;
        Game().m_characters[0] = id;
        Game().m_nCharacters = 1;
        m_pScreen->m_nSelectedCharacter = 0;
        Game().m_bShowMapNotes = 1;
        m_pView->SetArea(m_pArea.get());
        ASSERT_TRUE(m_pView->HasArea());
        m_pView->m_nRenderCount = 0;
    }
    void Stop()
    {
        if (m_pBed == nullptr) {
            return;
        }
        g_pTavrelTessel->GetTlkTable()->m_cOverride.Close();
        m_pScreen->m_cUIManager.UnInit();
        CGameObject* pObject = nullptr;
        Game().m_cObjectArray.Delete(m_pMember->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        m_pMember->m_pArea = nullptr;
        delete m_pMember;
        Game().m_nCharacters = 0;
        g_pTavrelTessel->m_pActiveEngine = nullptr;
        g_pTavrelTessel->m_pEngineMap = nullptr;
        g_pTavrelTessel->m_pEngineWorld = nullptr;
        m_pScreen.reset();
        m_pWorld.reset();
        m_pArea.reset();
        m_pBed.reset();
    }
    void MakeNotePopup()
    {
        CUIManager& manager = m_pScreen->m_cUIManager;
        CHU_PANEL info;
        info.nId = CScreenMap::PANEL_NOTE;
        info.x = 300;
        info.y = 300;
        info.nWidth = 300;
        info.nHeight = 150;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        for (DWORD nId = 0; nId <= CScreenMap::CONTROL_NOTE_COLOR_LAST; nId++) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.x = static_cast<WORD>(20 * nId);
            record.y = 120;
            record.nWidth = 18;
            record.nHeight = 18;
            if (nId == CScreenMap::CONTROL_NOTE_EDIT) {
                CHU_CONTROL_EDIT edit {};
                edit.nId = nId;
                edit.nWidth = 200;
                edit.nHeight = 100;
                edit.nMaxLength = 200;
                pPanel->AddControl(new CUIControlEditMultiLineNote(pPanel, &edit));
            } else if (nId == 3) {
                pPanel->AddControl(new CUIControlButtonMapNoteDelete(pPanel, &record));
            } else if (nId >= CScreenMap::CONTROL_NOTE_COLOR_FIRST) {
                pPanel->AddControl(new CUIControlButtonMapNoteColor(pPanel, &record));
            } else {
                pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
            }
        }
        pPanel->SetControlsActive(FALSE);
    }

    COmnGame& Game() { return *g_pTavrelTessel->GetObjectGame(); }
    CGameAreaNotes& Notes() { return m_pArea->m_notes; }
    CUIPanel* Popup() { return m_pScreen->GetTopPopup(); }
    std::string EditText()
    {
        auto* pEdit = dynamic_cast<CUIControlEditMultiLine*>(
            m_pScreen->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE)->GetControl(CScreenMap::CONTROL_NOTE_EDIT));
        return static_cast<const char*>(pEdit->GetText());
    }
    // Explored tiles: the whole map, or none, or the tiles (x0..x1, y0..y1).
    void Explore(LONG x0, LONG y0, LONG x1, LONG y1)
    {
        CVisibilityMap& map = m_pArea->m_visibility;
        map.UnexploreAll();
        for (LONG y = y0; y <= y1; y++) {
            for (LONG x = x0; x <= x1; x++) {
                map.m_pMap[y * map.m_nWidth + x].fetch_or(0x8000);
            }
        }
    }
    CPoint ViewAt()
    {
        return CPoint(m_pView->m_rView.left, m_pView->m_rView.top);
    }
    void Draw()
    {
        m_pBed->Fill(UiTestBed::SENTINEL);
        m_pView->m_rClip = m_pView->GetScreenRect();
        m_pView->m_nRenderCount = 1;
        m_pView->Render(TRUE);
        m_pView->m_nRenderCount = 0;
    }
    DWORD Pixel(LONG x, LONG y) { return m_pBed->Pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenMap> m_pScreen;
    std::unique_ptr<CGameArea> m_pArea;
    CUIPanel* m_pMain = nullptr;
    CGameAIBase* m_pMember = nullptr;
    CUIControlButtonMapAreaMap* m_pView = nullptr;
    CUIControlButtonMapShowNotes* m_pToggle = nullptr;
};

// Moves of the world view: clamped to the area, a narrow area centred, a click without a drag
// centres the view on the point, a drag keeps the grabbed point under the mouse.
TEST_F(CScreenMapViewTest, ViewMovesClicksAndDrags)
{
    const struct {
        const char* szCase;
        CPoint pt;
        CPoint view;
    } moves[] = {
        { "inside", { 300, 200 }, { 300, 200 } },
        { "before the area", { -40, -9 }, { 0, 0 } },
        { "beyond the area", { 5000, 5000 }, { 1066 - 200 - 1, 800 - 150 - 1 } },
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.szCase);
        m_pView->MoveView(c.pt);
        EXPECT_EQ(ViewAt(), c.view);
    }
    // While a repaint is pending only the pending point changes (decision: all under the lock).
    m_pView->m_nRenderCount = 1;
    m_pView->MoveView(CPoint(10, 10));
    EXPECT_EQ(ViewAt(), CPoint(1066 - 201, 800 - 151));
    EXPECT_EQ(m_pView->m_ptViewPending, CPoint(10, 10));
    m_pView->m_nRenderCount = 0;

    // Clicks: map pixels beside the picture count as its edge.
    const struct {
        POINT ptPanel;
        CPoint area; // ScreenToArea
    } clicks[] = {
        { { 150, 87 }, { 0, 0 } },
        { { 120, 60 }, { 0, 0 } },
        { { 200, 117 }, { 50 * 32 / 3, 30 * 32 / 3 } },
        { { 299, 199 }, { 100 * 32 / 3, 75 * 32 / 3 } },
    };
    for (const auto& c : clicks) {
        EXPECT_EQ(m_pView->ScreenToArea(c.ptPanel.x, c.ptPanel.y), c.area);
    }
    m_pView->OnLButtonDown(200, 117);
    m_pView->OnLButtonUp(200, 117);
    EXPECT_EQ(ViewAt(), CPoint(533 - 100, 320 - 75)) << "centred on the click";

    // A press inside the view rectangle and a drag: the grabbed point follows the mouse.
    m_pArea->m_cOmnara.SetViewPosition(ViewAt().x, ViewAt().y, TRUE);
    const CPoint grab = m_pView->ScreenToArea(200, 117);
    m_pView->OnLButtonDown(200, 117);
    ASSERT_EQ(m_pView->m_bDragging, 1);
    m_pView->OnMouseMove(210, 127);
    const CPoint moved = m_pView->ScreenToArea(210, 127);
    EXPECT_EQ(ViewAt(), CPoint(433 + moved.x - grab.x, 245 + moved.y - grab.y));
    m_pView->OnLButtonUp(210, 127);
    EXPECT_EQ(m_pView->m_bDragging, 0);
}

TEST_F(CScreenMapViewTest, ANarrowAreaKeepsTheViewCentredAndDoubleSizeConvertsBack)
{
    Stop();
    Start(8, FALSE, 150);
    for (CPoint pt : { CPoint(0, 0), CPoint(100, 100), CPoint(-50, 400) }) {
        m_pView->MoveView(pt);
        EXPECT_EQ(ViewAt().x, (150 - 200 - 1) / 2) << pt.x;
    }
    Stop();
    Start(8, TRUE);
    // Every map coordinate doubles; a map point converts back within 32/3 area pixels.
    EXPECT_EQ(m_pView->GetMapOrigin(), CPoint(m_pView->m_nX + (m_pView->m_nWidth - 200) / 2,
                                           m_pView->m_nY + (m_pView->m_nHeight - 150) / 2))
        << "the doubled picture centred";
    for (LONG v = 0; v < 1066; v += 37) {
        const LONG map = v * 3 / 32 * 2;
        const LONG back = m_pView->MapToArea(CPoint(map, 0)).x;
        EXPECT_LE(v - back, 32 / 3 + 1) << v;
        EXPECT_GE(v - back, 0) << v;
    }
}

// Right clicks on the map open the note popup only on explored ground with notes shown and no
// pick pending; a note's cell shows its text, and Delete removes it; on a new note's popup
// Delete removes nothing.
TEST_F(CScreenMapViewTest, RightClickRulesAndDelete)
{
    Explore(0, 0, 10, 10);
    Notes().SetNote("ZZVIEW", 100, 100, "Old well", 0, STRREF(-1));
    ASSERT_EQ(Notes().GetCount(), 1u);
    const LONG nNote = static_cast<LONG>(Notes().m_lNotes.front().m_markerId);
    const struct {
        const char* szCase;
        POINT pt; // panel point
        BOOL bNotesShown;
        BOOL bPick;
        BOOL bOpens;
        const char* szText;
        LONG nEdited;
    } cases[] = {
        { "unexplored ground", { 240, 150 }, TRUE, FALSE, FALSE, "", -1 },
        { "notes hidden", { 155, 92 }, FALSE, FALSE, FALSE, "", -1 },
        { "a pick pending", { 155, 92 }, TRUE, TRUE, FALSE, "", -1 },
        { "a note's cell", { 159, 96 }, TRUE, FALSE, TRUE, "Old well", nNote },
        { "an empty cell", { 175, 100 }, TRUE, FALSE, TRUE, "", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Game().m_bShowMapNotes = c.bNotesShown ? 1 : 0;
        m_pScreen->m_nPickSourceId = c.bPick ? 77 : -1;
        m_pView->OnRButtonClick(c.pt.x, c.pt.y);
        EXPECT_EQ(Popup() != nullptr, c.bOpens);
        if (Popup() != nullptr) {
            EXPECT_EQ(EditText(), c.szText);
            EXPECT_EQ(Notes().m_nEditNoteId, c.nEdited);
            // Delete: the edited note goes; on a new note's popup nothing goes.
            dynamic_cast<CUIControlButton*>(m_pScreen->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE)->GetControl(3))
                ->OnLButtonClick(0, 0);
            EXPECT_EQ(Popup(), nullptr);
            EXPECT_EQ(Notes().GetCount(), c.nEdited == -1 ? 1u : 0u);
            if (c.nEdited != -1) {
                Notes().SetNote("ZZVIEW", 100, 100, "Old well", 0, STRREF(-1));
            }
        }
    }
    m_pScreen->m_nPickSourceId = -1;
}

// A pending reveal pick: on unexplored ground only when the request allows it; then back to the
// world screen with the pick cleared and the view centred on it.
TEST_F(CScreenMapViewTest, ARevealPickOnUnexploredGroundOnlyWhenAllowed)
{
    Explore(0, 0, 5, 5);
    const struct {
        POINT pt;
        BYTE bAnywhere;
        BOOL bPlaced;
    } cases[] = {
        { { 250, 150 }, 0, FALSE },
        { { 250, 150 }, 1, TRUE },
        { { 152, 89 }, 0, TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pt.x + c.bAnywhere);
        g_pTavrelTessel->m_pActiveEngine = m_pScreen.get();
        m_pScreen->m_nPickSourceId = 0x7777;
        m_pScreen->m_nPickDuration = 30;
        m_pScreen->m_nPickParameter = c.bAnywhere;
        m_pView->OnLButtonClick(c.pt.x, c.pt.y);
        EXPECT_EQ(m_pScreen->m_nPickSourceId == -1, c.bPlaced);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine == m_pWorld.get(), c.bPlaced);
    }
    m_pScreen->m_nPickSourceId = -1;
}

// The notes toggle twice restores the markers of explored places; a hidden marker neither draws
// nor changes the label nor opens the popup; colour choices beyond "FLAG1"'s sequences are inert.
TEST_F(CScreenMapViewTest, NotesToggleMarkersAndColourChoices)
{
    Explore(0, 0, 10, 10);
    Notes().SetNote("ZZVIEW", 100, 100, "Old well", 3u << 16, STRREF(-1));
    Notes().SetNote("ZZVIEW", 900, 700, "Far", 0, STRREF(-1));
    m_pView->RefreshNoteMarkers(TRUE);
    auto* pNear = dynamic_cast<CUIControlButtonMapNote*>(m_pMain->GetControl(11));
    auto* pFar = dynamic_cast<CUIControlButtonMapNote*>(m_pMain->GetControl(12));
    ASSERT_NE(pNear, nullptr);
    ASSERT_NE(pFar, nullptr);
    EXPECT_TRUE(pNear->m_bShown);
    EXPECT_FALSE(pFar->m_bShown) << "on unexplored ground";
    for (int n = 0; n < 2; n++) {
        m_pToggle->OnLButtonClick(0, 0);
        EXPECT_EQ(Game().m_bShowMapNotes, n == 0 ? 0 : 1);
        EXPECT_EQ(pNear->m_bShown.load(), n == 0 ? 0 : 1);
        EXPECT_EQ(m_pToggle->m_bSelected.load(), n == 0 ? FALSE : TRUE);
    }
    // The hidden marker: no drawing, no label, no popup.
    m_pScreen->SetMapText(static_cast<STRREF>(-1));
    const STRREF strLabel = m_pScreen->m_strMapLabel;
    pFar->OnMouseMove(0, 0);
    pFar->OnRButtonClick(0, 0);
    EXPECT_FALSE(pFar->Render(TRUE));
    EXPECT_EQ(m_pScreen->m_strMapLabel, strLabel);
    EXPECT_EQ(Popup(), nullptr);
    // The shown one: its text in the label, its popup with its colour chosen.
    pNear->OnMouseMove(0, 0);
    EXPECT_EQ(m_pScreen->m_strMapLabel, Notes().GetStrRef(11));
    pNear->OnRButtonClick(pNear->m_nX + 1, pNear->m_nY + 1);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(EditText(), "Old well");
    auto* pChoice = dynamic_cast<CUIControlButton3State*>(Popup()->GetControl(CScreenMap::CONTROL_NOTE_COLOR_FIRST + 3));
    EXPECT_TRUE(pChoice->m_bSelected.load());
    m_pScreen->OnCancelButtonClick();

    Stop();
    Start(5);
    CUIPanel* pPopup = m_pScreen->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE);
    for (DWORD nId = CScreenMap::CONTROL_NOTE_COLOR_FIRST; nId <= CScreenMap::CONTROL_NOTE_COLOR_LAST; nId++) {
        auto* p = dynamic_cast<CUIControlButtonMapNoteColor*>(pPopup->GetControl(nId));
        EXPECT_EQ(p->m_bValid, nId - CScreenMap::CONTROL_NOTE_COLOR_FIRST < 5) << nId;
    }
    auto* pInvalid = dynamic_cast<CUIControlButtonMapNoteColor*>(pPopup->GetControl(10));
    Notes().m_nColor = 2;
    pInvalid->OnLButtonClick(0, 0);
    EXPECT_EQ(Notes().m_nColor, 2);
    EXPECT_FALSE(pInvalid->OnLButtonDown(0, 0));
    auto* pValid = dynamic_cast<CUIControlButtonMapNoteColor*>(pPopup->GetControl(8));
    pValid->OnLButtonClick(0, 0);
    EXPECT_EQ(Notes().m_nColor, 4);
    EXPECT_TRUE(pValid->m_bSelected.load());
}

// The drawing on the back surface: the picture centred and nothing outside it; the fog over
// unexplored tiles (3 map pixels a cell, 6 at double size); the green rectangle of the world view,
// along the whole map when the area is narrower than the view.
TEST_F(CScreenMapViewTest, TheMapFogAndGreenRectangleOnTheBackSurface)
{
    m_pView->m_rView = CRect(320, 320, 520, 470); // map (30, 30)-(48, 44)
    const struct {
        const char* szCase;
        int nExplored; // 0 none, 1 all, 2 the tiles 0-9 x 0-9
        POINT ptMap; // a point inside the picture
        BOOL bDark;
    } cases[] = {
        { "fully explored", 1, { 10, 10 }, FALSE },
        { "nothing explored", 0, { 10, 10 }, TRUE },
        { "explored corner, inside", 2, { 10, 10 }, FALSE },
        { "explored corner, beyond", 2, { 60, 60 }, TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        if (c.nExplored == 0) {
            m_pArea->m_visibility.UnexploreAll();
        } else if (c.nExplored == 1) {
            m_pArea->m_visibility.ExploreAll();
        } else {
            Explore(0, 0, 9, 9);
        }
        Draw();
        EXPECT_EQ(Pixel(149, 100), UiTestBed::SENTINEL & 0xFFFFFF) << "left of the picture";
        EXPECT_EQ(Pixel(160, 163), UiTestBed::SENTINEL & 0xFFFFFF) << "below the picture";
        const DWORD nPixel = Pixel(150 + c.ptMap.x, 87 + c.ptMap.y);
        EXPECT_NE(nPixel, UiTestBed::SENTINEL & 0xFFFFFF);
        EXPECT_EQ(nPixel < 0x101010, c.bDark) << std::hex << nPixel;
        // The green rectangle's top edge.
        const DWORD nEdge = Pixel(150 + 35, 87 + 30);
        EXPECT_GT((nEdge >> 8) & 0xFF, 0xC0u) << std::hex << nEdge;
        EXPECT_LT(nEdge & 0xFF, 0x40u) << std::hex << nEdge;
    }

    // A narrow area: the view's left edge is negative, the rectangle runs along the map's width.
    m_pArea->m_visibility.ExploreAll();
    m_pView->m_rView = CRect(-25, 100, 175, 250);
    Draw();
    const DWORD nLeft = Pixel(150, 87 + 9);
    EXPECT_GT((nLeft >> 8) & 0xFF, 0xC0u) << std::hex << nLeft;
}

// Whether point (col, row) of an n x n fog cell is dark for the low four bits of its tile code
// (bit 0 the tile unexplored, 1 the one below, 2 below right, 3 right): two triangles, a corner
// cut off, or the whole cell.
bool FogDark(BYTE nCode, LONG n, LONG col, LONG row)
{
    switch (nCode & 0x0F) {
    case 7:
        return row >= col;
    case 11:
        return col + row < n;
    case 13:
        return col >= row;
    case 14:
        return col + row > n * n / 9;
    case 15:
        return true;
    default:
        return false;
    }
}

// The fog pixel for pixel: inside the clip every pixel of the picture is the fog's colour where
// its cell's code darkens it and what the explored map shows there elsewhere; outside the clip
// nothing changes. The exploration is drawn at random, so that every code appears; the cells
// overhang the picture's right and bottom edges, and the cut clips end inside cells.
TEST_F(CScreenMapViewTest, TheFogFollowsTheCellRulesPixelForPixel)
{
    const struct {
        const char* szCase;
        BOOL bDoubleSize;
        RECT rCut; // the clip, from the picture's top-left; all 0: the whole control
    } cases[] = {
        { "whole control", FALSE, { 0, 0, 0, 0 } },
        { "cut clip", FALSE, { 4, 5, 61, 38 } },
        { "double size", TRUE, { 0, 0, 0, 0 } },
        { "double size, cut clip", TRUE, { 7, 2, 131, 95 } },
    };
    unsigned nSeed = 88;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Stop();
        Start(8, c.bDoubleSize);
        // The world view's rectangle far off the map, so that only the picture and the fog show.
        m_pView->m_rView = CRect(100000, 100000, 100200, 100150);
        const LONG f = c.bDoubleSize ? 2 : 1;
        const LONG n = 3 * f;
        const CPoint origin = m_pView->GetMapOrigin();
        const CRect rPicture(origin.x, origin.y, origin.x + std::min<LONG>(100 * f, 200), origin.y + std::min<LONG>(75 * f, 150));
        const CRect rControl = m_pView->GetScreenRect();
        const bool bWhole = c.rCut.right == 0;
        const CRect rClip = bWhole ? rControl
                                   : CRect(rPicture.left + c.rCut.left, rPicture.top + c.rCut.top,
                                       rPicture.left + c.rCut.right, rPicture.top + c.rCut.bottom);
        CRect rDirty;
        rDirty.IntersectRect(&rClip, &rPicture);
        const auto draw = [&] {
            m_pBed->Fill(UiTestBed::SENTINEL);
            m_pView->m_rClip = rClip;
            m_pView->m_nRenderCount = 1;
            m_pView->Render(TRUE);
            m_pView->m_nRenderCount = 0;
        };
        CVisibilityMap& map = m_pArea->m_visibility;
        map.ExploreAll();
        draw();
        std::vector<DWORD> aExplored;
        for (LONG y = rControl.top; y < rControl.bottom; y++) {
            for (LONG x = rControl.left; x < rControl.right; x++) {
                aExplored.push_back(Pixel(x, y));
            }
        }
        std::srand(nSeed++);
        for (LONG t = 0; t < map.m_nWidth * map.m_nHeight; t++) {
            map.m_pMap[t].store((std::rand() & 1) != 0 ? 0x8000 : 0);
        }
        draw();
        const COLORREF rgbFog = g_pTessel->GetCurrentVideoMode()->ApplyBrightnessContrast(RGB(0x03, 0x01, 0x03));
        const DWORD nFog = (GetRValue(rgbFog) << 16) | (GetGValue(rgbFog) << 8) | GetBValue(rgbFog);
        int nWrong = 0;
        int nDark = 0;
        std::string sFirst;
        size_t i = 0;
        for (LONG y = rControl.top; y < rControl.bottom; y++) {
            for (LONG x = rControl.left; x < rControl.right; x++, i++) {
                DWORD nExpected = aExplored[i];
                const LONG col = (x - origin.x) / n;
                const LONG row = (y - origin.y) / n;
                if (rDirty.PtInRect(CPoint(x, y)) && col < map.m_nWidth && row < map.m_nHeight
                    && FogDark(map.GetTileCode(row * map.m_nWidth + col), n, (x - origin.x) % n, (y - origin.y) % n)) {
                    nExpected = nFog;
                    nDark++;
                }
                if (Pixel(x, y) != nExpected && nWrong++ == 0) {
                    sFirst = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        EXPECT_EQ(nWrong, 0) << "first at " << sFirst;
        EXPECT_GT(nDark, 0);
        EXPECT_LT(nDark, rDirty.Width() * rDirty.Height());
    }
}

TEST_F(CScreenMapViewTest, DoubleSizeFogCellsAreSixPixels)
{
    Stop();
    Start(8, TRUE);
    Explore(0, 0, 33, 25);
    // Tile (5, 5) alone unexplored, with its neighbours explored: its cell shows no full square,
    // only its own triangle rules; tiles 20.. unexplored as a block: a full 6 x 6 cell.
    CVisibilityMap& map = m_pArea->m_visibility;
    for (LONG y = 20; y < 26; y++) {
        for (LONG x = 20; x < 34; x++) {
            map.m_pMap[y * map.m_nWidth + x].fetch_and(static_cast<WORD>(~0x8000));
        }
    }
    Draw();
    const CPoint origin = m_pView->GetMapOrigin();
    for (LONG d = 0; d < 6; d++) {
        EXPECT_LT(Pixel(origin.x + 21 * 6 + d, origin.y + 21 * 6 + d), 0x101010u) << d;
    }
    EXPECT_GT(Pixel(origin.x + 10 * 6 + 3, origin.y + 10 * 6 + 3), 0x101010u);
}

// The map drawn frame after frame on a drawing thread, as the main thread draws it, while the
// test's thread plays the game loop: it drags the view, moves the party member (its marker's
// refresh), adds, changes and removes notes, and toggles the notes. The draws end when the game
// loop is done (no timing is relied on).
// A party member's walk marks its own marker for redrawing and its jump every member's, while
// the area map is the active screen and, outside a session, does not pause the game.
TEST_F(CScreenMapViewTest, PartyMovesMarkTheirMarkersForRedrawing)
{
    CGameSprite sprite;
    LONG id = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(Game().m_cObjectArray.Add(&id, &sprite, INFINITE), CGameObjectArray::SUCCESS);
    sprite.m_id = id;
    Game().m_characterPortraits[1] = id;
    Game().m_nCharacters = 3;
    const struct {
        const char* szWhat;
        BOOL bWholeParty;
        DWORD bPausingMap;
        BOOL bMapActive;
        BYTE nMask;
    } aCases[] = {
        { "a walk", FALSE, 0, TRUE, 0x02 },
        { "a jump", TRUE, 0, TRUE, 0x07 },
        { "the map pauses the game", TRUE, 1, TRUE, 0 },
        { "another screen is up", TRUE, 0, FALSE, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pView->m_nMovedMembers = 0;
        Game().m_cOptions.m_bPausingMap = c.bPausingMap;
        g_pTavrelTessel->m_pActiveEngine = c.bMapActive ? static_cast<CEngine*>(m_pScreen.get()) : m_pWorld.get();
        sprite.MarkMapMarkersMoved(c.bWholeParty);
        EXPECT_EQ(m_pView->m_nMovedMembers.load(), c.nMask);
    }
    g_pTavrelTessel->m_pActiveEngine = m_pScreen.get();
    Game().m_cOptions.m_bPausingMap = 0;
    m_pView->m_nMovedMembers = 0;
    Game().m_characterPortraits[1] = -1;
    Game().m_nCharacters = 1;
    Game().m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
}

TEST_F(CScreenMapViewTest, ThreadDrawsTheMapWhileTheGameLoopDragsMovesMarkersAndAddsNotes)
{
    m_pArea->m_visibility.ExploreAll();
    m_pMain->SetActive(TRUE);
    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            m_pView->InvalidateRect();
            m_pScreen->m_cUIManager.Render();
            nFrames++;
        }
    });
    CGameObjectArray& objects = Game().m_cObjectArray;
    for (int nRound = 0; nRound < 12; nRound++) {
        m_pArea->m_cOmnara.SetViewPosition(100 + nRound, 100, TRUE);
        m_pView->OnLButtonDown(170 + nRound % 5, 110);
        m_pView->OnMouseMove(180 + nRound % 7, 120);
        m_pView->ActivateToolTip(TRUE);
        m_pView->OnLButtonUp(180, 120);
        CGameObject* pObject = nullptr;
        if (objects.GetDeny(m_pMember->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
            m_pMember->m_pos = CPoint(200 + 10 * nRound, 300);
            objects.ReleaseDeny(m_pMember->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        m_pView->m_nMovedMembers.fetch_or(1);
        for (int n = 0; n < CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS; n++) {
            m_pView->ActivateToolTip(FALSE);
        }
        const WORD x = static_cast<WORD>(50 + 23 * nRound);
        Notes().SetNote("ZZVIEW", x, 200, "Well", static_cast<DWORD>(nRound % 8) << 16, STRREF(-1));
        Notes().AddNoteStrRef(4321, x, 400);
        if (nRound % 3 == 0) {
            Notes().SetNote("ZZVIEW", x, 200, "", 0, STRREF(-1));
        }
        if (nRound % 5 == 0) {
            m_pToggle->OnLButtonClick(0, 0);
        }
        m_pView->StartMarkerRefresh();
    }
    bDone = TRUE;
    draw.join();
    EXPECT_GT(nFrames.load(), 0);
    EXPECT_EQ(m_pView->m_nMovedMembers.load() & 1, 0);
}

} // namespace
