// Tests of the interface manager, its panels and the control base on the test bed: loading a
// layout, panel order and placement, input routing with the capture kinds, tooltip timing, and
// what a frame repaints (dirty areas, the viewport overlap, forced controls, shading).
#include "CUIManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CTestCallLog.h"
#include "CUIControlButton.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidPoly.h"
#include "ChuBuilder.h"
#include "ErrLogCapture.h"
#include "RecordingGL.h"
#include "UiArt.h"
#include "UiProbeControl.h"
#include "UiTestBed.h"

namespace {

// The layout most tests load: panel 1 over the whole interface (bottom), panel 2 at (100, 100),
// 200 x 100, with the mosaic BG2, panel 3 at (400, 300), 100 x 50, with BG3.
std::vector<BYTE> StandardLayout()
{
    ChuBuilder chu;
    chu.Panel(1, 0, 0, 640, 480);
    chu.Panel(2, 100, 100, 200, 100, "BG2");
    chu.Panel(3, 400, 300, 100, 50, "BG3");
    return chu.Bytes();
}

class CUIManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Override("UITEST.CHU", StandardLayout());
        m_bed.Override("BG2.MOS", UiArt::Mos(200, 100, 0x3050A0).Bytes());
        m_bed.Override("BG3.MOS", UiArt::Mos(100, 50, 0xA05030).Bytes());
        m_bed.Start();
        m_bed.Load("UITEST");
        ASSERT_TRUE(Manager().m_bLoaded);
        m_bed.SetToolTipDelay(0x7FFFFFFF);
        CTestCallLog::Clear();
    }

    CUIManager& Manager() { return m_bed.Manager(); }
    CUIPanel* Panel(DWORD nId) { return Manager().GetPanel(nId); }

    UiProbeControl* Probe(DWORD nPanel, DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nFlags = 0)
    {
        return UiProbeControl::Add(Panel(nPanel), nId, x, y, nWidth, nHeight, &m_log, nFlags);
    }

    // Panel order as ids, head first.
    std::vector<DWORD> Order()
    {
        std::vector<DWORD> aIds;
        POSITION pos = Manager().m_lPanels.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(static_cast<CUIPanel*>(Manager().m_lPanels.GetNext(pos))->m_nID);
        }
        return aIds;
    }

    // The background of a panel as the panel draws it, clipped to a screen rectangle.
    static void DrawBackground(const char* szMosaic, POINT ptOrigin, RECT rClip)
    {
        CVidMosaic mos;
        mos.m_cResMosaic.SetResRef(CResRef(szMosaic), FALSE, FALSE);
        RECT rSource = rClip;
        OffsetRect(&rSource, -ptOrigin.x, -ptOrigin.y);
        mos.Render(0, ptOrigin.x, ptOrigin.y, rSource, rClip, 1, FALSE);
    }

    // A flat rectangle, as the probe draws it.
    static void FillRect(RECT r, DWORD nColour)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
        ASSERT_TRUE(pMode->LockSurface(0, &desc, &r));
        for (LONG y = 0; y < r.bottom - r.top; y++) {
            DWORD* pRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
            for (LONG x = 0; x < r.right - r.left; x++) {
                pRow[x] = nColour;
            }
        }
        pMode->UnLockSurface(0, desc.lpSurface);
    }

    // The checkerboard shade over a screen rectangle.
    static void DrawShade(RECT r)
    {
        CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
        const WORD w = static_cast<WORD>(r.right - r.left);
        const WORD h = static_cast<WORD>(r.bottom - r.top);
        CVIDPOLY_VERTEX aVertices[4] = { { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
        CVidPoly poly;
        poly.SetPoly(aVertices, static_cast<SHORT>(4));
        ASSERT_TRUE(pMode->BKLock(r));
        pMode->BKRenderPolygon(&poly, RECT { 0, 0, w, h }, 0xFF000000, 2, POINT { r.left, r.top });
        pMode->BKUnlock();
    }

    UiTestBed m_bed;
    std::vector<std::string> m_log;
};

// Loading: panels with flag 2 are not made; a missing layout or one the reader refuses leaves
// the manager unloaded with one log line naming it, and an unloaded manager ignores everything.
TEST(CUIManagerLoadTest, LoadingMakesThePanelsOrLeavesTheManagerUnloaded)
{
    {
        UiTestBed bed;
        ChuBuilder chu;
        chu.Panel(0, 10, 20, 100, 50).Panel(1, 0, 0, 50, 50, "", 2).Panel(2, 0, 0, 50, 50, "", 1);
        bed.Override("GOOD.CHU", chu.Bytes());
        std::vector<BYTE> aShort = chu.Bytes();
        aShort.resize(12);
        bed.Override("SHORT.CHU", aShort);
        std::vector<BYTE> aPanelsPast = chu.Bytes();
        aPanelsPast[8] = 200; // 200 panels
        bed.Override("PAST.CHU", aPanelsPast);
        bed.Start();

        bed.Load("GOOD");
        CUIManager& manager = bed.Manager();
        EXPECT_TRUE(manager.m_bLoaded);
        EXPECT_NE(manager.GetPanel(0), nullptr);
        EXPECT_EQ(manager.GetPanel(1), nullptr);
        ASSERT_NE(manager.GetPanel(2), nullptr);
        EXPECT_EQ(manager.GetPanel(2)->m_nFlags, 1);
        EXPECT_EQ(manager.GetPanel(0)->m_ptOrigin.x, 10);
        EXPECT_EQ(manager.GetPanel(0)->m_size.cy, 50);
        manager.UnInit();

        for (const char* szName : { "NOSUCH", "SHORT", "PAST" }) {
            SCOPED_TRACE(szName);
            ErrLogCapture log;
            bed.Load(szName);
            EXPECT_FALSE(manager.m_bLoaded);
            const std::string sLine = std::string("Interface layout ") + szName + " not loaded";
            const std::string sText = log.NewText();
            const size_t nFirst = sText.find(sLine);
            EXPECT_NE(nFirst, std::string::npos) << sText;
            EXPECT_EQ(sText.find(sLine, nFirst + 1), std::string::npos) << sText;
            EXPECT_EQ(manager.GetPanel(0), nullptr);
            CHU_PANEL info;
            info.nWidth = 10;
            info.nHeight = 10;
            manager.AddPanel(&info);
            EXPECT_TRUE(manager.m_lPanels.IsEmpty());
            bed.Fill(UiTestBed::SENTINEL);
            bed.Press(20, 20);
            bed.Key('A');
            bed.Tick(3);
            manager.InvalidateRect(NULL);
            bed.Frame();
            EXPECT_EQ(bed.FrameEquals([] {}, "unloaded"), "");
        }
    }
}

// AddPanel, MovePanelAfter, SetOffset and the double size.
TEST_F(CUIManagerTest, PanelListOrderPlacementAndDoubleSize)
{
    EXPECT_EQ(Order(), (std::vector<DWORD> { 1, 2, 3 }));
    const struct {
        DWORD nId, nAfter;
        std::vector<DWORD> aExpected;
    } moves[] = {
        { 99, 1, { 1, 2, 3 } },
        { 1, 99, { 1, 2, 3 } },
        { 1, 2, { 2, 1, 3 } },
        { 3, 2, { 2, 3, 1 } },
        { 2, 2, { 2, 3, 1 } },
    };
    for (const auto& m : moves) {
        Manager().MovePanelAfter(m.nId, m.nAfter);
        EXPECT_EQ(Order(), m.aExpected) << m.nId << " after " << m.nAfter;
    }

    CHU_PANEL info;
    info.nId = 7;
    info.x = 10;
    info.y = 20;
    info.nWidth = 0;
    info.nHeight = 50;
    Manager().AddPanel(&info);
    EXPECT_EQ(Panel(7), nullptr);
    info.nWidth = 100;
    info.nHeight = 0;
    Manager().AddPanel(&info);
    EXPECT_EQ(Panel(7), nullptr);
    info.nHeight = 50;
    Manager().AddPanel(&info);
    ASSERT_NE(Panel(7), nullptr);
    EXPECT_EQ(Order().back(), 7u);

    Manager().SetOffset(POINT { 80, 60 });
    EXPECT_EQ(Panel(7)->m_ptOrigin.x, 90);
    EXPECT_EQ(Panel(7)->m_ptOrigin.y, 80);
    EXPECT_EQ(Panel(7)->m_ptBase.x, 10);
    Manager().SetOffset(POINT { 0, 0 });
    EXPECT_EQ(Panel(7)->m_ptOrigin.x, 10);

    // At double size the record's placement doubles, for panels and controls.
    CUIManager doubled;
    doubled.m_bLoaded = TRUE;
    doubled.m_bDoubleSize = TRUE;
    doubled.AddPanel(&info);
    CUIPanel* pDoubled = doubled.GetPanel(7);
    ASSERT_NE(pDoubled, nullptr);
    EXPECT_EQ(pDoubled->m_ptOrigin.x, 20);
    EXPECT_EQ(pDoubled->m_ptOrigin.y, 40);
    EXPECT_EQ(pDoubled->m_size.cx, 200);
    EXPECT_EQ(pDoubled->m_size.cy, 100);
    UiProbeControl* pControl = UiProbeControl::Add(pDoubled, 5, 7, 9, 30, 11, nullptr);
    EXPECT_EQ(pControl->m_nX, 14);
    EXPECT_EQ(pControl->m_nY, 18);
    EXPECT_EQ(pControl->m_nWidth, 60);
    EXPECT_EQ(pControl->m_nHeight, 22);

    // The viewport union.
    Manager().SetViewport(RECT { 0, 0, 100, 100 });
    Manager().SetViewport(RECT { 50, 50, 200, 80 });
    const RECT rUnion = Manager().m_rViewportUnion;
    EXPECT_EQ(rUnion.left, 0);
    EXPECT_EQ(rUnion.top, 0);
    EXPECT_EQ(rUnion.right, 200);
    EXPECT_EQ(rUnion.bottom, 100);
}

// Hit tests of the panel and its controls, and the order in which overlapping controls are
// offered a press.
TEST_F(CUIManagerTest, HitTestsIncludeTheControlEdgesButNotThePanelEdges)
{
    UiProbeControl* pControl = Probe(2, 10, 10, 10, 40, 20);
    CUIPanel* pPanel = Panel(2);
    const struct {
        POINT pt;
        BOOL bControl;
        BOOL bPanel;
    } points[] = {
        { { 110, 110 }, TRUE, TRUE },
        { { 150, 130 }, TRUE, TRUE },
        { { 151, 130 }, FALSE, TRUE },
        { { 150, 131 }, FALSE, TRUE },
        { { 109, 115 }, FALSE, TRUE },
        { { 299, 199 }, FALSE, TRUE },
        { { 300, 150 }, FALSE, FALSE },
        { { 299, 200 }, FALSE, FALSE },
        { { 99, 150 }, FALSE, FALSE },
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "(" << p.pt.x << ", " << p.pt.y << ")");
        EXPECT_EQ(pPanel->IsOver(p.pt), p.bPanel);
        m_log.clear();
        EXPECT_EQ(pPanel->OnLButtonDown(p.pt), p.bControl);
        EXPECT_EQ(m_log.size(), p.bControl ? 1u : 0u);
    }

    // Two overlapping controls: the one added last first; a FALSE answer falls to the lower one.
    UiProbeControl* pUpper = Probe(2, 11, 20, 15, 40, 20);
    for (BOOL bUpperTakes : { TRUE, FALSE }) {
        pUpper->m_bTakePress = bUpperTakes;
        m_log.clear();
        EXPECT_TRUE(pPanel->OnLButtonDown(POINT { 125, 120 }));
        const std::vector<std::string> aExpected = bUpperTakes
            ? std::vector<std::string> { "11 OnLButtonDown 25 20" }
            : std::vector<std::string> { "11 OnLButtonDown 25 20", "10 OnLButtonDown 25 20" };
        EXPECT_EQ(m_log, aExpected);
    }
    (void)pControl;
}

