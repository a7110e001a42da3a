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
// flag 2, a panel over the whole screen, entries past the control table and short records; the
// demo's start-screen layout made from its recipe by the data-set builder (served as START with
// its own art names); and the layouts the interface tests load (the world set's action bar and
// message windows, a record ending inside its kind, panels with flags 1 and 2).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChuBuilder.h"
#include "CKeyFixture.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenLoad.h"
#include "CScreenOptions.h"
#include "CScreenSave.h"
#include "CScreenStore.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVidOmn.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "CRecordRecipe.h"
#include "CResUI.h"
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
        // The art names of the demo's start-screen layout.
        WriteFile("override/STBTN.BAM", UiArt::Button(200, 30).Bam());
        WriteFile("override/STSCRL.BAM", UiArt::ScrollBar().Bam());
        WriteFile("override/START.MOS", UiArt::Mos(640, 480, 0x302010).Bytes());
        WriteFile("override/STPOPUP.MOS", UiArt::Mos(440, 320, 0x405060).Bytes());
        WriteFile("override/NORMAL.BAM", UiFonts::Mono12().Bam());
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
        // The inventory's slot buttons draw and answer through the inventory screen, as in the game.
        w->pApp->m_pEngineInventory = new CScreenInventory();
        // So do the load and save screens' pictures and the store's rows and buttons.
        w->pApp->m_pEngineLoad = new CScreenLoad();
        w->pApp->m_pEngineSave = new CScreenSave();
        w->pApp->m_pEngineStore = new CScreenStore();
        // The options layout is loaded by the options screen itself: its controls act on the
        // panels of the screen the application names.
        w->pApp->m_pEngineOptions = new CScreenOptions();
        w->pApp->m_pEngineOptions->pVidMode = w->pMode;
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

    // The demo's start screen, from the same recipe the data-set builder packs.
    std::vector<BYTE> aRecipe;
    if (FILE* pFile = fopen(TAVREL_SOURCE_DIR "/data/demo/chu/START.json", "rb")) {
        BYTE aBuffer[4096];
        size_t n;
        while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0) {
            aRecipe.insert(aRecipe.end(), aBuffer, aBuffer + n);
        }
        fclose(pFile);
    }
    std::vector<BYTE> aStart;
    std::string sError;
    if (!aRecipe.empty() && CRecordRecipe::Make(CResUI::RES_TYPE, aRecipe, aStart, sError)) {
        aStart.push_back(0); // START
        WriteFuzzSeed(sCorpus, "demo-start", aStart);
    } else {
        fprintf(stderr, "no start-screen seed: %s\n", aRecipe.empty() ? "recipe not found" : sError.c_str());
    }

    // The world set's action bar and message windows as the factory tests load them.
    CHU_BUTTON_DESC button = Button();
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    CHU_LABEL_DESC labelWithoutFont;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.sInitialsFont = UiFonts::MONO12;
    text.nScrollBarId = 2;
    CHU_TEXTDISPLAY_DESC textNoBam = text;
    textNoBam.sTextFont = "NOFONT";
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = "UISCRL";
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    bar.nTextDisplayId = 1;
    ChuBuilder chuWorld;
    chuWorld.Panel(3, 0, 420, 640, 60)
        .Button(0, 0, 0, 40, 40, button)
        .Button(60, 600, 0, 20, 20, button)
        .Button(61, 620, 0, 20, 20, button, 1)
        .Button(99, 50, 0, 40, 40, button)
        .Label(0x10000001, 100, 0, 100, 20, label)
        .Label(0x10000002, 100, 20, 100, 20, labelWithoutFont);
    chuWorld.Panel(4, 0, 400, 640, 80).TextDisplay(3, 0, 0, 300, 60, textNoBam);
    chuWorld.Panel(13, 0, 200, 640, 200)
        .Button(0, 0, 0, 20, 20, button)
        .ScrollBar(2, 620, 0, 12, 100, bar)
        .TextDisplay(3, 0, 0, 300, 100, text)
        .ScrollBar(4, 620, 100, 12, 100, bar);
    chuWorld.Panel(50, 0, 0, 100, 100).Button(0, 0, 0, 40, 40, button);
    chuWorld.Panel(14, 0, 200, 640, 200)
        .TextDisplay(3, 0, 0, 300, 100, text)
        .Raw(8, 620, 0, 12, 100, ChuBuilder::TYPE_SCROLLBAR,
            std::vector<BYTE>(CHU_SCROLLBAR_SIZE - CHU_CONTROL_COMMON_SIZE - 1, 0));
    seed("world-action-bar", chuWorld, 8); // GUIW08

    // A button and a label with their text fields set, a record cut inside its kind; panels with
    // flags 1 and 2 over one another.
    CHU_BUTTON_DESC buttonText = Button();
    buttonText.nTextFlags = 0x12;
    buttonText.nAnchorX = 300;
    buttonText.nAnchorY = 20;
    CHU_LABEL_DESC labelText;
    labelText.strText = 123;
    labelText.sFont = "UIMONO12";
    labelText.rgbText = 0x00FF00;
    labelText.nFlags = 0x0011;
    ChuBuilder chuRecords;
    chuRecords.Panel(4, 10, 20, 200, 100, "UIBACK", 1)
        .Button(7, 1, 2, 100, 40, buttonText, 1)
        .Label(0x10000000, 5, 6, 60, 24, labelText)
        .Raw(9, 0, 0, 10, 10, ChuBuilder::TYPE_BUTTON, { 'A', 'B' });
    chuRecords.Panel(0, 10, 20, 100, 50).Panel(1, 0, 0, 50, 50, "", 2).Panel(2, 0, 0, 50, 50, "", 1);
    chuRecords.Panel(5, 100, 100, 200, 100, "UIPOP").Panel(6, 400, 300, 100, 50, "UIPOP");
    seed("records-and-flags", chuRecords, 14); // GUITEST

    // The options screen's sliders with 0, 1 and 7 positions (the feedback levels stop at 6), on
    // the panels that hold sliders, each with its popup's help display.
    CHU_TEXTDISPLAY_DESC help;
    help.sTextFont = "UIMONO12";
    help.rgbText = 0xFFFFFF;
    ChuBuilder chuOptions;
    const struct {
        DWORD nPanel;
        DWORD nText;
        std::vector<DWORD> aSliders;
    } aSliderPanels[] = { { 6, 33, { 3, 22 } }, { 7, 14, { 1, 2, 3, 4, 22 } }, { 8, 40, { 1, 2, 3, 12 } },
        { 9, 28, { 8, 9 } } };
    for (const auto& p : aSliderPanels) {
        chuOptions.Panel(p.nPanel, 20, 20, 600, 440, "UIPOP");
        WORD nPositions = 0;
        WORD y = 10;
        for (DWORD nId : p.aSliders) {
            CHU_SLIDER_DESC d;
            d.sMosaic = "UIPOP";
            d.sKnob = "UIKNOB";
            d.nPositions = nPositions;
            d.nJumpWidth = 30;
            d.aArea[1] = 20; // top, bottom, left, right
            d.aArea[3] = 200;
            chuOptions.Slider(nId, 10, y, 220, 20, d);
            nPositions = nPositions == 0 ? 1 : nPositions == 1 ? 7 : 0;
            y = static_cast<WORD>(y + 30);
        }
        chuOptions.TextDisplay(p.nText, 300, 300, 200, 100, help);
    }
    seed("options-sliders", chuOptions, 16); // GUIOPT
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
    const BOOL bOptions = strcmp(szSet, "GUIOPT") == 0;
    CTavrelEngine* pOwner = bOptions ? static_cast<CTavrelEngine*>(world.pApp->m_pEngineOptions) : world.pScreen;
    CUIManager& manager = pOwner->m_cUIManager;
    manager.Init(pOwner, CResRef(szSet), FALSE);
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
    if (bOptions) {
        // Popups left open and their copies of the options go with the layout.
        world.pApp->m_pEngineOptions->m_lPopups.RemoveAll();
        world.pApp->m_pEngineOptions->m_lSavedOptions.clear();
    }
    manager.UnInit();
    Check(!manager.m_bLoaded && manager.m_pFocus == NULL);
    return 0;
}
