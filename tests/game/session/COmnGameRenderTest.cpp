// The game object's render-path hooks: the save's pictures written by the next frame after a
// save, and the items handed over for deletion.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "CResVRamTile.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "UiTestBed.h"

namespace {

using OmnGameRenderBytes = std::vector<BYTE>;

constexpr int PORTRAIT_WIDTH = 38;
constexpr int PORTRAIT_HEIGHT = 60;

// An 804-byte creature file whose small portrait is sPortrait.
OmnGameRenderBytes OmnGameRenderCreature(const std::string& sPortrait)
{
    OmnGameRenderBytes a(804, 0);
    const char* szSignature = "CRE V1.0";
    std::copy(szSignature, szSignature + 8, a.begin());
    for (size_t i = 0; i < sPortrait.size() && i < 8; i++) {
        a[0x34 + i] = static_cast<BYTE>(sPortrait[i]);
    }
    return a;
}

// A bitmap file read back: size, dimensions and the colour of a pixel (y from the top).
struct Picture {
    OmnGameRenderBytes aBytes;

    DWORD Dword(size_t n) const
    {
        return aBytes.size() < n + 4 ? 0
                                     : DWORD(aBytes[n]) | DWORD(aBytes[n + 1]) << 8 | DWORD(aBytes[n + 2]) << 16
                | DWORD(aBytes[n + 3]) << 24;
    }
    DWORD Width() const { return Dword(18); }
    DWORD Height() const { return Dword(22); }
    // RGB() of the pixel.
    DWORD Pixel(DWORD x, DWORD y) const
    {
        const DWORD nRow = (Width() * 3 + 3) / 4 * 4;
        const size_t n = 54 + size_t(Height() - 1 - y) * nRow + size_t(x) * 3;
        return DWORD(aBytes[n + 2]) | DWORD(aBytes[n + 1]) << 8 | DWORD(aBytes[n]) << 16;
    }
};

// The channel averages of the blocks of a picture given by colour(x, y), as the capture forms
// them: nFactor x nFactor blocks, the last block of a row taking the columns left over.
template <class F> std::vector<DWORD> BoxAverage(LONG nWidth, LONG nHeight, LONG nFactor, F colour)
{
    std::vector<DWORD> aOut;
    const LONG nW = nWidth / nFactor;
    const LONG nH = nHeight / nFactor;
    for (LONG by = 0; by < nH; by++) {
        for (LONG bx = 0; bx < nW; bx++) {
            const LONG nRight = bx + 1 == nW ? nWidth : (bx + 1) * nFactor;
            DWORD sums[3] = { 0, 0, 0 };
            DWORD nCount = 0;
            for (LONG y = by * nFactor; y < (by + 1) * nFactor; y++) {
                for (LONG x = bx * nFactor; x < nRight; x++) {
                    const DWORD c = colour(x, y);
                    sums[0] += c & 0xFF;
                    sums[1] += (c >> 8) & 0xFF;
                    sums[2] += (c >> 16) & 0xFF;
                    nCount++;
                }
            }
            aOut.push_back(sums[0] / nCount | (sums[1] / nCount) << 8 | (sums[2] / nCount) << 16);
        }
    }
    return aOut;
}

std::vector<DWORD> Pixels(const Picture& p)
{
    std::vector<DWORD> a;
    for (DWORD y = 0; y < p.Height(); y++) {
        for (DWORD x = 0; x < p.Width(); x++) {
            a.push_back(p.Pixel(x, y));
        }
    }
    return a;
}

// An item whose deletion is counted in order.
class CCountedItem : public CItem {
public:
    CCountedItem(std::vector<int>* pDeleted, int nNumber)
        : m_pDeleted(pDeleted)
        , m_nNumber(nNumber)
    {
    }
    ~CCountedItem() override
    {
        if (m_pDeleted != nullptr) {
            m_pDeleted->push_back(m_nNumber);
        }
    }
    std::vector<int>* m_pDeleted;
    int m_nNumber;
};

// The colour each area of the bed draws: it draws itself as a waiting fade, its viewport filled.
COLORREF AreaColour(INT nSlot) { return RGB(20 + nSlot * 30, 200 - nSlot * 10, 40 + nSlot); }

// The game with a 32-bit display at a resolution, a world screen, a visible area "ZZAREA" in slot
// 0 and the portraits DMPORT1 (24 bits), DMPORT4 (4 bits) and "noportsm" (8 bits) as loose files.
// Each area has a map of 2000 x 1500 pixels and draws itself in AreaColour of its slot once
// (Drawn tells whether it was drawn since it was made or asked to draw again).
class RenderBed {
public:
    explicit RenderBed(LONG nResolution = 640)
        : m_portrait(BmpSpec::Seeded24(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 7))
    {
        m_bed.Override("DMPORT1.BMP", m_portrait.Bytes());
        m_bed.Override("DMPORT4.BMP", BmpSpec::Seeded4(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 3).Bytes());
        m_bed.Override("NOPORTSM.BMP", BmpSpec::Seeded8(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 5).Bytes());
        m_bed.Start(nResolution);
        m_pWorld = std::make_unique<CScreenWorld>();
        m_bed.App().m_pEngineWorld = m_pWorld.get();
        for (LONG& id : Game().m_characters) {
            id = -1;
        }
        AddArea(0, "ZZAREA");
        Game().m_nVisibleArea = 0;
        Game().m_sSaveGame = "ZZSAVE";
        CTestCallLog::Clear();
    }