// Input routing with the capture kinds, panel order and the hidden flag.
TEST_F(CUIManagerTest, InputFollowsTheCaptureKindsAndThePanelOrder)
{
    // Panel 2 (top) at (100, 100): B and C. Panel 1 (bottom): E, D and L under B.
    UiProbeControl* pL = Probe(1, 14, 110, 110, 40, 20);
    UiProbeControl* pE = Probe(1, 12, 300, 300, 100, 20);
    UiProbeControl* pD = Probe(1, 13, 0, 0, 50, 50);
    UiProbeControl* pB = Probe(2, 10, 10, 10, 40, 20);
    UiProbeControl* pC = Probe(2, 11, 60, 10, 40, 20);
    pB->m_nCaptureOnPress = CUIManager::CAPTURE_LBUTTON;
    pC->m_nCaptureOnPress = CUIManager::CAPTURE_LBUTTON;
    pE->m_bDropKeyboardOnPress = TRUE;

    const struct {
        const char* szCase;
        std::function<void()> setUp;
        std::function<void()> act;
        std::vector<std::string> aExpected;
        UiProbeControl* pCaptureAfter;
    } cases[] = {
        { "right capture blocks a left press",
            [&] { Manager().SetCapture(pB, CUIManager::CAPTURE_RBUTTON); },
            [&] { m_bed.Press(170, 115); m_bed.Press(20, 20); }, {}, pB },
        { "keyboard holder first, then the control under the press",
            [&] { Manager().SetCapture(pE, CUIManager::CAPTURE_KEYBOARD); },
            [&] { m_bed.Press(170, 115); },
            { "12 OnLButtonDown 170 115", "12 KillFocus", "11 OnLButtonDown 70 15", "11 SetFocus" }, pC },
        { "a double click reaches the control under it only",
            [&] { Manager().SetCapture(pE, CUIManager::CAPTURE_KEYBOARD); },
            [&] { m_bed.DblClk(170, 115); }, { "11 OnLButtonDblClk 70 15" }, pE },
        { "a release outside the pressed control still reaches it and ends the capture",
            [&] { Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON); },
            [&] { m_bed.Release(500, 400); }, { "11 OnLButtonUp 400 300", "11 KillFocus" }, nullptr },
        { "a capture handed on in the release handler stays",
            [&] {
                Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON);
                pC->m_pHandOver = pD;
            },
            [&] { m_bed.Release(170, 115); },
            { "11 OnLButtonUp 70 15", "11 KillFocus", "13 SetFocus" }, pD },
        { "a right release does not end a left capture",
            [&] { Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON); },
            [&] { m_bed.Release(170, 115, TRUE); }, {}, pC },
        { "the top panel's inactive control lets the press fall to the panel below",
            [&] { pB->SetActive(FALSE); pB->m_bTakePress = FALSE; },
            [&] { m_bed.Press(115, 115); }, { "10 OnLButtonDown 15 15", "14 OnLButtonDown 115 115" }, nullptr },
        { "a capture of kind 0 takes every move",
            [&] { Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON); },
            [&] { m_bed.Move(20, 30); }, { "11 OnMouseMove -80 -70" }, pC },
        { "keys go to the keyboard holder only",
            [&] { Manager().SetCapture(pE, CUIManager::CAPTURE_KEYBOARD); },
            [&] { EXPECT_TRUE(m_bed.Key('Q')); }, { "12 OnKeyDown 81" }, pE },
        { "without a keyboard holder no key is taken",
            [&] { Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON); },
            [&] { EXPECT_FALSE(m_bed.Key('Q')); }, {}, pC },
        { "hidden: no key, the press reaches the keyboard holder only",
            [&] {
                Manager().SetCapture(pE, CUIManager::CAPTURE_KEYBOARD);
                Manager().m_bHidden = TRUE;
            },
            [&] {
                EXPECT_FALSE(m_bed.Key('Q'));
                m_bed.Press(170, 115);
                m_bed.DblClk(170, 115);
            },
            { "12 OnLButtonDown 170 115", "12 KillFocus" }, nullptr },
        { "hidden: a button holding the left capture still gets its moves and release",
            [&] {
                Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON);
                Manager().m_bHidden = TRUE;
            },
            [&] {
                m_bed.Move(171, 116);
                m_bed.Release(172, 117);
            },
            { "11 OnMouseMove 71 16", "11 OnLButtonUp 72 17", "11 KillFocus" }, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Manager().ClearCapture();
        Manager().m_bHidden = FALSE;
        for (UiProbeControl* p : { pL, pE, pD, pB, pC }) {
            p->SetActive(TRUE);
            p->m_bTakePress = TRUE;
            p->m_pHandOver = nullptr;
        }
        c.setUp();
        m_log.clear();
        c.act();
        EXPECT_EQ(m_log, c.aExpected);
        EXPECT_EQ(Manager().m_pFocus, c.pCaptureAfter);
    }
}

