// The demo party end to end: the demo data set built by tkpack's own code from data/demo, the game
// started on it headless (the application with its window in memory, at 16 bits 5-6-5 and at
// 32 bits), a new game with the demo's five characters in the start area, a ground click that
// sends the selected party behind the walled room's wall, and the walk ticked to its end. At a
// fixed tick on the way the frame is compared, byte for byte, with the ground alone plus each
// character composed by the naive reference from the images its figure names.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCharacterAnimation.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CResCell.h"
#include "CResHelper.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "PaperDollRef.h"
#include "ShellFixture.h"
#include "TestSourcePaths.h"
#include "VidPixelFormat.h"
#include "VidRef.h"
#include "VideoMemoryCap.h"
#include "afx/CSingleLock.h"
#include "dx/DDraw.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace fs = std::filesystem;

namespace {

// The ground click: a point inside the walled room, north of its door; the members are sent to it
// moved 32 pixels right per party place.
const CPoint GOAL(600, 300);
// The first update at which the frame may be compared: the party is on its way, still west of
// the room. The frame is compared at the first update from there at which no wall stands in front
// of a figure (the reference draws no walls); when that is depends on how fast the search thread
// served the members.
const int COMPARED_UPDATE = 14;
const int MAX_UPDATES = 600;

// A wall polygon of the demo area as its source gives it: its box and, with the base-line flag,
// the height of its horizontal base line.
struct Wall {
    CRect rBox;
    bool bBaseLine;
    LONG nBaseY;
};

std::vector<Wall> DemoWalls(std::string& sError)
{
    std::vector<Wall> aWalls;
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/areas/dmar01wed.json");
    const nlohmann::json source = nlohmann::json::parse(in, nullptr, false);
    if (source.is_discarded() || !source.contains("wallPolygons")) {
        sError = "the demo area's walls cannot be read";
        return aWalls;
    }
    for (const auto& polygon : source["wallPolygons"]) {
        const auto& v = polygon["vertices"];
        Wall wall { CRect(v[0][0].get<LONG>(), v[0][1].get<LONG>(), v[0][0].get<LONG>(), v[0][1].get<LONG>()),
            (polygon["flags"].get<int>() & 1) != 0, v[0][1].get<LONG>() };
        for (const auto& vertex : v) {
            wall.rBox.left = std::min<LONG>(wall.rBox.left, vertex[0].get<LONG>());
            wall.rBox.right = std::max<LONG>(wall.rBox.right, vertex[0].get<LONG>());
            wall.rBox.top = std::min<LONG>(wall.rBox.top, vertex[1].get<LONG>());
            wall.rBox.bottom = std::max<LONG>(wall.rBox.bottom, vertex[1].get<LONG>());
        }
        if (wall.bBaseLine && v[1][1].get<LONG>() != wall.nBaseY) {
            sError = "a wall of the demo area has a sloping base line";
        }
        aWalls.push_back(wall);
    }
    return aWalls;
}

class PartyDemoReferenceTest : public DemoSetSuite<PartyDemoReferenceTest> {
protected:
    void TearDown() override { Stop(); }

    // The game on the set in the format: its application started with its window in memory, a new
    // demo game set up, the world screen active on mode 0.
    void Start(EVidFormat eFormat)
    {
        m_eFormat = eFormat;
        CTestIni& ini = m_run.Prepare(s_pSet->Path()).Ini();
        ini.Set("Program Options", "Double Byte Character Support", 1);
        ini.Set("Program Options", "BitsPerPixel", VidPixelFormat::Of(eFormat).nBits);
        PlDDrawSetRgb555(eFormat == EVidFormat::RGB555);
        PlDDrawCapVideoMemory(DrawingVideoMemory(VidPixelFormat::Of(eFormat).BytesPerPixel()));
        m_pApp = m_run.Launch();
        ASSERT_NE(m_pApp, nullptr);
        COmnGame& game = Game();
        ASSERT_EQ(game.m_nCharacters, 5);
        m_pArea = game.GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
        ASSERT_NE(Mode(), nullptr);
        HideStatics();
    }