    ~RenderBed()
    {
        for (LONG& id : Game().m_characters) {
            id = -1;
        }
        m_aCreatures.clear();
        for (INT n = 0; n < COMNGAME_MAX_AREAS; n++) {
            Game().m_gameAreas[n] = nullptr;
        }
        for (std::unique_ptr<CGameArea>& pArea : m_aAreas) {
            pArea->m_cOmnara.bWEDAttached = FALSE;
        }
        m_aAreas.clear();
        Game().DestroyDisposableItems();
        m_bed.App().m_pEngineWorld = nullptr;
        m_pWorld.reset();
    }

    COmnGame& Game() { return m_bed.Game(); }
    CVidMode& Mode() { return *m_bed.Mode(); }

    void AddArea(INT nSlot, const char* szName)
    {
        m_aAreas.push_back(std::make_unique<CGameArea>(0));
        m_aAreas.back()->m_pGame = &Game();
        m_aAreas.back()->m_resRef = CResRef(szName);
        CGameArea& area = *m_aAreas.back();
        area.m_bAreaLoaded = TRUE;
        area.m_fadeColour = AreaColour(nSlot);
        area.m_nFadeLength = 1;
        area.m_cOmnara.bWEDAttached = TRUE;
        area.m_cOmnara.nAreaX = 2000;
        area.m_cOmnara.nAreaY = 1500;
        area.m_cOmnara.nNewX = 100;
        area.m_cOmnara.nNewY = 80;
        Game().m_gameAreas[nSlot] = &area;
        DrawAgain(nSlot);
    }

    // The area's drawing: one waiting fade step.
    void DrawAgain(INT nSlot) { Game().m_gameAreas[nSlot]->m_nFadeCounter = 1; }
    BOOL Drawn(INT nSlot) { return Game().m_gameAreas[nSlot]->m_nFadeCounter == 0; }

    void AddCreature(INT nSlot, const std::string& sPortrait)
    {
        const OmnGameRenderBytes a = OmnGameRenderCreature(sPortrait);
        m_aCreatures.push_back(std::make_unique<CGameSprite>(a.data(), static_cast<DWORD>(a.size())));
        Game().m_characters[nSlot] = m_aCreatures.back()->m_id;
    }

    // The save folder on the disk, made; empty when the game names none.
    std::string SaveFolder()
    {
        CString sFolder = Game().GetSaveGameFolder();
        if (sFolder.IsEmpty()) {
            return std::string();
        }
        std::string s = static_cast<const char*>(sFolder);
        if (s.rfind(".\\", 0) == 0) {
            s = s.substr(2);
        }
        for (char& c : s) {
            if (c == '\\') {
                c = '/';
            }
        }
        const std::string sPath = m_bed.Folder() / s;
        std::filesystem::create_directories(sPath);
        return sPath;
    }

    // The names of the files in the save folder, sorted.
    std::vector<std::string> Files(const std::string& sFolder)
    {
        std::vector<std::string> a;
        for (const auto& entry : std::filesystem::directory_iterator(sFolder)) {
            a.push_back(entry.path().filename().string());
        }
        std::sort(a.begin(), a.end());
        return a;
    }