// Moves without a capture go to every panel under the mouse that has a control asking for them
// (bottom first), and within a panel to the topmost such control under the point only.
TEST_F(CUIManagerTest, MovesReachTheControlsThatAskForThemInEveryPanelUnderTheMouse)
{
    UiProbeControl* pBottom = Probe(1, 30, 100, 100, 100, 50);
    UiProbeControl* pLower = Probe(2, 31, 0, 0, 60, 40);
    UiProbeControl* pUpper = Probe(2, 32, 10, 10, 60, 40);
    Probe(2, 33, 0, 0, 200, 100); // topmost, but it does not ask for moves
    for (UiProbeControl* p : { pBottom, pLower, pUpper }) {
        p->SetReceiveMouseMove();
    }
    const struct {
        POINT pt;
        std::vector<std::string> aExpected;
    } cases[] = {
        { { 115, 115 }, { "30 OnMouseMove 115 115", "32 OnMouseMove 15 15" } },
        { { 105, 105 }, { "30 OnMouseMove 105 105", "31 OnMouseMove 5 5" } },
        { { 250, 180 }, {} },
        { { 410, 310 }, {} },
    };
    for (const auto& c : cases) {
        m_log.clear();
        m_bed.Move(c.pt.x, c.pt.y);
        EXPECT_EQ(m_log, c.aExpected) << c.pt.x << ", " << c.pt.y;
    }
    // A panel that is not active gets none.
    Panel(2)->SetActive(FALSE);
    m_log.clear();
    m_bed.Move(115, 115);
    EXPECT_EQ(m_log, (std::vector<std::string> { "30 OnMouseMove 115 115" }));
}