    // The reference draws the ground and the figures only: the area's static animations (a torch
    // flickers by the walled room's door) are taken out of view.
    void HideStatics()
    {
        COmnGame& game = Game();
        CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
        for (CPtrList* pList : { &m_pArea->m_lVertSort, &m_pArea->m_lVertSortBack, &m_pArea->m_lVertSortTop,
                 &m_pArea->m_lVertSortAdd, &m_pArea->m_lVertSortBackAdd, &m_pArea->m_lVertSortTopAdd }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (game.m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                    != CGameObjectArray::SUCCESS) {
                    continue;
                }
                if (pObject->GetObjectType() == CGameObject::TYPE_STATIC) {
                    CGameStatic* pStatic = static_cast<CGameStatic*>(pObject);
                    pStatic->SetFlags(pStatic->GetFlags() & ~CGameStatic::FLAG_SHOWN);
                }
                game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
    }

    void Stop()
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }
    CVidMode* Mode() { return m_pApp->GetCurrentVideoMode(); }

    std::vector<CGameSprite*> Party()
    {
        std::vector<CGameSprite*> a;
        COmnGame& game = Game();
        for (INT n = 0; n < game.m_nCharacters; n++) {
            CGameObject* pObject = nullptr;
            const LONG id = game.m_characterPortraits[n];
            if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
                game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                a.push_back(static_cast<CGameSprite*>(pObject));
            }
        }
        return a;
    }

