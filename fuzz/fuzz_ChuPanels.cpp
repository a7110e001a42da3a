// A screen's interface loaded from an outside layout: the input is the bytes of a CHU file and,
// last, one byte that chooses the panel set (the layout names the factory serves). The harness
// serves the bytes as that set's CHU, loads it with the real control factory, repaints everything
// into a 640 x 480 32-bit back surface (system memory, so a write past it is caught), then plays
// 20 presses, moves, releases, double clicks and keys at points taken from the input, 30 ticks
// and frames, and unloads. Fonts, button, scroll-bar, slider and cursor art and mosaics are there
// as loose files under the names the seeds use; any other name is missing, as in damaged data.
//
// Whatever the layout (counts and offsets past the data, records shorter than their class, zero
// sizes, linked ids naming nothing), nothing is read or written outside memory, nothing stops
// the program, and the manager is unloaded at the end.
//
// Seeds (when the first argument is a corpus folder): layouts of every record kind, a panel with
// flag 2, a panel over the whole screen, entries past the control table and short records.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChuBuilder.h"
#include "CKeyFixture.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVidOmn.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "TempDir.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "dx/DDraw.h"
#include "win32/TestHooks.h"

namespace {

const DWORD FX_SIZE = 256;
const int EVENTS = 20;
const int TICKS = 30;

// The layout names the control factory serves.
const char* const SETS[] = { "START", "GUIMOVIE", "GUILOAD", "GUISAVE", "GUICHAP", "GUICONN", "GUIMP", "GUIW",
    "GUIW08", "GUIW10", "GUIW12", "GUIW16", "GUIW20", "GUIBASE", "GUITEST", "GUISTORE", "GUIOPT", "GUIJRNL",
    "GUIINV", "GUIREC", "GUIMG", "GUIPR", "GUIMAP", "GUIWMAP", "GUICG" };
const size_t SET_COUNT = sizeof(SETS) / sizeof(SETS[0]);

// The 2D mode without a window: presenting only counts.
class CFuzzMode : public CVidOmn {
public:
    BOOL Flip(BOOL /*bRenderPointer*/) override { return TRUE; }
};

// The screen that owns the manager.
class CFuzzScreen : public CTavrelEngine { };

struct SWorld {
    std::unique_ptr<TempDir> pFolder;
    CTavrelTessel* pApp = nullptr;
    CFuzzMode* pMode = nullptr;
    CFuzzScreen* pScreen = nullptr;
    COmnGame* pGame = nullptr;
    COmnCursor* pCursor = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
};

void WriteFile(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr);
    if (!aBytes.empty()) {
        Check(fwrite(aBytes.data(), 1, aBytes.size(), pFile) == aBytes.size());
    }
    fclose(pFile);
}