// Removing controls: the capture holder loses its capture and a later release reaches nobody.
TEST_F(CUIManagerTest, RemovingTheCaptureHolderDropsTheCapture)
{
    UiProbeControl* pC = Probe(2, 11, 60, 10, 40, 20);
    Probe(2, 12, 0, 0, 10, 10);
    Manager().SetCapture(pC, CUIManager::CAPTURE_LBUTTON);
    m_bed.Cursor().m_pToolTipOwner = pC;
    m_log.clear();
    EXPECT_TRUE(Panel(2)->RemoveControl(11));
    EXPECT_EQ(m_log, (std::vector<std::string> { "11 KillFocus" }));
    EXPECT_EQ(Manager().m_pFocus, nullptr);
    EXPECT_EQ(m_bed.Cursor().m_pToolTipOwner, nullptr);
    EXPECT_EQ(Panel(2)->GetControl(11), nullptr);
    EXPECT_NE(Panel(2)->GetControl(12), nullptr);
    m_log.clear();
    m_bed.Release(170, 115);
    m_bed.Move(0, 0);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(Panel(2)->RemoveControl(11));
    EXPECT_FALSE(Panel(2)->RemoveControl(99));
}

// Tooltip timing with a delay of 10 ticks: the tooltip comes on the 11th tick after the last
// move, not again while the cursor stays in its tooltip state, and a pressed button blocks its
// own tooltip until the mouse is over another control.
TEST_F(CUIManagerTest, TooltipsFollowTheDelay)
{
    m_bed.SetToolTipDelay(10);
    UiProbeControl* pA = Probe(2, 10, 10, 10, 40, 20);
    UiProbeControl* pB = Probe(2, 11, 60, 10, 40, 20);
    pA->SetToolTipStrRef(123);
    pB->SetToolTipStrRef(456);
    auto shown = [] {
        int n = 0;
        for (const std::string& s : CTestCallLog::Entries()) {
            n += s.rfind("COmnCursor::SetToolTip", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    auto leaveToolTipState = [&] {
        m_bed.Game().m_nIconIndex.store(4, std::memory_order_relaxed);
        m_bed.Cursor().m_nCurrentCursor = 0;
    };

    m_bed.Move(120, 115);
    m_bed.Tick(10);
    EXPECT_EQ(shown(), 0);
    m_bed.Tick(1);
    ASSERT_EQ(shown(), 1);
    EXPECT_EQ(CTestCallLog::Entries().back().rfind("COmnCursor::SetToolTip 123", 0), 0u);
    EXPECT_EQ(m_bed.Cursor().m_pToolTipOwner, pA);
    m_bed.Tick(5);
    EXPECT_EQ(shown(), 1);
    leaveToolTipState();
    m_bed.Tick(1);
    EXPECT_EQ(shown(), 2);

    // A move ends the tooltip: the owner is reset and the delay starts again.
    m_log.clear();
    m_bed.Move(121, 115);
    EXPECT_EQ(m_log, (std::vector<std::string> { "10 ResetToolTip" }));
    EXPECT_EQ(m_bed.Game().m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(m_bed.Cursor().m_pToolTipOwner, nullptr);

    // Pressed: nothing is counted while the mouse stays on the pressed control.
    CTestCallLog::Clear();
    leaveToolTipState();
    Manager().m_bToolTipArmed = 0;
    Manager().m_nToolTipBlockedID = 10;
    m_bed.Tick(30);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(Manager().m_nToolTipCounter, 0);
    m_bed.Move(170, 115);
    m_bed.Tick(10);
    EXPECT_EQ(shown(), 0);
    m_bed.Tick(1);
    ASSERT_EQ(shown(), 1);
    EXPECT_EQ(CTestCallLog::Entries().back().rfind("COmnCursor::SetToolTip 456", 0), 0u);
    EXPECT_TRUE(Manager().m_bToolTipArmed);
    EXPECT_EQ(Manager().m_nToolTipBlockedID, 0xFFFFFFFFu);

    // A control of a disabled panel gets no tooltip.
    m_bed.Move(120, 115);
    leaveToolTipState();
    CTestCallLog::Clear();
    Panel(2)->SetActive(FALSE);
    Manager().ForceToolTip();
    m_bed.Tick(12);
    EXPECT_EQ(shown(), 0);
}

// The cursor keeps the tooltip it shows: the record names the strref, the owner's id, the keys
// and the text; the cursor number and the game's cursor state go to 101 and the owner is kept
// until a move kills the tooltip. A strref of -1 is recorded and changes nothing.
TEST_F(CUIManagerTest, TheCursorKeepsTheTooltipItShows)
{
    m_bed.SetToolTipDelay(10);
    struct Case {
        STRREF strref;
        SHORT nKey1;
        SHORT nKey2;
        const char* szText;
        const char* szRecord;
        BOOL bShown;
    };
    const Case cases[] = {
        { 123, 5, 6, "extra", "COmnCursor::SetToolTip 123 10 5 6 extra", TRUE },
        { 77, -1, -1, "", "COmnCursor::SetToolTip 77 10 -1 -1 ", TRUE },
        { static_cast<STRREF>(-1), -1, -1, "", "COmnCursor::SetToolTip 4294967295 10 -1 -1 ", FALSE },
    };
    UiProbeControl* pA = Probe(2, 10, 10, 10, 40, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szRecord);
        pA->SetToolTipStrRef(c.strref);
        pA->SetToolTip(static_cast<WORD>(c.nKey1), static_cast<WORD>(c.nKey2), CString(c.szText));
        m_bed.Game().m_nIconIndex.store(4, std::memory_order_relaxed);
        m_bed.Cursor().m_nCurrentCursor = 0;
        m_bed.Move(0, 0);
        m_bed.Move(120, 115);
        CTestCallLog::Clear();
        m_log.clear();
        m_bed.Tick(11);
        const std::vector<std::string> aEntries = CTestCallLog::Entries();
        ASSERT_FALSE(aEntries.empty());
        EXPECT_EQ(aEntries.back(), c.szRecord);
        EXPECT_EQ(m_bed.Cursor().m_nCurrentCursor, c.bShown ? 101 : 0);
        EXPECT_EQ(m_bed.Game().m_nIconIndex.load(std::memory_order_relaxed), c.bShown ? 101 : 4);
        EXPECT_EQ(m_bed.Cursor().m_pToolTipOwner, c.bShown ? pA : nullptr);
        // A move kills the tooltip: the owner hears of it once and is forgotten.
        m_log.clear();
        m_bed.Move(121, 115);
        EXPECT_EQ(m_log, c.bShown ? std::vector<std::string> { "10 ResetToolTip" } : std::vector<std::string> {});
        EXPECT_EQ(m_bed.Cursor().m_pToolTipOwner, nullptr);
        EXPECT_EQ(m_bed.Game().m_nIconIndex.load(std::memory_order_relaxed), 4);
    }
}

// A real button pressed under the mouse never shows its tooltip while the mouse stays on it, held
// or released; once the mouse is over another control, that control's tooltip comes on tick 11.
TEST_F(CUIManagerTest, APressedButtonNeverShowsItsTooltipWhileTheMouseStaysOnIt)
{
    m_bed.SetToolTipDelay(10);
    CHU_CONTROL_BUTTON record {};
    record.nId = 10;
    record.x = 10;
    record.y = 10;
    record.nWidth = 40;
    record.nHeight = 20;
    record.refBam = CResRef("NOBTN");
    record.nFramePressed = 1;
    record.nFrameDisabled = 3;
    auto* pButton = new CUIControlButton(Panel(2), &record, CUIControlButton::MOUSE_LBUTTON, 0);
    Panel(2)->AddControl(pButton);
    pButton->SetToolTipStrRef(123);
    Probe(2, 11, 60, 10, 40, 20)->SetToolTipStrRef(456);
    auto shown = [] {
        std::vector<std::string> aShown;
        for (const std::string& s : CTestCallLog::Entries()) {
            if (s.rfind("COmnCursor::SetToolTip", 0) == 0) {
                aShown.push_back(s);
            }
        }
        return aShown;
    };

    m_bed.Move(120, 115);
    m_bed.Tick(3);
    m_bed.Press(120, 115);
    EXPECT_TRUE(pButton->m_bPressed);
    m_bed.Tick(30);
    EXPECT_TRUE(shown().empty());
    m_bed.Release(120, 115);
    m_bed.Tick(30);
    m_bed.Move(125, 118);
    m_bed.Tick(30);
    EXPECT_TRUE(shown().empty());

    m_bed.Move(170, 115);
    m_bed.Tick(10);
    EXPECT_TRUE(shown().empty());
    m_bed.Tick(1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("COmnCursor::SetToolTip 456 11 ", 0), 0u) << shown()[0];

    // Back on the button, which is no longer blocked: its own tooltip on tick 11.
    m_bed.Move(120, 115);
    CTestCallLog::Clear();
    m_bed.Tick(10);
    EXPECT_TRUE(shown().empty());
    m_bed.Tick(1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("COmnCursor::SetToolTip 123 10 ", 0), 0u) << shown()[0];
}

// With tooltips off only controls with the per-tick flag are called, every tick, with whether the
// mouse is over them; ForceToolTip shows a tooltip on the next tick.
TEST_F(CUIManagerTest, TooltipsOffCallOnlyTheControlsThatAskEveryTick)
{
    Probe(2, 10, 10, 10, 40, 20);
    UiProbeControl* pTicked = Probe(3, 20, 0, 0, 20, 20, 0x01);
    EXPECT_TRUE(Panel(3)->m_bNeedMouseMove);
    EXPECT_FALSE(Panel(2)->m_bNeedMouseMove);
    Panel(2)->GetControl(10)->SetToolTipStrRef(123);

    m_bed.Move(120, 115);
    m_log.clear();
    m_bed.Tick(3);
    EXPECT_EQ(m_log, (std::vector<std::string> { "20 ActivateToolTip 0", "20 ActivateToolTip 0", "20 ActivateToolTip 0" }));
    m_bed.Move(410, 310);
    m_log.clear();
    m_bed.Tick(1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "20 ActivateToolTip 1" }));

    m_bed.Move(120, 115);
    Manager().ForceToolTip();
    m_log.clear();
    CTestCallLog::Clear();
    m_bed.Tick(1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "10 ActivateToolTip 1", "20 ActivateToolTip 0" }));
    ASSERT_FALSE(CTestCallLog::Entries().empty());
    EXPECT_EQ(CTestCallLog::Entries().back().rfind("COmnCursor::SetToolTip 123", 0), 0u);
    (void)pTicked;
}