    Picture Read(const std::string& sFolder, const std::string& sName)
    {
        Picture p;
        p.aBytes = m_bed.ReadFile(sFolder.substr(m_bed.Folder().Path().size() + 1) + "/" + sName);
        return p;
    }

    // Asks for the pictures of the area and runs one frame.
    void Frame(const char* szArea)
    {
        Game().RequestScreenShot(CString(szArea));
        Game().SynchronousUpdate();
    }

    UiTestBed m_bed;
    BmpSpec m_portrait;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::vector<std::unique_ptr<CGameArea>> m_aAreas;
    std::vector<std::unique_ptr<CGameSprite>> m_aCreatures;
};

#define REQUIRE_SAVE_FOLDER(sFolder) ASSERT_FALSE((sFolder).empty()) << "the game names no save folder"

// At each resolution the thumbnail is the 5-fold box average of the area drawn into the
// screen-shot rectangle, 102 x 76 pixels in 23,462 bytes, taken without the display's corrections,
// which are back afterwards; the pool and the fog tiles are made again before and after; the save
// folder leaves the search folders and the loading progress is reset.
TEST(COmnGameRenderTest, ThumbnailAtEachResolution)
{
    struct Case {
        LONG nResolution;
        RECT rShot;
    };
    const Case cases[] = {
        { 640, { 64, 6, 576, 390 } },
        { 800, { 144, 66, 656, 450 } },
        { 1024, { 256, 150, 768, 534 } },
    };
    const std::vector<DWORD> aExpected = BoxAverage(512, 384, 5, [](LONG, LONG) { return DWORD(AreaColour(0)); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nResolution);
        RenderBed bed(k.nResolution);
        const RECT& r = COmnara::VIEWPORT_RECT_7;
        EXPECT_EQ(std::vector<LONG>({ r.left, r.top, r.right, r.bottom }),
            std::vector<LONG>({ k.rShot.left, k.rShot.top, k.rShot.right, k.rShot.bottom }));
        const std::string sFolder = bed.SaveFolder();
        REQUIRE_SAVE_FOLDER(sFolder);
        bed.Mode().m_nBrightnessCorrection = 40;
        bed.Mode().m_nGammaCorrection = 5;
        // A tile holding a drawn VRAM copy: the corrections have it drawn again.
        COmnVRamPool& pool = bed.Game().m_cVRamPool;
        ASSERT_TRUE(pool.Init(&bed.Mode()));
        COmnTileSet layer(&pool);
        layer.pTiles = new CResVRamTile*[1] { new CResVRamTile() };
        layer.nTiles = 1;
        ASSERT_EQ(layer.AcquireVRam(0), 1);
        layer.pTiles[0]->bFlags |= CResVRamTile::VRAM_VALID;
        bed.Frame("ZZAREA");

        EXPECT_EQ(bed.Files(sFolder), std::vector<std::string>({ "TAVREL.BMP" }));
        const Picture p = bed.Read(sFolder, "TAVREL.BMP");
        EXPECT_EQ(p.aBytes.size(), 23462u);
        EXPECT_EQ(p.Width(), 102u);
        EXPECT_EQ(p.Height(), 76u);
        EXPECT_EQ(Pixels(p), aExpected);
        EXPECT_EQ(bed.Mode().m_nBrightnessCorrection, 40);
        EXPECT_EQ(bed.Mode().m_nGammaCorrection, 5);
        EXPECT_EQ(layer.pTiles[0]->bFlags & CResVRamTile::VRAM_VALID, 0);
        EXPECT_TRUE(bed.Drawn(0));
        EXPECT_FALSE(g_pTessel->cDimm.IsDirectoryListed(bed.Game().GetSaveGameFolder()));
        EXPECT_EQ(bed.Game().m_bGetScreenShot.load(), 0u);
        EXPECT_TRUE(bed.Game().m_sScreenShotName.IsEmpty());

        // Nothing more at the next frame.
        bed.DrawAgain(0);
        bed.Game().SynchronousUpdate();
        EXPECT_FALSE(bed.Drawn(0));
    }
}

// Portraits are numbered in slot order without gaps; a missing portrait and one of 4 bits are
// drawn as "noportsm"; an expansion game writes the first portrait also as its marker.
TEST(COmnGameRenderTest, Portraits)
{
    for (DWORD bExpansion : { 0u, 1u }) {
        SCOPED_TRACE(bExpansion);
        RenderBed bed;
        const std::string sFolder = bed.SaveFolder();
        REQUIRE_SAVE_FOLDER(sFolder);
        bed.Game().m_bExpansion = bExpansion;
        bed.AddCreature(1, "DMPORT1");
        bed.AddCreature(2, "NOSUCH");
        bed.AddCreature(4, "DMPORT4");
        bed.AddCreature(5, "noportsm");
        bed.Frame("ZZAREA");

        std::vector<std::string> aNames = { "PORTRT0.BMP", "PORTRT1.BMP", "PORTRT2.BMP", "PORTRT3.BMP", "TAVREL.BMP" };
        if (bExpansion) {
            aNames.insert(aNames.begin(), "ACWTEMP.BMP");
        }
        EXPECT_EQ(bed.Files(sFolder), aNames);
        const Picture p0 = bed.Read(sFolder, "PORTRT0.BMP");
        EXPECT_EQ(p0.aBytes.size(), 1854u);
        EXPECT_EQ(p0.Width(), 19u);
        EXPECT_EQ(p0.Height(), 30u);
        EXPECT_EQ(Pixels(p0),
            BoxAverage(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 2, [&](LONG x, LONG y) { return bed.m_portrait.Colour(x, y); }));
        const OmnGameRenderBytes aMissing = bed.Read(sFolder, "PORTRT3.BMP").aBytes;
        EXPECT_EQ(aMissing.size(), 1854u);
        EXPECT_NE(aMissing, p0.aBytes);
        EXPECT_EQ(bed.Read(sFolder, "PORTRT1.BMP").aBytes, aMissing);
        EXPECT_EQ(bed.Read(sFolder, "PORTRT2.BMP").aBytes, aMissing);
        if (bExpansion) {
            EXPECT_EQ(bed.Read(sFolder, "ACWTEMP.BMP").aBytes, p0.aBytes);
        }
    }
}

// The area pictured: the one named when it is loaded, else the visible one; with neither, the
// frame skips the pictures and only clears the request.
TEST(COmnGameRenderTest, AreaPictured)
{
    RenderBed bed;
    const std::string sFolder = bed.SaveFolder();
    REQUIRE_SAVE_FOLDER(sFolder);
    bed.AddArea(3, "ZZOTHER");
    bed.Frame("zzother");
    EXPECT_TRUE(bed.Drawn(3));
    EXPECT_FALSE(bed.Drawn(0));
    EXPECT_EQ(bed.Read(sFolder, "TAVREL.BMP").Pixel(50, 40), AreaColour(3));
    bed.Frame("ZZGONE");
    EXPECT_TRUE(bed.Drawn(0));
    EXPECT_EQ(bed.Read(sFolder, "TAVREL.BMP").Pixel(50, 40), AreaColour(0));

    std::filesystem::remove_all(sFolder);
    std::filesystem::create_directories(sFolder);
    bed.Game().m_gameAreas[0] = nullptr;
    bed.DrawAgain(3);
    bed.Frame("ZZGONE");
    EXPECT_EQ(bed.Files(sFolder), std::vector<std::string>());
    EXPECT_FALSE(bed.Drawn(3));
    EXPECT_EQ(bed.Game().m_bGetScreenShot.load(), 0u);
    EXPECT_TRUE(bed.Game().m_sScreenShotName.IsEmpty());
}

// A frame never waits for a member the game loop holds (the game loop may hold one while it waits
// for the frame to end): the request stays for a later frame, which writes the pictures once the
// member is free; a request made meanwhile keeps its own area.
TEST(COmnGameRenderTest, AHeldMemberPutsThePicturesOffToALaterFrame)
{
    RenderBed bed;
    const std::string sFolder = bed.SaveFolder();
    REQUIRE_SAVE_FOLDER(sFolder);
    bed.AddArea(3, "ZZOTHER");
    bed.AddCreature(1, "DMPORT1");
    bed.AddCreature(4, "DMPORT4");
    CGameObjectArray& objects = bed.Game().m_cObjectArray;
    const LONG idHeld = bed.Game().m_characters[4];
    CGameObject* pHeld = nullptr;
    ASSERT_EQ(objects.GetDeny(idHeld, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE), CGameObjectArray::SUCCESS);
    struct SFrame {
        const char* szWhat;
        const char* szRequest; // asked for before the frame (none: nullptr)
        const char* szWaiting; // the area the request names after the frame
    } aFrames[] = {
        { "the first frame", "ZZAREA", "ZZAREA" },
        { "a frame later", nullptr, "ZZAREA" },
        { "a new save meanwhile", "ZZOTHER", "ZZOTHER" },
    };
    for (const SFrame& f : aFrames) {
        SCOPED_TRACE(f.szWhat);
        if (f.szRequest != nullptr) {
            bed.Game().RequestScreenShot(CString(f.szRequest));
        }
        bed.Game().SynchronousUpdate();
        EXPECT_EQ(bed.Files(sFolder), std::vector<std::string>());
        EXPECT_FALSE(bed.Drawn(0));
        EXPECT_FALSE(bed.Drawn(3));
        EXPECT_EQ(bed.Game().m_bGetScreenShot.load(), 1u);
        EXPECT_EQ(std::string(static_cast<const char*>(bed.Game().m_sScreenShotName)), f.szWaiting);
    }
    objects.ReleaseDeny(idHeld, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    bed.Game().SynchronousUpdate();
    EXPECT_EQ(bed.Files(sFolder), std::vector<std::string>({ "PORTRT0.BMP", "PORTRT1.BMP", "TAVREL.BMP" }));
    EXPECT_TRUE(bed.Drawn(3));
    EXPECT_FALSE(bed.Drawn(0));
    EXPECT_EQ(bed.Game().m_bGetScreenShot.load(), 0u);
}

// NULL is not taken; the items handed over are deleted at the next frame, in their order.
TEST(COmnGameRenderTest, DisposableItems)
{
    RenderBed bed;
    std::vector<int> aDeleted;
    bed.Game().AddDisposableItem(nullptr);
    EXPECT_EQ(bed.Game().m_lstDisposableItems.GetCount(), 0);
    bed.Game().AddDisposableItem(new CCountedItem(&aDeleted, 1));
    bed.Game().AddDisposableItem(new CCountedItem(&aDeleted, 2));
    EXPECT_EQ(aDeleted, std::vector<int>());
    bed.Game().SynchronousUpdate();
    EXPECT_EQ(aDeleted, std::vector<int>({ 1, 2 }));
    EXPECT_EQ(bed.Game().m_lstDisposableItems.GetCount(), 0);
    bed.Game().SynchronousUpdate();
    EXPECT_EQ(aDeleted.size(), 2u);
}

// The game loop hands items over and asks for pictures while the render path runs its frames:
// every item is deleted exactly once and the pictures of the last request are written.
TEST(COmnGameRenderConcurrentTest, FramesAgainstHandOvers)
{
    RenderBed bed;
    const std::string sFolder = bed.SaveFolder();
    std::atomic<int> nDeleted { 0 };
    class CItemCounted : public CItem {
    public:
        explicit CItemCounted(std::atomic<int>* p)
            : m_p(p)
        {
        }
        ~CItemCounted() override { m_p->fetch_add(1); }
        std::atomic<int>* m_p;
    };
    constexpr int ITEMS = 400;
    std::atomic<BOOL> bDone { FALSE };
    std::thread loop([&] {
        for (int i = 0; i < ITEMS; i++) {
            bed.Game().AddDisposableItem(new CItemCounted(&nDeleted));
            if (!sFolder.empty() && i % 100 == 0) {
                bed.Game().RequestScreenShot(CString(i % 200 == 0 ? "ZZAREA" : "ZZGONE"));
            }
        }
        bDone = TRUE;
    });
    while (!bDone) {
        bed.Game().SynchronousUpdate();
    }
    loop.join();
    bed.Game().SynchronousUpdate();
    EXPECT_EQ(nDeleted.load(), ITEMS);
    EXPECT_EQ(bed.Game().m_bGetScreenShot.load(), 0u);
    if (!sFolder.empty()) {
        EXPECT_EQ(bed.Read(sFolder, "TAVREL.BMP").aBytes.size(), 23462u);
    }
}

} // namespace