    // One game-loop update: the counters, the queued messages, the world clock and the area's
    // update; then, so that every update sees the same state of the path searches, the wait until
    // the path-search thread has served every queued search (an event, bounded only against a
    // hang).
    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        // The search lock (recursive) is held through the update, so that the path-search thread
        // starts on a request only once every creature has moved: the search map it reads is
        // the same whatever the machine's speed.
        Game().m_searchLock.Lock();
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        Game().m_worldTime.UpdateTime(FALSE);
        m_pArea->AIUpdate();
        Game().m_searchLock.Unlock();
        ASSERT_TRUE(DemoGameRun::WaitForSearches(Game(), Party()))
            << "the path-search thread serves no request";
    }

    VidRef::Image BackSurface()
    {
        const int nBpp = VidPixelFormat::Of(m_eFormat).BytesPerPixel();
        CVidOmn* pMode = static_cast<CVidOmn*>(Mode());
        DDSURFACEDESC desc {};
        desc.dwSize = sizeof(desc);
        if (pMode == nullptr || !pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
            ADD_FAILURE() << "the back surface did not lock";
            return VidRef::Image();
        }
        VidRef::Image image(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), nBpp);
        const BYTE* pRows = static_cast<const BYTE*>(desc.lpSurface);
        for (DWORD y = 0; y < desc.dwHeight; y++) {
            std::memcpy(image.aBytes.data() + size_t(y) * desc.dwWidth * nBpp, pRows + size_t(y) * desc.lPitch,
                size_t(desc.dwWidth) * nBpp);
        }
        pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return image;
    }

    static std::vector<uint8_t> BamBytes(const std::string& sName)
    {
        CResHelper<CResCell, 1000> res { CResRef(sName.c_str()) };
        const BYTE* p = static_cast<const BYTE*>(res.GetData());
        if (p == nullptr) {
            return {};
        }
        std::vector<uint8_t> a(p, p + res.GetDataSize());
        res.ReleaseData();
        return a;
    }

    // Every creature of the area, in its depth order.
    std::vector<CGameSprite*> AreaCreatures()
    {
        std::vector<LONG> aIds;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            for (POSITION pos = m_pArea->m_lVertSort.GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(
                    static_cast<LONG>(reinterpret_cast<intptr_t>(m_pArea->m_lVertSort.GetNext(pos))));
            }
        }
        std::vector<CGameSprite*> a;
        for (LONG id : aIds) {
            CGameObject* pObject = nullptr;
            if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
                Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                    a.push_back(static_cast<CGameSprite*>(pObject));
                }
            }
        }
        return a;
    }

    static std::vector<uint8_t> BitmapBytes(const std::string& sName)
    {
        CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> res { CResRef(sName.c_str()) };
        const BYTE* p = static_cast<const BYTE*>(res.GetData());
        if (p == nullptr) {
            return {};
        }
        std::vector<uint8_t> a(p, p + res.GetDataSize());
        res.ReleaseData();
        return a;
    }

    // The reference of the frame: the ground-only frame, each party member's selection circle and
    // target marker and each hostile creature's circle (the area's object marker draws them under
    // every creature), then each creature in the area's depth order, composed from the images its
    // figure names.
    void ComposeReference(VidRef::Image& image, std::string& sError)
    {
        VidRef::Display d(m_eFormat);
        CVidMode* pMode = Mode();
        d.nContrast = pMode->m_nBrightnessCorrection;
        d.nBrightness = pMode->m_nGammaCorrection;
        d.rgbLighting = pMode->GetLightingColor();
        COmnara& view = m_pArea->m_cOmnara;
        const VidRef::Rect rView { view.rViewPort.left, view.rViewPort.top, view.rViewPort.right, view.rViewPort.bottom };
        auto toScreen = [&](LONG x, LONG y) {
            return VidRef::Point { x - view.nCurrentX + view.rViewPort.left, y - view.nCurrentY + view.rViewPort.top };
        };
        PaperDollRef::Gradients gradients;
        if (!PaperDollRef::ReadGradients(BitmapBytes("MPALETTE"), gradients, sError)) {
            sError = "MPALETTE: " + sError;
            return;
        }
        const std::vector<CGameSprite*> aParty = Party();
        // A marker: its ellipse (pulsing by the frame's phase), or the dashed reticle while it
        // is hidden.
        auto marker = [&](const CGameSpriteMarker& m, const CPoint& pt, LONG rx, LONG ry) {
            const DWORD q = (g_pTessel->m_nFrameCount.load() >> 1) % 8;
            const LONG nPhase = static_cast<LONG>(q > 4 ? 8 - q : q);
            const uint32_t rgb = d.ApplyBrightnessContrast(d.ApplyFade(static_cast<uint32_t>(m.m_rgbColor)));
            const VidRef::Point centre = toScreen(pt.x, pt.y);
            if (m.m_bVisible == 0) {
                VidRef::Recticle desc;
                desc.x = centre.x;
                desc.y = centre.y;
                desc.xAxis = static_cast<int16_t>(rx);
                desc.yAxis = static_cast<int16_t>(ry);
                desc.xTick = static_cast<int16_t>(rx - 2);
                desc.yTick = static_cast<int16_t>((rx - 2) * 3 / 4);
                desc.xOffset = static_cast<int16_t>(nPhase);
                desc.yOffset = static_cast<int16_t>(nPhase * 3 / 4);
                desc.xTrim = 4;
                desc.yTrim = 2;
                VidRef::DrawRecticle(image, d, desc, rView, rgb);
                return;
            }
            if (m.m_bPulse) {
                rx += nPhase;
                ry += nPhase * 3 / 4;
            }
            VidRef::DrawEllipse(image, d, centre, VidRef::Point { rx, ry }, rView, rgb);
        };
        for (CGameSprite* p : aParty) {
            const RECT* pBounds = p->GetAnimation()->GetBoundingRect();
            marker(p->m_markerSelection, p->m_pos, pBounds->right, pBounds->bottom);
            if (p->m_bSelected && p->m_ptTarget.GetPoint().x != -1) {
                marker(p->m_markerTarget, p->m_ptTarget.GetPoint(), 12, 9);
            }
        }
        // At the default feedback level a hostile creature's circle shows too (the demo's bandit
        // stands in the start view).
        for (CGameSprite* p : AreaCreatures()) {
            if (p->m_typeAI.m_ea >= 200 && std::find(aParty.begin(), aParty.end(), p) == aParty.end()) {
                const RECT* pBounds = p->GetAnimation()->GetBoundingRect();
                marker(p->m_markerSelection, p->m_pos, pBounds->right, pBounds->bottom);
            }
        }
        // The depth order: the area's list of creatures.
        std::vector<LONG> aOrder;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            POSITION pos = m_pArea->m_lVertSort.GetHeadPosition();
            while (pos != nullptr) {
                aOrder.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(m_pArea->m_lVertSort.GetNext(pos))));
            }
        }
        for (LONG id : aOrder) {
            // Every creature of the list is drawn: the party and the area's own (the demo's
            // lamplighter stands in the start view).
            CGameSprite* p = nullptr;
            CGameObject* pObject = nullptr;
            if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
                Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                    p = static_cast<CGameSprite*>(pObject);
                }
            }
            if (p == nullptr) {
                continue;
            }
            auto* pFigure = dynamic_cast<CCharacterAnimation*>(p->GetAnimation());
            if (pFigure == nullptr) {
                sError = "a member without a paper-doll figure";
                return;
            }
            SHORT nSequence = 0;
            SHORT nFrame = 0;
            pFigure->GetCurrentSequenceAndFrame(nSequence, nFrame);
            CString asNames[4];
            pFigure->GetCurrentResRefs(asNames[0], asNames[1], asNames[2], asNames[3]);
            const SHORT nFacing = p->m_nDirection;
            const bool bMirror = nFacing > 8;
            const int nColumn = nFacing <= 8 ? nFacing : 16 - nFacing;
            // Body 0, weapon 1, shield 2, helmet 3, in the order the facing's column draws them.
            std::vector<int> aOrderOfLayers;
            if (nColumn <= 2) {
                aOrderOfLayers = { 0, 3, 2, 1 };
            } else if (nColumn <= 7) {
                aOrderOfLayers = pFigure->m_weaponInFront ? std::vector<int> { 0, 3, 2, 1 } : std::vector<int> { 1, 0, 3, 2 };
            } else {
                aOrderOfLayers = { 2, 1, 0, 3 };
            }
            const CPoint ptDraw(p->m_pos.x, p->m_pos.y + m_pArea->GetHeightOffset(p->m_pos, p->m_listType));
            COLORREF rgbTint = m_pArea->GetTintColor(CPoint(p->m_pos.x, ptDraw.y + p->m_posZ), p->m_listType);
            DWORD dwFlags = 0x20000 | CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
            const BOOL bLighting = (view.wAreaFlags & 0x02) != 0 && !((view.wAreaFlags & 0x40) != 0 && (view.nDayNight & 0x02) != 0);
            if (bLighting) {
                dwFlags |= 0x10000;
            }
            if (m_pArea->m_nCreatureCount1 != 0 && pFigure->DetectedByInfravision()) {
                const COLORREF rgbLight = bLighting ? pMode->GetLightingColor() : RGB(255, 255, 255);
                if (GetRValue(rgbTint) * GetRValue(rgbLight) / 255 <= 100 && GetGValue(rgbTint) * GetGValue(rgbLight) / 255 <= 100
                    && GetBValue(rgbTint) * GetBValue(rgbLight) / 255 <= 200) {
                    rgbTint = RGB(255, 100, 100);
                    dwFlags &= ~DWORD(0x10000);
                }
            }
            if ((dwFlags & 0x10000) == 0) {
                rgbTint = d.ApplyFade(rgbTint);
            }
            const std::vector<VidRef::Entry> aPalette = PaperDollRef::RangePalette(gradients, p->m_baseStats.m_colors);
            PaperDollRef::Figure figure;
            figure.ptScreen = toScreen(ptDraw.x, ptDraw.y + p->m_posZ);
            figure.dwFlags = dwFlags;
            for (int nLayer : aOrderOfLayers) {
                const std::string sName = static_cast<const char*>(asNames[nLayer]);
                if (sName.empty()) {
                    continue;
                }
                PaperDollRef::Bam bam;
                if (!PaperDollRef::ReadBam(BamBytes(sName), bam, sError)) {
                    sError = sName + ": " + sError;
                    return;
                }
                VidRef::Cell cell;
                if (!PaperDollRef::LayerCell(bam, nSequence, nFrame, aPalette, rgbTint, bMirror, cell, sError)) {
                    sError = sName + ": " + sError;
                    return;
                }
                figure.aLayers.push_back(cell);
            }
            PaperDollRef::DrawFigure(image, d, figure, rView);
        }
    }

    // Whether a wall stands in front of part of a member's figure: the figure's frame meets the
    // wall's box and its feet are behind the wall's base line (or the wall has none).
    static bool WallInFrontOfAFigure(const std::vector<CGameSprite*>& aParty, const std::vector<Wall>& aWalls)
    {
        for (CGameSprite* p : aParty) {
            RECT rFrame {};
            POINT centre {};
            p->GetAnimation()->GetCurrentCenter(rFrame, centre, 0);
            const LONG nLeft = p->m_pos.x - centre.x;
            const LONG nTop = p->m_pos.y + p->m_posZ - centre.y;
            const CRect rFigure(nLeft, nTop, nLeft + (rFrame.right - rFrame.left), nTop + (rFrame.bottom - rFrame.top));
            for (const Wall& wall : aWalls) {
                CRect rMeet;
                if (rMeet.IntersectRect(&rFigure, &wall.rBox) && (!wall.bBaseLine || p->m_pos.y < wall.nBaseY)) {
                    return true;
                }
            }
        }
        return false;
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CGameArea* m_pArea = nullptr;
    EVidFormat m_eFormat = EVidFormat::RGB565;
};


} // namespace