// SetToolTipStrRef(-1) clears both keys and the text; another reference keeps them.
TEST_F(CUIManagerTest, ClearingTheTooltipReferenceClearsItsKeysAndText)
{
    UiProbeControl* pControl = Probe(2, 10, 10, 10, 40, 20);
    const struct {
        STRREF strref;
        SHORT nKey;
        const char* szText;
    } cases[] = { { 123, 5, "extra" }, { static_cast<STRREF>(-1), -1, "" } };
    for (const auto& c : cases) {
        pControl->SetToolTip(5, 6, CString("extra"));
        pControl->SetToolTipStrRef(c.strref);
        EXPECT_EQ(pControl->GetToolTipStrRef(), c.strref);
        EXPECT_EQ(pControl->m_nToolTipKey1, c.nKey);
        EXPECT_EQ(pControl->m_nToolTipKey2, c.nKey == -1 ? -1 : 6);
        EXPECT_STREQ(static_cast<const char*>(pControl->m_sToolTipText), c.szText);
    }
}

// Dirty areas: two invalidations unite (panel-local, told to the screen); the area is drawn on
// as many frames as the redraw count says, then nothing is drawn.
TEST_F(CUIManagerTest, DirtyAreasAreDrawnOnTheRedrawCountFrames)
{
    CUIPanel* pPanel = Panel(2);
    for (BYTE nRedraw : { 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "redraw count " << static_cast<int>(nRedraw));
        g_nRedrawCount = nRedraw;
        m_bed.Screen().m_bRecordAdjust = TRUE;
        m_bed.Screen().ClearCalls();
        const RECT r1 { 110, 110, 130, 130 };
        const RECT r2 { 150, 150, 170, 160 };
        Manager().InvalidateRect(&r1);
        Manager().InvalidateRect(&r2);
        m_bed.Screen().m_bRecordAdjust = FALSE;
        EXPECT_EQ(pPanel->m_rDirty.left, 10);
        EXPECT_EQ(pPanel->m_rDirty.top, 10);
        EXPECT_EQ(pPanel->m_rDirty.right, 70);
        EXPECT_EQ(pPanel->m_rDirty.bottom, 60);
        const std::vector<std::string> aAdjust = m_bed.Screen().CallsStartingWith("AdjustPanelRect 2");
        ASSERT_EQ(aAdjust.size(), 2u);
        EXPECT_EQ(aAdjust[0], "AdjustPanelRect 2 10 10 30 30");
        EXPECT_EQ(aAdjust[1], "AdjustPanelRect 2 10 10 70 60");
        for (int nFrame = 0; nFrame < nRedraw; nFrame++) {
            EXPECT_EQ(m_bed.FrameEquals([] { DrawBackground("BG2", POINT { 100, 100 }, RECT { 110, 110, 170, 160 }); },
                          "dirty"),
                "")
                << "frame " << nFrame;
            // The reference is not empty: the background is there, and only inside the area.
            EXPECT_NE(m_bed.Pixel(120, 120), UiTestBed::SENTINEL);
            EXPECT_EQ(m_bed.Pixel(105, 120), UiTestBed::SENTINEL);
        }
        EXPECT_EQ(m_bed.FrameEquals([] {}, "clean"), "");
    }
}