// Made once for the life of the process: the application in a folder of its own with the art as
// loose files, a 32-bit 2D mode on memory surfaces, and a screen that uses it.
SWorld& World()
{
    static SWorld* pWorld = [] {
        SWorld* w = new SWorld();
        w->pFolder = std::make_unique<TempDir>();
        Check(chdir(w->pFolder->Path().c_str()) == 0);
        Check(mkdir("override", 0700) == 0);
        CKeyFixture key;
        key.AddArchive("data\\NONE.bif", 0, 0x001);
        WriteFile("Tessel.key", key.Build());
        for (const auto& font : UiFonts::All()) {
            WriteFile("override/" + font.first + ".BAM", font.second);
        }
        WriteFile("override/UIBTN.BAM", UiArt::Button(60, 20).Bam());
        WriteFile("override/UISCRL.BAM", UiArt::ScrollBar().Bam());
        WriteFile("override/UIKNOB.BAM", UiArt::SliderKnob().Bam());
        WriteFile("override/UICURS.BAM", UiArt::Cursor().Bam());
        WriteFile("override/UIICON.BAM", UiArt::Icon().Bam());
        WriteFile("override/UIANIM.BAM", UiArt::Animation().Bam());
        WriteFile("override/UIBACK.MOS", UiArt::Mos(640, 480, 0x203040).Bytes());
        WriteFile("override/UIPOP.MOS", UiArt::Mos(200, 100, 0x604020).Bytes());
        // Every set name has its file when the search directories are scanned; each input is
        // written into the file of the set it chooses.
        for (const char* szSet : SETS) {
            WriteFile(std::string("override/") + szSet + ".CHU", { 0 });
        }

        w->pApp = new CTavrelTessel();
        w->pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        w->pApp->CTessel::Init();

        Check(DirectDrawCreate(nullptr, &w->pDraw, nullptr) == DD_OK);
        Check(w->pDraw->SetDisplayMode(640, 480, 32) == DD_OK);
        w->aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(w->pDraw, 640, 480);
        w->aSurfaces[CVIDOMN_SURFACE_FX] = FuzzMakeSurface(w->pDraw, FX_SIZE, FX_SIZE);
        w->pMode = new CFuzzMode();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 32;
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
        w->pMode->SetPixelFormat(format);
        w->pMode->m_dwColorKey = w->pMode->m_dwGBitMask;
        DDCOLORKEY colorKey = { w->pMode->m_dwColorKey, w->pMode->m_dwColorKey };
        w->aSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &colorKey);
        w->pMode->pSurfaces = w->aSurfaces;
        w->pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        w->pApp->cVideo.m_nBitsPerPixel = 32;
        w->pGame = new COmnGame();
        w->pGame->GetOptions().m_toolTips = 3;
        w->pCursor = new COmnCursor();
        w->pApp->m_pObjectGame = w->pGame;
        w->pApp->m_pObjectCursor = w->pCursor;
        w->pScreen = new CFuzzScreen();
        w->pScreen->pVidMode = w->pMode;
        w->pApp->m_pActiveEngine = w->pScreen;
        return w;
    }();
    return *pWorld;
}