TEST_F(PartyDemoReferenceTest, TheSelectedPartyWalksAroundTheWallAndIsDrawnAsItsFiguresThread)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Start(eFormat);
        ASSERT_FALSE(HasFatalFailure());
        COmnGame& game = Game();
        CGameArea& area = *m_pArea;

        // The first frame starts the world clock; the view shows the party's way and its goal.
        area.Render(Mode(), CVIDOMN_SURFACE_BACK);
        game.m_worldTime.m_active = 1;
        COmnara& view = area.m_cOmnara;
        view.SetViewPosition(GOAL.x - 400, GOAL.y - view.rViewPort.Height() / 2, TRUE);
        area.Render(Mode(), CVIDOMN_SURFACE_BACK);
        EXPECT_EQ(game.m_nCharacters, 5);

        // The draws of the walk (waits before a new plan, idle frames) from a fixed seed.
        std::srand(23);
        const std::vector<CGameSprite*> aParty = Party();
        ASSERT_EQ(aParty.size(), 5u);
        for (CGameSprite* p : aParty) {
            ASSERT_NE(dynamic_cast<CCharacterAnimation*>(p->GetAnimation()), nullptr) << p->m_id;
            ASSERT_EQ(p->GetArea(), &area);
        }
        ASSERT_TRUE(game.SelectAllCharacters(FALSE));

        // The ground click, as the world screen hands it to the area.
        const CPoint ptClick(GOAL.x - view.nCurrentX + view.rViewPort.left, GOAL.y - view.nCurrentY + view.rViewPort.top);
        ASSERT_TRUE(view.rViewPort.PtInRect(ptClick)) << ptClick.x << "," << ptClick.y;
        area.OnLButtonDown(ptClick);
        area.OnLButtonUp(ptClick);
        // The pointer leaves the view: no creature is under it (picked), none is drawn dithered.
        area.OnMouseMove(CPoint(-1, -1));

        std::string sWalls;
        const std::vector<Wall> aWalls = DemoWalls(sWalls);
        ASSERT_TRUE(sWalls.empty()) << sWalls;
        ASSERT_FALSE(aWalls.empty());
        // Each member's place in the formation: the move that the group put into its queue, its
        // preview marker hidden again; no two members share a place.
        std::vector<CPoint> aGoals;
        for (CGameSprite* p : aParty) {
            CPoint goal(-1, -1);
            for (INT n = 0; n < p->GetQueuedActionCount(); n++) {
                if (p->GetQueuedAction(n)->m_actionID == CAIAction::MOVETOPOINT) {
                    goal = p->GetQueuedAction(n)->m_dest;
                }
            }
            EXPECT_NE(goal, CPoint(-1, -1)) << p->m_id;
            EXPECT_LT(std::labs(goal.x - GOAL.x) + std::labs(goal.y - GOAL.y), 200) << p->m_id;
            EXPECT_FALSE(p->m_ptTarget.IsShown()) << p->m_id;
            for (const CPoint& other : aGoals) {
                EXPECT_FALSE(other.x / 16 == goal.x / 16 && other.y / 12 == goal.y / 12)
                    << p->m_id << " at " << goal.x << "," << goal.y;
            }
            aGoals.push_back(goal);
        }
        // Standing: at rest after its own walk (6), or ready (7) when another member pushed it
        // aside on the way and it came home.
        auto standing = [](const CGameSprite* p) { return p->m_nSequence == 6 || p->m_nSequence == 7; };
        auto arrived = [&](size_t n) {
            CGameSprite* p = aParty[n];
            return p->m_pos.x / 16 == aGoals[n].x / 16 && p->m_pos.y / 12 == aGoals[n].y / 12 && standing(p)
                && p->m_currentSearchRequest == nullptr;
        };
        int nUpdates = 0;
        bool bAll = false;
        bool bCompared = false;
        while (nUpdates < MAX_UPDATES && !bAll) {
            Tick();
            ASSERT_FALSE(HasFatalFailure());
            nUpdates++;
            bAll = true;
            for (size_t n = 0; n < aParty.size(); n++) {
                CGameSprite* p = aParty[n];
                SHORT nTerrain = 0;
                const BYTE nCost = area.m_search.GetCost(
                    CPoint(p->m_pos.x / 16, p->m_pos.y / 12), p->m_walkingTerrainTable, nTerrain, FALSE);
                // A diagonal step between two open cells passes the corner they share with a
                // closed one: the member may touch that corner, never stand inside the cell.
                const LONG nInX = p->m_pos.x % 16;
                const LONG nInY = p->m_pos.y % 12;
                const bool bAtCorner = (nInX <= 1 || nInX >= 15) && (nInY <= 1 || nInY >= 11);
                ASSERT_TRUE(nCost != 0xFF || bAtCorner) << "member " << n << " at " << p->m_pos.x << "," << p->m_pos.y << " update " << nUpdates;
                bAll = bAll && arrived(n);
            }
            if (nUpdates >= COMPARED_UPDATE && !bCompared && !WallInFrontOfAFigure(aParty, aWalls)) {
                bCompared = true;
                // On the way (a member may stand a moment, blocked by another), seen by the party.
                int nWalking = 0;
                for (CGameSprite* p : aParty) {
                    nWalking += p->m_nSequence == 10 ? 1 : 0;
                    EXPECT_GE(p->m_nCountdown, 8) << p->m_id;
                }
                EXPECT_GE(nWalking, 2);
                // A first frame demands every image the figures show, so that the compared frame
                // does not depend on how far the resource thread has got.
                area.Render(Mode(), CVIDOMN_SURFACE_BACK);
                // The ground alone, then the whole frame, at the same update.
                view.Render(Mode(), CVIDOMN_SURFACE_BACK, 0, &area.m_visibility);
                VidRef::Image expected = BackSurface();
                area.Render(Mode(), CVIDOMN_SURFACE_BACK);
                const VidRef::Image actual = BackSurface();
                const VidRef::Image ground = expected;
                std::string sError;
                ComposeReference(expected, sError);
                ASSERT_TRUE(sError.empty()) << sError;
                const std::string sFolder = ::testing::TempDir() + "PartyDemoReference";
                fs::create_directories(sFolder);
                const std::string sName = std::string("party-") + VidFormatName(eFormat);
                const VidRef::Display d(eFormat);
                const std::string sDiff = VidRef::CompareImages(expected, actual, d, sName.c_str(), sFolder.c_str());
                if (!sDiff.empty()) {
                    const std::vector<uint8_t> aGround = VidRef::ToBmp(ground, d);
                    std::ofstream(sFolder + "/" + sName + "-ground.bmp", std::ios::binary)
                        .write(reinterpret_cast<const char*>(aGround.data()), std::streamsize(aGround.size()));
                }
                EXPECT_TRUE(sDiff.empty()) << sDiff << " (images in " << sFolder << ")";
            }
        }
        EXPECT_TRUE(bCompared);
        EXPECT_TRUE(bAll) << "not every member arrived in " << MAX_UPDATES << " updates";
        for (size_t n = 0; n < aParty.size(); n++) {
            CGameSprite* p = aParty[n];
            SCOPED_TRACE("member " + std::to_string(n));
            EXPECT_EQ(p->m_pos.x / 16, aGoals[n].x / 16);
            EXPECT_EQ(p->m_pos.y / 12, aGoals[n].y / 12);
            EXPECT_TRUE(standing(p)) << p->m_nSequence;
            EXPECT_EQ(p->m_nDirection % 2, 0) << p->m_nDirection;
        }
        Stop();
    }
}