// The viewport overlap is drawn every frame; a clean panel outside the union is not drawn; every
// control meeting the repaint area is drawn, dirty or not.
TEST_F(CUIManagerTest, TheViewportOverlapIsRepaintedEveryFrameWithTheControlsUnderIt)
{
    UiProbeControl* pInside = Probe(2, 10, 0, 0, 40, 20);
    UiProbeControl* pOutside = Probe(2, 11, 10, 60, 40, 20);
    UiProbeControl* pOther = Probe(3, 20, 0, 0, 20, 20);
    for (UiProbeControl* p : { pInside, pOutside, pOther }) {
        p->m_bDraw = TRUE;
    }
    pOutside->m_nColour = 0x00C0C000;
    const RECT rViewport { 0, 0, 640, 130 };
    Manager().SetViewport(rViewport);
    Manager().SetViewport(rViewport);
    for (int nFrame = 0; nFrame < 3; nFrame++) {
        EXPECT_EQ(m_bed.FrameEquals(
                      [] {
                          DrawBackground("BG2", POINT { 100, 100 }, RECT { 100, 100, 300, 130 });
                          FillRect(RECT { 100, 100, 140, 120 }, 0x00336699);
                      },
                      "overlap"),
            "")
            << "frame " << nFrame;
    }
    // The probe over the overlap was drawn (forced) every frame, clipped to the overlap; the
    // other probes were never drawn.
    EXPECT_EQ(pInside->m_aDraws.size(), 3u);
    EXPECT_EQ(pOutside->m_aDraws.size(), 0u);
    EXPECT_EQ(pOther->m_aDraws.size(), 0u);
    ASSERT_FALSE(pInside->m_aDraws.empty());
    EXPECT_EQ(pInside->m_aDraws.back().bottom, 120);

    // A dirty control adds its own rectangle to the repaint area.
    pOutside->InvalidateRect();
    m_bed.Fill(UiTestBed::SENTINEL);
    m_bed.Frame();
    EXPECT_EQ(pOutside->m_aDraws.size(), 1u);
    EXPECT_EQ(m_bed.Pixel(115, 165), 0x00C0C000u);
    EXPECT_EQ(m_bed.Pixel(115, 182), UiTestBed::SENTINEL);
}