// Reads the input's values in order; 0 once it is used up.
class CReader {
public:
    CReader(const uint8_t* pData, size_t nSize)
        : m_pData(pData)
        , m_nSize(nSize)
    {
    }
    BYTE Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    WORD Word()
    {
        const WORD nLow = Byte();
        return static_cast<WORD>(nLow | (Byte() << 8));
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

CHU_BUTTON_DESC Button()
{
    CHU_BUTTON_DESC d;
    d.sBam = "UIBTN";
    d.nFrameNormal = 0;
    d.nFramePressed = 1;
    d.nFrameDisabled = 3;
    d.nAnchorX = 30;
    d.nAnchorY = 10;
    return d;
}

void AddSeeds(const std::string& sCorpus)
{
    auto seed = [&sCorpus](const char* szName, const ChuBuilder& chu, BYTE nSet) {
        std::vector<BYTE> aBytes = chu.Bytes();
        aBytes.push_back(nSet);
        WriteFuzzSeed(sCorpus, szName, aBytes);
    };
    for (BYTE nSet = 0; nSet < SET_COUNT; nSet++) {
        // Every kind in panels 0 to 9, ids 0 to 60 and a label id.
        ChuBuilder chu;
        for (DWORD nPanel = 0; nPanel < 10; nPanel++) {
            chu.Panel(nPanel, static_cast<WORD>(nPanel * 20), static_cast<WORD>(nPanel * 10), 400, 300,
                nPanel == 0 ? "UIBACK" : "UIPOP", nPanel == 5 ? 2 : (nPanel == 3 ? 1 : 0));
            for (DWORD nId = 0; nId < 6; nId++) {
                const DWORD nControl = nId * 10 + nPanel;
                const WORD x = static_cast<WORD>(10 + nId * 40);
                switch (nId) {
                case 0:
                    chu.Button(nControl, x, 10, 60, 20, Button(), 1);
                    break;
                case 1: {
                    CHU_SLIDER_DESC d;
                    d.sMosaic = "UIPOP";
                    d.sKnob = "UIKNOB";
                    d.nJumpWidth = 10;
                    d.nPositions = 5;
                    d.aArea[0] = 0;
                    d.aArea[1] = 20;
                    d.aArea[2] = 0;
                    d.aArea[3] = 100;
                    chu.Slider(nControl, x, 40, 100, 20, d);
                    break;
                }
                case 2: {
                    CHU_EDIT_DESC d;
                    d.sCursor = "UICURS";
                    d.sFont = "UIMONO12";
                    d.sText = "name";
                    d.nMaxLength = 20;
                    chu.Edit(nControl, x, 70, 120, 20, d);
                    break;
                }
                case 3: {
                    CHU_TEXTDISPLAY_DESC d;
                    d.sTextFont = "UIMONO12";
                    d.sInitialsFont = "UIMONO13";
                    d.rgbText = 0xFFFFFF;
                    d.nScrollBarId = 5 * 10 + nPanel;
                    chu.TextDisplay(nControl, x, 100, 150, 80, d);
                    break;
                }
                case 4: {
                    CHU_LABEL_DESC d;
                    d.strText = 1;
                    d.sFont = "UIMONO12";
                    d.nFlags = 0x0104;
                    chu.Label(0x10000000 + nControl, x, 200, 100, 30, d);
                    break;
                }
                default: {
                    CHU_SCROLLBAR_DESC d;
                    d.sBam = "UISCRL";
                    d.nFrameUp = 0;
                    d.nFrameUpPressed = 1;
                    d.nFrameDown = 2;
                    d.nFrameDownPressed = 3;
                    d.nFrameTrough = 4;
                    d.nFrameKnob = 5;
                    d.nTextDisplayId = 3 * 10 + nPanel;
                    chu.ScrollBar(nControl, x, 100, 12, 80, d);
                    break;
                }
                }
            }
        }
        seed((std::string("kinds-") + SETS[nSet]).c_str(), chu, nSet);
    }
    // Short records and an entry past the control table.
    ChuBuilder chuShort;
    chuShort.Panel(0, 0, 0, 640, 480, "UIBACK");
    for (DWORD nId = 0; nId < 12; nId++) {
        chuShort.Raw(nId, static_cast<WORD>(nId * 30), 10, 25, 20, 0, std::vector<BYTE>(nId * 3, 0x41));
    }
    seed("short-records", chuShort, 7);
    ChuBuilder chuPast = chuShort;
    chuPast.Patch16(chuShort.Layout().nPanelTable + 14, 40); // panel 0 claims 40 controls
    seed("past-the-table", chuPast, 13);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    PlHookSleep(TRUE);
    World();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0) {
        return 0;
    }
    SWorld& world = World();
    const char* szSet = SETS[pData[nSize - 1] % SET_COUNT];
    // The resource manager reads a loose file whole when the resource is demanded; the manager
    // gave the previous input's object back, so this one is read afresh.
    WriteFile(std::string("override/") + szSet + ".CHU", std::vector<BYTE>(pData, pData + nSize - 1));
    CUIManager& manager = world.pScreen->m_cUIManager;
    manager.Init(world.pScreen, CResRef(szSet), FALSE);
    manager.InvalidateRect(NULL);
    manager.Render();

    CReader in(pData, nSize - 1);
    for (int nEvent = 0; nEvent < EVENTS; nEvent++) {
        const BYTE nKind = in.Byte();
        const int x = in.Word() % 700 - 30;
        const int y = in.Word() % 540 - 30;
        world.pApp->m_csPointer.Lock();
        world.pApp->m_ptPointer = POINT { x, y };
        world.pApp->m_csPointer.Unlock();
        switch (nKind % 8) {
        case 0:
            manager.OnMouseMove(x, y);
            break;
        case 1:
            manager.OnLButtonDown(x, y);
            break;
        case 2:
            manager.OnLButtonUp(x, y);
            break;
        case 3:
            manager.OnRButtonDown(x, y);
            break;
        case 4:
            manager.OnRButtonUp(x, y);
            break;
        case 5:
            manager.OnLButtonDblClk(x, y);
            break;
        case 6:
            manager.OnKeyDown(static_cast<WORD>(in.Byte()));
            break;
        default:
            manager.TimerUpdate();
            break;
        }
        manager.Render();
    }
    for (int nTick = 0; nTick < TICKS; nTick++) {
        manager.TimerUpdate();
        manager.Render();
    }
    manager.UnInit();
    Check(!manager.m_bLoaded && manager.m_pFocus == NULL);
    return 0;
}