// At double size a panel is placed and drawn at twice its record's place and size.
TEST_F(CUIManagerTest, DoubleSizeDrawsThePanelAtTwiceItsPlace)
{
    Manager().UnInit();
    m_bed.Load("UITEST", TRUE);
    ASSERT_NE(Panel(2), nullptr);
    EXPECT_EQ(Panel(2)->m_ptOrigin.x, 200);
    EXPECT_EQ(Panel(2)->m_size.cy, 200);
    Manager().InvalidateRect(NULL);
    EXPECT_EQ(m_bed.FrameEquals(
                  [] {
                      CVidMosaic mos;
                      mos.m_cResMosaic.SetResRef(CResRef("BG2"), FALSE, FALSE);
                      mos.m_bDoubleSize = TRUE;
                      mos.Render(0, 200, 200, RECT { 0, 0, 400, 200 }, RECT { 200, 200, 600, 400 }, 1, FALSE);
                  },
                  "double"),
        "");
    EXPECT_NE(m_bed.Pixel(590, 390), UiTestBed::SENTINEL);
}

// Disabled panels are drawn shaded while shading is on; enabling a panel with flag bit 0 turns
// shading off, also when it was enabled already; hidden panels are not drawn; panels shown
// inactive are drawn without shade and take no input.
TEST_F(CUIManagerTest, VisibleStatesAndShading)
{
    UiProbeControl* pControl = Probe(2, 10, 10, 10, 40, 20);
    CUIPanel* p2 = Panel(2);
    CUIPanel* p3 = Panel(3);
    const RECT r2 { 100, 100, 300, 200 };
    const RECT r3 { 400, 300, 500, 350 };

    // Disabled: drawn and shaded; its controls take nothing.
    p2->SetActive(FALSE);
    EXPECT_FALSE(pControl->m_bActive);
    EXPECT_EQ(m_bed.FrameEquals(
                  [&] {
                      DrawBackground("BG2", POINT { 100, 100 }, r2);
                      DrawShade(r2);
                  },
                  "disabled"),
        "");
    // Every other pixel is black.
    EXPECT_NE(m_bed.Pixel(150, 150) & 0xFFFFFF, m_bed.Pixel(151, 150) & 0xFFFFFF);
    EXPECT_TRUE((m_bed.Pixel(150, 150) & 0xFFFFFF) == 0 || (m_bed.Pixel(151, 150) & 0xFFFFFF) == 0);
    m_log.clear();
    m_bed.Press(120, 115);
    EXPECT_TRUE(m_log.empty());

    // Panel 3 carries flag bit 0: enabling it (already enabled) turns shading off.
    CUIManager& manager = Manager();
    p3->m_nFlags = 1;
    p3->SetActive(TRUE);
    EXPECT_FALSE(manager.m_bShadeDisabledPanels);
    p2->InvalidateRect(NULL);
    EXPECT_EQ(m_bed.FrameEquals([&] { DrawBackground("BG2", POINT { 100, 100 }, r2); }, "unshaded"), "");
    p3->m_nFlags = 0;
    p3->SetActive(TRUE);
    EXPECT_TRUE(manager.m_bShadeDisabledPanels);

    // Enabled again: drawn plain, input again.
    p2->SetActive(TRUE);
    EXPECT_TRUE(pControl->m_bActive);
    EXPECT_EQ(m_bed.FrameEquals([&] { DrawBackground("BG2", POINT { 100, 100 }, r2); }, "enabled"), "");
    m_log.clear();
    m_bed.Press(120, 115);
    EXPECT_EQ(m_log.size(), 1u);

    // Hidden: not drawn, nothing invalidated.
    p3->SetControlsActive(FALSE);
    manager.InvalidateRect(NULL);
    EXPECT_EQ(p3->m_nRenderCount, 0);
    EXPECT_EQ(m_bed.FrameEquals([&] { DrawBackground("BG2", POINT { 100, 100 }, r2); }, "hidden"), "");

    // Shown inactive: drawn, not shaded, no input.
    p2->SetControlsActive(FALSE);
    p2->SetInactiveRender(TRUE);
    manager.InvalidateRect(NULL);
    EXPECT_EQ(m_bed.FrameEquals([&] { DrawBackground("BG2", POINT { 100, 100 }, r2); }, "shown-inactive"), "");
    m_log.clear();
    m_bed.Press(120, 115);
    EXPECT_TRUE(m_log.empty());
    (void)r3;
}

// A panel shown, hidden, enabled or disabled changes what lies under the pointer: the application
// is told to take the next press as a new click. Asking for the state a panel already has, or
// only drawing it inactive, is no change.
TEST_F(CUIManagerTest, AChangedPanelEndsAPendingDoubleClick)
{
    Probe(2, 10, 10, 10, 40, 20);
    CUIPanel* p2 = Panel(2);
    CUIPanel* p3 = Panel(3);
    const struct {
        const char* szStep;
        std::function<void()> step;
        BOOL bForgets;
    } aSteps[] = {
        { "enable an enabled panel", [&] { p3->SetActive(TRUE); }, FALSE },
        { "disable", [&] { p2->SetActive(FALSE); }, TRUE },
        { "disable again", [&] { p2->SetActive(FALSE); }, FALSE },
        { "enable", [&] { p2->SetActive(TRUE); }, TRUE },
        { "hide", [&] { p3->SetControlsActive(FALSE); }, TRUE },
        { "hide again", [&] { p3->SetControlsActive(FALSE); }, FALSE },
        { "draw inactive", [&] { p3->SetInactiveRender(TRUE); }, FALSE },
        { "show", [&] { p3->SetControlsActive(TRUE); }, TRUE },
    };
    g_pTessel->m_bForgetDoubleClick = FALSE;
    for (const auto& s : aSteps) {
        SCOPED_TRACE(s.szStep);
        s.step();
        EXPECT_EQ(g_pTessel->m_bForgetDoubleClick.exchange(FALSE), s.bForgets);
    }
}

// With OpenGL the shade is a quad over the rectangle in black at half alpha, blended.
TEST_F(CUIManagerTest, ShadeOnOpenGLIsAHalfBlackQuad)
{
    Manager().m_bShadeDisabledPanels = TRUE;
    RecordingGL rec;
    g_pTessel->cVideo.m_b3dAccelerated = TRUE;
    Panel(2)->RenderShade(RECT { 100, 100, 300, 200 });
    g_pTessel->cVideo.m_b3dAccelerated = FALSE;
    std::vector<std::vector<double>> colours;
    std::vector<std::vector<double>> vertices;
    double mode = -1;
    for (const SGLCall& c : rec.Calls()) {
        if (c.sName == "glBegin") {
            mode = c.aArgs[0];
        } else if (c.sName == "glColor4f") {
            colours.push_back(c.aArgs);
        } else if (c.sName == "glVertex3f") {
            vertices.push_back(c.aArgs);
        }
    }
    EXPECT_EQ(mode, GL_QUADS);
    EXPECT_EQ(rec.CallsOf("glBlendFunc").at(0).aArgs,
        (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
    EXPECT_EQ(colours, (std::vector<std::vector<double>>(4, { 0, 0, 0, 0.5 })));
    const double l = 100.2f, t = 100.2f, r = 300.2f, b = 200.2f;
    EXPECT_EQ(
        vertices, (std::vector<std::vector<double>> { { l, t, 0 }, { r, t, 0 }, { r, b, 0 }, { l, b, 0 } }));
}

} // namespace
